using OxbelEngine;

// Maps a tween's start value, end value and progress (0 at the start, 1 at the end) to the value to show.
public delegate float TweenEaseFunction(float start, float end, float value);

// The easing curves of the tween component, one per EaseKind from QuadIn to ElasticOut, and the two curves some
// tweens call directly: angle interpolation on the shorter arc, and the kick tweens' decaying swing. Progress is
// not clamped unless a curve says so; a progress that is not a number takes the second branch of a curve.
public static class TweenEasing
{
    private const float kPi = 3.1415927F;
    private const float kHalfPi = 1.5707964F;
    private const float kTwoPi = 6.2831855F;
    private const float kBackOvershoot = 1.70158F;
    private const float kBackInOutScale = 1.525F;
    private const float kBounce = 7.5625F;
    private const float kElasticPeriod = 0.3F;

    // Indexed by EaseKind; built once so that choosing a curve allocates nothing.
    private static readonly TweenEaseFunction[] s_Curves = {
        QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut, QuintIn, QuintOut,
        QuintInOut, SineIn, SineOut, SineInOut, ExpoIn, ExpoOut, ExpoInOut, CircIn, CircOut, CircInOut, Linear,
        Overshoot, BounceOut, BackIn, BackOut, BackInOut, ElasticOut,
    };

    // Whether the kind selects a curve (Kick and values outside the enumeration do not).
    public static bool HasCurve(EaseKind kind)
    {
        return kind >= EaseKind.QuadIn && kind <= EaseKind.ElasticOut;
    }

    // The curve of the kind; null when it has none.
    public static TweenEaseFunction ForKind(EaseKind kind)
    {
        return HasCurve(kind) ? s_Curves[(int)kind] : null;
    }

    public static float QuadIn(float start, float end, float value)
    {
        float c = end - start;
        return c * value * value + start;
    }

    public static float QuadOut(float start, float end, float value)
    {
        float c = end - start;
        return -c * value * (value - 2.0F) + start;
    }

    public static float QuadInOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value / 0.5F;
        if (u < 1.0F)
            return c / 2.0F * u * u + start;
        u -= 1.0F;
        return -c / 2.0F * (u * (u - 2.0F) - 1.0F) + start;
    }

    public static float CubicIn(float start, float end, float value)
    {
        float c = end - start;
        return c * value * value * value + start;
    }

    public static float CubicOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value - 1.0F;
        return c * (u * u * u + 1.0F) + start;
    }

    public static float CubicInOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value / 0.5F;
        if (u < 1.0F)
            return c / 2.0F * u * u * u + start;
        u -= 2.0F;
        return c / 2.0F * (u * u * u + 2.0F) + start;
    }

    public static float QuartIn(float start, float end, float value)
    {
        float c = end - start;
        return c * value * value * value * value + start;
    }

    public static float QuartOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value - 1.0F;
        return -c * (u * u * u * u - 1.0F) + start;
    }

    public static float QuartInOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value / 0.5F;
        if (u < 1.0F)
            return c / 2.0F * u * u * u * u + start;
        u -= 2.0F;
        return -c / 2.0F * (u * u * u * u - 2.0F) + start;
    }

    public static float QuintIn(float start, float end, float value)
    {
        float c = end - start;
        return c * value * value * value * value * value + start;
    }

    public static float QuintOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value - 1.0F;
        return c * (u * u * u * u * u + 1.0F) + start;
    }

    public static float QuintInOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value / 0.5F;
        if (u < 1.0F)
            return c / 2.0F * u * u * u * u * u + start;
        u -= 2.0F;
        return c / 2.0F * (u * u * u * u * u + 2.0F) + start;
    }

    public static float SineIn(float start, float end, float value)
    {
        float c = end - start;
        return -c * Mathf.Cos(value * kHalfPi) + c + start;
    }

    public static float SineOut(float start, float end, float value)
    {
        float c = end - start;
        return c * Mathf.Sin(value * kHalfPi) + start;
    }

    public static float SineInOut(float start, float end, float value)
    {
        float c = end - start;
        return -c / 2.0F * (Mathf.Cos(kPi * value) - 1.0F) + start;
    }

    public static float ExpoIn(float start, float end, float value)
    {
        float c = end - start;
        return c * Mathf.Pow(2.0F, 10.0F * (value - 1.0F)) + start;
    }

    public static float ExpoOut(float start, float end, float value)
    {
        float c = end - start;
        return c * (1.0F - Mathf.Pow(2.0F, -10.0F * value)) + start;
    }

    public static float ExpoInOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value / 0.5F;
        if (u < 1.0F)
            return c / 2.0F * Mathf.Pow(2.0F, 10.0F * (u - 1.0F)) + start;
        u -= 1.0F;
        return c / 2.0F * (2.0F - Mathf.Pow(2.0F, -10.0F * u)) + start;
    }

    public static float CircIn(float start, float end, float value)
    {
        float c = end - start;
        return -c * (Mathf.Sqrt(1.0F - value * value) - 1.0F) + start;
    }

    public static float CircOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value - 1.0F;
        return c * Mathf.Sqrt(1.0F - u * u) + start;
    }

    public static float CircInOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value / 0.5F;
        if (u < 1.0F)
            return -c / 2.0F * (Mathf.Sqrt(1.0F - u * u) - 1.0F) + start;
        u -= 2.0F;
        return c / 2.0F * (Mathf.Sqrt(1.0F - u * u) + 1.0F) + start;
    }

    // Clamps the progress to 0..1.
    public static float Linear(float start, float end, float value)
    {
        return Mathf.Lerp(start, end, value);
    }

    // Passes beyond the end and settles back on it; clamps the progress to 0..1.
    public static float Overshoot(float start, float end, float value)
    {
        float t = Mathf.Clamp01(value);
        float rest = 1.0F - t;
        float w = (Mathf.Sin(t * kPi * (0.2F + 2.5F * t * t * t)) * Mathf.Pow(rest, 2.2F) + t) * (1.0F + 1.2F * rest);
        return start + (end - start) * w;
    }

    public static float BounceOut(float start, float end, float value)
    {
        float c = end - start;
        float u = value;
        if (u < 1.0F / 2.75F)
            return c * (kBounce * u * u) + start;
        if (u < 2.0F / 2.75F)
        {
            u -= 1.5F / 2.75F;
            return c * (kBounce * u * u + 0.75F) + start;
        }
        // This breakpoint is compared in double precision.
        if (u < 2.5 / 2.75)
        {
            u -= 2.25F / 2.75F;
            return c * (kBounce * u * u + 0.9375F) + start;
        }
        u -= 2.625F / 2.75F;
        return c * (kBounce * u * u + 0.984375F) + start;
    }

    public static float BackIn(float start, float end, float value)
    {
        float c = end - start;
        const float k = kBackOvershoot;
        return c * value * value * ((k + 1.0F) * value - k) + start;
    }

    public static float BackOut(float start, float end, float value)
    {
        float c = end - start;
        const float k = kBackOvershoot;
        float u = value - 1.0F;
        return c * (u * u * ((k + 1.0F) * u + k) + 1.0F) + start;
    }

    public static float BackInOut(float start, float end, float value)
    {
        float c = end - start;
        const float k = kBackOvershoot * kBackInOutScale;
        float u = value / 0.5F;
        if (u < 1.0F)
            return c / 2.0F * (u * u * ((k + 1.0F) * u - k)) + start;
        u -= 2.0F;
        return c / 2.0F * (u * u * ((k + 1.0F) * u + k) + 2.0F) + start;
    }

    // Exactly the start at progress 0 and exactly the end at progress 1.
    public static float ElasticOut(float start, float end, float value)
    {
        float c = end - start;
        if (value == 0.0F)
            return start;
        if (value == 1.0F)
            return start + c;
        const float phase = kElasticPeriod / 4.0F;
        return c * Mathf.Pow(2.0F, -10.0F * value) * Mathf.Sin((value - phase) * kTwoPi / kElasticPeriod) + c + start;
    }

    // Angles in degrees (0 to 360) along the shorter arc. The result is not wrapped: at value 1 it is the end angle
    // moved by a whole turn when the shorter way crosses 0/360 (350 to 10 ends at 370).
    public static float WrapLerpDegrees(float start, float end, float value)
    {
        const float half = 180.0F;
        float d = end - start;
        if (d < -half)
            return start + (360.0F - start + end) * value;
        if (d > half)
            return start - (360.0F - end + start) * value;
        return start + d * value;
    }

    // A swing of the amplitude that dies away over 0..1 and is exactly 0 at both ends.
    public static float DecayingOscillation(float amplitude, float value)
    {
        if (value == 0.0F || value == 1.0F)
            return 0.0F;
        return amplitude * Mathf.Pow(2.0F, -10.0F * value) * Mathf.Sin(value * kTwoPi / kElasticPeriod);
    }
}
