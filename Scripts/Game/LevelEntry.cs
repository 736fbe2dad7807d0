using System;
using System.Collections;
using System.Globalization;
using OxbelEngine;

// Reads and writes the values of a level-file entry. A value may be a JSON number or a text holding one; both
// are read through their text form with a point as the decimal separator, whatever the device's language. A
// missing or malformed value is a FormatException that names the entry and the key.
public static class LevelEntry
{
    public static float ReadFloat(Hashtable entry, string key)
    {
        float value;
        if (!float.TryParse(TextOf(entry, key), NumberStyles.Float, CultureInfo.InvariantCulture, out value))
            throw Malformed(entry, key, "a number");
        return value;
    }

    public static int ReadInt(Hashtable entry, string key)
    {
        int value;
        if (!int.TryParse(TextOf(entry, key), NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            throw Malformed(entry, key, "a whole number");
        return value;
    }

    public static Vector3 ReadVector(Hashtable entry, string keyX, string keyY, string keyZ)
    {
        return new Vector3(ReadFloat(entry, keyX), ReadFloat(entry, keyY), ReadFloat(entry, keyZ));
    }

    public static void WriteVector(Hashtable entry, string keyX, string keyY, string keyZ, Vector3 value)
    {
        entry[keyX] = value.x;
        entry[keyY] = value.y;
        entry[keyZ] = value.z;
    }

    private static string TextOf(Hashtable entry, string key)
    {
        object value = entry[key];
        return value is double ? ((double)value).ToString("R", CultureInfo.InvariantCulture)
                               : Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    private static FormatException Malformed(Hashtable entry, string key, string what)
    {
        object value = entry[key];
        return new FormatException("Level file entry \"" + entry[GameLiterals.LevelFile.ObjectName] + "\": \"" + key +
                                   "\" " + (value == null ? "is missing" : "(" + value + ") is not " + what));
    }
}
