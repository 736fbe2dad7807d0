using System;
using System.Collections;
using System.Collections.Generic;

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
