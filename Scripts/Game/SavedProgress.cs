using OxbelEngine;

// Reads the saved progress that the menu shows and the level-complete sequence counts on: a level's stars and a
// world's totals of stars and score. A value that an edited or damaged file spoiled is reported once a session: a
// level's stars then read as none, and a world's total is rebuilt from its levels' records and stored so, so that
// its levels' stars count again toward opening worlds. A missing value is no damage: a world never won in has no
// totals. Main thread only.
public static class SavedProgress
{
    public const int MaxLevelStars = 3;
    private const int kMaxWorldStars = MaxLevelStars * GameProgress.LevelsPerWorld;
    private const string kRebuilt = "it is rebuilt from the world's levels";

    // The stars stored for a level: 1 to 3, 0 when it was never won.
    public static int LevelStars(int globalLevel)
    {
        return ProtectedPrefs.GetInt(GameProgress.StarsKey(globalLevel), MaxLevelStars);
    }

    // The stars a level counts toward its world: those stored, or, when they read as none although the level has
    // best shots (a won level whose stars were lost), those its best shots earn.
    public static int CountedStars(int globalLevel, int storedStars, int bestShots)
    {
        return storedStars == 0 && bestShots > 0 ? LevelCompletion.StarsFor(bestShots, globalLevel) : storedStars;
    }

    public static int WorldStars(string worldName, string packSuffix)
    {
        string key = GameProgress.WorldStarsKey(worldName, packSuffix);
        int stars;
        if (ProtectedPrefs.TryGetInt(key, kMaxWorldStars, kRebuilt, out stars))
            return stars;
        int first = GameProgress.LevelOffset(worldName, packSuffix);
        for (int level = first; level < EndOfWorld(first); level++)
        {
            int bestShots = ProtectedPrefs.GetInt(GameProgress.BestShotsKey(TextTableLoader.GetEntryName(level)));
            stars += CountedStars(level, LevelStars(level), bestShots);
        }
        ProtectedPrefs.SetInt(key, stars);
        return stars;
    }

    public static int WorldScore(string worldName, string packSuffix)
    {
        string key = GameProgress.WorldScoreKey(worldName, packSuffix);
        int score;
        if (ProtectedPrefs.TryGetInt(key, ProtectedPrefs.MaxValue, kRebuilt, out score))
            return score;
        int first = GameProgress.LevelOffset(worldName, packSuffix);
        for (int level = first; level < EndOfWorld(first); level++)
            score += ScoreKeeper.LoadBest(GameProgress.BestScoreKey(TextTableLoader.GetEntryName(level)));
        ProtectedPrefs.SetInt(key, score);
        return score;
    }

    // The stars of the four worlds of a pack.
    public static int TotalStars(string packSuffix)
    {
        int total = 0;
        for (int w = 0; w < GameProgress.WorldsPerPack; w++)
            total += WorldStars(GameLiterals.Worlds[w], packSuffix);
        return total;
    }

    // Past the world's last level, or the level table's end when the table is shorter.
    private static int EndOfWorld(int firstLevel)
    {
        return Mathf.Min(firstLevel + GameProgress.LevelsPerWorld, TextTableLoader.GetEntryCount());
    }
}
