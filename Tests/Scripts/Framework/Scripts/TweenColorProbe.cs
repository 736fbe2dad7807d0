using OxbelEngine;

// Tints and screen fades: who gets a tween, that tweens of objects without a colour of their own run to their end
// touching nothing, and that an inactive child's tint waits for the child.
public static class TweenColorProbe
{
    private static GameObject s_SleepingChild;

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

    // A tint reaches an inactive child too: its tween waits until the child is activated. The child's light holds
    // its colour.
    public static string SleepingChild()
    {
        GameObject parent = TweenScene.Make("TintAwakeParent");
        s_SleepingChild = TweenScene.MakeChild("TintSleepingChild", parent);
        ((Light)s_SleepingChild.AddComponent(typeof(Light))).color = Color.white;
        s_SleepingChild.active = false;
        TweenComponent.ColorTo(parent, new Color(1, 0, 0, 1), 0);
        return TweenComponent.CountTweens(parent) + " " + ChildState();
    }

    public static void WakeChild()
    {
        s_SleepingChild.active = true;
    }

    // The child's colour and the tweens left on it.
    public static string ChildState()
    {
        return Show.C(s_SleepingChild.light.color) + " " + TweenComponent.CountTweens(s_SleepingChild);
    }

    // Fading needs the overlay first.
    public static string FadeWithoutOverlay()
    {
        TweenComponent.ScreenFadeTo(1, 1);
        TweenComponent.ScreenFadeFromValue(1, 1);
        return TweenComponent.CountTweens().ToString();
    }
}
