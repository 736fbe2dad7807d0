using OxbelEngine;

// One BitmapFontData per font asset, shared by every text that names the asset. While the game plays an entry
// is built once; in the editing tools a request rebuilds it, so that edits to the font show.
public static class FontStore
{
    private static BitmapFontData[] fonts = new BitmapFontData[0];

    // Null for a missing or destroyed asset.
    public static BitmapFontData GetFont(TextAsset asset)
    {
        if (asset == null)
            return null;
        for (int i = 0; i < fonts.Length; ++i)
        {
            if (fonts[i].fontAsset != asset)
                continue;
            if (!Application.isPlaying)
                fonts[i] = new BitmapFontData(asset);
            return fonts[i];
        }
        BitmapFontData font = new BitmapFontData(asset);
        AddFont(font);
        return font;
    }

    public static void AddFont(BitmapFontData font)
    {
        BitmapFontData[] grown = new BitmapFontData[fonts.Length + 1];
        fonts.CopyTo(grown, 0);
        grown[fonts.Length] = font;
        fonts = grown;
    }
}
