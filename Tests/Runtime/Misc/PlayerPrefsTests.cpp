/*
 * Tests player preferences against a home folder of their own: SetUp points the app paths at a
 * temp folder named with the process id, opens the preferences and clears the standard user
 * defaults, so each test starts with no keys. The tests cover reading values back as integers or
 * strings, integer parsing of stored text, and writing the preferences file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class PlayerPrefsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps the homes of test processes running at the same time apart.
        m_Home = std::string(testing::TempDir()) + "/prefs-home-" + std::to_string(getpid());
        AppPaths::SetHomePath(m_Home);
        ASSERT_TRUE(PlayerPrefsOpen());
        UserDefaults::Standard().RemoveAll();
    }
    std::string m_Home;
};
} // namespace

TEST_F(PlayerPrefsTest, IntegersAndStringsReadBackEitherWay)
{
    EXPECT_TRUE(PlayerPrefsSetInt("level", 7));
    EXPECT_TRUE(PlayerPrefsSetString("answer", "42"));
    EXPECT_TRUE(PlayerPrefsSetString("name", "Ada"));
    struct Case
    {
        const char* key;
        int asInt;
        const char* asString;
    };
    // A stored string that is not a number reads as 0, not as the default, because the key exists;
    // only "missing" returns the defaults -5 and "fallback".
    const Case kCases[] = {{"level", 7, "7"}, {"answer", 42, "42"}, {"name", 0, "Ada"}, {"missing", -5, "fallback"}};
    for (const Case& c : kCases)
    {
        EXPECT_EQ(PlayerPrefsGetInt(c.key, -5), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefsGetString(c.key, "fallback"), c.asString) << c.key;
        EXPECT_EQ(PlayerPrefsHasKey(c.key), std::string(c.key) != "missing") << c.key;
    }
}

TEST_F(PlayerPrefsTest, TextIsReadAsAnIntegerUpToItsFirstNonDigit)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // Leading spaces and a sign are accepted, parsing stops at the first non-digit, and overflow
    // clamps to the int range: "99999999999" gives 2147483647.
    const Case kCases[] = {
        {" 12abc", 12}, {"-3", -3}, {"+8", 8}, {"", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
        {"x1", 0}};
    for (const Case& c : kCases)
    {
        PlayerPrefsSetString("value", c.text);
        EXPECT_EQ(PlayerPrefsGetInt("value", 1), c.value) << "'" << c.text << "'";
    }
}

TEST_F(PlayerPrefsTest, SyncWritesTheDocumentsFileThatTheNextRunReads)
{
    PlayerPrefsSetInt("OxbelGraphicsQuality", 3);
    PlayerPrefsSync();
    EXPECT_EQ(access((m_Home + "/Documents/PlayerPrefs").c_str(), R_OK), 0);
    // Clearing the in-memory defaults before reopening proves that the 3 read back comes from the
    // file Sync wrote.
    UserDefaults::Standard().RemoveAll();
    ASSERT_TRUE(PlayerPrefsOpen());
    EXPECT_EQ(PlayerPrefsGetInt("OxbelGraphicsQuality", 0), 3);
}
