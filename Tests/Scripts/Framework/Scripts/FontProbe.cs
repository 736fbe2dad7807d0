using System.Text;
using OxbelEngine;

// Bitmap fonts read from text assets the C++ tests make.
public static class FontProbe
{
    static string Glyph(BitmapFontData font, char c)
    {
        BitmapGlyph glyph = font.GetGlyph(c);
        return glyph.id + " " + Show.R(glyph.uvRect) + " " + Show.F(glyph.xOffset) + " " + Show.F(glyph.yOffset) +
               " " + Show.F(glyph.xAdvance);
    }

    // The font's measures, glyphs A and V, and a character it lacks.
    public static string Describe(TextAsset asset)
    {
        BitmapFontData font = new BitmapFontData(asset);
        return font.face + "|" + font.pixelSize + " " + font.lineHeight + " " + font.baseLine + "|" + Glyph(font, 'A') +
               "|" + Glyph(font, 'V') + "|" + Glyph(font, 'x');
    }

    public static string Advances(TextAsset asset)
    {
        BitmapFontData font = new BitmapFontData(asset);
        return Show.F(font.GetAdvance("AV")) + " " + Show.F(font.GetAdvance("VA")) + " " + Show.F(font.GetAdvance("")) +
               " " + Show.F(font.GetAdvance("VVAVA", 2, 100)) + " " +
               Show.F(font.GetAdvance(new StringBuilder("VVAVA"), 2, 100)) + " " +
               Show.F(font.GetAdvance("AV", 5, 9)) + " " + Show.F(font.GetAdvance('A', 'V'));
    }

    public static string Strip(TextAsset asset)
    {
        return new BitmapFontData(asset).RemoveUnsupportedCharacters("A\tx\nV?");
    }
}
