using OxbelEngine;

// The player preferences for integers the player should not edit easily: stored under the digest of the key,
// XOR-ed with a fixed mask. Texts are stored plainly under the key itself.
public static class ProtectedPrefs
{
    private const int kMask = 0x5A3C9E17;
    // Every protected value counts progress (levels, stars, shots, points) and stays far below this; a stored
    // value that was not masked by this class (an edited or damaged file) unmasks to one outside 0 .. MaxValue.
    // Bounded so, the eight world scores or four world stars still add up without overflow.
    public const int MaxValue = 99999999;
    private const string kReadAsNone = "it is read as no progress";

    public static void SetInt(string key, int value)
    {
        PlayerPrefs.SetInt(HashUtility.Md5Hex(key), value ^ kMask);
    }

    // 0 when the key was never written, and (reported once a session) when its value is outside 0 .. MaxValue: no
    // progress.
    public static int GetInt(string key)
    {
        return GetInt(key, MaxValue);
    }

    // As GetInt, for a value that can be no more than max (at most MaxValue).
    public static int GetInt(string key, int max)
    {
        int value;
        TryGetInt(key, max, kReadAsNone, out value);
        return value;
    }

    // The value under key, 0 when the key was never written. A value outside 0 .. max, which only an edited or
    // damaged file holds, answers false with 0; it is reported once a session, the report ending with what the
    // caller does instead.
    public static bool TryGetInt(string key, int max, string instead, out int value)
    {
        value = 0;
        string hashed = HashUtility.Md5Hex(key);
        if (!PlayerPrefs.HasKey(hashed))
            return true;
        int stored = PlayerPrefs.GetInt(hashed) ^ kMask;
        if (stored >= 0 && stored <= max)
        {
            value = stored;
            return true;
        }
        SavedValueReport.Damaged("Saved progress \"" + key + "\" holds " + stored + ", outside 0 to " + max + "; " +
                                 instead);
        return false;
    }

    public static void SetString(string key, string value)
    {
        PlayerPrefs.SetString(key, value);
    }

    public static string GetString(string key)
    {
        return PlayerPrefs.GetString(key);
    }
}
