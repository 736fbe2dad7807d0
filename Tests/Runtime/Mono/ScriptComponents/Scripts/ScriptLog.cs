using System.Collections;
using System.Text;
using OxbelEngine;

// What the test scripts did, in order; the C++ tests read and clear it.
public static class ScriptLog
{
    private static StringBuilder s_Lines = new StringBuilder();

    public static void Add(string line)
    {
        if (s_Lines.Length > 0)
            s_Lines.Append('|');
        s_Lines.Append(line);
    }

    public static string Drain()
    {
        string text = s_Lines.ToString();
        s_Lines.Length = 0;
        return text;
    }
}
