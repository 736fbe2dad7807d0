// The game-center package's native entry points, over the desktop's game service. Scripts call them on the
// main thread; every answer is sent from the packages' worker.
#include <string>
#include <vector>

#include "Platform/AppKit/AppModal.h"
#include "Platform/Services/GameCenterService.h"
#include "Platform/Services/PluginEntryPoints.h"
#include "Platform/Services/PluginHost.h"
#include "Platform/Services/ScreenPanel.h"

namespace
{
// Every entry point reaches the one process-wide service through here.
GameCenterService& Service()
{
    return GameCenterService::Shared();
}

// The platform's screens come up over the game, paused, and close without a message.
void ShowScreen(const char* title, const std::string& contents)
{
    // Built and shown on the calling thread; unlike the answering entry points, it does not go
    // through the worker.
    AppModalView view;
    view.title = title;
    view.message = contents;
    view.buttons = {"Done"};
    PresentPackageView(view, true, nullptr);
}

// A window shows the board as a panel over the game, which a tap closes.
void ShowLeaderboard(int timeScope, const std::string& category)
{
    // The view's message is the one-line summary; the panel lines below are the board's title
    // followed by its rows.
    AppModalView view;
    view.title = "Leaderboard";
    view.message = Service().DescribeLeaderboard(timeScope, category);
    view.buttons = {"Done"};
    std::string shown;
    std::vector<std::string> lines;
    // Four cases: not signed in gives {"Not signed in"}; no board at all (no category asked, none
    // reported) gives {"No scores yet"}; a board without a score in the time scope gives {title,
    // "No scores yet"}; otherwise the title goes above the rows, e.g. {"Best", "1. Player 120"}.
    if (!Service().GetLeaderboard(timeScope, category, shown, lines))
        lines = {"Not signed in"};
    else if (shown.empty())
        lines = {"No scores yet"};
    else if (lines.empty())
        lines = {shown, "No scores yet"};
    else
        lines.insert(lines.begin(), shown);
    ScreenPanel::Draw(view, lines);
    PresentPackageView(view, true, nullptr);
}
} // namespace

// C linkage keeps these names unmangled, so they match the names the entry list below registers.
extern "C"
{
    bool _gameCenterIsGameCenterAvailable()
    {
        // The desktop service accepts every sign-in, so it is reported as present unconditionally.
        return true;
    }

    // Returns at once; the service's answers, the alias and then the achievements, arrive later
    // from the worker, or none if already signed in.
    void _gameCenterAuthenticateLocalPlayer()
    {
        // The desktop sends no invitations, so signing in has no multiplayer package to start.
        AnswerFromWorker([] { return Service().Authenticate(); });
    }

    bool _gameCenterIsPlayerAuthenticated()
    {
        return Service().IsAuthenticated();
    }

    // Null before sign-in; otherwise the alias as text from CopyResultText.
    char* _gameCenterPlayerAlias()
    {
        std::string alias;
        return Service().TryGetAlias(alias) ? CopyResultText(alias) : nullptr;
    }

    // Same rule as the alias: null until signed in.
    char* _gameCenterPlayerIdentifier()
    {
        std::string playerId;
        return Service().TryGetPlayerId(playerId) ? CopyResultText(playerId) : nullptr;
    }

    bool _gameCenterIsUnderage()
    {
        // False before sign-in whatever the store says.
        return Service().IsUnderage();
    }

    void _gameCenterRetrieveFriends()
    {
        AnswerFromWorker([] { return Service().RetrieveFriends(); });
    }

    // The C string is copied into a std::string now and the lambda holds that copy, since the
    // worker runs after this call has returned.
    void _gameCenterLoadPlayerData(const char* playerIds)
    {
        std::string ids = ArgumentText(playerIds);
        AnswerFromWorker([ids] { return Service().LoadPlayerData(ids); });
    }

    void _gameCenterLoadLeaderboardCategoryTitles()
    {
        AnswerFromWorker([] { return Service().LoadCategoryTitles(); });
    }

    // The int score is widened to the service's 64-bit score; the category is copied before the
    // worker runs.
    void _gameCenterReportScore(int score, const char* category)
    {
        std::string name = ArgumentText(category);
        AnswerFromWorker([score, name] { return Service().ReportScore(score, name); });
    }

    // An empty category stands for the default board, the first reported category in name order.
    void _gameCenterShowLeaderboardWithTimeScope(int timeScope)
    {
        ShowLeaderboard(timeScope, std::string());
    }

    void _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(int timeScope, const char* category)
    {
        ShowLeaderboard(timeScope, ArgumentText(category));
    }

    // Friends only or not, the local player is the whole board.
    void _gameCenterRetrieveScores(bool, int timeScope, int rangeLocation, int rangeLength)
    {
        // [=] copies the three ints; the unnamed first flag is not passed on.
        AnswerFromWorker([=]
                         { return Service().RetrieveScores(timeScope, rangeLocation, rangeLength, std::string()); });
    }

    void _gameCenterRetrieveScoresForCategory(bool, int timeScope, int rangeLocation, int rangeLength,
                                              const char* category)
    {
        std::string name = ArgumentText(category);
        AnswerFromWorker([=] { return Service().RetrieveScores(timeScope, rangeLocation, rangeLength, name); });
    }

    // Only the local player's ID yields a score, taken over all time; any other ID loads an empty
    // list.
    void _gameCenterRetrieveScoresForPlayerId(const char* playerId)
    {
        std::string id = ArgumentText(playerId);
        AnswerFromWorker([id] { return Service().RetrieveScoresForPlayer(id, std::string()); });
    }

    void _gameCenterRetrieveScoresForPlayerIdAndCategory(const char* playerId, const char* category)
    {
        std::string id = ArgumentText(playerId);
        std::string name = ArgumentText(category);
        AnswerFromWorker([id, name] { return Service().RetrieveScoresForPlayer(id, name); });
    }

    // The percentage is passed as given; the service clamps it to 0..100.
    void _gameCenterReportAchievement(const char* identifier, float percentComplete)
    {
        std::string id = ArgumentText(identifier);
        AnswerFromWorker([id, percentComplete] { return Service().ReportAchievement(id, percentComplete); });
    }

    void _gameCenterGetAchievements()
    {
        AnswerFromWorker([] { return Service().GetAchievements(); });
    }

    void _gameCenterResetAchievements()
    {
        AnswerFromWorker([] { return Service().ResetAchievements(); });
    }

    void _gameCenterShowAchievements()
    {
        // Read directly on the calling thread rather than through the worker.
        ShowScreen("Achievements", Service().DescribeAchievements());
    }

    void _gameCenterRetrieveAchievementMetadata()
    {
        AnswerFromWorker([] { return Service().RetrieveAchievementMetadata(); });
    }
}

// Appends to whatever entries are already there, one per extern "C" function above; a new entry
// point needs a line here too.
void AppendGameCenterEntryPoints(std::vector<PluginEntryPoint>& entries)
{
    entries.insert(entries.end(), {
                                      OXBEL_PLUGIN_ENTRY(_gameCenterIsGameCenterAvailable),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterAuthenticateLocalPlayer),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterIsPlayerAuthenticated),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterPlayerAlias),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterPlayerIdentifier),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterIsUnderage),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterRetrieveFriends),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterLoadPlayerData),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterLoadLeaderboardCategoryTitles),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterReportScore),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterShowLeaderboardWithTimeScope),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterShowLeaderboardWithTimeScopeAndCategoryId),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterRetrieveScores),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterRetrieveScoresForCategory),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterRetrieveScoresForPlayerId),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterRetrieveScoresForPlayerIdAndCategory),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterReportAchievement),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterGetAchievements),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterResetAchievements),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterShowAchievements),
                                      OXBEL_PLUGIN_ENTRY(_gameCenterRetrieveAchievementMetadata),
                                  });
}
