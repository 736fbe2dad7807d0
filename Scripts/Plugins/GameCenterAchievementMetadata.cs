using System.Collections;
using System.Collections.Generic;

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
