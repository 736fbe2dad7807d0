// The multiplayer package's native entry points, over the desktop's loopback matches. Voice chat does nothing:
// the desktop allows none. Scripts call on the main thread; every answer is sent from the packages' worker.
#include <string>

#include "Platform/AppKit/AppModal.h"
#include "Platform/Services/GameCenterService.h"
#include "Platform/Services/MultiplayerService.h"
#include "Platform/Services/PluginEntryPoints.h"
#include "Platform/Services/PluginHost.h"

namespace
{
const char kMultiplayerNotSignedIn[] = "The local player is not signed in.";
const int kMaxMatchPlayers = 4;

MultiplayerService& Multiplayer()
{
    return MultiplayerService::Shared();
}

// Allows 2 to 4 players with min not above max: (2, 4) and (3, 3) pass, while (1, 2), (3, 2) and
// (2, 5) fail.
bool AreValidPlayerCounts(int minPlayers, int maxPlayers)
{
    return minPlayers >= 2 && maxPlayers >= minPlayers && maxPlayers <= kMaxMatchPlayers;
}

// The matchmaking screen: "Play" makes a loopback match with every other player there at once.
void ShowMatchmaker(int minPlayers, int maxPlayers)
{
    // A request the screen refuses closes it at once, without a message.
    if (!AreValidPlayerCounts(minPlayers, maxPlayers))
        return;
    AppModalView view;
    view.title = "Matchmaking";
    view.message = "A match of " + std::to_string(minPlayers) + " to " + std::to_string(maxPlayers) + " players";
    view.buttons = {"Cancel", "Play"};
    PresentPackageView(view, true,
                       [minPlayers](const AppModalAnswer& answer)
                       {
                           // Button 0 is the first entry of view.buttons, "Cancel"; any other
                           // answer counts as Play.
                           if (answer.button == 0)
                           {
                               PostAnswer(MultiplayerService::kReceiver, "matchmakerWasCancelled", "");
                               return;
                           }
                           // The local player fills one seat, so minPlayers - 1 loopback peers
                           // join: 2 players give 1 peer and 4 give 3. maxPlayers plays no part.
                           // Since every peer is already present, the expected player count sent
                           // is "0".
                           Multiplayer().StartLoopbackMatch(minPlayers - 1);
                           PostAnswer(MultiplayerService::kReceiver, "matchmakerFoundMatchWithExpectedPlayerCount",
                                      "0");
                       });
}

// On the worker, after a sign-in asked for before it.
std::vector<PluginAnswer> FindMatch(int minPlayers, int maxPlayers)
{
    // Sign-in is checked before the player counts, so a player who is not signed in gets the
    // sign-in failure even when the counts are out of range.
    const char* failure = !GameCenterService::Shared().IsAuthenticated() ? kMultiplayerNotSignedIn
                          : !AreValidPlayerCounts(minPlayers, maxPlayers)
                              ? "A match needs 2 to 4 players, the minimum not above the maximum."
                              : nullptr;
    if (failure)
        return {PluginAnswer{MultiplayerService::kReceiver, "findMatchProgramaticallyFailed", failure}};
    // Like the matchmaker, this replaces any current match with minPlayers - 1 peers and answers
    // an expected count of 0.
    Multiplayer().StartLoopbackMatch(minPlayers - 1);
    return {
        PluginAnswer{MultiplayerService::kReceiver, "findMatchProgramaticallyFinishedWithExpectedPlayerCount", "0"}};
}
} // namespace

extern "C"
{
    void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        ShowMatchmaker(minPlayers, maxPlayers);
    }

    // Player groups and attributes make no difference to a loopback match.
    void _gameCenterMultiplayerShowMatchmakerWithFilters(int minPlayers, int maxPlayers, unsigned int, unsigned int)
    {
        ShowMatchmaker(minPlayers, maxPlayers);
    }

    void _gameCenterMultiplayerShowFriendRequestController()
    {
        AppModalView view;
        view.title = "Friend Request";
        view.message = "The desktop has no friends to invite.";
        view.buttons = {"Done"};
        // Whatever the button, the same finish answer is posted.
        PresentPackageView(
            view, true,
            [](const AppModalAnswer&)
            { PostAnswer(MultiplayerService::kReceiver, "friendRequestComposeViewControllerDidFinish", ""); });
    }

    char* _gameCenterMultiplayerSendMessageToAllPeers(const char* gameObject, const char* methodName,
                                                      const char* parameter, bool)
    {
        // A null id list sends to every peer, and the trailing bool is ignored. The returned text
        // is empty on success and also when there is no match; otherwise it describes the failure.
        return CopyResultText(
            Multiplayer().Send(nullptr, ArgumentText(gameObject), ArgumentText(methodName), ArgumentText(parameter)));
    }

    char* _gameCenterMultiplayerSendMessageToPeers(const char* playerIds, const char* gameObject,
                                                   const char* methodName, const char* parameter, bool)
    {
        // Every listed id must be a current peer; otherwise nothing is sent and the text names the
        // first unknown id.
        std::vector<std::string> ids = SplitJoinedIds(ArgumentText(playerIds));
        return CopyResultText(
            Multiplayer().Send(&ids, ArgumentText(gameObject), ArgumentText(methodName), ArgumentText(parameter)));
    }

    char* _gameCenterGetAllConnectedPlayerIds()
    {
        std::string joined;
        // Ids are joined with commas in match order; with no match the result is an empty string.
        for (const std::string& peer : Multiplayer().GetPeerIds())
            joined += (joined.empty() ? "" : ",") + peer;
        return CopyResultText(joined);
    }

    void _gameCenterMultiplayerDisconnectFromMatch()
    {
        // Posts one disconnect answer for each peer that was in the match, none when there was no
        // match, and leaves no match behind.
        PostAnswers(Multiplayer().Disconnect());
    }

    bool _gameCenterMultiplayerIsVOIPAllowed()
    {
        // Always false; the voice entry points below ignore their arguments and do nothing.
        return false;
    }

    void _gameCenterMultiplayerEnableVoiceChat(bool) {}

    void _gameCenterMultiplayerCloseAllOpenVoiceChats() {}

    void _gameCenterMultiplayerAddAndStartVoiceChatChannel(const char*) {}

    void _gameCenterMultiplayerStartVoiceChat(const char*, bool) {}

    void _gameCenterMultiplayerEnableMicrophone(const char*, bool) {}

    void _gameCenterMultiplayerSetVolume(const char*, float) {}

    void _gameCenterMultiplayerSetMute(const char*, const char*, bool) {}

    void _gameCenterMultiplayerReceiveUpdates(const char*, bool) {}

    void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        // The search runs on the worker and its answers are sent from there, so this call returns
        // before any answer arrives.
        AnswerFromWorker([=] { return FindMatch(minPlayers, maxPlayers); });
    }

    void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, unsigned int,
                                                                    unsigned int)
    {
        // The filters are ignored here too; only the player counts decide the match.
        AnswerFromWorker([=] { return FindMatch(minPlayers, maxPlayers); });
    }

    // A loopback search finishes at once: there is never one to cancel.
    void _gameCenterMultiplayerCancelProgrammaticMatchRequest() {}

    void _gameCenterMultiplayerFindAllActivity()
    {
        // Checks sign-in on the worker when the job runs, not when it is queued. A signed-in
        // player gets the finish answer with "0", anyone else the sign-in failure.
        AnswerFromWorker(
            []() -> std::vector<PluginAnswer>
            {
                if (GameCenterService::Shared().IsAuthenticated())
                    return {PluginAnswer{MultiplayerService::kReceiver, "findAllActivityFinished", "0"}};
                return {PluginAnswer{MultiplayerService::kReceiver, "findAllActivityFailed", kMultiplayerNotSignedIn}};
            });
    }
}

void AppendMultiplayerEntryPoints(std::vector<PluginEntryPoint>& entries)
{
    // Appends all 20 extern "C" functions above to the caller's list, keeping any entries already
    // there.
    entries.insert(entries.end(),
                   {
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerShowMatchmakerWithFilters),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerShowFriendRequestController),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerSendMessageToAllPeers),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerSendMessageToPeers),
                       OXBEL_PLUGIN_ENTRY(_gameCenterGetAllConnectedPlayerIds),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerDisconnectFromMatch),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerIsVOIPAllowed),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerEnableVoiceChat),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerCloseAllOpenVoiceChats),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerAddAndStartVoiceChatChannel),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerStartVoiceChat),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerEnableMicrophone),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerSetVolume),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerSetMute),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerReceiveUpdates),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerFindMatchProgrammaticallyWithFilters),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerCancelProgrammaticMatchRequest),
                       OXBEL_PLUGIN_ENTRY(_gameCenterMultiplayerFindAllActivity),
                   });
}
