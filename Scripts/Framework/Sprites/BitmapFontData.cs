using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OxbelEngine;

// A bitmap font read from a text asset in the BMFont text format (one record a line: a keyword and key=value
// pairs): glyph rectangles in UV units, offsets, advances and kerning pairs, for laying out sprite text. The
// texture is not loaded here: the material that draws the text brings it. Faults in the file are reported and
// loading goes on with what was read; a font without a positive texture size is refused and stays empty.
public class BitmapFontData
{
    public TextAsset fontAsset;
    // Character code to index into chars.
    protected Dictionary<int, int> charMap = new Dictionary<int, int>();
    // One entry per character of the file, plus one spare.
    protected BitmapGlyph[] chars = new BitmapGlyph[0];
    public string face;
    protected int m_LineHeight;
    protected int m_BaseLine;
    protected int texWidth;
    protected int texHeight;
    protected int m_PixelSize;
    protected int kerningCount;

    // The position a missing key yields: past every token, so the record's later keys are not found either.
    private const int kNotFound = int.MaxValue;
    private static readonly char[] kRecordSeparators = { ' ', '=' };
    private static readonly char[] kCountSeparators = { '=' };

    public BitmapFontData(TextAsset asset)
    {
        Load(asset);
    }

    // Texels between lines.
    public int lineHeight
    {
        get { return m_LineHeight; }
        set { m_LineHeight = value; }
    }

    // Texels from a line's top to its base line.
    public int baseLine
    {
        get { return m_BaseLine; }
    }

    public int pixelSize
    {
        get { return m_PixelSize; }
    }

    public void Load(TextAsset asset)
    {
        if (asset == null)
            return;
        fontAsset = asset;
        string[] lines = asset.text.Split('\n');
        int line = FindRecord(lines, 0, "info");
        if (line >= 0)
            ReadInfo(Tokens(lines[line]));
        line = FindRecord(lines, line + 1, "common");
        if (line < 0)
        {
            Report("", "has no common record; the font is not loaded");
            return;
        }
        if (!ReadCommon(Tokens(lines[line])))
            return;
        line = FindRecord(lines, line + 1, "chars");
        if (line < 0)
            return;
        string[] countTokens = lines[line].Trim().Split(kCountSeparators);
        int glyphCount;
        if (countTokens.Length < 2 || !TryParseInt(countTokens[1], out glyphCount) || glyphCount < 0)
        {
            Report("the chars record of ", "has no glyph count");
            return;
        }
        // Each glyph takes a line, so a larger count is a lie that must not size the array.
        chars = new BitmapGlyph[Math.Min(glyphCount, lines.Length) + 1];
        ReadGlyphs(lines, line + 1);
        line = FindRecord(lines, line + 1, "kernings");
        if (line >= 0)
            ReadKernings(lines, line);
    }

    private void ReadInfo(string[] tokens)
    {
        int position = 0;
        face = Value(tokens, "face", ref position).Trim('"');
        m_PixelSize = Math.Abs(IntValue(tokens, "size", ref position));
    }

    // False when the texture size cannot give UVs: the font is refused.
    private bool ReadCommon(string[] tokens)
    {
        int position = 0;
        m_LineHeight = IntValue(tokens, "lineHeight", ref position);
        m_BaseLine = IntValue(tokens, "base", ref position);
        texWidth = IntValue(tokens, "scaleW", ref position);
        texHeight = IntValue(tokens, "scaleH", ref position);
        if (IntValue(tokens, "pages", ref position) >= 2)
            Debug.LogError("Bitmap font \"" + face + "\" has several pages; only single-page fonts are supported");
        if (texWidth > 0 && texHeight > 0)
            return true;
        Report("", "has no positive texture size (scaleW, scaleH); the font is not loaded");
        return false;
    }

    private void ReadGlyphs(string[] lines, int first)
    {
        int glyphs = 0;
        for (int line = first; line < lines.Length && glyphs < chars.Length; ++line)
        {
            string[] tokens = Tokens(lines[line]);
            if (tokens[0] != "char")
                continue;
            int position = 0;
            BitmapGlyph glyph = new BitmapGlyph();
            glyph.id = IntValue(tokens, "id", ref position);
            float x = IntValue(tokens, "x", ref position);
            float y = IntValue(tokens, "y", ref position);
            float width = IntValue(tokens, "width", ref position);
            float height = IntValue(tokens, "height", ref position);
            glyph.xOffset = FloatValue(tokens, "xoffset", ref position);
            glyph.yOffset = -FloatValue(tokens, "yoffset", ref position);
            glyph.xAdvance = IntValue(tokens, "xadvance", ref position);
            // The texture's rows run down; UVs run up.
            glyph.uvRect = new Rect(x / texWidth, 1 - y / texHeight - height / texHeight, width / texWidth,
                                    height / texHeight);
            chars[glyphs] = glyph;
            charMap[glyph.id] = glyphs;
            ++glyphs;
        }
    }

    private void ReadKernings(string[] lines, int record)
    {
        string[] countTokens = lines[record].Trim().Split(kCountSeparators);
        if (countTokens.Length < 2 || !TryParseInt(countTokens[1], out kerningCount))
            Report("the kernings record of ", "has no pair count");
        int taken = 0;
        for (int line = record + 1; line < lines.Length && taken < kerningCount; ++line)
        {
            string[] tokens = Tokens(lines[line]);
            if (tokens[0] != "kerning")
                continue;
            ++taken;
            int position = 0;
            int first = IntValue(tokens, "first", ref position);
            int second = IntValue(tokens, "second", ref position);
            int amount = IntValue(tokens, "amount", ref position);
            int glyph;
            if (!charMap.TryGetValue(second, out glyph))
                continue;
            if (chars[glyph].kernings == null)
                chars[glyph].kernings = new Dictionary<int, float>();
            chars[glyph].kernings[first] = amount;
        }
    }

    // The first line from start whose first word is the keyword; -1 when none.
    private static int FindRecord(string[] lines, int start, string keyword)
    {
        for (int line = Math.Max(start, 0); line < lines.Length; ++line)
            if (Tokens(lines[line])[0] == keyword)
                return line;
        return -1;
    }

    private static string[] Tokens(string line)
    {
        return line.Trim().Split(kRecordSeparators);
    }

    // The token after the first one at or after position that equals key; position moves past it. A missing
    // key is reported and gives an empty value.
    private string Value(string[] tokens, string key, ref int position)
    {
        for (int i = position; i < tokens.Length - 1; ++i)
            if (tokens[i] == key)
            {
                position = i + 2;
                return tokens[i + 1];
            }
        position = kNotFound;
        Report("the key \"" + key + "\" is missing in ", "");
        return "";
    }

    private int IntValue(string[] tokens, string key, ref int position)
    {
        string text = Value(tokens, key, ref position);
        int value;
        if (TryParseInt(text, out value))
            return value;
        if (position != kNotFound)
            Report("the value \"" + text + "\" of \"" + key + "\" is not a whole number in ", "");
        return 0;
    }

    private float FloatValue(string[] tokens, string key, ref int position)
    {
        string text = Value(tokens, key, ref position);
        float value;
        if (float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value))
            return value;
        if (position != kNotFound)
            Report("the value \"" + text + "\" of \"" + key + "\" is not a number in ", "");
        return 0;
    }

    private static bool TryParseInt(string text, out int value)
    {
        return int.TryParse(text.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out value);
    }

    private void Report(string before, string after)
    {
        string asset = fontAsset != null ? fontAsset.name : "";
        Debug.LogError("Bitmap font: " + before + "\"" + asset + "\"" + (after.Length > 0 ? " " + after : ""));
    }

    // A copy of the character's glyph; all zero when the font lacks it.
    public BitmapGlyph GetGlyph(char c)
    {
        int glyph;
        return charMap.TryGetValue(c, out glyph) ? chars[glyph] : new BitmapGlyph();
    }

    // Texels the pen moves over the whole text, kerning included.
    public float GetAdvance(string s)
    {
        return s.Length == 0 ? 0 : SumAdvances(s, null, 0, s.Length - 1);
    }

    // The same over characters start to end (end clamped to the text); 0 for an empty range.
    public float GetAdvance(string s, int start, int end)
    {
        if (start >= s.Length || end < start)
            return 0;
        return SumAdvances(s, null, start, end);
    }

    public float GetAdvance(StringBuilder s, int start, int end)
    {
        if (start >= s.Length || end < start)
            return 0;
        return SumAdvances(null, s, start, end);
    }

    public float GetAdvance(char previous, char c)
    {
        BitmapGlyph glyph = GetGlyph(c);
        return glyph.xAdvance + glyph.GetKerning(previous);
    }

    // Reads the characters of text, or of builder when text is null.
    private float SumAdvances(string text, StringBuilder builder, int start, int end)
    {
        int length = text != null ? text.Length : builder.Length;
        start = Math.Max(start, 0);
        end = Mathf.Clamp(end, 0, length - 1);
        char previous = text != null ? text[start] : builder[start];
        float sum = GetGlyph(previous).xAdvance;
        for (int i = start + 1; i <= end; ++i)
        {
            char c = text != null ? text[i] : builder[i];
            sum += GetAdvance(previous, c);
            previous = c;
        }
        return sum;
    }

    // The text without the characters the font cannot show; line feeds and tabs stay.
    public string RemoveUnsupportedCharacters(string s)
    {
        StringBuilder kept = new StringBuilder(s.Length);
        foreach (char c in s)
            if (c == '\n' || c == '\t' || charMap.ContainsKey(c))
                kept.Append(c);
        return kept.ToString();
    }
}
