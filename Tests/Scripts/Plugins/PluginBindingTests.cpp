// The plug-in bindings' script side: native imports, the platform gate, record conversion and the managers'
// handlers.
#include <algorithm>
#include <set>
#include <sstream>

#include "Platform/Services/PluginEntryPoints.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Runtime/Mono/MonoRuntimeExtensions.h"
#include "Tests/Scripts/Plugins/PluginScriptTest.h"

namespace
{
// Adds no members: each test uses PluginScriptTest's probes, plug-in message queue, managers and
// pause record as they are.
class PluginBindingTest : public PluginScriptTest
{
};

// Cuts text at each separator with getline: "a,,b" gives {"a", "", "b"}, but a trailing separator
// adds no empty last part ("a,b," gives {"a", "b"}), and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

TEST_F(PluginBindingTest, EveryNativeImportOfTheBindingsResolvesToARegisteredEntryPoint)
{
    std::set<std::string> imported;
    for (const std::string& import : Split(Probe("NativeImports"), ','))
        imported.insert(import.substr(0, import.find(':')));
    std::set<std::string> registered;
    for (const PluginEntryPoint& entry : GetPluginEntryPoints())
    {
        registered.insert(entry.name);
        // Checks that the runtime's internal-import lookup returns exactly the address registered
        // for each name, not just some address.
        EXPECT_EQ(LookupInternalImport(entry.name, nullptr), entry.address) << entry.name;
    }
    // Pins the number of distinct imported names; with the set comparison below, an entry point
    // added on only one side fails.
    EXPECT_EQ(imported.size(), 72u);
    EXPECT_EQ(imported, registered);
    EXPECT_EQ(Probe("PrelinkImports"), "ok");
}

TEST_F(PluginBindingTest, OffTheDeviceQueriesAnswerDefaultsAndCommandsDoNothing)
{
    // Setting the test platform to 0 takes the bindings off the device: each of the fourteen
    // queries, separated by "|", must answer its default (false, empty string shown quoted, "en",
    // 1 or 0), and every command must return without effect.
    TestPlatform() = 0;
    EXPECT_EQ(Probe("Queries"), "False|False|\"\"|\"\"|False|en|1|False|0|False|False|0|False|\"\"");
    LogCapture capture;
    Probe("AllCommands");
    // After the queue has settled, four traces must all be absent: a logged answer, a presented
    // modal view, a recorded pause and the service's score store file.
    Settle();
    EXPECT_EQ(Logged(capture), "");
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
    EXPECT_TRUE(m_Pauses.empty());
    EXPECT_FALSE(std::filesystem::exists(GameCenterService::GetStoreFilePath()));
}

TEST_F(PluginBindingTest, ScoresConvertFromThePackagesPayloads)
{
    struct Case
    {
        const char* payload;
        const char* expected;
    };
    // Each payload is a JSON array of score records. The expected text is category, value, rank,
    // alias, friend flag, date and its kind, or else the exception's type name. For example, date
    // 86400.5 seconds reads 1970-01-02 00:00:00 because the half second is not shown, and the
    // escaped é comes back as a hex entity.
    const Case kCases[] = {
        {"[{\"category\":\"w1\",\"date\":0.000000,\"formattedValue\":\"7\",\"playerId\":\"G:1\",\"rank\":3,"
         "\"value\":7,\"alias\":\"Ann\",\"isFriend\":true}]",
         "w1,7,3,Ann,True,1970-01-01 00:00:00,Utc"},
        {"[{\"category\":\"w1\",\"date\":86400.500000,\"formattedValue\":\"7\",\"playerId\":\"G:1\",\"rank\":1,"
         "\"value\":-2,\"alias\":\"Ren\\u00e9\",\"isFriend\":false}]",
         "w1,-2,1,Ren&#x00e9;,False,1970-01-02 00:00:00,Utc"},
        {"[]", "none"},
        // The player look-up failed: no "isFriend", so the list does not convert.
        {"[{\"category\":\"w1\",\"date\":0,\"formattedValue\":\"7\",\"playerId\":\"G:1\",\"rank\":1,\"value\":7}]",
         "InvalidCastException"},
        {"[{\"category\":\"w1\",\"date\":0,\"playerId\":\"G:1\",\"rank\":1,\"isFriend\":true}]", "FormatException"},
        {"{}", "InvalidCastException"},
        {"[1]", "InvalidCastException"},
        {"", "InvalidCastException"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Probe("FirstScore", c.payload), c.expected) << c.payload;
}

TEST_F(PluginBindingTest, LeaderboardsAchievementsPlayersAndMetadataConvert)
{
    // A leaderboard payload is an object mapping titles to identifiers. An empty object yields an
    // empty result, and an array in its place fails the cast.
    EXPECT_EQ(Probe("Leaderboards", "{\"World One\":\"w1\",\"World Two\":\"w2\"}"), "World One=w1;World Two=w2");
    EXPECT_EQ(Probe("Leaderboards", "{}"), "");
    EXPECT_EQ(Probe("Leaderboards", "[]"), "InvalidCastException");
    EXPECT_EQ(Probe("Achievements", "[{\"identifier\":\"a\",\"completed\":false,\"hidden\":true,"
                                    "\"lastReportedDate\":1.000000,\"percentComplete\":42}]"),
              "a,42,False,True");
    // Without "hidden" the achievement record fails the cast, just as a score without "isFriend"
    // does.
    EXPECT_EQ(Probe("Achievements", "[{\"identifier\":\"a\",\"completed\":false,\"lastReportedDate\":1,"
                                    "\"percentComplete\":42}]"),
              "InvalidCastException");
    // A null alias converts to an empty field rather than failing.
    EXPECT_EQ(Probe("Players", "[{\"alias\":\"Ann\",\"isFriend\":true,\"playerId\":\"G:1\"},"
                               "{\"alias\":null,\"isFriend\":false,\"playerId\":\"G:2\"}]"),
              "G:1,Ann,True;G:2,,False");
    EXPECT_EQ(Probe("Metadata", "[{\"achievedDescription\":\"Won\",\"identifier\":\"a\",\"title\":\"A\","
                                "\"unachievedDescription\":\"Win\",\"hidden\":false,\"maximumPoints\":10}]"),
              "a,Won,A,10");
}

TEST_F(PluginBindingTest, AMalformedPayloadIsReportedAndLaterMessagesAreStillHandled)
{
    LogCapture capture;
    // Each malformed payload is queued before a well-formed one for the same handler. The later
    // messages must still be handled in the same frame after the first one fails.
    QueuePluginMessage("GameCenterManager", "retrieveScoresDidLoad", "{}");
    QueuePluginMessage("GameCenterManager", "categoriesDidLoad", "[]");
    QueuePluginMessage("GameCenterMultiplayerManager", "findAllActivityFinished", "many");
    QueuePluginMessage("GameCenterManager", "retrieveScoresDidLoad", "[]");
    QueuePluginMessage("GameCenterManager", "categoriesDidLoad", "{}");
    QueuePluginMessage("GameCenterMultiplayerManager", "findAllActivityFinished", "0");
    RunFrame();
    std::string logged = Logged(capture);
    // The report names the manager, the handler, the reason and the raw payload.
    EXPECT_NE(logged.find("GameCenterManager.retrieveScoresDidLoad: malformed payload (the payload is not a JSON "
                          "array): {}"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("GameCenterManager.categoriesDidLoad: malformed payload"), std::string::npos);
    EXPECT_NE(logged.find("GameCenterMultiplayerManager.findAllActivityFinished: malformed payload"),
              std::string::npos);
    // The three well-formed answers must appear together and in queue order, so none of them was
    // dropped or reordered by the failures before them.
    EXPECT_NE(logged.find("retrieveScoresDidLoad: 0 records|categoriesDidLoad: 0 records|findAllActivityFinished: 0"),
              std::string::npos)
        << logged;
}

TEST_F(PluginBindingTest, EveryArrayMessageTakesTheEmptyArray)
{
    LogCapture capture;
    // These are all the GameCenterManager handlers that take an array. "[]" must convert to zero
    // records, not to an error.
    for (const char* message : {"loadPlayerDataDidLoad", "retrieveScoresDidLoad", "retrieveScoresForPlayerIdDidLoad",
                                "achievementsDidLoad", "achievementMetadataDidLoad"})
        QueuePluginMessage("GameCenterManager", message, "[]");
    RunFrame();
    EXPECT_EQ(Logged(capture), "loadPlayerDataDidLoad: 0 records|retrieveScoresDidLoad: 0 records|"
                               "retrieveScoresForPlayerIdDidLoad: 0 records|achievementsDidLoad: 0 records|"
                               "achievementMetadataDidLoad: 0 records");
}

TEST_F(PluginBindingTest, PromptAnswersSplitAtTheSeparator)
{
    LogCapture capture;
    // The separator is "|||". Two parts log the two-text handler and one part logs the single-text
    // handler. "a|||b|||c" logs nothing. "|||" logs two empty texts.
    QueuePluginMessage("NativeUIHelperManager", "alertPromptEnteredText", "name|||secret");
    QueuePluginMessage("NativeUIHelperManager", "alertPromptEnteredText", "solo");
    QueuePluginMessage("NativeUIHelperManager", "alertPromptEnteredText", "a|||b|||c");
    QueuePluginMessage("NativeUIHelperManager", "alertPromptEnteredText", "|||");
    RunFrame();
    EXPECT_EQ(Logged(capture), "alertPromptEnteredTwoTexts: name, second text: secret|alertPromptEnteredText: solo|"
                               "alertPromptEnteredTwoTexts: , second text: ");
}

// While enabled, the multiplayer event logger writes every event of the manager, counts as numbers; disabled it
// writes nothing, and enabled again it writes each event once.
TEST_F(PluginBindingTest, MultiplayerLoggerWritesEveryEventWhileEnabled)
{
    // Each case gives an event, its argument and the line the logger must write. An empty argument
    // logs the bare event name, and counts appear as their number.
    const struct
    {
        const char* message;
        const char* argument;
        const char* logged;
    } kCases[] = {
        {"matchmakerFoundMatchWithExpectedPlayerCount", "2", "matchmakerFoundMatchWithExpectedPlayerCount: 2"},
        {"matchmakerWasCancelled", "", "matchmakerWasCancelled"},
        {"friendRequestComposeViewControllerDidFinish", "", "friendRequestComposeViewControllerDidFinish"},
        {"findMatchProgramaticallyFinishedWithExpectedPlayerCount", "0",
         "findMatchProgramaticallyFinishedWithExpectedPlayerCount: 0"},
        {"findMatchProgramaticallyFailed", "No peers", "findMatchProgramaticallyFailed: No peers"},
        {"playerDidConnectToMatch", "G:1", "playerDidConnectToMatch: G:1"},
        {"playerDidDisconnectFromMatch", "G:2", "playerDidDisconnectFromMatch: G:2"},
        {"playerIsSpeaking", "G:3", "playerIsSpeaking: G:3"},
        {"playerIsSilent", "G:4", "playerIsSilent: G:4"},
        {"findAllActivityFinished", "17", "findAllActivityFinished: 17"},
        {"findAllActivityFailed", "offline", "findAllActivityFailed: offline"},
    };
    // The passes run enabled, disabled, enabled again. Because each frame's log must equal a
    // single line, the third pass shows that re-enabling writes each event exactly once.
    for (int enabled : {1, 0, 1})
    {
        Probe("EnableMultiplayerLogger", enabled);
        for (const auto& c : kCases)
        {
            // A fresh capture for every message, so each frame's output is compared on its own.
            LogCapture capture;
            QueuePluginMessage("GameCenterMultiplayerManager", c.message, c.argument);
            RunFrame();
            EXPECT_EQ(Logged(capture), enabled ? c.logged : "") << c.message << " enabled " << enabled;
        }
    }
}

TEST_F(PluginBindingTest, ManagersNameTheirObjectsForTheAnswers)
{
    // The base fixture creates three managers in this order. Answers are addressed by object name,
    // as QueuePluginMessage does above, so each object must carry its manager's name.
    ASSERT_EQ(m_Managers.size(), 3u);
    EXPECT_STREQ(m_Managers[0]->GetGameObject().GetName(), "GameCenterManager");
    EXPECT_STREQ(m_Managers[1]->GetGameObject().GetName(), "GameCenterMultiplayerManager");
    EXPECT_STREQ(m_Managers[2]->GetGameObject().GetName(), "NativeUIHelperManager");
}
} // namespace
