/*
 * Tests the local Game Center service through its shared instance. Signing in creates or reloads
 * one player kept in a JSON store under the sandbox home. Scores, achievements, leaderboards and
 * player lookups answer as receiver.method(text) calls, which Describe joins with " + ". Each test
 * runs in the ServicesTest sandbox, so its store path, clock (m_Now) and bundle path are its own.
 * Reset drops the in-memory player, so a following SignIn reads the store again as a new run
 * would. Damaged, out-of-range and non-regular store files are checked to be set aside or left
 * alone while a fresh player signs in.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/Services/GameCenterService.h"
#include "Tests/Platform/Services/ServicesTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class GameCenterServiceTest : public ServicesTest
{
protected:
    GameCenterService& Service() { return GameCenterService::Shared(); }

    // Signs in and returns the player id; the id stays empty if TryGetPlayerId reports no player.
    std::string SignIn()
    {
        Service().Authenticate();
        std::string playerId;
        Service().TryGetPlayerId(playerId);
        return playerId;
    }
};

TEST_F(GameCenterServiceTest, SignInKeepsOneLocalPlayerInTheDocumentsFolder)
{
    std::string alias;
    EXPECT_FALSE(Service().TryGetAlias(alias));
    // Authenticate returns the answers it produced: the first sign-in answers the player's alias,
    // then an empty achievement list.
    std::string answers = Describe(Service().Authenticate());
    ASSERT_TRUE(Service().TryGetAlias(alias));
    EXPECT_EQ(answers,
              "GameCenterManager.playerDidAuthenticate(" + alias + ") + GameCenterManager.achievementsDidLoad([])");
    EXPECT_EQ(Describe(Service().Authenticate()), "") << "already signed in";
    std::string playerId;
    Service().TryGetPlayerId(playerId);
    // rfind at position 0 is a prefix test: the id must start with "G:".
    EXPECT_EQ(playerId.rfind("G:", 0), 0u);
    // The store is JSON whose playerId must match the signed-in player.
    nlohmann::json store = nlohmann::json::parse(ReadText(GameCenterService::GetStoreFilePath()));
    EXPECT_EQ(store["playerId"], playerId);
    // A later run signs the same player in.
    Service().Reset();
    EXPECT_EQ(SignIn(), playerId);
}

TEST_F(GameCenterServiceTest, ReportsKeepTheBestScorePerCategoryAndNeedASignIn)
{
    // Reporting before any sign-in fails with a message instead of being stored.
    EXPECT_EQ(Describe(Service().ReportScore(10, "a")),
              "GameCenterManager.reportScoreDidFail(The local player is not signed in.)");
    std::string playerId = SignIn();
    std::string alias;
    Service().TryGetAlias(alias);
    // Report dates follow this clock: 100 is answered below as 978307300, the clock plus
    // 978307200, just as 1 becomes 978307201 in the achievement test.
    m_Now = 100.0;
    // Each of 10, 30 and 20 answers finished, but only the best, 30, is kept.
    for (int score : {10, 30, 20})
        EXPECT_EQ(Describe(Service().ReportScore(score, "a")), "GameCenterManager.reportScoreDidFinish()");
    Service().ReportScore(5, "b");
    // The arguments are time scope, start rank and count, as the retrieval cases name them. Board
    // "a" yields one row with value 30 at rank 1, formattedValue as text and isFriend false.
    EXPECT_EQ(Describe(Service().RetrieveScores(2, 1, 10, "a")),
              "GameCenterManager.retrieveScoresDidLoad([{\"category\":\"a\",\"date\":978307300.000000,"
              "\"formattedValue\":\"30\",\"playerId\":\"" +
                  playerId + "\",\"rank\":1,\"value\":30,\"alias\":\"" + alias + "\",\"isFriend\":false}])");
    // Asking for the signed-in player's own scores marks the row isFriend true, unlike the
    // leaderboard row above.
    EXPECT_NE(Describe(Service().RetrieveScoresForPlayer(playerId, "b"))
                  .find("\"value\":5,\"alias\":\"" + alias + "\",\"isFriend\":true"),
              std::string::npos);
    // A player with no scores gets an empty list, not a failure.
    EXPECT_EQ(Describe(Service().RetrieveScoresForPlayer("G:other", "b")),
              "GameCenterManager.retrieveScoresForPlayerIdDidLoad([])");
    // The default leaderboard is the first category by name.
    EXPECT_NE(Describe(Service().RetrieveScores(2, 1, 10, "")).find("\"value\":30"), std::string::npos);
    // With no titles table in the bundle, each scored category is titled by its own id.
    EXPECT_EQ(Describe(Service().LoadCategoryTitles()),
              "GameCenterManager.categoriesDidLoad({\"a\":\"a\",\"b\":\"b\"})");
}

// A board is titled as the bundle's "Leaderboards.json" names it, else by its id, on the screen as in the titles
// answered; a damaged table is reported and titles every board by its id. Before any score there is no board to
// show.
TEST_F(GameCenterServiceTest, BoardsAreTitledAsTheBundleNamesThem)
{
    // The bundle path is saved so the test's last line can put it back; meanwhile the titles table
    // is read from the sandbox home.
    const std::string bundle = AppPaths::GetBundlePath();
    AppPaths::SetBundlePath(m_Home.string());
    const std::filesystem::path table = m_Home / "Leaderboards.json";
    std::filesystem::create_directories(m_Home);
    // Board c is titled but never scored, so it has a title and no rows.
    std::ofstream(table) << R"({"a": "Alpha", "c": "Gamma"})";
    SignIn();
    std::string alias;
    Service().TryGetAlias(alias);
    std::string shown;
    std::vector<std::string> rows;
    // Before any report GetLeaderboard still succeeds, with an empty title and zero rows.
    EXPECT_TRUE(Service().GetLeaderboard(2, "", shown, rows));
    EXPECT_EQ(shown + "|" + std::to_string(rows.size()), "|0");
    EXPECT_EQ(Service().DescribeLeaderboard(2, ""), "No scores yet.");
    Service().ReportScore(30, "a");
    Service().ReportScore(5, "b");
    struct Case
    {
        const char* category;
        const char* described;
    };
    // The default board is the first scored, by id.
    const Case kCases[] = {{"", "\"Alpha\": 1. "}, {"b", "\"b\": 1. "}, {"c", "No scores in \"Gamma\"."}};
    for (const Case& c : kCases)
    {
        const std::string described = Service().DescribeLeaderboard(2, c.category);
        // Only the prefix is compared, since the rows after it carry the alias.
        EXPECT_EQ(described.substr(0, std::string(c.described).size()), c.described) << c.category;
    }
    EXPECT_EQ(Service().DescribeLeaderboard(2, "a"), "\"Alpha\": 1. " + alias + " 30");
    // Titles list only scored boards: "c" is absent although the table names it.
    EXPECT_EQ(Describe(Service().LoadCategoryTitles()),
              "GameCenterManager.categoriesDidLoad({\"a\":\"Alpha\",\"b\":\"b\"})");

    // A title that is not text makes the whole table unusable.
    std::ofstream(table) << R"({"a": 7})";
    // Reset makes the next SignIn read the bundle table again, this time under a log capture.
    Service().Reset();
    LogCapture capture;
    SignIn();
    EXPECT_TRUE(capture.Contains(table.string() + ": not an object of leaderboard ids and their titles"))
        << capture.Console();
    // The stored score of 30 survives the Reset, and board a falls back to its id.
    EXPECT_EQ(Service().DescribeLeaderboard(2, "a"), "\"a\": 1. " + alias + " 30");
    // No ASSERT comes before this line, so the bundle path is restored even when an expectation
    // fails.
    AppPaths::SetBundlePath(bundle);
}

TEST_F(GameCenterServiceTest, RetrievalsAnswerTheFailureThenAnEmptyListInOneDelivery)
{
    // Before sign-in, each retrieval is answered in one delivery: the failure, then an empty list.
    EXPECT_EQ(Describe(Service().RetrieveScores(2, 1, 10, "a")),
              "GameCenterManager.retrieveScoresDidFail(The local player is not signed in.) + "
              "GameCenterManager.retrieveScoresDidLoad([])");
    EXPECT_EQ(Describe(Service().RetrieveScoresForPlayer("G:1", "a")),
              "GameCenterManager.retrieveScoresForPlayerIdDidFail(The local player is not signed in.) + "
              "GameCenterManager.retrieveScoresForPlayerIdDidLoad([])");
    SignIn();
    // One score of 7 is reported; each case moves the clock to its "later" value and then back.
    Service().ReportScore(7, "a");
    struct Case
    {
        int timeScope, location, length;
        double later;
        bool hasScore;
    };
    // Scope 0 still holds the score 3600 later but not 90000 later. Scope 1 holds it 90000 later,
    // and scope 2 holds it even 1e7 later. Starting at rank 2 of a one-score board finds nothing.
    const Case kCases[] = {{0, 1, 1, 3600.0, true},
                           {0, 1, 1, 90000.0, false},
                           {1, 1, 1, 90000.0, true},
                           {2, 1, 5, 1e7, true},
                           {2, 2, 5, 0.0, false}};
    for (const Case& c : kCases)
    {
        m_Now = c.later;
        std::string answer = Describe(Service().RetrieveScores(c.timeScope, c.location, c.length, "a"));
        EXPECT_EQ(answer.find("\"value\":7") != std::string::npos, c.hasScore) << c.timeScope << " " << c.later;
        // The clock returns to 0 so every case measures its later time from the same point.
        m_Now = 0.0;
    }
    // A start rank of 0 fails instead of answering an empty list.
    EXPECT_EQ(Describe(Service().RetrieveScores(2, 0, 5, "a")).rfind("GameCenterManager.retrieveScoresDidFail(", 0),
              0u);
}

TEST_F(GameCenterServiceTest, AchievementsAreCachedStoredAndResetAndSignOutEmptiesTheCache)
{
    SignIn();
    m_Now = 1.0;
    // 99.9 is answered as 99 and not completed; 150 is capped at 100 and counts as completed. In
    // the list, full comes before half.
    Service().ReportAchievement("half", 99.9F);
    Service().ReportAchievement("full", 150.0F);
    EXPECT_EQ(Describe(Service().GetAchievements()),
              "GameCenterManager.achievementsDidLoad([{\"identifier\":\"full\",\"completed\":true,\"hidden\":false,"
              "\"lastReportedDate\":978307201.000000,\"percentComplete\":100},{\"identifier\":\"half\",\"completed\":"
              "false,\"hidden\":false,\"lastReportedDate\":978307201.000000,\"percentComplete\":99}])");
    // For an achievement with no description, the metadata gives an empty achievedDescription and
    // uses the identifier as the title.
    EXPECT_NE(Describe(Service().RetrieveAchievementMetadata())
                  .find("{\"achievedDescription\":\"\",\"identifier\":"
                        "\"full\",\"title\":\"full\""),
              std::string::npos);
    // Signing out empties the cache, and resetting then fails because it needs a signed-in player.
    EXPECT_EQ(Describe(Service().SignOut()), "GameCenterManager.playerDidLogOut()");
    EXPECT_EQ(Describe(Service().GetAchievements()), "GameCenterManager.achievementsDidLoad([])");
    EXPECT_EQ(Describe(Service().ResetAchievements()),
              "GameCenterManager.resetAchievementsDidFail(The local player is not signed in.)");
    // Signing back in reloads the stored achievements, so half is answered again.
    EXPECT_NE(Describe(Service().Authenticate()).find("\"identifier\":\"half\""), std::string::npos);
    // After ResetAchievements finishes, the list stays empty.
    EXPECT_EQ(Describe(Service().ResetAchievements()), "GameCenterManager.resetAchievementsDidFinish()");
    EXPECT_EQ(Describe(Service().GetAchievements()), "GameCenterManager.achievementsDidLoad([])");
}

TEST_F(GameCenterServiceTest, PlayerDataKnowsTheLocalPlayerAndLoopbackPeersOnly)
{
    // Player data needs a sign-in; a friends request before sign-in answers nothing at all, not
    // even a failure.
    EXPECT_EQ(Describe(Service().LoadPlayerData("G:1")),
              "GameCenterManager.loadPlayerDataDidFail(The local player is not signed in.)");
    EXPECT_EQ(Describe(Service().RetrieveFriends()), "");
    std::string playerId = SignIn();
    // The peer's alias carries a quote, which must come back escaped.
    Service().AddKnownPlayer("G:peer", "Pe\"er");
    // Ids are separated by commas; an unknown id is dropped from the list instead of failing it.
    EXPECT_EQ(Describe(Service().LoadPlayerData("G:peer,G:nobody")),
              "GameCenterManager.loadPlayerDataDidLoad([{\"alias\":\"Pe\\\"er\",\"isFriend\":false,\"playerId\":"
              "\"G:peer\"}])");
    EXPECT_NE(Describe(Service().LoadPlayerData(playerId)).find(playerId), std::string::npos);
    // Once signed in, the friends list is answered, empty.
    EXPECT_EQ(Describe(Service().RetrieveFriends()), "GameCenterManager.loadPlayerDataDidLoad([])");
}

TEST_F(GameCenterServiceTest, AnUnusableStoreIsKeptAsideAndANewPlayerStarts)
{
    // These are prefixes of valid stores; each bad case completes one with a value that cannot be
    // read.
    const std::string kScore = "{\"playerId\":\"G:1\",\"alias\":\"x\",\"scores\":{\"a\":{\"date\":1,\"value\":";
    const std::string kAchievement = "{\"playerId\":\"G:1\",\"alias\":\"x\",\"achievements\":{\"a\":{"
                                     "\"lastReportedDate\":1,\"percentComplete\":";
    // Nested two megabytes deep, the text would exhaust the service thread's stack once parsed.
    const std::string kDeep = std::string(1 << 20, '[') + std::string(1 << 20, ']');
    // The cases are: not JSON, no playerId, an empty playerId, and a score that is text, too
    // large, one past the largest signed 64-bit value or not whole. Two more give an achievement
    // percentage that is far too large or negative.
    const std::string kBadStores[] = {"not json",
                                      "{\"alias\":\"x\"}",
                                      "{\"playerId\":\"\",\"alias\":\"x\"}",
                                      kScore + "\"high\"}}}",
                                      kScore + "7.5e20}}}",
                                      kScore + "9223372036854775808}}}",
                                      kScore + "1.5}}}",
                                      kAchievement + "1e300}}}",
                                      kAchievement + "-1}}}",
                                      kDeep};
    for (const std::string& bad : kBadStores)
    {
        // The directory is made each round because the sandbox home starts empty.
        std::filesystem::create_directories(std::filesystem::path(GameCenterService::GetStoreFilePath()).parent_path());
        std::ofstream(GameCenterService::GetStoreFilePath()) << bad;
        LogCapture capture;
        std::string playerId = SignIn();
        // Each bad store is moved aside as .corrupt with its text unchanged, and a new player
        // signs in instead of G:1.
        EXPECT_TRUE(capture.Contains("the file was kept as")) << bad.substr(0, 80);
        EXPECT_EQ(ReadText(GameCenterService::GetStoreFilePath() + ".corrupt"), bad);
        EXPECT_NE(playerId, "G:1");
        // Both files are removed, so the next case finds no earlier .corrupt and keeps its copy
        // under that plain name.
        Service().Reset();
        std::filesystem::remove(GameCenterService::GetStoreFilePath() + ".corrupt");
        std::filesystem::remove(GameCenterService::GetStoreFilePath());
    }
}

// A second corrupt file is kept beside the first, never over it; the largest whole score and full achievements
// still read.
TEST_F(GameCenterServiceTest, CorruptStoresAreKeptAsNumberedCopiesAndNumbersAtTheirLimitsRead)
{
    const std::string path = GameCenterService::GetStoreFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Each round writes unreadable text and signs in so the text is set aside; Reset then lets the
    // next round read the store again.
    for (const char* bad : {"first", "second", "third"})
    {
        std::ofstream(path) << bad;
        LogCapture capture;
        SignIn();
        Service().Reset();
    }
    // The first copy keeps the plain name and later ones are numbered from 2, so none overwrites
    // another.
    EXPECT_EQ(ReadText(path + ".corrupt"), "first");
    EXPECT_EQ(ReadText(path + ".corrupt.2"), "second");
    EXPECT_EQ(ReadText(path + ".corrupt.3"), "third");

    // The largest signed 64-bit score and a percentage of exactly 100 both read, while one step
    // past either was rejected in the previous test.
    std::ofstream(path) << "{\"playerId\":\"G:7\",\"alias\":\"x\",\"scores\":{\"a\":{\"date\":1,"
                           "\"value\":9223372036854775807}},\"achievements\":{\"b\":{\"lastReportedDate\":1,"
                           "\"percentComplete\":100}}}";
    LogCapture capture;
    EXPECT_EQ(SignIn(), "G:7");
    EXPECT_EQ(Service().DescribeAchievements(), "b: 100%");
    // A valid store logs nothing.
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
}

// A pipe (or anything that is not a regular file) at the store's path is never waited on, moved or written over:
// the run signs in with a player of its own that is not stored.
TEST_F(GameCenterServiceTest, AStoreThatIsNoRegularFileIsLeftAsItIs)
{
    const std::string path = GameCenterService::GetStoreFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A named pipe sits at the store path; opening a pipe for reading blocks until a writer
    // appears.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    LogCapture capture;
    // Sign-in still yields a player.
    EXPECT_FALSE(SignIn().empty());
    EXPECT_TRUE(capture.Contains("it is not a regular file")) << capture.Console();
    EXPECT_TRUE(capture.Contains("left as it is; the player of this run is not stored")) << capture.Console();
    // A report after sign-in must not write to the store either.
    Service().ReportScore(5, "a");
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    // Nothing is moved aside, and no .tmp file is left beside the pipe.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}
} // namespace
