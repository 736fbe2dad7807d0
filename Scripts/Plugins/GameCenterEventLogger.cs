using System.Collections.Generic;
using OxbelEngine;

// Diagnostics: while enabled, writes every event of GameCenterManager to the log, list events one record a line.
public class GameCenterEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        GameCenterManager.playerDidAuthenticateEvent += playerDidAuthenticate;
        GameCenterManager.playerDidLogOutEvent += playerDidLogOut;
        GameCenterManager.playerAuthenticationFailedEvent += playerAuthenticationFailed;
        GameCenterManager.loadPlayerDataDidLoadEvent += loadPlayerDataDidLoad;
        GameCenterManager.loadPlayerDataDidFailEvent += loadPlayerDataDidFail;
        GameCenterManager.categoriesDidLoadEvent += categoriesDidLoad;
        GameCenterManager.loadCategoryTitlesDidFailEvent += loadCategoryTitlesDidFail;
        GameCenterManager.reportScoreDidFinishEvent += reportScoreDidFinish;
        GameCenterManager.reportScoreDidFailEvent += reportScoreDidFail;
        GameCenterManager.retrieveScoresDidLoadEvent += retrieveScoresDidLoad;
        GameCenterManager.retrieveScoresDidFailEvent += retrieveScoresDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent += retrieveScoresForPlayerIdDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailEvent += retrieveScoresForPlayerIdDidFail;
        GameCenterManager.reportAchievementDidFinishEvent += reportAchievementDidFinish;
        GameCenterManager.reportAchievementDidFailEvent += reportAchievementDidFail;
        GameCenterManager.achievementsDidLoadEvent += achievementsDidLoad;
        GameCenterManager.loadAchievementsDidFailEvent += loadAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishEvent += resetAchievementsDidFinish;
        GameCenterManager.resetAchievementsDidFailEvent += resetAchievementsDidFail;
        GameCenterManager.achievementMetadataDidLoadEvent += achievementMetadataDidLoad;
        GameCenterManager.retrieveAchievementsMetaDataDidFailEvent += retrieveAchievementsMetaDataDidFail;
    }

    void OnDisable()
    {
        GameCenterManager.playerDidAuthenticateEvent -= playerDidAuthenticate;
        GameCenterManager.playerDidLogOutEvent -= playerDidLogOut;
        GameCenterManager.playerAuthenticationFailedEvent -= playerAuthenticationFailed;
        GameCenterManager.loadPlayerDataDidLoadEvent -= loadPlayerDataDidLoad;
        GameCenterManager.loadPlayerDataDidFailEvent -= loadPlayerDataDidFail;
        GameCenterManager.categoriesDidLoadEvent -= categoriesDidLoad;
        GameCenterManager.loadCategoryTitlesDidFailEvent -= loadCategoryTitlesDidFail;
        GameCenterManager.reportScoreDidFinishEvent -= reportScoreDidFinish;
        GameCenterManager.reportScoreDidFailEvent -= reportScoreDidFail;
        GameCenterManager.retrieveScoresDidLoadEvent -= retrieveScoresDidLoad;
        GameCenterManager.retrieveScoresDidFailEvent -= retrieveScoresDidFail;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent -= retrieveScoresForPlayerIdDidLoad;
        GameCenterManager.retrieveScoresForPlayerIdDidFailEvent -= retrieveScoresForPlayerIdDidFail;
        GameCenterManager.reportAchievementDidFinishEvent -= reportAchievementDidFinish;
        GameCenterManager.reportAchievementDidFailEvent -= reportAchievementDidFail;
        GameCenterManager.achievementsDidLoadEvent -= achievementsDidLoad;
        GameCenterManager.loadAchievementsDidFailEvent -= loadAchievementsDidFail;
        GameCenterManager.resetAchievementsDidFinishEvent -= resetAchievementsDidFinish;
        GameCenterManager.resetAchievementsDidFailEvent -= resetAchievementsDidFail;
        GameCenterManager.achievementMetadataDidLoadEvent -= achievementMetadataDidLoad;
        GameCenterManager.retrieveAchievementsMetaDataDidFailEvent -= retrieveAchievementsMetaDataDidFail;
    }

    void playerDidAuthenticate()
    {
        Debug.Log("playerDidAuthenticate");
    }

    void playerDidLogOut()
    {
        Debug.Log("playerDidLogOut");
    }

    void playerAuthenticationFailed(string text)
    {
        Debug.Log("playerAuthenticationFailed: " + text);
    }

    void loadPlayerDataDidLoad(List<GameCenterPlayer> records)
    {
        Debug.Log("loadPlayerDataDidLoad: " + records.Count + " records");
        foreach (GameCenterPlayer record in records)
            Debug.Log(record.ToString());
    }

    void loadPlayerDataDidFail(string text)
    {
        Debug.Log("loadPlayerDataDidFail: " + text);
    }

    void categoriesDidLoad(List<GameCenterLeaderboard> records)
    {
        Debug.Log("categoriesDidLoad: " + records.Count + " records");
        foreach (GameCenterLeaderboard record in records)
            Debug.Log(record.ToString());
    }

    void loadCategoryTitlesDidFail(string text)
    {
        Debug.Log("loadCategoryTitlesDidFail: " + text);
    }

    void reportScoreDidFinish()
    {
        Debug.Log("reportScoreDidFinish");
    }

    void reportScoreDidFail(string text)
    {
        Debug.Log("reportScoreDidFail: " + text);
    }

    void retrieveScoresDidLoad(List<GameCenterScore> records)
    {
        Debug.Log("retrieveScoresDidLoad: " + records.Count + " records");
        foreach (GameCenterScore record in records)
            Debug.Log(record.ToString());
    }

    void retrieveScoresDidFail(string text)
    {
        Debug.Log("retrieveScoresDidFail: " + text);
    }

    void retrieveScoresForPlayerIdDidLoad(List<GameCenterScore> records)
    {
        Debug.Log("retrieveScoresForPlayerIdDidLoad: " + records.Count + " records");
        foreach (GameCenterScore record in records)
            Debug.Log(record.ToString());
    }

    void retrieveScoresForPlayerIdDidFail(string text)
    {
        Debug.Log("retrieveScoresForPlayerIdDidFail: " + text);
    }

    void reportAchievementDidFinish()
    {
        Debug.Log("reportAchievementDidFinish");
    }

    void reportAchievementDidFail(string text)
    {
        Debug.Log("reportAchievementDidFail: " + text);
    }

    void achievementsDidLoad(List<GameCenterAchievement> records)
    {
        Debug.Log("achievementsDidLoad: " + records.Count + " records");
        foreach (GameCenterAchievement record in records)
            Debug.Log(record.ToString());
    }

    void loadAchievementsDidFail(string text)
    {
        Debug.Log("loadAchievementsDidFail: " + text);
    }

    void resetAchievementsDidFinish()
    {
        Debug.Log("resetAchievementsDidFinish");
    }

    void resetAchievementsDidFail(string text)
    {
        Debug.Log("resetAchievementsDidFail: " + text);
    }

    void achievementMetadataDidLoad(List<GameCenterAchievementMetadata> records)
    {
        Debug.Log("achievementMetadataDidLoad: " + records.Count + " records");
        foreach (GameCenterAchievementMetadata record in records)
            Debug.Log(record.ToString());
    }

    void retrieveAchievementsMetaDataDidFail(string text)
    {
        Debug.Log("retrieveAchievementsMetaDataDidFail: " + text);
    }
}
