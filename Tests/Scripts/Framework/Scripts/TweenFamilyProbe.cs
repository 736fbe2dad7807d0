using System.Collections;
using OxbelEngine;

// The tween families' start values and steps, launched here and read back by name between the test's frames.
public static class TweenFamilyProbe
{
    private static GameObject Find(string name)
    {
        return GameObject.Find(name);
    }

    public static string Position(string name)
    {
        return Show.V(Find(name).transform.position);
    }

    public static string Scale(string name)
    {
        return Show.V(Find(name).transform.localScale);
    }

    public static string Angles(string name)
    {
        return Show.V(Find(name).transform.eulerAngles);
    }

    public static string Targets(string name)
    {
        TweenComponent tween = TweenScene.Tween(Find(name));
        if (tween == null)
            return "gone";
        string text = tween.vec3Targets.Length.ToString();
        foreach (Vector3 slot in tween.vec3Targets)
            text += " " + Show.V(slot);
        return text;
    }

    // A float from 0 to 10, linear, one second, handed to the listener's update callback.
    public static void Number()
    {
        TweenScene.StartClock();
        TweenComponent.TweenNumber(TweenScene.MakeListening("Number"), TweenComponent.MakeArgTable(
            "from", 0, "to", 10, "duration", 1, "onupdate", "TweenUpdated", "oncomplete", "TweenDone"));
    }

    // Missing keys and a value of no tweened type start nothing.
    public static string NumberRefusals()
    {
        GameObject target = TweenScene.Make("NumberRefused");
        TweenComponent.TweenNumber(target, TweenComponent.MakeArgTable("from", 0, "to", 1));
        TweenComponent.TweenNumber(target, TweenComponent.MakeArgTable("from", "a", "to", "b", "onupdate", "X"));
        return TweenComponent.CountTweens(target).ToString();
    }

    // Moves, scales and turns with their component keys, amounts and whole turns.
    public static void Transforms()
    {
        GameObject lifted = TweenScene.Make("Lifted");
        lifted.transform.position = new Vector3(1, 0, 3);
        TweenComponent.PositionTo(lifted, TweenComponent.MakeArgTable("y", 5));
        GameObject scaled = TweenScene.Make("Scaled");
        scaled.transform.localScale = new Vector3(1, 2, 4);
        TweenComponent.LocalScaleMultiply(scaled, new Vector3(2, 1, 0.5F), 1);
        GameObject spun = TweenScene.Make("Spun");
        TweenComponent.RotationTurns(spun, new Vector3(0, 1, 0), 1);
        GameObject nudged = TweenScene.Make("Nudged");
        TweenComponent.RotationAdd(nudged, new Vector3(0, 1, 0), 1);
        GameObject pushed = TweenScene.Make("Pushed");
        pushed.transform.position = new Vector3(1, 1, 1);
        TweenComponent.PositionAdd(pushed, TweenComponent.MakeArgTable("amount", new Vector3(2, 0, 0), "ease",
                                                                       "linear"));
    }

    // From-value forms put the object in the given state at once and tween back to the former one.
    public static string FromValues()
    {
        GameObject moved = TweenScene.Make("MovedFrom");
        moved.transform.position = new Vector3(1, 2, 3);
        TweenComponent.PositionFromValue(moved, new Vector3(5, 5, 5), 1);
        GameObject grown = TweenScene.Make("GrownFrom");
        TweenComponent.LocalScaleFromValue(grown, TweenComponent.MakeArgTable("x", 3));
        GameObject turned = TweenScene.Make("TurnedFrom");
        TweenComponent.RotationFromValue(turned, new Vector3(0, 90, 0), 1);
        return Position("MovedFrom") + " " + Scale("GrownFrom") + " " + Angles("TurnedFrom");
    }

    // A transform under the position key gives its position, angles and scale; the move ends on its position.
    public static string TowardTransform()
    {
        GameObject goal = TweenScene.Make("Goal");
        goal.transform.position = new Vector3(0, 7, 0);
        goal.transform.localScale = new Vector3(2, 2, 2);
        GameObject follower = TweenScene.Make("TowardGoal");
        TweenComponent.PositionTo(follower, TweenComponent.MakeArgTable("position", goal.transform, "duration", 1));
        Hashtable table = TweenScene.Tween(follower).argTable;
        return TweenScene.Describe(table["position"]) + " " + TweenScene.Describe(table["scale"]);
    }

    // Shakes and kicks swing around the start and end on it.
    public static void Shakes()
    {
        GameObject shaken = TweenScene.Make("Shaken");
        shaken.transform.position = new Vector3(0, 1, 0);
        TweenComponent.JitterPosition(shaken, new Vector3(1, 0, 0), 1);
        GameObject kicked = TweenScene.Make("Kicked");
        TweenComponent.KickPosition(kicked, new Vector3(0, 2, 0), 1);
        GameObject squashed = TweenScene.Make("Squashed");
        TweenComponent.KickScale(squashed, new Vector3(-1, 0, 0), 1);
    }

    // Facing a point about the y axis only; the end angle is on the shorter arc.
    public static void Facing()
    {
        GameObject looker = TweenScene.Make("Looker");
        looker.transform.eulerAngles = new Vector3(10, 0, 0);
        TweenComponent.FacingTo(looker, TweenComponent.MakeArgTable("looktarget", new Vector3(-5, 3, 0), "axis", "y",
                                                                    "ease", EaseKind.Linear));
        GameObject blind = TweenScene.Make("Blind");
        TweenComponent.FacingTo(blind, TweenComponent.MakeArgTable("duration", 1));
    }

    // A path of three transforms joined from where the object stands, one that jumps onto its start, and one that
    // is closed.
    public static void Paths()
    {
        Transform[] points = new Transform[3];
        for (int i = 0; i < 3; ++i)
        {
            points[i] = TweenScene.Make("PathPoint" + i).transform;
            points[i].position = new Vector3(i * 2, 0, 0);
        }
        GameObject joined = TweenScene.Make("Joined");
        joined.transform.position = new Vector3(0, 4, 0);
        TweenComponent.PositionTo(joined, TweenComponent.MakeArgTable("path", points, "ease", "linear"));
        GameObject jumper = TweenScene.Make("Jumper");
        jumper.transform.position = new Vector3(0, 4, 0);
        TweenComponent.PositionTo(jumper, TweenComponent.MakeArgTable("path", points, "joinpath", false, "ease",
                                                                      "linear"));
        GameObject looped = TweenScene.Make("Looped");
        Vector3[] loop = { Vector3.zero, new Vector3(1, 0, 0), new Vector3(1, 1, 0), Vector3.zero };
        TweenComponent.PositionTo(looped, TweenComponent.MakeArgTable("path", loop, "ease", "linear"));
        GameObject lonely = TweenScene.Make("Lonely");
        TweenComponent.PositionTo(lonely, TweenComponent.MakeArgTable("path", new Vector3[] { Vector3.one }));
    }

    // A move whose destination is faced keeps turning towards it in the late update.
    public static void FaceAlong()
    {
        GameObject walker = TweenScene.Make("Walker");
        TweenComponent.PositionTo(walker, TweenComponent.MakeArgTable("position", new Vector3(10, 0, 0),
                                                                      "facealongpath", true, "duration", 2));
    }

    // Loops: a restart jumps back to the start; back and forth plays the next run from the end.
    public static void Loops()
    {
        TweenScene.StartClock();
        TweenComponent.PositionTo(TweenScene.MakeListening("Restarting"), TweenComponent.MakeArgTable(
            "position", new Vector3(4, 0, 0), "loop", "restart", "ease", "linear", "oncomplete", "TweenDone"));
        TweenComponent.PositionTo(TweenScene.MakeListening("Swinging"), TweenComponent.MakeArgTable(
            "position", new Vector3(4, 0, 0), "loop", LoopKind.BackAndForth, "ease", "linear", "oncomplete",
            "TweenDone"));
    }

    // A zero-length move ends on its destination on the frame after its first step.
    public static void ZeroLength()
    {
        TweenComponent.PositionTo(TweenScene.Make("Instant"), new Vector3(10, 0, 0), 0);
    }
}
