using System;
using OxbelEngine;

// Receives the multiplayer package's answers on the object named "GameCenterMultiplayerManager", which this
// component names its object at awake (and keeps across level loads); a scene must carry it. Count answers are
// parsed as decimal integers first; one that does not parse is reported and raises nothing.
public class GameCenterMultiplayerManager : MonoBehaviour
{
    public static event Action<int> matchmakerFoundMatchWithExpectedPlayerCountEvent;
    public static event Action matchmakerWasCancelledEvent;
    public static event Action friendRequestComposeViewControllerDidFinishEvent;
    public static event Action<int> findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent;
    public static event Action<string> findMatchProgramaticallyFailedEvent;
    public static event Action<string> playerDidConnectToMatchEvent;
    public static event Action<string> playerDidDisconnectFromMatchEvent;
    public static event Action<string> playerIsSpeakingEvent;
    public static event Action<string> playerIsSilentEvent;
    public static event Action<int> findAllActivityFinishedEvent;
    public static event Action<string> findAllActivityFailedEvent;

    void Awake()
    {
        gameObject.name = GetType().Name;
        DontDestroyOnLoad(gameObject);
    }

    public void matchmakerFoundMatchWithExpectedPlayerCount(string count)
    {
        int value;
        if (!TryParseCount("matchmakerFoundMatchWithExpectedPlayerCount", count, out value))
            return;
        if (matchmakerFoundMatchWithExpectedPlayerCountEvent != null)
            matchmakerFoundMatchWithExpectedPlayerCountEvent(value);
    }

    public void matchmakerWasCancelled(string empty)
    {
        if (matchmakerWasCancelledEvent != null)
            matchmakerWasCancelledEvent();
    }

    public void friendRequestComposeViewControllerDidFinish(string empty)
    {
        if (friendRequestComposeViewControllerDidFinishEvent != null)
            friendRequestComposeViewControllerDidFinishEvent();
    }

    public void findMatchProgramaticallyFinishedWithExpectedPlayerCount(string count)
    {
        int value;
        if (!TryParseCount("findMatchProgramaticallyFinishedWithExpectedPlayerCount", count, out value))
            return;
        if (findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent != null)
            findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent(value);
    }

    public void findMatchProgramaticallyFailed(string text)
    {
        if (findMatchProgramaticallyFailedEvent != null)
            findMatchProgramaticallyFailedEvent(text);
    }

    public void playerDidConnectToMatch(string text)
    {
        if (playerDidConnectToMatchEvent != null)
            playerDidConnectToMatchEvent(text);
    }

    public void playerDidDisconnectFromMatch(string text)
    {
        if (playerDidDisconnectFromMatchEvent != null)
            playerDidDisconnectFromMatchEvent(text);
    }

    public void playerIsSpeaking(string text)
    {
        if (playerIsSpeakingEvent != null)
            playerIsSpeakingEvent(text);
    }

    public void playerIsSilent(string text)
    {
        if (playerIsSilentEvent != null)
            playerIsSilentEvent(text);
    }

    public void findAllActivityFinished(string count)
    {
        int value;
        if (!TryParseCount("findAllActivityFinished", count, out value))
            return;
        if (findAllActivityFinishedEvent != null)
            findAllActivityFinishedEvent(value);
    }

    public void findAllActivityFailed(string text)
    {
        if (findAllActivityFailedEvent != null)
            findAllActivityFailedEvent(text);
    }

    // Parses a count answer; false (reported) when it is not a decimal integer.
    private static bool TryParseCount(string message, string text, out int value)
    {
        return PluginPayload.TryConvert("GameCenterMultiplayerManager", message, text, PluginPayload.ParseCount,
                                        out value);
    }
}
