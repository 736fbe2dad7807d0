using OxbelEngine;

// The player preferences for integers the player should not edit easily: stored under the digest of the key,
// XOR-ed with a fixed mask. Texts are stored plainly under the key itself.
public static class ProtectedPrefs
{
    private const int kMask = 0x5A3C9E17;
    // Every protected value counts progress (levels, stars, shots, points) and stays far below this; a stored
    // value that was not masked by this class (an edited or damaged file) unmasks to one outside 0 .. kMaxValue.
    // Bounded so, the eight world scores or four world stars still add up without overflow.
    private const int kMaxValue = 99999999;

    public static void SetInt(string key, int value)
    {
        PlayerPrefs.SetInt(HashUtility.Md5Hex(key), value ^ kMask);
    }

    // 0 when the key was never written, and (reported once a session) when its value is outside 0 .. kMaxValue: no
    // progress.
    public static int GetInt(string key)
    {
        string hashed = HashUtility.Md5Hex(key);
        if (!PlayerPrefs.HasKey(hashed))
            return 0;
        int value = PlayerPrefs.GetInt(hashed) ^ kMask;
        if (value >= 0 && value <= kMaxValue)
            return value;
        SavedValueReport.Damaged("Saved progress \"" + key + "\" holds " + value + ", outside 0 to " + kMaxValue +
                                 "; it is read as no progress");
        return 0;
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
