using System;
using System.Collections;
using System.Collections.Generic;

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
