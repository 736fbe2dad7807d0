// The game's plain logic in the embedded runtime: the level table, digested keys and masked integers, protected
// preferences, the score and the sound settings.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class GameLogicTest : public GameScriptTest
{
protected:
    std::string Logic(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("GameLogicProbe", method, std::move(arguments));
    }
};
} // namespace

// Seven fields make two entries; -1 and the count keep the selection; the first call selects entry 0.
TEST_F(GameLogicTest, LevelTableSelectsAndReadsEntries)
{
    SetTextResource("LevelTable", "p1w1l01\n1\n2\n\n 3 \n-4\nextra");
    LogCapture capture;
    EXPECT_EQ(Logic("TextTable"), "0,2,p1w1l01,,,,1,1,-4,'',IndexOutOfRangeException") << capture.Console();
    EXPECT_EQ(capture.Count(), 0U) << capture.Console();
}

// A table with a value that is not an integer is refused whole and read again at the next use.
TEST_F(GameLogicTest, LevelTableWithABadValueIsNotLoaded)
{
    {
        LogCapture capture;
        EXPECT_EQ(Logic("UnloadedTable"), "0");
        EXPECT_EQ(capture.Count(), 0U) << capture.Console();
    }
    SetTextResource("LevelTable", "a\n1\n2\nb\n3\nx3");
    {
        LogCapture capture;
        EXPECT_EQ(Logic("BrokenTable"), "0,'',IndexOutOfRangeException");
        EXPECT_TRUE(capture.Contains("field 6 (\"x3\") is not an integer")) << capture.Console();
    }
    SetTextResource("LevelTable", "a\n1\n2\nb\n3\n4");
    LogCapture capture;
    EXPECT_EQ(Logic("TextTable"), "0,2,a,b,b,b,1,1,4,'b',IndexOutOfRangeException") << capture.Console();
}

TEST_F(GameLogicTest, KeysAreDigestedAndIntegersMasked)
{
    EXPECT_EQ(Logic("Hashes"), "d41d8cd98f00b204e9800998ecf8427e,900150983cd24fb0d6963f7d28e17f72,"
                               "66ddcd97cfdeabb2f6fb8a999b4bc76f");
    EXPECT_EQ(Logic("MaskedInts"), "0,5,7,True,77,True");
    EXPECT_EQ(Logic("MasksStayInRange"), "ok");
    EXPECT_EQ(Logic("ProtectedPreferences"), "0,12345,True,plain,plain");
}

// An entry edited or damaged outside the game (a negative count, a value that was never masked, a mask the game
// cannot have drawn) is reported and read as no progress; the largest value the game keeps still reads back.
TEST_F(GameLogicTest, SavedValuesOutsideTheirRangeReadAsNothingSaved)
{
    LogCapture capture;
    EXPECT_EQ(Logic("DamagedSavedValues"), "0,0,0,True,True,True,99999999");
    EXPECT_TRUE(capture.Contains("Saved progress \"probe.damaged\" holds -1513922072, outside 0 to 99999999; it is "
                                 "read as no progress"))
        << capture.Console();
    EXPECT_TRUE(capture.Contains("Saved value \"probe.masked\" has mask 99999999")) << capture.Console();
}

// Points add up with the popup of their exact value in front of the field; the best score is kept only when
// beaten, and the shown score counts up at 6000 points a second without passing the real one.
TEST_F(GameLogicTest, ScoreCountsUpAndKeepsTheBest)
{
    GameObject& popup = MakeGameObject("Popup1000");
    AddPrefab("Popups/Points1000", popup);
    AddPrefab("Low/Popups/Points1000", popup);
    AddScript(MakeGameObject("Score"), "ScoreKeeper");
    RunFrame();
    EXPECT_EQ(Logic("Score", {ManagedString("probe.best")}), "1007,0,True,True,1007,False");
    EXPECT_EQ(Logic("Popups"), "Popup1000(Clone)@-4");
    EXPECT_EQ(Logic("Shown"), "0/1007");
    RunFrame(0.1F);
    EXPECT_EQ(Logic("Shown"), "600/1007");
    RunFrame(0.0001F);
    EXPECT_EQ(Logic("Shown"), "600/1007");
    RunFrame(0.1F);
    EXPECT_EQ(Logic("Shown"), "1007/1007");
    Logic("AddPoints", {BoxInt(3000)});
    RunFrame(1.0F);
    EXPECT_EQ(Logic("Shown"), "4007/4007");
}

// Missing settings are on, a stored value other than 1 is off, and objects without audio are ignored.
TEST_F(GameLogicTest, SoundSettingsFollowThePreferences)
{
    GameObject& settings = MakeGameObject("Settings");
    AddScript(settings, "SoundSettings");
    EXPECT_EQ(Logic("Sounds"), "True,True,False,True,0,1");
    DestroyObjectImmediate(&settings);
    Logic("StoreSoundValue", {BoxInt(2)});
    AddScript(MakeGameObject("NextScene"), "SoundSettings");
    EXPECT_EQ(Logic("EffectsOn"), "False");
    Logic("StoreSoundValue", {BoxInt(1)});
    EXPECT_EQ(Logic("EffectsOn"), "False") << "the setting is cached for the scene";
}

// The lenient reader: a failure inside an object or array gives null there and reading goes on; only a text
// whose first token begins no value fails, and a text nested deeper than 256 levels.
TEST_F(GameLogicTest, JsonTextsDecodeLeniently)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case kCases[] = {
        {R"({"a":[1,2})", "{a:null} True -1"},
        {"[1,,2,]", "[1d,2d] True -1"},
        {R"({,"a":true,})", "{a:True} True -1"},
        {R"({"a":1,"a":2})", "{a:2d} True -1"},
        {"}", "null False 0"},
        {"", "null False 0"},
        {"  \t", "null False 0"},
        {R"("ab\u0041")", "'ab&#x0041;' True -1"},
        {R"("a\qb")", "'ab' True -1"},
        {R"(["a\n\"/"])", "['a\n\"/'] True -1"},
        {"[truex]", "null True -1"},
        {"nullx", "null True -1"},
        {"[3]", "[3d] True -1"},
        {R"({"a" 1})", "null True -1"},
        {R"("open)", "null True -1"},
        {"[-]", "FormatException True -1"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Probe("JsonProbe", "Decode", {ManagedString(c.text)}), c.expected) << c.text;
    Probe("JsonProbe", "Decode", {ManagedString("]")});
    EXPECT_EQ(Probe("JsonProbe", "Context"), "'   }   and some ' 0");
}

TEST_F(GameLogicTest, JsonNumbersIgnoreTheLanguageAndNestingIsBounded)
{
    EXPECT_EQ(Probe("JsonProbe", "UnderCommaLanguage"), "[1.5d,-2000d] True -1 [2.5]");
    EXPECT_EQ(Probe("JsonProbe", "Nested", {BoxInt(256)}), "[ True -1");
    EXPECT_EQ(Probe("JsonProbe", "Nested", {BoxInt(257)}), "n False 256");
    EXPECT_EQ(Probe("JsonProbe", "Nested", {BoxInt(100000)}), "n False 256");
    EXPECT_EQ(Probe("JsonProbe", "Encodings"), R"({"k":[1, "a\"\u007f", true, null, "c"]} True True)");
}

// The diagnostics log each mesh renderer with its material: every loaded renderer after the first frame, the
// active ones again two seconds in.
TEST_F(GameLogicTest, DiagnosticsLogTheMeshRenderersAndTheirMaterials)
{
    LogCapture capture;
    Logic("MakeDiagnostics");
    auto count = [&](const std::string& text)
    {
        int lines = 0;
        for (const LogCapture::Entry& entry : capture.Entries())
            lines += entry.message.find(text) != std::string::npos;
        return lines;
    };
    RunFrame();
    RunFrame();
    EXPECT_EQ(count("Mesh renderer Crate draws with no material"), 1) << capture.Console();
    EXPECT_EQ(count("Crate draws with no material"), 1);
    RunFrame(1.0F);
    RunFrame(1.1F);
    EXPECT_EQ(count("Crate draws with no material"), 2) << capture.Console();
}
