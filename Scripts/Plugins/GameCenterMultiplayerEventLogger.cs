using OxbelEngine;

// Diagnostics: while enabled, writes every event of GameCenterMultiplayerManager to the log.
public class GameCenterMultiplayerEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        GameCenterMultiplayerManager.matchmakerFoundMatchWithExpectedPlayerCountEvent +=
            matchmakerFoundMatchWithExpectedPlayerCount;
        GameCenterMultiplayerManager.matchmakerWasCancelledEvent += matchmakerWasCancelled;
        GameCenterMultiplayerManager.friendRequestComposeViewControllerDidFinishEvent +=
            friendRequestComposeViewControllerDidFinish;
        GameCenterMultiplayerManager.findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent +=
            findMatchProgramaticallyFinishedWithExpectedPlayerCount;
        GameCenterMultiplayerManager.findMatchProgramaticallyFailedEvent += findMatchProgramaticallyFailed;
        GameCenterMultiplayerManager.playerDidConnectToMatchEvent += playerDidConnectToMatch;
        GameCenterMultiplayerManager.playerDidDisconnectFromMatchEvent += playerDidDisconnectFromMatch;
        GameCenterMultiplayerManager.playerIsSpeakingEvent += playerIsSpeaking;
        GameCenterMultiplayerManager.playerIsSilentEvent += playerIsSilent;
        GameCenterMultiplayerManager.findAllActivityFinishedEvent += findAllActivityFinished;
        GameCenterMultiplayerManager.findAllActivityFailedEvent += findAllActivityFailed;
    }

    void OnDisable()
    {
        GameCenterMultiplayerManager.matchmakerFoundMatchWithExpectedPlayerCountEvent -=
            matchmakerFoundMatchWithExpectedPlayerCount;
        GameCenterMultiplayerManager.matchmakerWasCancelledEvent -= matchmakerWasCancelled;
        GameCenterMultiplayerManager.friendRequestComposeViewControllerDidFinishEvent -=
            friendRequestComposeViewControllerDidFinish;
        GameCenterMultiplayerManager.findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent -=
            findMatchProgramaticallyFinishedWithExpectedPlayerCount;
        GameCenterMultiplayerManager.findMatchProgramaticallyFailedEvent -= findMatchProgramaticallyFailed;
        GameCenterMultiplayerManager.playerDidConnectToMatchEvent -= playerDidConnectToMatch;
        GameCenterMultiplayerManager.playerDidDisconnectFromMatchEvent -= playerDidDisconnectFromMatch;
        GameCenterMultiplayerManager.playerIsSpeakingEvent -= playerIsSpeaking;
        GameCenterMultiplayerManager.playerIsSilentEvent -= playerIsSilent;
        GameCenterMultiplayerManager.findAllActivityFinishedEvent -= findAllActivityFinished;
        GameCenterMultiplayerManager.findAllActivityFailedEvent -= findAllActivityFailed;
    }

    void matchmakerFoundMatchWithExpectedPlayerCount(int count)
    {
        Debug.Log("matchmakerFoundMatchWithExpectedPlayerCount: " + count);
    }

    void matchmakerWasCancelled()
    {
        Debug.Log("matchmakerWasCancelled");
    }

    void friendRequestComposeViewControllerDidFinish()
    {
        Debug.Log("friendRequestComposeViewControllerDidFinish");
    }

    void findMatchProgramaticallyFinishedWithExpectedPlayerCount(int count)
    {
        Debug.Log("findMatchProgramaticallyFinishedWithExpectedPlayerCount: " + count);
    }

    void findMatchProgramaticallyFailed(string text)
    {
        Debug.Log("findMatchProgramaticallyFailed: " + text);
    }

    void playerDidConnectToMatch(string text)
    {
        Debug.Log("playerDidConnectToMatch: " + text);
    }

    void playerDidDisconnectFromMatch(string text)
    {
        Debug.Log("playerDidDisconnectFromMatch: " + text);
    }

    void playerIsSpeaking(string text)
    {
        Debug.Log("playerIsSpeaking: " + text);
    }

    void playerIsSilent(string text)
    {
        Debug.Log("playerIsSilent: " + text);
    }

    void findAllActivityFinished(int count)
    {
        Debug.Log("findAllActivityFinished: " + count);
    }

    void findAllActivityFailed(string text)
    {
        Debug.Log("findAllActivityFailed: " + text);
    }
}
