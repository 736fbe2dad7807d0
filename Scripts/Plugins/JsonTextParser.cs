using System;
using System.Collections;
using System.Globalization;
using System.Text;

// The kinds of token the JSON reader tells apart.
public enum JsonTokenKind
{
    End = 0,
    ObjectOpen = 1,
    ObjectClose = 2,
    ArrayOpen = 3,
    ArrayClose = 4,
    Colon = 5,
    Comma = 6,
    String = 7,
    Number = 8,
    True = 9,
    False = 10,
    Null = 11,
}

// Turns JSON text into a tree of values (null, bool, double, string, Hashtable, ArrayList) and back. The reader is
// lenient: a failure inside an object, array or string gives null at that place and reading goes on; only a text
// whose first token cannot begin a value fails as a whole, and so does a text nested deeper than kMaxDepth
// (reported at the first value too deep), which would otherwise exhaust the stack. Numbers are read and written
// in the invariant culture (JSON's decimal point whatever the user's language). Main thread: the last input and
// error position are shared by all callers.
public class JsonTextParser
{
    private const string WhiteSpace = " \t\n\r";
    private const string NumberCharacters = "0123456789+-.eE";
    // A \u escape is kept as text around its four digits, not turned into a character.
    private const string UnicodePrefix = "&#x";
    private const string UnicodeSuffix = ";";

    // Objects and arrays nest at most this deep, in texts read and in trees written.
    public const int kMaxDepth = 256;

    private static string s_LastInput = "";
    private static int s_LastErrorIndex = -1;
    // Where the decode running now found a value nested too deep; -1 while it has not.
    private static int s_TooDeepIndex = -1;

    public static object Decode(string text)
    {
        s_LastInput = text;
        if (text == null)
            return null;
        char[] chars = text.ToCharArray();
        int index = 0;
        bool success = true;
        s_TooDeepIndex = -1;
        object value = ReadValue(chars, ref index, ref success, 0);
        if (s_TooDeepIndex >= 0)
        {
            s_LastErrorIndex = s_TooDeepIndex;
            return null;
        }
        s_LastErrorIndex = success ? -1 : index;
        return value;
    }

    public static string Encode(object value)
    {
        StringBuilder builder = new StringBuilder(2000);
        return WriteValue(value, builder, 0) ? builder.ToString() : null;
    }

    public static bool DecodeSucceeded()
    {
        return s_LastErrorIndex == -1;
    }

    public static int GetErrorPosition()
    {
        return s_LastErrorIndex;
    }

    // Up to 5 characters before the error position and 15 after it; empty when there is no error or no input.
    public static string GetErrorContext()
    {
        if (s_LastErrorIndex == -1 || s_LastInput == null)
            return "";
        int start = Math.Max(s_LastErrorIndex - 5, 0);
        int end = s_LastErrorIndex + 15;
        if (end >= s_LastInput.Length)
            end = s_LastInput.Length - 1;
        return end < start ? "" : s_LastInput.Substring(start, end - start + 1);
    }

    // depth: how many objects and arrays enclose the value.
    protected static object ReadValue(char[] json, ref int index, ref bool success, int depth)
    {
        JsonTokenKind token = PeekToken(json, index);
        if ((token == JsonTokenKind.ObjectOpen || token == JsonTokenKind.ArrayOpen) && depth >= kMaxDepth)
        {
            s_TooDeepIndex = index;
            return null;
        }
        switch (token)
        {
        case JsonTokenKind.String:
            return ReadString(json, ref index);
        case JsonTokenKind.Number:
            return ReadNumber(json, ref index);
        case JsonTokenKind.ObjectOpen:
            return ReadObject(json, ref index, depth + 1);
        case JsonTokenKind.ArrayOpen:
            return ReadArray(json, ref index, depth + 1);
        case JsonTokenKind.True:
            ReadToken(json, ref index);
            return true;
        case JsonTokenKind.False:
            ReadToken(json, ref index);
            return false;
        case JsonTokenKind.Null:
            ReadToken(json, ref index);
            return null;
        default:
            success = false;
            return null;
        }
    }

    protected static Hashtable ReadObject(char[] json, ref int index, int depth)
    {
        Hashtable table = new Hashtable();
        ReadToken(json, ref index);
        for (;;)
        {
            JsonTokenKind token = PeekToken(json, index);
            if (token == JsonTokenKind.End)
                return null;
            if (token == JsonTokenKind.Comma)
            {
                ReadToken(json, ref index);
                continue;
            }
            if (token == JsonTokenKind.ObjectClose)
            {
                ReadToken(json, ref index);
                return table;
            }
            string name = ReadString(json, ref index);
            if (name == null || ReadToken(json, ref index) != JsonTokenKind.Colon)
                return null;
            bool success = true;
            object value = ReadValue(json, ref index, ref success, depth);
            if (!success || s_TooDeepIndex >= 0)
                return null;
            table[name] = value;
        }
    }

    protected static ArrayList ReadArray(char[] json, ref int index, int depth)
    {
        ArrayList list = new ArrayList();
        ReadToken(json, ref index);
        for (;;)
        {
            JsonTokenKind token = PeekToken(json, index);
            if (token == JsonTokenKind.End)
                return null;
            if (token == JsonTokenKind.Comma)
            {
                ReadToken(json, ref index);
                continue;
            }
            if (token == JsonTokenKind.ArrayClose)
            {
                ReadToken(json, ref index);
                return list;
            }
            bool success = true;
            object value = ReadValue(json, ref index, ref success, depth);
            if (!success || s_TooDeepIndex >= 0)
                return null;
            list.Add(value);
        }
    }

    protected static string ReadString(char[] json, ref int index)
    {
        StringBuilder result = new StringBuilder();
        SkipWhiteSpace(json, ref index);
        index++; // the opening quote, whatever it is
        while (index < json.Length)
        {
            char c = json[index++];
            if (c == '"')
                return result.ToString();
            if (c != '\\')
            {
                result.Append(c);
                continue;
            }
            if (index == json.Length)
                break;
            c = json[index++];
            switch (c)
            {
            case '"':
            case '\\':
            case '/':
                result.Append(c);
                break;
            case 'b':
                result.Append('\b');
                break;
            case 'f':
                result.Append('\f');
                break;
            case 'n':
                result.Append('\n');
                break;
            case 'r':
                result.Append('\r');
                break;
            case 't':
                result.Append('\t');
                break;
            case 'u':
                if (json.Length - index < 4)
                    return null;
                result.Append(UnicodePrefix).Append(json, index, 4).Append(UnicodeSuffix);
                index += 4;
                break;
            }
        }
        return null;
    }

    protected static double ReadNumber(char[] json, ref int index)
    {
        SkipWhiteSpace(json, ref index);
        int end = FindNumberEnd(json, index);
        string text = new string(json, index, end - index + 1);
        index = end + 1;
        return double.Parse(text, NumberStyles.Float | NumberStyles.AllowThousands, CultureInfo.InvariantCulture);
    }

    protected static int FindNumberEnd(char[] json, int start)
    {
        int index = start;
        while (index < json.Length && NumberCharacters.IndexOf(json[index]) != -1)
            index++;
        return index - 1;
    }

    protected static void SkipWhiteSpace(char[] json, ref int index)
    {
        while (index < json.Length && WhiteSpace.IndexOf(json[index]) != -1)
            index++;
    }

    protected static JsonTokenKind PeekToken(char[] json, int index)
    {
        int copy = index;
        return ReadToken(json, ref copy);
    }

    protected static JsonTokenKind ReadToken(char[] json, ref int index)
    {
        SkipWhiteSpace(json, ref index);
        if (index == json.Length)
            return JsonTokenKind.End;
        char c = json[index++];
        switch (c)
        {
        case '{':
            return JsonTokenKind.ObjectOpen;
        case '}':
            return JsonTokenKind.ObjectClose;
        case '[':
            return JsonTokenKind.ArrayOpen;
        case ']':
            return JsonTokenKind.ArrayClose;
        case ',':
            return JsonTokenKind.Comma;
        case '"':
            return JsonTokenKind.String;
        case ':':
            return JsonTokenKind.Colon;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return JsonTokenKind.Number;
        index--;
        int remaining = json.Length - index;
        if (remaining >= 5 && Matches(json, index, "false"))
        {
            index += 5;
            return JsonTokenKind.False;
        }
        if (remaining >= 4 && Matches(json, index, "true"))
        {
            index += 4;
            return JsonTokenKind.True;
        }
        if (remaining >= 4 && Matches(json, index, "null"))
        {
            index += 4;
            return JsonTokenKind.Null;
        }
        return JsonTokenKind.End;
    }

    private static bool Matches(char[] json, int index, string word)
    {
        for (int i = 0; i < word.Length; i++)
            if (json[index + i] != word[i])
                return false;
        return true;
    }

    // depth: how many objects and arrays enclose the value; a deeper tree (a list holding itself, say) fails.
    protected static bool WriteValue(object value, StringBuilder builder, int depth)
    {
        bool nests = value is Array || value is Hashtable || value is ArrayList;
        if (nests && depth >= kMaxDepth)
            return false;
        if (value == null)
            builder.Append("null");
        else if (value is Array)
            return WriteArray(new ArrayList((ICollection)value), builder, depth + 1);
        else if (value is string)
            WriteString((string)value, builder);
        else if (value is char)
            WriteString(value.ToString(), builder);
        else if (value is Hashtable)
            return WriteObject((Hashtable)value, builder, depth + 1);
        else if (value is ArrayList)
            return WriteArray((ArrayList)value, builder, depth + 1);
        else if (value is bool)
            builder.Append((bool)value ? "true" : "false");
        else if (value.GetType().IsPrimitive)
            WriteNumber(Convert.ToDouble(value, CultureInfo.InvariantCulture), builder);
        else
            return false;
        return true;
    }

    protected static bool WriteTableOrList(object value, StringBuilder builder)
    {
        if (value is Hashtable)
            return WriteObject((Hashtable)value, builder, 1);
        if (value is ArrayList)
            return WriteArray((ArrayList)value, builder, 1);
        return false;
    }

    protected static bool WriteObject(Hashtable table, StringBuilder builder, int depth)
    {
        builder.Append('{');
        bool first = true;
        foreach (DictionaryEntry entry in table)
        {
            if (!first)
                builder.Append(", ");
            WriteString(entry.Key.ToString(), builder);
            builder.Append(':');
            if (!WriteValue(entry.Value, builder, depth))
                return false;
            first = false;
        }
        builder.Append('}');
        return true;
    }

    protected static bool WriteArray(ArrayList list, StringBuilder builder, int depth)
    {
        builder.Append('[');
        bool first = true;
        foreach (object element in list)
        {
            if (!first)
                builder.Append(", ");
            if (!WriteValue(element, builder, depth))
                return false;
            first = false;
        }
        builder.Append(']');
        return true;
    }

    protected static bool WriteString(string text, StringBuilder builder)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
            case '"':
                builder.Append("\\\"");
                break;
            case '\\':
                builder.Append("\\\\");
                break;
            case '\b':
                builder.Append("\\b");
                break;
            case '\f':
                builder.Append("\\f");
                break;
            case '\n':
                builder.Append("\\n");
                break;
            case '\r':
                builder.Append("\\r");
                break;
            case '\t':
                builder.Append("\\t");
                break;
            default:
                if (c >= 32 && c <= 126)
                    builder.Append(c);
                else
                    builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                break;
            }
        }
        builder.Append('"');
        return true;
    }

    protected static bool WriteNumber(double number, StringBuilder builder)
    {
        builder.Append(number.ToString(CultureInfo.InvariantCulture));
        return true;
    }
}
