using System;
using System.Text;
using OxbelEngine;

// The tween component's easing curves evaluated directly.
public static class TweenEasingProbe
{
    // Every curve at progress 0 and 1 from 2 to 6: "name start end" per curve.
    public static string Ends()
    {
        StringBuilder text = new StringBuilder();
        for (EaseKind kind = EaseKind.QuadIn; kind <= EaseKind.ElasticOut; ++kind)
        {
            TweenEaseFunction curve = TweenEasing.ForKind(kind);
            text.Append(text.Length > 0 ? "|" : "").Append(kind).Append(' ').Append(Show.F(curve(2, 6, 0)))
                .Append(' ').Append(Show.F(curve(2, 6, 1)));
        }
        return text.ToString();
    }

    // Past the ends: most curves extrapolate, Linear and Overshoot clamp; Overshoot passes the end on the way.
    public static string BeyondTheEnds()
    {
        float highest = 0;
        for (int i = 0; i <= 100; ++i)
            highest = Mathf.Max(highest, TweenEasing.Overshoot(0, 1, i / 100.0F));
        return Show.F(TweenEasing.QuadIn(2, 6, 2)) + " " + Show.F(TweenEasing.Linear(2, 6, 2)) + " "
               + Show.F(TweenEasing.Linear(2, 6, -1)) + " " + Show.F(TweenEasing.Overshoot(2, 6, 3)) + " "
               + (highest > 1) + " " + (TweenEasing.ElasticOut(2, 6, 0) == 2) + " " + (TweenEasing.ElasticOut(2, 6, 1) == 6);
    }

    // At its first breakpoint BounceOut is on its second arc, which meets the first one there; between the
    // breakpoints it follows the second arc's formula; a progress that is not a number gives no number.
    public static string Bounce()
    {
        float breakpoint = 1.0F / 2.75F;
        float u = 0.5F - 1.5F / 2.75F;
        // Stored, so that it is rounded as the curve's result is.
        float secondArc = 7.5625F * u * u + 0.75F;
        return Show.F(TweenEasing.BounceOut(0, 1, breakpoint)) + " "
               + (TweenEasing.BounceOut(0, 1, 0.5F) == secondArc) + " "
               + float.IsNaN(TweenEasing.BounceOut(0, 1, float.NaN));
    }

    public static string WrapLerpDegrees()
    {
        return Show.F(TweenEasing.WrapLerpDegrees(350, 10, 0.5F)) + " " + Show.F(TweenEasing.WrapLerpDegrees(10, 350, 0.5F))
               + " " + Show.F(TweenEasing.WrapLerpDegrees(10, 50, 0.5F)) + " "
               + Show.F(TweenEasing.WrapLerpDegrees(350, 10, 1)) + " " + Show.F(TweenEasing.WrapLerpDegrees(10, 350, 1))
               + " " + Show.F(TweenEasing.WrapLerpDegrees(0, 180, 1)) + " " + Show.F(TweenEasing.WrapLerpDegrees(180, 0, 1));
    }

    // 0 at both ends; a * 2^-0.75 at 0.075 (a quarter period, the first crest).
    public static string DecayingOscillation()
    {
        float a = 3;
        return Show.F(TweenEasing.DecayingOscillation(a, 0)) + " " + Show.F(TweenEasing.DecayingOscillation(a, 1)) + " "
               + (Math.Abs(TweenEasing.DecayingOscillation(a, 0.075F) - a * (float)Math.Pow(2, -0.75)) < 1e-6);
    }

    // Kinds without a curve: Kick and values outside the enumeration.
    public static string Selection()
    {
        return (TweenEasing.ForKind(EaseKind.Kick) == null) + " " + (TweenEasing.ForKind((EaseKind)(-1)) == null) + " "
               + (TweenEasing.ForKind((EaseKind)29) == null) + " " + TweenEasing.HasCurve(EaseKind.ElasticOut);
    }
}
