using System.Collections;
using OxbelEngine;

// Launches tweens and reports what their components and the registry hold; the C++ tests run the frames between.
public static class TweenProbe
{
    private static GameObject s_First;
    private static GameObject s_Second;

    public static void Cleanup()
    {
        TweenScene.Cleanup();
        s_First = s_Second = null;
    }

    public static string Position(string name)
    {
        return Show.V(GameObject.Find(name).transform.position);
    }

    public static string Registry()
    {
        return TweenComponent.CountTweens() + " tables";
    }

    public static string Count(string name)
    {
        return TweenComponent.CountTweens(GameObject.Find(name)).ToString();
    }

    // An odd argument list makes no table; the caller's table keeps its keys and values while the tween gets a
    // lower-cased copy with numbers as floats; two keys equal but for case leave one value, with a warning.
    public static string Tables()
    {
        string odd = TweenComponent.MakeArgTable("a", 1, "b") == null ? "odd null" : "odd made";
        GameObject mover = TweenScene.Make("Mover");
        Hashtable given = new Hashtable();
        given["Position"] = new Vector3(1, 2, 3);
        given["DURATION"] = 2;
        given["Delay"] = 0.5;
        given["Ease"] = "Linear";
        TweenComponent.PositionTo(mover, given);
        TweenComponent tween = TweenScene.Tween(mover);
        string caller = given["DURATION"].GetType().Name + " " + given["Delay"].GetType().Name + " "
                        + given.ContainsKey("duration");
        string read = Show.F(tween.durationSeconds) + " " + Show.F(tween.delaySeconds) + " " + tween.easeKind + " "
                      + tween.argTable["duration"].GetType().Name + " " + tween.argTable["delay"].GetType().Name;
        GameObject twice = TweenScene.Make("Twice");
        TweenComponent.PositionTo(twice, TweenComponent.MakeArgTable("Duration", 3, "duration", 3, "position",
                                                                     Vector3.one));
        return odd + "|" + caller + "|" + read + "|" + TweenComponent.CountTweens(twice) + " "
               + Show.F(TweenScene.Tween(twice).durationSeconds);
    }

    // Two launches on one object in one frame each get their own table; a given id is kept; the tween drives the
    // object it was launched on whatever target its table names.
    public static string OwnTables()
    {
        GameObject both = TweenScene.Make("Both");
        GameObject elsewhere = TweenScene.Make("Elsewhere");
        TweenComponent.PositionTo(both, TweenComponent.MakeArgTable("position", Vector3.one, "id", "mine"));
        TweenComponent.LocalScaleTo(both, TweenComponent.MakeArgTable("scale", Vector3.one, "target", elsewhere));
        TweenComponent[] tweens = TweenScene.Tweens(both);
        Hashtable newest = (Hashtable)TweenComponent.runningTweens[0];
        return tweens.Length + " " + tweens[0].familyName + "/" + tweens[0].tweenId + " " + tweens[1].familyName + "/"
               + tweens[1].tweenId.Length + " " + (tweens[1].argTable == newest) + " "
               + ((GameObject)newest["target"] == both) + " " + TweenComponent.CountTweens(elsewhere);
    }

    // Enumeration settings by member, number or name in any case; a name of nothing, or a member without a curve,
    // falls back with a warning; kicks keep their own curve whatever ease is asked for.
    public static string Settings()
    {
        string[] results = {
            Read("ease", "BACKOUT", "loop", "restart", "space", "WORLD", "colorproperty", "_tintcolor"),
            Read("loop", 2, "ease", 21),
            Read("ease", "bogus", "loop", "sideways", "space", 7),
            Read("ease", 99),
            Read("ease", (EaseKind)99),
            Read("ease", EaseKind.Kick),
            Kick(),
        };
        return string.Join("|", results);
    }

    private static string Read(params object[] pairs)
    {
        GameObject target = TweenScene.Make("Settings");
        Hashtable table = TweenComponent.MakeArgTable(pairs);
        table["position"] = Vector3.one;
        TweenComponent.PositionTo(target, table);
        TweenComponent tween = TweenScene.Tween(target);
        return tween.easeKind + " " + tween.loopKind + " " + tween.relativeSpace + " " + tween.colorProperty + " "
               + (tween.easingFunction != null);
    }

    private static string Kick()
    {
        GameObject target = TweenScene.Make("Kicked");
        TweenComponent.KickPosition(target, TweenComponent.MakeArgTable("ease", "QuadIn"));
        TweenComponent kicked = TweenScene.Tween(target);
        return kicked.easeKind + " " + (kicked.easingFunction == null);
    }

    // A tween component added by hand has no tween and removes itself.
    public static string HandAdded()
    {
        GameObject plain = TweenScene.Make("Plain");
        plain.AddComponent(typeof(TweenComponent));
        return TweenComponent.CountTweens() + " " + TweenComponent.CountTweens(plain);
    }

    // Two tweens launched on an inactive object: a linear move from 0 to (4, 0, 0) in one second with callbacks to a
    // listener, and a scale to 2 in half a second. Each waits with its own table, known by its kind, not running.
    public static string Sleeper()
    {
        s_First = TweenScene.MakeListening("Sleeper");
        s_First.active = false;
        TweenScene.StartClock();
        TweenComponent.PositionTo(s_First, TweenComponent.MakeArgTable(
            "position", new Vector3(4, 0, 0), "duration", 1, "ease", EaseKind.Linear, "onstart", "TweenStarted",
            "oncomplete", "TweenDone"));
        TweenComponent.LocalScaleTo(s_First, new Vector3(2, 2, 2), 0.5F);
        string running = "";
        foreach (TweenComponent tween in TweenScene.Tweens(s_First))
            running += " " + tween.running;
        return TweenComponent.CountTweens() + " " + TweenComponent.CountTweens(s_First, "move") + " "
               + TweenComponent.CountTweens(s_First, "scale") + running;
    }

    public static void WakeSleeper()
    {
        s_First.active = true;
    }

    // The sleeper's position and scale, and the tweens left on it.
    public static string SleeperPose()
    {
        return Show.V(s_First.transform.position) + " " + Show.V(s_First.transform.localScale) + " "
               + TweenComponent.CountTweens(s_First);
    }

    // Waiting tweens that never wake leave the registry: stopped ones at once, those of a destroyed object with it.
    public static string SleepersThatNeverWake()
    {
        s_First = TweenScene.Make("StoppedAsleep");
        s_Second = TweenScene.Make("DestroyedAsleep");
        foreach (GameObject sleeper in new GameObject[] { s_First, s_Second })
        {
            sleeper.active = false;
            TweenComponent.PositionTo(sleeper, Vector3.one, 1);
        }
        TweenComponent.StopTweens(s_First);
        Object.Destroy(s_Second);
        return TweenComponent.CountTweens().ToString();
    }

    // A linear move from 0 to (4, 0, 0) in one second after the delay, with callbacks to a listener.
    public static void Move(string name, float delay, int loop)
    {
        GameObject mover = TweenScene.MakeListening(name);
        TweenScene.StartClock();
        TweenComponent.PositionTo(mover, TweenComponent.MakeArgTable(
            "position", new Vector3(4, 0, 0), "duration", 1, "delay", delay, "loop", (LoopKind)loop, "ease",
            EaseKind.Linear, "onstart", "TweenStarted", "oncomplete", "TweenDone"));
    }

    public static string DelayStart(string name)
    {
        TweenComponent tween = TweenScene.Tween(GameObject.Find(name));
        return tween == null ? "gone" : TweenScene.Since(tween.delayStartTime) + " " + tween.running;
    }

    // Identical tables (ids aside): the later tween is the duplicate and ends; a difference ends the earlier one.
    public static void Duplicates(float secondDuration)
    {
        s_First = TweenScene.Make("Duplicated");
        TweenComponent.PositionTo(s_First, TweenComponent.MakeArgTable("position", Vector3.one, "duration", 1));
        TweenComponent.PositionTo(s_First, TweenComponent.MakeArgTable("position", Vector3.one, "duration",
                                                                       secondDuration));
    }

    public static string Survivors()
    {
        string text = TweenComponent.CountTweens() + " tables";
        foreach (TweenComponent tween in TweenScene.Tweens(s_First))
            text += " " + Show.F(tween.durationSeconds);
        return text;
    }

    // Tweens whose tables ask for a speed instead of a duration; the speed counts when they begin.
    public static void LaunchSpeeds()
    {
        TweenComponent.PositionTo(TweenScene.Make("MoveSpeed"), TweenComponent.MakeArgTable(
            "position", new Vector3(10, 0, 0), "speed", 2, "duration", 9));
        TweenComponent.RotationTo(TweenScene.Make("TurnSpeed"), TweenComponent.MakeArgTable(
            "rotation", new Vector3(0, 90, 0), "speed", 45));
        TweenComponent.TweenNumber(TweenScene.Make("NumberSpeed"), TweenComponent.MakeArgTable(
            "from", new Vector2(0, 0), "to", new Vector2(3, 4), "speed", 5, "onupdate", "TweenUpdated"));
        TweenComponent.PositionTo(TweenScene.Make("ZeroSpeed"), TweenComponent.MakeArgTable(
            "position", new Vector3(10, 0, 0), "speed", 0));
        TweenComponent.LocalScaleTo(TweenScene.Make("BackSpeed"), TweenComponent.MakeArgTable(
            "scale", new Vector3(3, 1, 1), "speed", -1, "duration", 3));
    }

    public static string SpeedDurations()
    {
        string[] names = { "MoveSpeed", "TurnSpeed", "NumberSpeed", "ZeroSpeed", "BackSpeed" };
        string text = "";
        foreach (string name in names)
        {
            TweenComponent tween = TweenScene.Tween(GameObject.Find(name));
            text += (text.Length > 0 ? " " : "") + (tween == null ? "gone" : Show.F(tween.durationSeconds));
        }
        return text;
    }

    // Turning from 350 to 10 degrees about y ends at 370 on the shorter arc; from 10 to 350 at -10.
    public static void Turns()
    {
        GameObject forward = TweenScene.Make("TurnForward");
        forward.transform.eulerAngles = new Vector3(0, 350, 0);
        TweenComponent.RotationTo(forward, TweenComponent.MakeArgTable("rotation", new Vector3(0, 10, 0), "ease",
                                                                       EaseKind.Linear));
        GameObject back = TweenScene.Make("TurnBack");
        back.transform.eulerAngles = new Vector3(0, 10, 0);
        TweenComponent.RotationTo(back, new Vector3(0, 350, 0), 1);
    }

    public static string TurnEnds()
    {
        return Show.F(TweenScene.Tween(GameObject.Find("TurnForward")).vec3Targets[1].y) + " "
               + Show.F(TweenScene.Tween(GameObject.Find("TurnBack")).vec3Targets[1].y);
    }

    public static string Angle(string name)
    {
        return Show.F(GameObject.Find(name).transform.eulerAngles.y);
    }

    // Three objects with a tween each; StopAllTweens ends every one and empties the registry.
    public static string StopAll()
    {
        for (int i = 0; i < 3; ++i)
            TweenComponent.PositionTo(TweenScene.Make("Stopped" + i), Vector3.one, 1);
        string before = TweenComponent.CountTweens() + " " + TweenComponent.CountTweens(GameObject.Find("Stopped1"));
        TweenComponent.StopAllTweens();
        return before + " " + TweenComponent.CountTweens() + " " + TweenComponent.CountTweens(GameObject.Find("Stopped1"));
    }

    // Pausing during the delay keeps what is left of it; resuming waits only for that rest.
    public static void Pause(string name)
    {
        TweenComponent.PauseTweens(GameObject.Find(name));
    }

    public static void Resume(string name)
    {
        TweenComponent.ResumeTweens(GameObject.Find(name));
    }

    public static string Paused(string name)
    {
        TweenComponent tween = TweenScene.Tween(GameObject.Find(name));
        return tween.paused + " " + Show.F(tween.delaySeconds);
    }

    // Kinds match the start of family and variant, ignoring case; the forms with descendants reach children.
    public static string Kinds()
    {
        GameObject parent = TweenScene.Make("KindParent");
        GameObject child = TweenScene.MakeChild("KindChild", parent);
        TweenComponent.PositionTo(parent, Vector3.one, 1);
        TweenComponent.PositionAdd(parent, Vector3.one, 1);
        TweenComponent.LocalScaleTo(parent, Vector3.one, 1);
        TweenComponent.PositionTo(child, Vector3.one, 1);
        string counts = TweenComponent.CountTweens("move") + " " + TweenComponent.CountTweens("MOVETO") + " "
                        + TweenComponent.CountTweens("movetoo") + " " + TweenComponent.CountTweens(parent, "scale")
                        + " " + TweenComponent.CountTweens(parent, "");
        TweenComponent.PauseTweens(parent, "move", true);
        string paused = Enabled(parent) + " " + Enabled(child);
        TweenComponent.ResumeAllTweens("moveadd");
        string resumed = Enabled(parent);
        TweenComponent.StopTweens(parent, "scale");
        return counts + "|" + paused + "|" + resumed + "|" + TweenComponent.CountTweens() + " "
               + TweenComponent.CountTweens(parent);
    }

    private static string Enabled(GameObject target)
    {
        string text = "";
        foreach (TweenComponent tween in TweenScene.Tweens(target))
            text += tween.paused ? "p" : "r";
        return text;
    }

    // A callback that is no method name stops the tween with an error and frees its table.
    public static string BadCallback()
    {
        GameObject target = TweenScene.Make("BadCallback");
        TweenComponent.PositionTo(target, TweenComponent.MakeArgTable("position", Vector3.one, "onstart", 5));
        return TweenComponent.CountTweens().ToString();
    }

    // Destroying an object drops its tweens' tables from the registry.
    public static void DestroyTarget(string name)
    {
        Object.Destroy(GameObject.Find(name));
    }
}
