using System;
using System.Collections;
using System.Collections.Generic;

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
