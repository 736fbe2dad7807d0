using System;
using System.Collections;
using System.Collections.Generic;

// A player of the game service, from a "loadPlayerDataDidLoad" payload.
public class GameCenterPlayer
{
    public string playerId;
    public string alias;
    public bool isFriend;

    public GameCenterPlayer(Hashtable table)
    {
        playerId = PluginPayload.Text(table, "playerId");
        alias = PluginPayload.Text(table, "alias");
        isFriend = PluginPayload.Boolean(table, "isFriend");
    }

    public static List<GameCenterPlayer> FromJson(string json)
    {
        return PluginPayload.ToList<GameCenterPlayer>(
            json, delegate(Hashtable table) { return new GameCenterPlayer(table); });
    }

    public override string ToString()
    {
        return string.Format("<Player> playerId: {0}, alias: {1}, isFriend: {2}", playerId, alias, isFriend);
    }
}

// A leaderboard score, from a score retrieval's payload.
public class GameCenterScore
{
    public string category;
    public string formattedValue;
    public string playerId;
    public string alias;
    public int value;
    public DateTime date;
    public int rank;
    public bool isFriend;

    public GameCenterScore(Hashtable table)
    {
        category = PluginPayload.Text(table, "category");
        formattedValue = PluginPayload.Text(table, "formattedValue");
        value = PluginPayload.Int(table, "value");
        playerId = PluginPayload.Text(table, "playerId");
        rank = PluginPayload.Int(table, "rank");
        isFriend = PluginPayload.Boolean(table, "isFriend");
        alias = PluginPayload.Text(table, "alias");
        date = PluginPayload.Date(table, "date");
    }

    public static List<GameCenterScore> FromJson(string json)
    {
        return PluginPayload.ToList<GameCenterScore>(json,
                                                     delegate(Hashtable table) { return new GameCenterScore(table); });
    }

    public override string ToString()
    {
        return string.Format("<Score> category: {0}, formattedValue: {1}, date: {2}, rank: {3}, alias: {4}", category,
                             formattedValue, date, rank, alias);
    }
}

// A leaderboard's category and title, from a "categoriesDidLoad" payload (an object of title -> category ID).
public class GameCenterLeaderboard
{
    public string categoryId;
    public string title;

    public GameCenterLeaderboard(string categoryId, string title)
    {
        this.categoryId = categoryId;
        this.title = title;
    }

    public static List<GameCenterLeaderboard> FromJson(string json)
    {
        Hashtable table = JsonTextParser.Decode(json) as Hashtable;
        if (table == null)
            throw new InvalidCastException("the payload is not a JSON object");
        List<GameCenterLeaderboard> leaderboards = new List<GameCenterLeaderboard>();
        foreach (DictionaryEntry entry in table)
            leaderboards.Add(new GameCenterLeaderboard(entry.Value as string, entry.Key as string));
        return leaderboards;
    }

    public override string ToString()
    {
        return string.Format("<Leaderboard> categoryId: {0}, title: {1}", categoryId, title);
    }
}

// An achievement of the local player, from an "achievementsDidLoad" payload.
public class GameCenterAchievement
{
    public string identifier;
    public bool hidden;
    public bool completed;
    public DateTime lastReportedDate;
    public float percentComplete;

    public GameCenterAchievement(Hashtable table)
    {
        identifier = PluginPayload.Text(table, "identifier");
        hidden = PluginPayload.Boolean(table, "hidden");
        completed = PluginPayload.Boolean(table, "completed");
        percentComplete = PluginPayload.Float(table, "percentComplete");
        lastReportedDate = PluginPayload.Date(table, "lastReportedDate");
    }

    public static List<GameCenterAchievement> FromJson(string json)
    {
        return PluginPayload.ToList<GameCenterAchievement>(
            json, delegate(Hashtable table) { return new GameCenterAchievement(table); });
    }

    public override string ToString()
    {
        return string.Format("<Achievement> identifier: {0}, hidden: {1}, completed: {2}, percentComplete: {3}, " +
                             "lastReportedDate: {4}", identifier, hidden, completed, percentComplete, lastReportedDate);
    }
}

// What an achievement is, from an "achievementMetadataDidLoad" payload.
public class GameCenterAchievementMetadata
{
    public string identifier;
    public string description;
    public string unachievedDescription;
    public string title;
    public bool hidden;
    public int maximumPoints;

    public GameCenterAchievementMetadata(Hashtable table)
    {
        identifier = PluginPayload.Text(table, "identifier");
        description = PluginPayload.Text(table, "achievedDescription");
        unachievedDescription = PluginPayload.Text(table, "unachievedDescription");
        hidden = PluginPayload.Boolean(table, "hidden");
        maximumPoints = PluginPayload.Int(table, "maximumPoints");
        title = PluginPayload.Text(table, "title");
    }

    public static List<GameCenterAchievementMetadata> FromJson(string json)
    {
        return PluginPayload.ToList<GameCenterAchievementMetadata>(
            json, delegate(Hashtable table) { return new GameCenterAchievementMetadata(table); });
    }

    public override string ToString()
    {
        return string.Format("<AchievementMetaData> identifier: {0}, hidden: {1}, maxPoints: {2}, title: {3}",
                             identifier, hidden, maximumPoints, title);
    }
}
