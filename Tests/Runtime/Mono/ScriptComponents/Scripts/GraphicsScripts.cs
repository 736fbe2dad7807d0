using System;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Drives textures and the screen from a script; each probe answers with a text that the C++ tests compare, or
// hands back what it made for the tests to look into.
public static class GraphicsProbe
{
    private static string Raise(Action action)
    {
        try
        {
            action();
            return "no exception";
        }
        catch (Exception e)
        {
            return e.GetType().Name + ":" + e.Message;
        }
    }

    private static Color[] Fill(Color color, int count)
    {
        Color[] colors = new Color[count];
        for (int i = 0; i < count; ++i)
            colors[i] = color;
        return colors;
    }

    // A 4 x 2 RGBA32 texture with mip maps: red everywhere, its bottom-left pixel green, mip levels rebuilt.
    public static Texture2D Paint()
    {
        Texture2D texture = new Texture2D(4, 2, TextureFormat.RGBA32, true);
        texture.SetPixels(Fill(new Color(1, 0, 0, 1), 8));
        texture.SetPixels(0, 0, 1, 1, Fill(new Color(0, 1, 0, 1), 1), 0);
        texture.Apply();
        // Level 2 is 1 x 1: written after the rebuild, kept by an upload without one.
        texture.SetPixels(Fill(new Color(0, 0, 1, 1), 1), 2);
        texture.Apply(false, false);
        return texture;
    }

    public static string Sizes()
    {
        Texture2D texture = new Texture2D(5, 3, TextureFormat.RGB24, false);
        Texture asBase = texture;
        string result = texture.width + "x" + texture.height + "|" + asBase.width + "|" + Screen.width + "x" +
                        Screen.height;
        Object.DestroyImmediate(texture);
        return result;
    }

    public static string Refusals()
    {
        int before = Object.FindObjectsOfType(typeof(Texture2D)).Length;
        string tooWide = Raise(delegate { new Texture2D(10001, 4, TextureFormat.RGBA32, false); });
        string badFormat = Raise(delegate { new Texture2D(4, 4, (TextureFormat)13, false); });
        int after = Object.FindObjectsOfType(typeof(Texture2D)).Length;
        Texture2D texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        texture.name = "Sealed";
        texture.Apply(false, true);
        string result = tooWide + "|" + badFormat + "|" + (after - before) + "|" +
                        Raise(delegate { texture.SetPixels(Fill(Color.white, 4)); }) + "|" +
                        Raise(delegate { texture.Apply(); });
        Object.DestroyImmediate(texture);
        return result;
    }

    // Compressed textures upload as they are: asking for new mip levels rebuilds nothing.
    public static string ApplyCompressed()
    {
        Texture2D texture = new Texture2D(4, 4, TextureFormat.DXT1, true);
        texture.Apply(true, false);
        Object.DestroyImmediate(texture);
        return "applied";
    }
}
