using System;
using System.Globalization;
using OxbelEngine;

// The level table: entries of a name and two integers (the two-star and three-star shot limits), read once from
// a text asset among the resources and kept for the run, and the entry the game has selected. The asset's text
// is one run of fields cut at every separator, taken three at a time; a trailing incomplete group is ignored.
// A table with a value that is not an integer is refused whole (reported, nothing kept), so the next use tries
// again. Main thread only.
public static class TextTableLoader
{
    private static string s_ResourceName = GameLiterals.LevelTable.Resource;
    private static int s_CurrentIndex;
    private static string[] s_Names;
    private static int[] s_FirstValues;
    private static int[] s_SecondValues;

    // Makes index the current entry when it is one, and answers the current entry's name (empty when the table
    // has no entries).
    public static string SelectEntry(int index)
    {
        if (!EnsureLoaded() || s_Names.Length == 0)
            return "";
        if (index >= 0 && index < s_Names.Length)
            s_CurrentIndex = index;
        return s_Names[s_CurrentIndex];
    }

    public static int GetCurrentIndex()
    {
        return s_CurrentIndex;
    }

    public static string GetEntryName(int index)
    {
        EnsureLoaded();
        return OrEmpty(s_Names)[index];
    }

    public static int GetEntryCount()
    {
        return EnsureLoaded() ? s_Names.Length : 0;
    }

    // The two-star limit of entry index.
    public static int GetFirstValue(int index)
    {
        EnsureLoaded();
        return OrEmpty(s_FirstValues)[index];
    }

    // The three-star limit of entry index.
    public static int GetSecondValue(int index)
    {
        EnsureLoaded();
        return OrEmpty(s_SecondValues)[index];
    }

    // Reads the table when it is not loaded yet; false (reported) when it cannot be.
    public static bool Load()
    {
        if (s_Names != null)
            return true;
        TextAsset asset = Resources.Load(s_ResourceName, typeof(TextAsset)) as TextAsset;
        if (asset == null)
        {
            Debug.LogError("Level table: there is no text asset \"" + s_ResourceName + "\" among the resources");
            return false;
        }
        string[] fields = asset.text.Split(GameLiterals.LevelTable.Separator[0]);
        int count = fields.Length / 3;
        string[] names = new string[count];
        int[] first = new int[count];
        int[] second = new int[count];
        for (int k = 0; k < count; k++)
        {
            names[k] = fields[3 * k];
            if (!ParseValue(fields, 3 * k + 1, out first[k]) || !ParseValue(fields, 3 * k + 2, out second[k]))
                return false;
        }
        s_Names = names;
        s_FirstValues = first;
        s_SecondValues = second;
        return true;
    }

    // Forgets the table and the selection, as at the start of a run (tests start each case so).
    public static void Unload()
    {
        s_Names = null;
        s_FirstValues = null;
        s_SecondValues = null;
        s_CurrentIndex = 0;
    }

    private static bool EnsureLoaded()
    {
        return s_Names != null || Load();
    }

    // An index into a table that could not be loaded is out of range like one past the end.
    private static T[] OrEmpty<T>(T[] values)
    {
        return values != null ? values : new T[0];
    }

    private static bool ParseValue(string[] fields, int field, out int value)
    {
        if (int.TryParse(fields[field], NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            return true;
        Debug.LogError("Level table \"" + s_ResourceName + "\": field " + (field + 1) + " (\"" + fields[field] +
                       "\") is not an integer; the table is not loaded");
        return false;
    }
}
