using System.Collections.Generic;
using OxbelEngine;

// Game objects that the animation and panel probes make, destroyed together after each test.
public static class ProbeScene
{
    private static List<GameObject> s_Objects = new List<GameObject>();

    public static GameObject Make(string name)
    {
        GameObject made = new GameObject(name);
        s_Objects.Add(made);
        return made;
    }

    public static GameObject Make(string name, Vector3 localPosition)
    {
        GameObject made = Make(name);
        made.transform.localPosition = localPosition;
        return made;
    }

    public static GameObject Find(string name)
    {
        foreach (GameObject made in s_Objects)
            if (made != null && made.name == name)
                return made;
        return null;
    }

    // Destroys what the probes made and puts the clock back to normal speed.
    public static void Clear()
    {
        foreach (GameObject made in s_Objects)
            if (made != null)
                Object.DestroyImmediate(made);
        s_Objects.Clear();
        Time.timeScale = 1.0F;
    }

    // The callback that logs "<label> ended".
    public static VuAnimationCallback Logger(string label)
    {
        return delegate(VuAnimation animation) { ScriptLog.Add(label + " ended"); };
    }
}
