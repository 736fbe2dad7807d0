using OxbelEngine;

// The settings a tween takes when its argument table leaves them out, and the constants of the followers, the
// path look-ahead and the screen fade.
public static class TweenDefaults
{
    public static float durationSeconds = 1.0F;
    public static float delaySeconds = 0.0F;
    public static ColorPropertyKind colorProperty = ColorPropertyKind._Color;
    public static EaseKind easeKind = EaseKind.ExpoOut;
    public static bool useLocalSpace = false;
    public static Space relativeSpace = Space.Self;
    // Colour of the path drawing aids.
    public static Color pathColor = Color.white;
    // Fraction of a given duration the followers take as their smoothing time (seconds).
    public static float followSmoothing = 0.05F;
    // Smoothing time of the followers when no duration is given (seconds).
    public static float followTurnSmoothing = 1.0F * followSmoothing;
    public static int screenFadeDepth = 999999;
    // How far ahead on its path (a fraction of the path) an object moving along it looks.
    public static float pathLead = 0.05F;
    public static bool ignoreTimeScale = false;
    public static Vector3 upVector = Vector3.up;
}
