using OxbelEngine;

// Tells a low-resolution screen (at most 480 x 320 pixels) from a larger one; the game then loads the
// low-resolution variants of scenes, prefabs and textures.
public static class ScreenInfo
{
    private const int kLowResolutionPixels = 480 * 320;

    public static bool IsLowResolution()
    {
        return Screen.width * Screen.height <= kLowResolutionPixels;
    }
}
