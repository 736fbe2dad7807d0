using OxbelEngine;

// The easing curves of the UI animations: each takes the time t into the curve, the start b, the change c and the
// duration d and gives the value at t. The classic equations in single precision; Expo and Elastic keep their
// small offsets at the ends (ExpoIn(0) is b + c * 2^-10). OutIn runs the Out curve over the first half and the In
// curve over the second, each covering half the change.
public static class VuEasing
{
    public const float kPi = 3.1415927F;
    public const float kHalfPi = 1.5707964F;
    public const float kTwoPi = 6.2831855F;
    private const float kBackOvershoot = 1.70158F;

    private static readonly EasingFunction[] s_Curves = {
        Linear,
        BackIn, BackOut, BackInOut, BackOutIn,
        BounceIn, BounceOut, BounceInOut, BounceOutIn,
        CircIn, CircOut, CircInOut, CircOutIn,
        CubicIn, CubicOut, CubicInOut, CubicOutIn,
        ElasticIn, ElasticOut, ElasticInOut, ElasticOutIn,
        ExpoIn, ExpoOut, ExpoInOut, ExpoOutIn,
        QuadIn, QuadOut, QuadInOut, QuadOutIn,
        QuartIn, QuartOut, QuartInOut, QuartOutIn,
        QuintIn, QuintOut, QuintInOut, QuintOutIn,
        SineIn, SineOut, SineInOut, SineOutIn,
        Spring,
    };

    // The curve of a type; Linear for a number outside the table. The delegates are shared, so asking allocates
    // nothing.
    public static EasingFunction For(INTERP_TYPE type)
    {
        int index = (int)type;
        return index >= 0 && index < s_Curves.Length ? s_Curves[index] : s_Curves[0];
    }

    public static float Linear(float t, float b, float c, float d)
    {
        return c * t / d + b;
    }

    private static float Pow(float x, int n)
    {
        float result = x;
        for (int i = 1; i < n; ++i)
            result *= x;
        return result;
    }

    // In of the power families: n 2 Quad, 3 Cubic, 4 Quart, 5 Quint.
    private static float PowerIn(float t, float b, float c, float d, int n)
    {
        return c * Pow(t / d, n) + b;
    }

    public static float QuadIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 2);
    }

    public static float QuadOut(float t, float b, float c, float d)
    {
        t /= d;
        return -c * t * (t - 2.0F) + b;
    }

    public static float QuadInOut(float t, float b, float c, float d)
    {
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return c / 2.0F * v * v + b;
        float w = v - 1.0F;
        return -c / 2.0F * (w * (w - 2.0F) - 1.0F) + b;
    }

    public static float QuadOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? QuadOut(t * 2.0F, b, c / 2.0F, d) : QuadIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float CubicIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 3);
    }

    public static float CubicOut(float t, float b, float c, float d)
    {
        float u = t / d - 1.0F;
        return c * (u * u * u + 1.0F) + b;
    }

    public static float CubicInOut(float t, float b, float c, float d)
    {
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return c / 2.0F * v * v * v + b;
        float w = v - 2.0F;
        return c / 2.0F * (w * w * w + 2.0F) + b;
    }

    public static float CubicOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? CubicOut(t * 2.0F, b, c / 2.0F, d) : CubicIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float QuartIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 4);
    }

    public static float QuartOut(float t, float b, float c, float d)
    {
        float u = t / d - 1.0F;
        return -c * (Pow(u, 4) - 1.0F) + b;
    }

    public static float QuartInOut(float t, float b, float c, float d)
    {
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return c / 2.0F * Pow(v, 4) + b;
        float w = v - 2.0F;
        return -c / 2.0F * (Pow(w, 4) - 2.0F) + b;
    }

    public static float QuartOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? QuartOut(t * 2.0F, b, c / 2.0F, d) : QuartIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float QuintIn(float t, float b, float c, float d)
    {
        return PowerIn(t, b, c, d, 5);
    }

    public static float QuintOut(float t, float b, float c, float d)
    {
        float u = t / d - 1.0F;
        return c * (Pow(u, 5) + 1.0F) + b;
    }

    public static float QuintInOut(float t, float b, float c, float d)
    {
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return c / 2.0F * Pow(v, 5) + b;
        float w = v - 2.0F;
        return c / 2.0F * (Pow(w, 5) + 2.0F) + b;
    }

    public static float QuintOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? QuintOut(t * 2.0F, b, c / 2.0F, d) : QuintIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float SineIn(float t, float b, float c, float d)
    {
        return -c * Mathf.Cos(t / d * kHalfPi) + c + b;
    }

    public static float SineOut(float t, float b, float c, float d)
    {
        return c * Mathf.Sin(t / d * kHalfPi) + b;
    }

    public static float SineInOut(float t, float b, float c, float d)
    {
        return -c / 2.0F * (Mathf.Cos(kPi * t / d) - 1.0F) + b;
    }

    public static float SineOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? SineOut(t * 2.0F, b, c / 2.0F, d) : SineIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float ExpoIn(float t, float b, float c, float d)
    {
        return c * Mathf.Pow(2.0F, 10.0F * (t / d - 1.0F)) + b;
    }

    public static float ExpoOut(float t, float b, float c, float d)
    {
        return c * (1.0F - Mathf.Pow(2.0F, -10.0F * t / d)) + b;
    }

    public static float ExpoInOut(float t, float b, float c, float d)
    {
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return c / 2.0F * Mathf.Pow(2.0F, 10.0F * (v - 1.0F)) + b;
        return c / 2.0F * (2.0F - Mathf.Pow(2.0F, -10.0F * (v - 1.0F))) + b;
    }

    public static float ExpoOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? ExpoOut(t * 2.0F, b, c / 2.0F, d) : ExpoIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float CircIn(float t, float b, float c, float d)
    {
        t /= d;
        return -c * (Mathf.Sqrt(1.0F - t * t) - 1.0F) + b;
    }

    public static float CircOut(float t, float b, float c, float d)
    {
        float u = t / d - 1.0F;
        return c * Mathf.Sqrt(1.0F - u * u) + b;
    }

    public static float CircInOut(float t, float b, float c, float d)
    {
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return -c / 2.0F * (Mathf.Sqrt(1.0F - v * v) - 1.0F) + b;
        float w = v - 2.0F;
        return c / 2.0F * (Mathf.Sqrt(1.0F - w * w) + 1.0F) + b;
    }

    public static float CircOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? CircOut(t * 2.0F, b, c / 2.0F, d) : CircIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float BackIn(float t, float b, float c, float d)
    {
        const float s = kBackOvershoot;
        t /= d;
        return c * t * t * ((s + 1.0F) * t - s) + b;
    }

    public static float BackOut(float t, float b, float c, float d)
    {
        const float s = kBackOvershoot;
        float u = t / d - 1.0F;
        return c * (u * u * ((s + 1.0F) * u + s) + 1.0F) + b;
    }

    public static float BackInOut(float t, float b, float c, float d)
    {
        const float s = kBackOvershoot * 1.525F;
        float v = t / (d / 2.0F);
        if (v < 1.0F)
            return c / 2.0F * (v * v * ((s + 1.0F) * v - s)) + b;
        float w = v - 2.0F;
        return c / 2.0F * (w * w * ((s + 1.0F) * w + s) + 2.0F) + b;
    }

    public static float BackOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? BackOut(t * 2.0F, b, c / 2.0F, d) : BackIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float BounceOut(float t, float b, float c, float d)
    {
        float x = t / d;
        if (x < 0.36363637F)
            return c * (7.5625F * x * x) + b;
        if (x < 0.72727275F)
        {
            x -= 0.54545456F;
            return c * (7.5625F * x * x + 0.75F) + b;
        }
        if (x < 0.90909094F)
        {
            x -= 0.8181818F;
            return c * (7.5625F * x * x + 0.9375F) + b;
        }
        x -= 0.95454544F;
        return c * (7.5625F * x * x + 0.984375F) + b;
    }

    public static float BounceIn(float t, float b, float c, float d)
    {
        return c - BounceOut(d - t, 0.0F, c, d) + b;
    }

    public static float BounceInOut(float t, float b, float c, float d)
    {
        if (t < d / 2.0F)
            return BounceIn(t * 2.0F, 0.0F, c, d) * 0.5F + b;
        return BounceOut(t * 2.0F - d, 0.0F, c, d) * 0.5F + c * 0.5F + b;
    }

    public static float BounceOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? BounceOut(t * 2.0F, b, c / 2.0F, d)
                            : BounceIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    // The elastic curves pass amplitude 0, which always becomes the change itself, and a period of 0.3 d.
    private static float ElasticShift(ref float amplitude, float c, float period)
    {
        if (Mathf.Abs(c) <= amplitude)
            return period / kTwoPi * Mathf.Asin(c / amplitude);
        amplitude = c;
        return period / 4.0F;
    }

    public static float ElasticIn(float t, float b, float c, float d)
    {
        if (t == 0.0F || c == 0.0F)
            return b;
        if (t / d == 1.0F)
            return b + c;
        float period = d * 0.3F;
        float amplitude = 0.0F;
        float s = ElasticShift(ref amplitude, c, period);
        float u = t / d - 1.0F;
        return -(amplitude * Mathf.Pow(2.0F, 10.0F * u) * Mathf.Sin((u * d - s) * kTwoPi / period)) + b;
    }

    public static float ElasticOut(float t, float b, float c, float d)
    {
        if (t == 0.0F || c == 0.0F)
            return b;
        if (t / d == 1.0F)
            return b + c;
        float period = d * 0.3F;
        float amplitude = 0.0F;
        float s = ElasticShift(ref amplitude, c, period);
        return amplitude * Mathf.Pow(2.0F, -10.0F * t / d) * Mathf.Sin((t - s) * kTwoPi / period) + c + b;
    }

    public static float ElasticInOut(float t, float b, float c, float d)
    {
        if (t == 0.0F || c == 0.0F)
            return b;
        float v = t / (d / 2.0F);
        if (v == 2.0F)
            return b + c;
        float period = d * 0.3F * 1.5F;
        float amplitude = 0.0F;
        float s = ElasticShift(ref amplitude, c, period);
        float w = v - 1.0F;
        float wave = Mathf.Sin((w * d - s) * kTwoPi / period);
        if (v < 1.0F)
            return -0.5F * amplitude * Mathf.Pow(2.0F, 10.0F * w) * wave + b;
        return 0.5F * amplitude * Mathf.Pow(2.0F, -10.0F * w) * wave + c + b;
    }

    public static float ElasticOutIn(float t, float b, float c, float d)
    {
        return t < d / 2.0F ? ElasticOut(t * 2.0F, b, c / 2.0F, d)
                            : ElasticIn(t * 2.0F - d, b + c / 2.0F, c / 2.0F, d);
    }

    public static float Spring(float t, float b, float c, float d)
    {
        float x = Mathf.Clamp(t / d, 0.0F, 1.0F);
        float y = (Mathf.Sin(x * kPi * (0.2F + 2.5F * x * x * x)) * Mathf.Pow(1.0F - x, 2.2F) + x) *
                  (1.0F + 1.2F * (1.0F - x));
        return b + c * y;
    }
}
