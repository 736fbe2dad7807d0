using System;
using System.Collections.Generic;
using OxbelEngine;

// Receives the game-center package's answers: the package sends them to the object named "GameCenterManager",
// which this component names its object at awake (and keeps across level loads). Each handler converts its text
// and raises its static event when somebody listens; a list payload is converted even when nobody does. A
// payload that does not convert is reported and raises nothing.
public class GameCenterManager : MonoBehaviour
{
    public static event Action playerDidAuthenticateEvent;
    public static event Action playerDidLogOutEvent;
    public static event Action<string> playerAuthenticationFailedEvent;
    public static event Action<List<GameCenterPlayer>> loadPlayerDataDidLoadEvent;
    public static event Action<string> loadPlayerDataDidFailEvent;
    public static event Action<List<GameCenterLeaderboard>> categoriesDidLoadEvent;
    public static event Action<string> loadCategoryTitlesDidFailEvent;
    public static event Action reportScoreDidFinishEvent;
    public static event Action<string> reportScoreDidFailEvent;
    public static event Action<List<GameCenterScore>> retrieveScoresDidLoadEvent;
    public static event Action<string> retrieveScoresDidFailEvent;
    public static event Action<List<GameCenterScore>> retrieveScoresForPlayerIdDidLoadEvent;
    public static event Action<string> retrieveScoresForPlayerIdDidFailEvent;
    public static event Action reportAchievementDidFinishEvent;
    public static event Action<string> reportAchievementDidFailEvent;
    public static event Action<List<GameCenterAchievement>> achievementsDidLoadEvent;
    public static event Action<string> loadAchievementsDidFailEvent;
    public static event Action resetAchievementsDidFinishEvent;
    public static event Action<string> resetAchievementsDidFailEvent;
    public static event Action<List<GameCenterAchievementMetadata>> achievementMetadataDidLoadEvent;
    public static event Action<string> retrieveAchievementsMetaDataDidFailEvent;

    void Awake()
    {
        gameObject.name = GetType().Name;
        DontDestroyOnLoad(gameObject);
    }

    // The argument is the player's alias, which the event does not carry.
    public void playerDidAuthenticate(string alias)
    {
        if (playerDidAuthenticateEvent != null)
            playerDidAuthenticateEvent();
    }

    public void playerDidLogOut(string empty)
    {
        if (playerDidLogOutEvent != null)
            playerDidLogOutEvent();
    }

    public void playerAuthenticationFailed(string text)
    {
        if (playerAuthenticationFailedEvent != null)
            playerAuthenticationFailedEvent(text);
    }

    public void loadPlayerDataDidLoad(string json)
    {
        List<GameCenterPlayer> records;
        if (!TryConvert("loadPlayerDataDidLoad", json, GameCenterPlayer.FromJson, out records))
            return;
        if (loadPlayerDataDidLoadEvent != null)
            loadPlayerDataDidLoadEvent(records);
    }

    public void loadPlayerDataDidFail(string text)
    {
        if (loadPlayerDataDidFailEvent != null)
            loadPlayerDataDidFailEvent(text);
    }

    public void categoriesDidLoad(string json)
    {
        List<GameCenterLeaderboard> records;
        if (!TryConvert("categoriesDidLoad", json, GameCenterLeaderboard.FromJson, out records))
            return;
        if (categoriesDidLoadEvent != null)
            categoriesDidLoadEvent(records);
    }

    public void loadCategoryTitlesDidFail(string text)
    {
        if (loadCategoryTitlesDidFailEvent != null)
            loadCategoryTitlesDidFailEvent(text);
    }

    public void reportScoreDidFinish(string empty)
    {
        if (reportScoreDidFinishEvent != null)
            reportScoreDidFinishEvent();
    }

    public void reportScoreDidFail(string text)
    {
        if (reportScoreDidFailEvent != null)
            reportScoreDidFailEvent(text);
    }

    public void retrieveScoresDidLoad(string json)
    {
        List<GameCenterScore> records;
        if (!TryConvert("retrieveScoresDidLoad", json, GameCenterScore.FromJson, out records))
            return;
        if (retrieveScoresDidLoadEvent != null)
            retrieveScoresDidLoadEvent(records);
    }

    public void retrieveScoresDidFail(string text)
    {
        if (retrieveScoresDidFailEvent != null)
            retrieveScoresDidFailEvent(text);
    }

    public void retrieveScoresForPlayerIdDidLoad(string json)
    {
        List<GameCenterScore> records;
        if (!TryConvert("retrieveScoresForPlayerIdDidLoad", json, GameCenterScore.FromJson, out records))
            return;
        if (retrieveScoresForPlayerIdDidLoadEvent != null)
            retrieveScoresForPlayerIdDidLoadEvent(records);
    }

    public void retrieveScoresForPlayerIdDidFail(string text)
    {
        if (retrieveScoresForPlayerIdDidFailEvent != null)
            retrieveScoresForPlayerIdDidFailEvent(text);
    }

    public void reportAchievementDidFinish(string empty)
    {
        if (reportAchievementDidFinishEvent != null)
            reportAchievementDidFinishEvent();
    }

    public void reportAchievementDidFail(string text)
    {
        if (reportAchievementDidFailEvent != null)
            reportAchievementDidFailEvent(text);
    }

    public void achievementsDidLoad(string json)
    {
        List<GameCenterAchievement> records;
        if (!TryConvert("achievementsDidLoad", json, GameCenterAchievement.FromJson, out records))
            return;
        if (achievementsDidLoadEvent != null)
            achievementsDidLoadEvent(records);
    }

    public void loadAchievementsDidFail(string text)
    {
        if (loadAchievementsDidFailEvent != null)
            loadAchievementsDidFailEvent(text);
    }

    public void resetAchievementsDidFinish(string empty)
    {
        if (resetAchievementsDidFinishEvent != null)
            resetAchievementsDidFinishEvent();
    }

    public void resetAchievementsDidFail(string text)
    {
        if (resetAchievementsDidFailEvent != null)
            resetAchievementsDidFailEvent(text);
    }

    public void achievementMetadataDidLoad(string json)
    {
        List<GameCenterAchievementMetadata> records;
        if (!TryConvert("achievementMetadataDidLoad", json, GameCenterAchievementMetadata.FromJson, out records))
            return;
        if (achievementMetadataDidLoadEvent != null)
            achievementMetadataDidLoadEvent(records);
    }

    public void retrieveAchievementsMetaDataDidFail(string text)
    {
        if (retrieveAchievementsMetaDataDidFailEvent != null)
            retrieveAchievementsMetaDataDidFailEvent(text);
    }

    // Converts a list payload; false (reported) when it does not convert.
    private static bool TryConvert<T>(string message, string json, Converter<string, List<T>> convert,
                                      out List<T> records)
    {
        return PluginPayload.TryConvert("GameCenterManager", message, json, convert, out records);
    }
}
