using OxbelEngine;

// An integer kept XOR-ed with a random mask, in memory and in the player preferences: under the digest of its
// key the masked value, under the digest of the key and a fixed suffix the mask. A new one holds 0.
public class MaskedInt
{
    // Preferences saved by an earlier build are read only with the same suffix.
    private const string kMaskKeySuffix = "#mk";
    private const int kMaskLimit = 99999999;

    private int m_StoredValue;
    private int m_Mask;

    public MaskedInt()
    {
        m_Mask = Random.Range(0, kMaskLimit);
        m_StoredValue = m_Mask;
    }

    public int Value
    {
        get { return m_StoredValue ^ m_Mask; }
        set { m_StoredValue = value ^ m_Mask; }
    }

    public void Save(string key)
    {
        PlayerPrefs.SetInt(HashUtility.Md5Hex(key), m_StoredValue);
        PlayerPrefs.SetInt(HashUtility.Md5Hex(key + kMaskKeySuffix), m_Mask);
    }

    // A missing mask entry reads as 0, so the value is then the stored one.
    public void LoadFrom(string key)
    {
        m_StoredValue = PlayerPrefs.GetInt(HashUtility.Md5Hex(key));
        m_Mask = PlayerPrefs.GetInt(HashUtility.Md5Hex(key + kMaskKeySuffix));
    }

    // The value saved under key, or null when nothing was. A saved mask this class cannot have drawn, or a
    // negative value (every saved one counts points), comes from an edited or damaged file: it is reported (once a
    // session) and read as nothing saved.
    public static MaskedInt Load(string key)
    {
        if (!PlayerPrefs.HasKey(HashUtility.Md5Hex(key)))
            return null;
        MaskedInt loaded = new MaskedInt();
        loaded.LoadFrom(key);
        if (loaded.m_Mask >= 0 && loaded.m_Mask < kMaskLimit && loaded.Value >= 0)
            return loaded;
        SavedValueReport.Damaged("Saved value \"" + key + "\" has mask " + loaded.m_Mask + " and value " +
                                 loaded.Value + "; it is read as nothing saved");
        return null;
    }
}
