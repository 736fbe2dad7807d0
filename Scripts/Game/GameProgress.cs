using OxbelEngine;

// Level numbering and the preference keys of the player's progress. A pack has four worlds of 60 levels; the
// global level number is the world's offset (60 a world) plus 240 for the second pack plus the index in the
// world, and it indexes the level table. Per-world keys are a prefix, the world's name and the pack suffix.
public static class GameProgress
{
    public const int LevelsPerWorld = 60;
    public const int WorldsPerPack = 4;
    public const int LevelsPerPack = LevelsPerWorld * WorldsPerPack;

    public static string FirstWorld
    {
        get { return GameLiterals.Worlds[0]; }
    }

    public static string SecondPackSuffix
    {
        get { return GameLiterals.PackSuffixes[1]; }
    }

    // Any name other than those of worlds 1 to 3 is world 0.
    public static int WorldIndex(string worldName)
    {
        for (int w = 1; w < WorldsPerPack; w++)
            if (worldName == GameLiterals.Worlds[w])
                return w;
        return 0;
    }

    public static bool IsSecondPack(string packSuffix)
    {
        return packSuffix == SecondPackSuffix;
    }

    public static int LevelOffset(string worldName, string packSuffix)
    {
        return WorldIndex(worldName) * LevelsPerWorld + (IsSecondPack(packSuffix) ? LevelsPerPack : 0);
    }

    public static string UnlockedKey(string worldName, string packSuffix)
    {
        return GameLiterals.Preferences.UnlockedPrefix + WorldKeyPart(worldName) + packSuffix;
    }

    public static string WorldScoreKey(string worldName, string packSuffix)
    {
        return GameLiterals.Preferences.WorldScorePrefix + WorldKeyPart(worldName) + packSuffix;
    }

    public static string WorldStarsKey(string worldName, string packSuffix)
    {
        return GameLiterals.Preferences.WorldStarsPrefix + WorldKeyPart(worldName) + packSuffix;
    }

    public static string RequiredStarsKey(string worldName, string packSuffix)
    {
        return GameLiterals.Preferences.RequiredStarsPrefix + WorldKeyPart(worldName) + packSuffix;
    }

    public static string PageKey(string worldName, string packSuffix)
    {
        return GameLiterals.Preferences.PagePrefix + worldName + packSuffix;
    }

    public static string StarsKey(int globalLevel)
    {
        return GameLiterals.Preferences.StarsPrefix + globalLevel;
    }

    public static string BestShotsKey(string levelName)
    {
        return GameLiterals.Preferences.BestShotsPrefix + levelName;
    }

    public static string BestScoreKey(string levelName)
    {
        return GameLiterals.Preferences.BestScorePrefix + levelName;
    }

    public static string LeaderboardId(int world, string packSuffix)
    {
        string id = GameLiterals.Leaderboards.Worlds[world];
        return IsSecondPack(packSuffix) ? id + GameLiterals.Leaderboards.PackSuffix : id;
    }

    // Keys name worlds by their table name, so that unknown names share world 0's progress.
    private static string WorldKeyPart(string worldName)
    {
        return GameLiterals.Worlds[WorldIndex(worldName)];
    }
}
