using System.Collections;
using OxbelEngine;

// The objects a tween probe made, destroyed at the end of each test together with every tween and the screen
// fade; and a clock the probes read relative to the moment a scenario began.
public static class TweenScene
{
    private static ArrayList s_Objects = new ArrayList();
    private static float s_Origin;

    public static GameObject Make(string name)
    {
        GameObject made = new GameObject(name);
        s_Objects.Add(made);
        return made;
    }

    public static GameObject MakeChild(string name, GameObject parent)
    {
        GameObject child = Make(name);
        child.transform.parent = parent.transform;
        return child;
    }

    public static GameObject MakeListening(string name)
    {
        GameObject made = Make(name);
        made.AddComponent(typeof(TweenListener));
        return made;
    }

    public static void StartClock()
    {
        s_Origin = Time.time;
    }

    public static string Now()
    {
        return Since(Time.time);
    }

    public static string Since(float time)
    {
        return Show.F(time - s_Origin);
    }

    public static TweenComponent Tween(GameObject target)
    {
        return (TweenComponent)target.GetComponent(typeof(TweenComponent));
    }

    public static TweenComponent[] Tweens(GameObject target)
    {
        Component[] found = target.GetComponents(typeof(TweenComponent));
        TweenComponent[] tweens = new TweenComponent[found.Length];
        found.CopyTo(tweens, 0);
        return tweens;
    }

    public static string Describe(object value)
    {
        if (value is float)
            return Show.F((float)value);
        if (value is Vector3)
            return Show.V((Vector3)value);
        if (value is Vector2)
            return Show.V((Vector2)value);
        if (value is Color)
            return Show.C((Color)value);
        if (value is Rect)
            return Show.R((Rect)value);
        return value == null ? "null" : value.ToString();
    }

    public static void Cleanup()
    {
        TweenComponent.StopAllTweens();
        TweenComponent.runningTweens.Clear();
        if (TweenComponent.screenFadeObject)
            Object.DestroyImmediate(TweenComponent.screenFadeObject);
        TweenComponent.screenFadeObject = null;
        foreach (GameObject made in s_Objects)
            if (made)
                Object.DestroyImmediate(made);
        s_Objects.Clear();
    }
}
