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
