using OxbelEngine;

// A tween of a colour, channel by channel with alpha. A subject runs one colour tween of a kind at a time.
public abstract class ColorTween<S> : VuTween<S, Color> where S : Object
{
    protected override bool StopsRivals
    {
        get { return true; }
    }

    protected override Color Add(Color a, Color b)
    {
        return new Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
    }

    protected override Color Subtract(Color a, Color b)
    {
        return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
    }

    protected override Color Eased()
    {
        return new Color(Ease(start.r, delta.r), Ease(start.g, delta.g), Ease(start.b, delta.b),
                         Ease(start.a, delta.a));
    }

    protected override Color FirstValue(ElementParams parameters)
    {
        return parameters.color;
    }

    protected override Color EndValue(ElementParams parameters)
    {
        return parameters.endColor;
    }
}
