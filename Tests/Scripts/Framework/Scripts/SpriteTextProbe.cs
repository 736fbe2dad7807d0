using System.Globalization;
using System.Text;
using System.Threading;
using OxbelEngine;

// A sprite text whose layout the tests read. The probe font has A (advance 10), V (advance 9, kerned -2 after
// A), a blank (advance 5) and '*' (advance 6) on a 256 x 256 texture, with a pixel size of 16 and a line height
// of 20; one font pixel is 0.1 world units (character size 1.6).
public class ReadableSpriteText : SpriteText
{
    public Color[] GlyphColors
    {
        get { return glyphColors; }
    }

    public int Breaks
    {
        get { return wrapBreaks.Count; }
    }

    public string BreakList()
    {
        StringBuilder text = new StringBuilder();
        foreach (NewlineInsertInfo inserted in wrapBreaks)
            text.Append('(').Append(inserted.index).Append(',').Append(inserted.count).Append(')');
        return text.ToString();
    }

    public BitmapFontData FontData
    {
        get { return fontData; }
    }

    public Vector3 Vertex(int i)
    {
        return vertices[i];
    }
}

public static class SpriteTextProbe
{
    // A started text with the font, sized so that a font pixel is 0.1 units.
    public static ReadableSpriteText Make(string name, TextAsset font)
    {
        GameObject holder = ProbeScene.Make(name);
        holder.active = false;
        ReadableSpriteText label = (ReadableSpriteText)holder.AddComponent(typeof(ReadableSpriteText));
        label.font = font;
        label.characterSize = 1.6F;
        label.text = "";
        holder.active = true;
        label.SetTextureSize(256, 256);
        label.SetLineSpacing(1.0F);
        label.Start();
        return label;
    }

    private static string Colour(Color c)
    {
        return "(" + Show.F(c.r) + "," + Show.F(c.g) + "," + Show.F(c.b) + "," + Show.F(c.a) + ")";
    }

    // Three lines "AV", "A", "AVA" anchored middle left: W = 2.5 (AVA), H = 3 lines of 1.6 with gaps of 0.4.
    public static string MiddleLeftBlock(TextAsset font)
    {
        ReadableSpriteText label = Make("block", font);
        label.SetAnchor(SpriteText.TEXT_ANCHOR.MIDDLE_LEFT);
        label.SetText("AV\nA\nAVA");
        return Show.V(label.TopLeft) + Show.V(label.BottomRight) + " lines " + label.CountLines() + " newline " +
               Show.V(label.Vertex(4 * 2)) + " second line " + Show.V(label.Vertex(4 * 3));
    }

    // Colour tags in the current culture of a comma-decimal language, a bad tag, and a hex tag.
    public static string Colours(TextAsset font)
    {
        CultureInfo before = Thread.CurrentThread.CurrentCulture;
        Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
        try
        {
            ReadableSpriteText label = Make("colours", font);
            label.dropMissingGlyphs = false;
            label.SetText("ARGBA(0.5,0,0,1)V[#00FF0080]A RGBA(1,1)V[#12]A");
            StringBuilder text = new StringBuilder(label.TaglessText).Append('|');
            for (int i = 0; i < label.TaglessText.Length; ++i)
                text.Append(Colour(label.GlyphColors[i]));
            label.SetColor(new Color(0, 0, 1, 1));
            text.Append('|').Append(Colour(label.GlyphColors[0])).Append(Colour(label.GlyphColors[4]));
            return text.ToString();
        }
        finally
        {
            Thread.CurrentThread.CurrentCulture = before;
        }
    }

    // Blanks break lines; a word wider than the line splits with a count-1 entry; a line break resets the
    // width; tabs become tabSize blanks; password mode masks all but line breaks, with or without wrapping.
    // A line holds two A's (10 texels of 0.1 world units each) with a little room to spare: 0.1 is no exact
    // float, so two of them are a hair over 2.
    public static string Wrapping(TextAsset font)
    {
        ReadableSpriteText label = Make("wrap", font);
        label.wrapWidth = 2.05F;
        StringBuilder text = new StringBuilder();
        label.SetText("AV AV");
        text.Append(label.WrappedText.Replace('\n', '/')).Append(label.BreakList()).Append(' ');
        label.SetText("AAAAA");
        text.Append(label.WrappedText.Replace('\n', '/')).Append(label.BreakList()).Append(' ');
        label.SetText("A\nAA");
        text.Append(label.WrappedText.Replace('\n', '/')).Append(label.BreakList()).Append(' ');
        label.wrapWidth = 0;
        label.tabSize = 2;
        label.Init();
        label.SetText("A\tV");
        text.Append('[').Append(label.WrappedText).Append("] ");
        label.password = true;
        label.SetText("AV\nA");
        text.Append(label.WrappedText.Replace('\n', '/')).Append(' ');
        label.wrapWidth = 2.05F;
        label.SetText("AV A");
        text.Append(label.WrappedText.Replace('\n', '/'));
        return text.ToString();
    }

    // The same asset gives the same font; a text set before the font was known is laid out once it is; a text
    // that names no font takes the UI input manager's default.
    public static string FontSharing(TextAsset font)
    {
        ReadableSpriteText first = Make("first", font);
        ReadableSpriteText second = Make("second", font);
        StringBuilder text = new StringBuilder();
        text.Append(first.FontData == second.FontData).Append(' ').Append(FontStore.GetFont(null) == null);
        GameObject holder = ProbeScene.Make("early");
        holder.active = false;
        ReadableSpriteText early = (ReadableSpriteText)holder.AddComponent(typeof(ReadableSpriteText));
        early.SetText("VA");
        early.font = font;
        holder.active = true;
        text.Append(' ').Append(early.WrappedText);
        UIInputManager manager = (UIInputManager)ProbeScene.Make("ui").AddComponent(typeof(UIInputManager));
        manager.defaultFont = font;
        GameObject plain = ProbeScene.Make("plain");
        plain.active = false;
        ReadableSpriteText unnamed = (ReadableSpriteText)plain.AddComponent(typeof(ReadableSpriteText));
        plain.active = true;
        text.Append(' ').Append(unnamed.FontData == first.FontData);
        return text.ToString();
    }
}
