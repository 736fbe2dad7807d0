using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OxbelEngine;

// What the plug-in bindings share: the platform gate, reading record fields from decoded JSON objects, and
// converting payloads without letting a malformed one throw out of a message handler.
public static class PluginPayload
{
    // The engine's platform value on the device: only there do the bindings call their native entries.
    public const int DevicePlatform = 8;

    // Asked on every call, never cached.
    public static bool IsOnDevice()
    {
        return Application.platform == DevicePlatform;
    }

    private static readonly DateTime UnixEpoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

    // A text field: the value when it is a string, else null.
    public static string Text(Hashtable table, string key)
    {
        return table[key] as string;
    }

    // A boolean field; a missing or non-boolean value throws.
    public static bool Boolean(Hashtable table, string key)
    {
        object value = table[key];
        if (!(value is bool))
            throw new InvalidCastException("\"" + key + "\" is not a boolean");
        return (bool)value;
    }

    // A number field's text, in the invariant culture; a missing value throws.
    private static string NumberText(Hashtable table, string key)
    {
        object value = table[key];
        if (value == null)
            throw new FormatException("\"" + key + "\" is missing");
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    public static int Int(Hashtable table, string key)
    {
        return int.Parse(NumberText(table, key), CultureInfo.InvariantCulture);
    }

    public static float Float(Hashtable table, string key)
    {
        return float.Parse(NumberText(table, key), CultureInfo.InvariantCulture);
    }

    // Seconds since 1970-01-01 00:00:00 UTC, as a UTC date-time.
    public static DateTime Date(Hashtable table, string key)
    {
        return UnixEpoch.AddSeconds(double.Parse(NumberText(table, key), CultureInfo.InvariantCulture));
    }

    // A count answer: a 32-bit decimal integer; anything else throws.
    public static int ParseCount(string text)
    {
        return int.Parse(text, NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    // A JSON array of objects as a list of records; anything else throws.
    public static List<T> ToList<T>(string json, Converter<Hashtable, T> makeRecord)
    {
        ArrayList elements = JsonTextParser.Decode(json) as ArrayList;
        if (elements == null)
            throw new InvalidCastException("the payload is not a JSON array");
        List<T> records = new List<T>();
        foreach (object element in elements)
        {
            Hashtable table = element as Hashtable;
            if (table == null)
                throw new InvalidCastException("an element of the array is not a JSON object");
            records.Add(makeRecord(table));
        }
        return records;
    }

    // Converts a message's payload. A payload that does not convert is reported with the message's name and the
    // fault, and false is returned: the handler then raises nothing, and later messages are handled as usual.
    public static bool TryConvert<T>(string receiver, string message, string payload, Converter<string, T> convert,
                                     out T result)
    {
        try
        {
            result = convert(payload);
            return true;
        }
        catch (Exception fault)
        {
            string shown = payload == null ? "null"
                           : payload.Length > 200 ? payload.Substring(0, 200) + "..."
                           : payload;
            Debug.LogError(receiver + "." + message + ": malformed payload (" + fault.Message + "): " + shown);
            result = default(T);
            return false;
        }
    }
}
