// Keeps one local player in memory behind a single mutex and mirrors it to a JSON file.
// Authenticate loads or creates the player, then the board titles; until then most other methods
// answer with a failure or with nothing. Each public method takes the lock, reads or changes the
// maps, saves through SaveStore when it changed a score or achievement, and returns answers
// addressed to one receiver. The private helpers run with the lock already held by their caller.
// Loading checks nesting depth before parsing, and an unreadable file is kept untouched by turning
// saving off.
#define OXBEL_LOG_FILE "Platform/Services/GameCenterService"
#include "Platform/Services/GameCenterService.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/Services/PluginHost.h"
#include "Platform/Services/PluginJsonWriter.h"
#include "Platform/Services/ServiceFiles.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Every answer is addressed to this receiver; Answer pairs it with the method name and optional
// text.
const char kReceiver[] = "GameCenterManager";
const char kNotSignedIn[] = "The local player is not signed in.";
// Used by FindScore: a day-scope score must be under 86400 s old, a week-scope one under 7 ×
// 86400.
const double kSecondsPerDay = 86400.0;

PluginAnswer Answer(const char* method, const std::string& text = std::string())
{
    return PluginAnswer{kReceiver, method, text};
}

// Ten random decimal digits after "G:", e.g. "G:1234567890"; the range keeps the count at exactly
// ten.
std::string NewPlayerId()
{
    std::random_device random;
    std::uniform_int_distribution<long long> digits(1000000000LL, 9999999999LL);
    return "G:" + std::to_string(digits(random));
}

std::string DefaultAlias()
{
    // An unset or empty USER variable falls back to "Player".
    const char* user = getenv("USER");
    return user && user[0] ? user : "Player";
}

// Every caller in this file passes isFriend false.
void WritePlayer(PluginJsonWriter& json, const std::string& playerId, const std::string& alias, bool isFriend)
{
    json.BeginObject();
    json.Key("alias");
    json.String(alias);
    json.Key("isFriend");
    json.Bool(isFriend);
    json.Key("playerId");
    json.String(playerId);
    json.EndObject();
}
} // namespace

GameCenterService& GameCenterService::Shared()
{
    // A function-local static, built once on first call; C++ makes that first construction
    // thread-safe.
    static GameCenterService service;
    return service;
}

std::string GameCenterService::GetStoreFilePath()
{
    return AppPaths::GetDocumentsPath() + "/GameCenter/LocalPlayer.json";
}

bool GameCenterService::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IsAuthenticated;
}

// The alias is copied out even before sign-in; callers must go by the result, as the plugin does.
bool GameCenterService::TryGetAlias(std::string& alias) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    alias = m_Alias;
    return m_IsAuthenticated;
}

bool GameCenterService::TryGetPlayerId(std::string& playerId) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    playerId = m_PlayerId;
    return m_IsAuthenticated;
}

bool GameCenterService::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // A stored underage flag counts only once signed in.
    return m_IsAuthenticated && m_IsUnderage;
}

namespace
{
// The store is three levels deep; copying or freeing a parsed value recurses once a level, so a text nested
// thousands deep would exhaust the service thread's stack.
const int kMaxStoreNesting = 16;

// Whether the text's arrays and objects nest at most maxDepth deep (brackets inside strings do not count).
bool IsNestedAtMost(const std::string& text, int maxDepth)
{
    // Tracks open depth outside strings; a backslash skips the next character so an escaped quote
    // does not end the string. E.g. {"a":"[[["} reaches depth 1, since those brackets sit inside a
    // string; closing brackets only lower the count.
    int depth = 0;
    bool isInString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (isInString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                isInString = false;
        }
        else if (c == '"')
            isInString = true;
        else if ((c == '[' || c == '{') && ++depth > maxDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// A stored number as a score; false for one that is not a whole number within the 64-bit range.
bool TryReadScoreValue(const nlohmann::json& number, int64_t& value)
{
    // Only integer JSON numbers pass: 12 passes, 12.0 and 1e3 are floats in nlohmann and fail, and
    // 18446744073709551615 parses as unsigned and fails the range test.
    if (number.is_number_integer())
    {
        // Parsed into an unsigned when above the signed range.
        if (number.is_number_unsigned() && number.get<uint64_t>() > uint64_t(INT64_MAX))
            return false;
        // Reached only with a signed value or an unsigned one at most INT64_MAX, so it fits.
        value = number.get<int64_t>();
        return true;
    }
    return false;
}
} // namespace

// Reads the stored player; false with the fault when the text is not the store's JSON, or holds a number outside
// its range.
bool GameCenterService::TryParseStore(const std::string& contents, std::string& fault)
{
    // Checked before parsing, so a deeply nested text never reaches the recursive parser.
    if (!IsNestedAtMost(contents, kMaxStoreNesting))
    {
        fault = "it nests deeper than " + std::to_string(kMaxStoreNesting) + " levels";
        return false;
    }
    try
    {
        // parse, at() and get<>() throw json exceptions on bad syntax, a missing key or a wrong
        // type; all land in the catch below.
        nlohmann::json store = nlohmann::json::parse(contents);
        m_PlayerId = store.at("playerId").get<std::string>();
        m_Alias = store.at("alias").get<std::string>();
        // underage, scores and achievements may be absent; value() then gives the default, but
        // throws if the key is present with another type.
        m_IsUnderage = store.value("underage", false);
        const nlohmann::json scores = store.value("scores", nlohmann::json::object());
        for (const auto& [category, score] : scores.items())
        {
            int64_t value = 0;
            if (!TryReadScoreValue(score.at("value"), value))
            {
                fault = "the score of \"" + category + "\" is not a whole number of at most 64 bits";
                return false;
            }
            m_Scores[category] = Score{value, score.at("date").get<double>()};
        }
        const nlohmann::json achievements = store.value("achievements", nlohmann::json::object());
        for (const auto& [identifier, entry] : achievements.items())
        {
            double percent = entry.at("percentComplete").get<double>();
            // E.g. 0 and 100 pass, while 100.5 or -1 fail the whole load.
            if (!(percent >= 0.0 && percent <= 100.0))
            {
                fault = "achievement \"" + identifier + "\" is not between 0 and 100 percent complete";
                return false;
            }
            m_Achievements[identifier] = Achievement{percent, entry.at("lastReportedDate").get<double>()};
        }
    }
    catch (const nlohmann::json::exception& failure)
    {
        fault = failure.what();
        return false;
    }
    // The fault is set ahead of time; the caller reads it only when this returns false, here for
    // an empty ID.
    fault = "the player has no ID";
    return !m_PlayerId.empty();
}

// Loads the stored player, or makes and stores a new one. A corrupt file is kept aside as the first free
// "<file>.corrupt", "<file>.corrupt.2"... (reported). One that could not be read (not a regular file, an I/O
// fault) or moved aside may still hold the player: it is left as it is and this run's player is not stored.
void GameCenterService::LoadStore()
{
    m_Scores.clear();
    m_Achievements.clear();
    std::string path = GetStoreFilePath();
    std::string contents, fault;
    ServiceFileRead read = ReadServiceFile(path, contents);
    // Writable unless reading failed outright or a corrupt file could not be moved aside; any
    // other unsuccessful read result leaves it true, so the new player is saved.
    m_IsStoreWritable = true;
    if (read == ServiceFileRead::kRead && TryParseStore(contents, fault))
        return;
    if (read == ServiceFileRead::kFailed)
        m_IsStoreWritable = false;
    else if (read == ServiceFileRead::kRead)
        m_IsStoreWritable = MoveAsideCorruptFile(path, fault);
    if (!m_IsStoreWritable)
        ErrorString(path + ": left as it is; the player of this run is not stored");
    // Cleared again because a failed TryParseStore may have filled part of the maps.
    m_Scores.clear();
    m_Achievements.clear();
    m_PlayerId = NewPlayerId();
    m_Alias = DefaultAlias();
    m_IsUnderage = false;
    // Stores the new player, unless saving was turned off above.
    SaveStore();
}

void GameCenterService::SaveStore() const
{
    // Never overwrites a store that could not be read or moved aside.
    if (!m_IsStoreWritable)
        return;
    nlohmann::json store = {{"playerId", m_PlayerId}, {"alias", m_Alias}, {"underage", m_IsUnderage}};
    store["scores"] = nlohmann::json::object();
    for (const auto& [category, score] : m_Scores)
        store["scores"][category] = {{"value", score.value}, {"date", score.date}};
    store["achievements"] = nlohmann::json::object();
    for (const auto& [identifier, entry] : m_Achievements)
        store["achievements"][identifier] = {{"percentComplete", entry.percentComplete},
                                             {"lastReportedDate", entry.lastReportedDate}};
    // dump(1) indents by one space; the whole store is rewritten on every save.
    WriteFileAtomically(GetStoreFilePath(), store.dump(1));
}

// LoadStore runs on each sign-in, so signing in after SignOut rereads the file and brings back the
// cleared achievements.
std::vector<PluginAnswer> GameCenterService::Authenticate()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_IsAuthenticated)
        return {};
    LoadStore();
    LoadBoardTitles();
    m_IsAuthenticated = true;
    return {Answer("playerDidAuthenticate", m_Alias), Answer("achievementsDidLoad", AchievementsJson())};
}

std::vector<PluginAnswer> GameCenterService::SignOut()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {};
    // Scores, ID and alias stay in memory; only the achievements are cleared until the next
    // sign-in reloads them.
    m_IsAuthenticated = false;
    m_Achievements.clear();
    return {Answer("playerDidLogOut")};
}

std::vector<PluginAnswer> GameCenterService::RetrieveFriends() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {};
    // The desktop has no friends list: an empty array once signed in, and nothing at all before.
    return {Answer("loadPlayerDataDidLoad", "[]")};
}

// IDs the service does not know are skipped, so the array can be shorter than the list, and a
// repeated ID is written each time. The local ID is matched first, so it wins over a known-player
// entry with the same ID.
std::vector<PluginAnswer> GameCenterService::LoadPlayerData(const std::string& joinedIds) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("loadPlayerDataDidFail", kNotSignedIn)};
    PluginJsonWriter json;
    json.BeginArray();
    for (const std::string& playerId : SplitJoinedIds(joinedIds))
    {
        std::map<std::string, std::string>::const_iterator known = m_KnownPlayers.find(playerId);
        if (playerId == m_PlayerId)
            WritePlayer(json, m_PlayerId, m_Alias, false);
        else if (known != m_KnownPlayers.end())
            WritePlayer(json, known->first, known->second, false);
    }
    json.EndArray();
    return {Answer("loadPlayerDataDidLoad", json.GetText())};
}

std::vector<PluginAnswer> GameCenterService::LoadCategoryTitles() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("loadCategoryTitlesDidFail", kNotSignedIn)};
    // The desktop's leaderboards are the categories scores were reported to.
    PluginJsonWriter json;
    json.BeginObject();
    // Only categories with a reported score are listed, each with its title from Leaderboards.json
    // or else its id.
    for (const auto& entry : m_Scores)
    {
        json.Key(entry.first);
        json.String(BoardTitle(entry.first));
    }
    json.EndObject();
    return {Answer("categoriesDidLoad", json.GetText())};
}

std::vector<PluginAnswer> GameCenterService::ReportScore(int64_t score, const std::string& category)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("reportScoreDidFail", kNotSignedIn)};
    std::map<std::string, Score>::iterator best = m_Scores.find(category);
    // Keeps the best only: with 120 stored, reporting 90 or 120 changes and saves nothing, while
    // reporting 150 replaces score and date; the finish answer is sent either way.
    if (best == m_Scores.end() || score > best->second.value)
    {
        m_Scores[category] = Score{score, PluginUnixTime()};
        SaveStore();
    }
    return {Answer("reportScoreDidFinish")};
}

// A missing file leaves every board titled by its id; a damaged one is reported and does the same.
void GameCenterService::LoadBoardTitles()
{
    m_BoardTitles.clear();
    const std::string path = AppPaths::GetBundlePath() + "/Leaderboards.json";
    std::string contents;
    // A missing and an unreadable file both return silently.
    if (ReadServiceFile(path, contents) != ServiceFileRead::kRead)
        return;
    // Parsed without exceptions: bad text yields a discarded value, which is not an object and so
    // takes the warning path.
    const nlohmann::json titles = nlohmann::json::parse(contents, nullptr, false);
    bool isTable = titles.is_object();
    // The loop stops at the first non-string title; an empty object counts as a table with no
    // titles.
    for (auto entry = titles.begin(); isTable && entry != titles.end(); ++entry)
        isTable = entry.value().is_string();
    if (!isTable)
    {
        WarningString(path + ": not an object of leaderboard ids and their titles; the boards are titled by their ids");
        return;
    }
    for (const auto& [category, title] : titles.items())
        m_BoardTitles[category] = title.get<std::string>();
}

std::string GameCenterService::BoardTitle(const std::string& category) const
{
    std::map<std::string, std::string>::const_iterator found = m_BoardTitles.find(category);
    return found == m_BoardTitles.end() ? category : found->second;
}

std::string GameCenterService::DefaultCategory() const
{
    // std::map orders its keys, so this is the smallest category by string comparison, e.g.
    // "coins" before "time".
    return m_Scores.empty() ? std::string() : m_Scores.begin()->first;
}

// The local player's score in the category, if it falls within the time scope (0 the last day, 1 the last
// week, 2 all time).
const GameCenterService::Score* GameCenterService::FindScore(const std::string& category, int timeScope) const
{
    // Any scope other than 0 or 1 counts as all time. E.g. for a score dated two days ago, scope 0
    // gives null, while scopes 1 and 2 return it.
    std::map<std::string, Score>::const_iterator found = m_Scores.find(category.empty() ? DefaultCategory() : category);
    if (found == m_Scores.end())
        return nullptr;
    double now = PluginUnixTime();
    if ((timeScope == 0 && found->second.date < now - kSecondsPerDay) ||
        (timeScope == 1 && found->second.date < now - 7 * kSecondsPerDay))
        return nullptr;
    return &found->second;
}

// An array of at most one entry, the local player at rank 1; an empty category is reported under
// the default one. formattedValue is the full 64-bit number as text, while value is cast to 32
// bits.
std::string GameCenterService::ScoresJson(const std::string& category, const Score* score, bool withPlayer,
                                          bool isFriend) const
{
    PluginJsonWriter json;
    json.BeginArray();
    if (score)
    {
        json.BeginObject();
        json.Key("category");
        json.String(category.empty() ? DefaultCategory() : category);
        json.Key("date");
        json.Date(score->date);
        json.Key("formattedValue");
        json.String(std::to_string(score->value));
        json.Key("playerId");
        json.String(m_PlayerId);
        json.Key("rank");
        json.Integer(1);
        json.Key("value");
        json.Integer(static_cast<int32_t>(score->value));
        if (withPlayer)
        {
            json.Key("alias");
            json.String(m_Alias);
            json.Key("isFriend");
            json.Bool(isFriend);
        }
        json.EndObject();
    }
    json.EndArray();
    return json.GetText();
}

std::vector<PluginAnswer> GameCenterService::RetrieveScores(int timeScope, int rangeLocation, int rangeLength,
                                                            const std::string& category) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const char* failure = !m_IsAuthenticated ? kNotSignedIn : nullptr;
    // A failure sends two answers, the fail message then an empty load, so a caller waiting for
    // the load still gets one.
    if (!failure && (rangeLocation < 1 || rangeLength < 1))
        failure = "The rank range must start at 1 or later and hold at least one rank.";
    if (failure)
        return {Answer("retrieveScoresDidFail", failure), Answer("retrieveScoresDidLoad", "[]")};
    // The local player is the only one on the board, at rank 1.
    const Score* score = FindScore(category, timeScope);
    // Only a range starting at rank 1 can hold the player; rangeLength is only checked to be
    // positive. E.g. (1, 10) returns the score, (2, 10) an empty array.
    bool isInRange = rangeLocation == 1;
    return {Answer("retrieveScoresDidLoad", ScoresJson(category, isInRange ? score : nullptr, true, false))};
}

std::vector<PluginAnswer> GameCenterService::RetrieveScoresForPlayer(const std::string& playerId,
                                                                     const std::string& category) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("retrieveScoresForPlayerIdDidFail", kNotSignedIn),
                Answer("retrieveScoresForPlayerIdDidLoad", "[]")};
    // Another player's ID gets an empty array; the local one is looked up over all time, whatever
    // the score's age.
    const Score* score = playerId == m_PlayerId ? FindScore(category, 2) : nullptr;
    return {Answer("retrieveScoresForPlayerIdDidLoad", ScoresJson(category, score, true, true))};
}

std::vector<PluginAnswer> GameCenterService::ReportAchievement(const std::string& identifier, float percentComplete)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("reportAchievementDidFail", kNotSignedIn)};
    // Clamped, e.g. 150 becomes 100 and -5 becomes 0; unlike scores, a lower percent still
    // replaces the stored one and renews the date.
    double percent = std::clamp(static_cast<double>(percentComplete), 0.0, 100.0);
    m_Achievements[identifier] = Achievement{percent, PluginUnixTime()};
    SaveStore();
    return {Answer("reportAchievementDidFinish")};
}

// Runs with the caller's lock held. percentComplete is truncated, so 99.9 shows as 99 and not
// completed, while 100 shows completed.
std::string GameCenterService::AchievementsJson() const
{
    PluginJsonWriter json;
    json.BeginArray();
    for (const auto& [identifier, entry] : m_Achievements)
    {
        json.BeginObject();
        json.Key("identifier");
        json.String(identifier);
        json.Key("completed");
        json.Bool(entry.percentComplete >= 100.0);
        json.Key("hidden");
        json.Bool(false);
        json.Key("lastReportedDate");
        json.Date(entry.lastReportedDate);
        json.Key("percentComplete");
        json.Integer(static_cast<int64_t>(entry.percentComplete));
        json.EndObject();
    }
    json.EndArray();
    return json.GetText();
}

std::vector<PluginAnswer> GameCenterService::GetAchievements() const
{
    // No sign-in check: before sign-in, or after SignOut or Reset, the map is empty and the answer
    // is "[]".
    std::lock_guard<std::mutex> lock(m_Lock);
    return {Answer("achievementsDidLoad", AchievementsJson())};
}

std::vector<PluginAnswer> GameCenterService::ResetAchievements()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("resetAchievementsDidFail", kNotSignedIn)};
    m_Achievements.clear();
    SaveStore();
    return {Answer("resetAchievementsDidFinish")};
}

// The desktop has no achievement descriptions: every achievement reported so far is described by its
// identifier.
std::vector<PluginAnswer> GameCenterService::RetrieveAchievementMetadata() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return {Answer("retrieveAchievementsMetaDataDidFail", kNotSignedIn)};
    PluginJsonWriter json;
    json.BeginArray();
    // Lists the achievements held in memory; title and identifier are both the key.
    for (const auto& entry : m_Achievements)
    {
        json.BeginObject();
        json.Key("achievedDescription");
        json.String("");
        json.Key("identifier");
        json.String(entry.first);
        json.Key("title");
        json.String(entry.first);
        json.Key("unachievedDescription");
        json.String("");
        json.Key("hidden");
        json.Bool(false);
        json.Key("maximumPoints");
        json.Integer(0);
        json.EndObject();
    }
    json.EndArray();
    return {Answer("achievementMetadataDidLoad", json.GetText())};
}

std::string GameCenterService::DescribeLeaderboard(int timeScope, const std::string& category) const
{
    std::string shown;
    std::vector<std::string> rows;
    // A one-line summary: only the first row, the local player's, is shown.
    if (!GetLeaderboard(timeScope, category, shown, rows))
        return "Not signed in.";
    if (shown.empty())
        return "No scores yet.";
    if (rows.empty())
        return "No scores in \"" + shown + "\".";
    return "\"" + shown + "\": " + rows.front();
}

bool GameCenterService::GetLeaderboard(int timeScope, const std::string& category, std::string& shown,
                                       std::vector<std::string>& rows) const
{
    // rows is emptied first, so a caller's leftovers never appear even when this returns false;
    // shown is left as it was on false.
    std::lock_guard<std::mutex> lock(m_Lock);
    rows.clear();
    if (!m_IsAuthenticated)
        return false;
    const std::string board = category.empty() ? DefaultCategory() : category;
    shown = board.empty() ? std::string() : BoardTitle(board);
    // The local player is the whole board.
    if (const Score* score = FindScore(board, timeScope))
        rows.push_back("1. " + m_Alias + " " + std::to_string(score->value));
    return true;
}

std::string GameCenterService::DescribeAchievements() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsAuthenticated)
        return "Not signed in.";
    std::string lines;
    // One "id: N%" line per achievement in name order, with N truncated, e.g. "win: 99%".
    for (const auto& [identifier, entry] : m_Achievements)
        lines += (lines.empty() ? "" : "\n") + identifier + ": " +
                 std::to_string(static_cast<int>(entry.percentComplete)) + "%";
    return lines.empty() ? "No achievements yet." : lines;
}

void GameCenterService::AddKnownPlayer(const std::string& playerId, const std::string& alias)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // An existing ID has its alias replaced.
    m_KnownPlayers[playerId] = alias;
}

void GameCenterService::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // m_IsStoreWritable is left as it is; the next Authenticate sets it again in LoadStore.
    m_IsAuthenticated = false;
    m_PlayerId.clear();
    m_Alias.clear();
    m_IsUnderage = false;
    m_Scores.clear();
    m_Achievements.clear();
    m_KnownPlayers.clear();
    m_BoardTitles.clear();
}
