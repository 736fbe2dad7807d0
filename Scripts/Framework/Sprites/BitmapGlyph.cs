using System.Collections.Generic;
using OxbelEngine;

// One character of a bitmap font: where it sits on the font texture and how the pen moves past it.
public struct BitmapGlyph
{
    // Character code.
    public int id;
    // Rectangle on the texture in UV units, v upward.
    public Rect uvRect;
    // Texels from the pen position; yOffset points up (the file's offset points down).
    public float xOffset;
    public float yOffset;
    public float xAdvance;
    // Texels to add when this glyph follows the key character; null when the font has no pair for it.
    public Dictionary<int, float> kernings;

    public float GetKerning(char previous)
    {
        float amount;
        if (kernings != null && kernings.TryGetValue(previous, out amount))
            return amount;
        return 0;
    }
}
