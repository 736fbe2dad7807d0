using OxbelEngine;

// The player preferences for integers the player should not edit easily: stored under the digest of the key,
// XOR-ed with a fixed mask. Texts are stored plainly under the key itself.
public static class ProtectedPrefs
{
    private const int kMask = 0x5A3C9E17;

    public static void SetInt(string key, int value)
    {
        PlayerPrefs.SetInt(HashUtility.Md5Hex(key), value ^ kMask);
    }

    // 0 when the key was never written.
    public static int GetInt(string key)
    {
        string hashed = HashUtility.Md5Hex(key);
        return PlayerPrefs.HasKey(hashed) ? PlayerPrefs.GetInt(hashed) ^ kMask : 0;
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
