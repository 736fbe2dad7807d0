using System;
using System.Collections;
using System.Globalization;
using System.Text;
using System.Threading;

// Decodes and encodes JSON texts and describes the result for the C++ tests.
public static class JsonProbe
{
    // The value tree as text: tables with sorted keys, doubles marked with a trailing "d".
    private static string Describe(object value)
    {
        if (value == null)
            return "null";
        if (value is double)
            return ((double)value).ToString("R", CultureInfo.InvariantCulture) + "d";
        if (value is string)
            return "'" + value + "'";
        if (value is bool)
            return value.ToString();
        if (value is ArrayList)
        {
            StringBuilder list = new StringBuilder("[");
            foreach (object element in (ArrayList)value)
                list.Append(list.Length > 1 ? "," : "").Append(Describe(element));
            return list.Append("]").ToString();
        }
        Hashtable table = (Hashtable)value;
        ArrayList keys = new ArrayList(table.Keys);
        keys.Sort(StringComparer.Ordinal);
        StringBuilder text = new StringBuilder("{");
        foreach (string key in keys)
            text.Append(text.Length > 1 ? "," : "").Append(key).Append(':').Append(Describe(table[key]));
        return text.Append("}").ToString();
    }

    // The decoded tree, whether the decode succeeded and where it failed.
    public static string Decode(string text)
    {
        string value;
        try
        {
            value = Describe(JsonTextParser.Decode(text));
        }
        catch (Exception e)
        {
            value = e.GetType().Name;
        }
        return value + " " + JsonTextParser.DecodeSucceeded() + " " + JsonTextParser.GetErrorPosition();
    }

    // Reading and writing numbers under a language that writes "1,5".
    public static string UnderCommaLanguage()
    {
        CultureInfo saved = Thread.CurrentThread.CurrentCulture;
        Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
        try
        {
            ArrayList list = new ArrayList();
            list.Add(2.5);
            return Decode("[1.5, -2e3]") + " " + JsonTextParser.Encode(list);
        }
        finally
        {
            Thread.CurrentThread.CurrentCulture = saved;
        }
    }

    public static string Nested(int depth)
    {
        return Decode(new string('[', depth) + new string(']', depth)).Substring(0, 1) + " " +
               JsonTextParser.DecodeSucceeded() + " " + JsonTextParser.GetErrorPosition();
    }

    public static string Encodings()
    {
        ArrayList odd = new ArrayList();
        odd.Add(new object());
        ArrayList loop = new ArrayList();
        loop.Add(loop);
        Hashtable table = new Hashtable();
        table["k"] = new object[] { 1, "a\"\u007f", true, null, 'c' };
        return JsonTextParser.Encode(table) + " " + (JsonTextParser.Encode(odd) == null) + " " +
               (JsonTextParser.Encode(loop) == null);
    }

    public static string Context()
    {
        JsonTextParser.Decode("   }   and some more text here");
        string failed = JsonTextParser.GetErrorContext();
        JsonTextParser.Decode(null);
        return "'" + failed + "' " + JsonTextParser.GetErrorPosition();
    }
}
