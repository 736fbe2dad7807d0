using OxbelEngine;

// The screen fade: one full-screen GUI texture in front of the other GUI elements, grey and transparent until a
// screen-fade tween changes its alpha (ScreenFadeTo, ScreenFadeFromValue). At most one exists.
public partial class TweenComponent
{
    private const string kScreenFadeName = "Tween Screen Fade";
    // A texture of a few texels stretched over the screen shows one colour as well as a screen-sized one.
    private const int kScreenTextureSize = 4;

    // The overlay the screen-fade entry points tint; null (or destroyed) when there is none.
    public static GameObject screenFadeObject;

    // A black overlay at the default depth; null when one exists already.
    public static GameObject AddScreenFade()
    {
        if (screenFadeObject)
            return null;
        return AddScreenFade(MakeScreenTexture(Color.black), TweenDefaults.screenFadeDepth);
    }

    public static GameObject AddScreenFade(Texture2D texture)
    {
        return AddScreenFade(texture, TweenDefaults.screenFadeDepth);
    }

    // Larger depths draw in front. Null, with the existing overlay left as it is, when one exists already.
    public static GameObject AddScreenFade(Texture2D texture, int depth)
    {
        if (screenFadeObject)
            return null;
        screenFadeObject = new GameObject(kScreenFadeName);
        screenFadeObject.transform.position = new Vector3(0.5F, 0.5F, depth);
        GUITexture overlay = (GUITexture)screenFadeObject.AddComponent(typeof(GUITexture));
        overlay.texture = texture;
        overlay.color = new Color(0.5F, 0.5F, 0.5F, 0.0F);
        return screenFadeObject;
    }

    public static void SetScreenFadeDepth(int depth)
    {
        if (!screenFadeObject)
            return;
        Vector3 position = screenFadeObject.transform.position;
        screenFadeObject.transform.position = new Vector3(position.x, position.y, depth);
    }

    public static void SetScreenFadeTexture(Texture2D texture)
    {
        if (screenFadeObject)
            screenFadeObject.guiTexture.texture = texture;
    }

    // The overlay goes at the engine's delayed destruction: until then it still exists and AddScreenFade refuses.
    public static void RemoveScreenFade()
    {
        if (screenFadeObject)
            Destroy(screenFadeObject);
    }

    // A small texture of one colour, for the overlay to stretch over the screen.
    public static Texture2D MakeScreenTexture(Color color)
    {
        Texture2D texture = new Texture2D(kScreenTextureSize, kScreenTextureSize, TextureFormat.ARGB32, false);
        Color[] pixels = new Color[kScreenTextureSize * kScreenTextureSize];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = color;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }
}
