using OxbelEngine;

// Tints and screen fades as far as objects without a colour of their own show them: who gets a tween, and that
// such tweens run to their end touching nothing.
public static class TweenColorProbe
{
    // A tint reaches the children unless told not to.
    public static string Tints()
    {
        GameObject parent = TweenScene.Make("TintParent");
        GameObject child = TweenScene.MakeChild("TintChild", parent);
        TweenComponent.ColorTo(parent, new Color(1, 0, 0, 1), 1);
        GameObject alone = TweenScene.Make("TintAlone");
        GameObject keptChild = TweenScene.MakeChild("TintKeptChild", alone);
        TweenComponent.ColorTo(alone, TweenComponent.MakeArgTable("color", new Color(0, 0, 1, 1), "includechildren",
                                                                  false));
        GameObject faded = TweenScene.Make("Faded");
        TweenComponent.AlphaFromValue(faded, 0, 1);
        return TweenComponent.CountTweens(parent) + " " + TweenComponent.CountTweens(child) + " "
               + TweenComponent.CountTweens(alone) + " " + TweenComponent.CountTweens(keptChild) + " "
               + TweenComponent.CountTweens(faded);
    }

    // Fading needs the overlay first.
    public static string FadeWithoutOverlay()
    {
        TweenComponent.ScreenFadeTo(1, 1);
        TweenComponent.ScreenFadeFromValue(1, 1);
        return TweenComponent.CountTweens().ToString();
    }
}
