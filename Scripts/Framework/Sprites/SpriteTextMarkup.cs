using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OxbelEngine;

// The text processing of SpriteText: tabs become blanks, colour tags are taken out and recorded as colour
// changes, password mode masks the shown characters, and with a wrap width the lines break at white space or,
// for a word wider than a line, inside it. "RGBA(r,g,b,a)" (floats, 1 full) and "[#RRGGBB]" or "[#RRGGBBAA]"
// set the colour of the characters after them; a tag that does not parse gives the base colour.
public partial class SpriteText
{
    // A line break the word wrap made. count 0: the white space at source index became the break; count 1: a
    // break was put before the character at plain-text index, which no longer fitted.
    public struct NewlineInsertInfo
    {
        public int index;
        public int count;

        public NewlineInsertInfo(int index, int count)
        {
            this.index = index;
            this.count = count;
        }
    }

    public const string kDefaultMask = "*";
    private const string kTab = "\t";

    // The two colour-tag openers and their closing characters.
    protected string[] tagStrings = { "RGBA(", "[#", ")", "]" };
    protected Color[] glyphColors = new Color[0];
    protected string plainText = "";
    protected string displayString = "";
    protected List<NewlineInsertInfo> wrapBreaks = new List<NewlineInsertInfo>();
    protected StringBuilder displayBuilder = new StringBuilder();
    protected StringBuilder plainBuilder = new StringBuilder();
    // Display indices where a colour starts, and the colours.
    protected List<int> colorIndices = new List<int>();
    protected List<Color> colorList = new List<Color>();
    // Source indices of tag openers.
    protected List<int> tagPositions = new List<int>();
    protected bool textChanged = true;
    // Word-wrap state of the character loop: the last white space's display and source index, and the width
    // left on the line.
    private int breakDisplay;
    private int breakSource;
    private float remaining;

    // Four comma-separated numbers; any other count, or a number that does not parse, gives the base colour.
    protected Color ParseColorFloats(string body)
    {
        string[] parts = body.Split(',');
        if (parts.Length != 4)
            return color;
        float[] channels = new float[4];
        for (int i = 0; i < 4; ++i)
            if (!float.TryParse(parts[i], NumberStyles.Float, CultureInfo.InvariantCulture, out channels[i]))
                return color;
        return new Color(channels[0], channels[1], channels[2], channels[3]);
    }

    // RRGGBB or RRGGBBAA; a shorter body or digits that do not parse give the base colour.
    protected Color ParseColorHex(string body)
    {
        if (body.Length <= 5)
            return color;
        int r, g, b;
        int a = 255;
        if (!HexPair(body, 0, out r) || !HexPair(body, 2, out g) || !HexPair(body, 4, out b) ||
            (body.Length == 8 && !HexPair(body, 6, out a)))
            return color;
        return new Color(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F);
    }

    private static bool HexPair(string body, int at, out int value)
    {
        return int.TryParse(body.Substring(at, 2), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture,
                            out value);
    }

    // Makes plainText, displayString and glyphColors from s (which becomes the stored text).
    protected void ParseText(string s)
    {
        colorIndices.Clear();
        tagPositions.Clear();
        colorList.Clear();
        wrapBreaks.Clear();
        breakDisplay = -1;
        breakSource = -1;
        remaining = wrapWidth;
        text = s;
        if (string.IsNullOrEmpty(s))
        {
            plainText = displayString = "";
            return;
        }
        if (s.IndexOf('\t') >= 0)
            s = s.Replace(kTab, tabString);
        if (useColorTags)
        {
            FindTags(s, tagStrings[0]);
            FindTags(s, tagStrings[1]);
        }
        if (string.IsNullOrEmpty(maskChar))
            maskChar = kDefaultMask;
        if (tagPositions.Count == 0)
            ParseUntagged(s);
        else
            ParseTagged(s);
    }

    private void FindTags(string s, string opener)
    {
        for (int at = s.IndexOf(opener, StringComparison.Ordinal); at >= 0;
             at = s.IndexOf(opener, at + 1, StringComparison.Ordinal))
            tagPositions.Add(at);
    }

    // Wrapping needs the font to measure the text; without it the lines stay as they are.
    private bool Wrapping
    {
        get { return wrapWidth > 0 && fontData != null; }
    }

    private void ParseUntagged(string s)
    {
        plainText = s;
        displayBuilder.Length = 0;
        if (Wrapping)
        {
            for (int p = 0; p < s.Length; ++p)
                WrapCharacter(s, p, false);
            displayString = displayBuilder.ToString();
        }
        else
            displayString = password ? Masked(s) : s;
        if (glyphColors.Length < displayString.Length)
            glyphColors = new Color[displayString.Length];
        for (int i = 0; i < glyphColors.Length; ++i)
            glyphColors[i] = color;
    }

    // Every character but line breaks as the mask character.
    private string Masked(string s)
    {
        StringBuilder masked = new StringBuilder(s.Length);
        foreach (char c in s)
            masked.Append(c == '\n' ? c : maskChar[0]);
        return masked.ToString();
    }

    private void ParseTagged(string s)
    {
        tagPositions.Sort();
        tagPositions.Add(-1);
        displayBuilder.Length = 0;
        plainBuilder.Length = 0;
        int k = 0;
        int p = 0;
        while (p < s.Length)
        {
            // An opener inside an earlier tag's body was swallowed with it.
            while (tagPositions[k] >= 0 && tagPositions[k] < p)
                ++k;
            if (tagPositions[k] == p)
            {
                p = ReadTag(s, p);
                ++k;
            }
            else if (!Wrapping)
            {
                int end = tagPositions[k] < 0 ? s.Length : tagPositions[k];
                string run = s.Substring(p, end - p);
                plainBuilder.Append(run);
                displayBuilder.Append(password ? Masked(run) : run);
                p = end;
            }
            else
                WrapCharacter(s, p++, true);
        }
        if (colorIndices.Count == 0)
        {
            colorIndices.Add(0);
            colorList.Add(color);
        }
        plainText = plainBuilder.ToString();
        displayString = displayBuilder.ToString();
        if (glyphColors.Length < displayString.Length)
            glyphColors = new Color[displayString.Length];
        ColourGlyphs();
    }

    // Records the colour of the tag at p; the position after the tag. A tag without its closing character runs
    // to the end of the text.
    private int ReadTag(string s, int p)
    {
        bool floats = string.CompareOrdinal(s, p, tagStrings[0], 0, tagStrings[0].Length) == 0;
        string opener = floats ? tagStrings[0] : tagStrings[1];
        int close = s.IndexOf(floats ? tagStrings[2] : tagStrings[3], p, StringComparison.Ordinal);
        int bodyStart = p + opener.Length;
        int bodyEnd = close < bodyStart ? s.Length : close;
        string body = s.Substring(bodyStart, bodyEnd - bodyStart);
        colorIndices.Add(displayBuilder.Length);
        colorList.Add(floats ? ParseColorFloats(body) : ParseColorHex(body));
        return bodyEnd + 1;
    }

    // Tags at the same display index all apply; the last one wins.
    private void ColourGlyphs()
    {
        Color current = color;
        int c = 0;
        for (int i = 0; i < displayString.Length; ++i)
        {
            for (; c < colorIndices.Count && colorIndices[c] == i; ++c)
                current = colorList[c];
            glyphColors[i] = current;
        }
    }

    // One character of s through the word wrap: appended (masked in password mode), measured, and a line break
    // made when the line is full.
    private void WrapCharacter(string s, int p, bool tagged)
    {
        char ch = s[p];
        if (char.IsWhiteSpace(ch))
        {
            if (ch == '\n')
                remaining = wrapWidth;
            breakDisplay = displayBuilder.Length;
            breakSource = p;
        }
        displayBuilder.Append(password && ch != '\n' ? maskChar[0] : ch);
        if (tagged)
            plainBuilder.Append(ch);
        if (p == breakSource + 1 || p < 1)
            remaining -= fontData.GetGlyph(ch).xAdvance * worldUnitsPerTexel;
        else
            remaining -= fontData.GetAdvance(s[p - 1], ch) * worldUnitsPerTexel;
        if (remaining >= 0)
            return;
        if (p == breakSource)
            remaining = wrapWidth;
        else
            remaining = wrapWidth - fontData.GetAdvance(displayBuilder, breakDisplay + 1, p) * worldUnitsPerTexel;
        if (remaining >= 0 && breakDisplay >= 0)
        {
            displayBuilder[breakDisplay] = '\n';
            wrapBreaks.Add(new NewlineInsertInfo(breakSource, 0));
        }
        if (remaining < 0 && displayBuilder.Length > 0)
            SplitWord(ch, p, tagged);
    }

    // The word is wider than a line: a break goes before its last character.
    private void SplitWord(char ch, int p, bool tagged)
    {
        displayBuilder.Insert(displayBuilder.Length - 1, '\n');
        remaining = wrapWidth - fontData.GetGlyph(ch).xAdvance * worldUnitsPerTexel;
        wrapBreaks.Add(new NewlineInsertInfo(tagged ? plainBuilder.Length - 1 : p, 1));
        if (!tagged)
            return;
        for (int i = colorIndices.Count - 1; i >= 0 && colorIndices[i] > breakDisplay; --i)
            ++colorIndices[i];
    }
}
