using System;
using System.Text;
using OxbelEngine;

// The easing curves' shapes at their ends and middles.
public static class EasingProbe
{
    // How many in-out curves there are, then those whose middle is not halfway (none expected).
    public static string InOutMidpoints()
    {
        int count = 0;
        StringBuilder off = new StringBuilder();
        foreach (INTERP_TYPE type in Enum.GetValues(typeof(INTERP_TYPE)))
        {
            if (!type.ToString().EndsWith("InOut"))
                continue;
            ++count;
            float middle = VuAnimation.EasingFor(type)(1.5F, 2.0F, 8.0F, 3.0F);
            if (Mathf.Abs(middle - 6.0F) > 0.0001F)
                off.Append(" " + type + "=" + Show.F(middle));
        }
        return count + off.ToString();
    }

    // Values of single curves at chosen points, 4 decimals each.
    public static string Values()
    {
        EasingFunction expoIn = VuAnimation.EasingFor(INTERP_TYPE.ExpoIn);
        EasingFunction expoOut = VuAnimation.EasingFor(INTERP_TYPE.ExpoOut);
        float[] values = {
            expoIn(0.0F, 2.0F, 8.0F, 1.0F), expoOut(1.0F, 2.0F, 8.0F, 1.0F),
            VuAnimation.EasingFor((INTERP_TYPE)99)(0.25F, 0.0F, 8.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.QuadIn)(0.5F, 0.0F, 1.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.BackIn)(0.5F, 0.0F, 1.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.BounceOut)(0.36363637F, 0.0F, 1.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.ElasticOut)(0.0F, 2.0F, 8.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.ElasticOut)(1.0F, 2.0F, 8.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.Spring)(1.0F, 2.0F, 8.0F, 1.0F),
            VuAnimation.EasingFor(INTERP_TYPE.QuadOutIn)(0.25F, 0.0F, 1.0F, 1.0F),
            VuAnimation.PunchCurve(3.0F, 0.0F), VuAnimation.PunchCurve(3.0F, 1.0F),
        };
        StringBuilder text = new StringBuilder();
        foreach (float value in values)
            text.Append(text.Length > 0 ? " " : "").Append(Show.F(value));
        return text.ToString();
    }
}
