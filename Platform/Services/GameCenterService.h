#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct PluginAnswer;

// The desktop's game service behind the game-center package: one local player, kept with their best score per
// leaderboard category and their achievements in a file under the documents folder. Signing in always
// succeeds. The boards' titles are the game's, from its bundle's "Leaderboards.json" (an object of id: title), as a
// real service keeps them with the game's registration; a board the file does not name is titled by its id. Every
// operation that answers builds its answers here and returns them; the package sends them from its worker. Any thread
// (one lock).
class GameCenterService
{
public:
    static GameCenterService& Shared();

    // The file of the local player: "<documents>/GameCenter/LocalPlayer.json".
    static std::string GetStoreFilePath();

    bool IsAuthenticated() const;
    // The local player's alias and ID once signed in; false before.
    bool TryGetAlias(std::string& alias) const;
    bool TryGetPlayerId(std::string& playerId) const;
    bool IsUnderage() const;

    // Signs in from the stored player (a new one is made and stored the first time): the alias, then the
    // achievements; reads the boards' titles. Nothing when already signed in.
    std::vector<PluginAnswer> Authenticate();
    // Signs out: the achievement cache is emptied (the desktop has nothing that signs out; tests do).
    std::vector<PluginAnswer> SignOut();

    std::vector<PluginAnswer> RetrieveFriends() const;
    // The players of the IDs (joined by ","), as far as the service knows them.
    std::vector<PluginAnswer> LoadPlayerData(const std::string& joinedIds) const;
    std::vector<PluginAnswer> LoadCategoryTitles() const;
    std::vector<PluginAnswer> ReportScore(int64_t score, const std::string& category);
    // An empty category is the default leaderboard (the first of the categories, in name order).
    std::vector<PluginAnswer> RetrieveScores(int timeScope, int rangeLocation, int rangeLength,
                                             const std::string& category) const;
    std::vector<PluginAnswer> RetrieveScoresForPlayer(const std::string& playerId, const std::string& category) const;
    std::vector<PluginAnswer> ReportAchievement(const std::string& identifier, float percentComplete);
    std::vector<PluginAnswer> GetAchievements() const;
    std::vector<PluginAnswer> ResetAchievements();
    std::vector<PluginAnswer> RetrieveAchievementMetadata() const;

    // What the leaderboard and achievement screens show, one line per entry.
    std::string DescribeLeaderboard(int timeScope, const std::string& category) const;
    // The title of the board a leaderboard screen shows, the category asked for or else the default one (empty
    // while no score was reported: no board), and its rows best first ("1. <alias> <score>"); false before sign-in.
    bool GetLeaderboard(int timeScope, const std::string& category, std::string& shown,
                        std::vector<std::string>& rows) const;
    std::string DescribeAchievements() const;

    // Players the service knows besides the local one (the loopback match's peers).
    void AddKnownPlayer(const std::string& playerId, const std::string& alias);
    // Signs out and forgets the loaded player (tests; the file stays).
    void Reset();

private:
    struct Score
    {
        int64_t value = 0;
        double date = 0.0; // seconds since 1970
    };
    struct Achievement
    {
        double percentComplete = 0.0;
        double lastReportedDate = 0.0;
    };

    bool TryParseStore(const std::string& contents, std::string& fault);
    void LoadStore();
    void SaveStore() const;
    void LoadBoardTitles();
    std::string BoardTitle(const std::string& category) const;
    std::string DefaultCategory() const;
    const Score* FindScore(const std::string& category, int timeScope) const;
    std::string AchievementsJson() const;
    std::string ScoresJson(const std::string& category, const Score* score, bool withPlayer, bool isFriend) const;

    mutable std::mutex m_Lock;
    bool m_IsAuthenticated = false;
    std::string m_PlayerId;
    std::string m_Alias;
    bool m_IsUnderage = false;
    std::map<std::string, Score> m_Scores;
    std::map<std::string, Achievement> m_Achievements;
    std::map<std::string, std::string> m_KnownPlayers; // ID -> alias
    std::map<std::string, std::string> m_BoardTitles;  // category -> title
    // False while the store file could not be read, or not moved aside: it is never written over.
    bool m_IsStoreWritable = true;
};
