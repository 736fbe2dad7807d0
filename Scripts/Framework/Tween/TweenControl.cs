using System.Collections;
using OxbelEngine;

// Pausing, resuming, stopping and counting running tweens: those of one object (with its descendants on request),
// those whose kind matches a text, or all. A kind text matches a tween whose family text followed by its variant
// text begins with it, ignoring letter case ("move" every move, "moveto" only moves to a place). Tables whose
// object is gone are skipped and dropped from the registry.
public partial class TweenComponent
{
    public static void PauseTweens(GameObject target)
    {
        ForEachTween(target, null, false, Pause);
    }

    public static void PauseTweens(GameObject target, bool withDescendants)
    {
        ForEachTween(target, null, withDescendants, Pause);
    }

    public static void PauseTweens(GameObject target, string kind)
    {
        ForEachTween(target, kind, false, Pause);
    }

    public static void PauseTweens(GameObject target, string kind, bool withDescendants)
    {
        ForEachTween(target, kind, withDescendants, Pause);
    }

    // Every registered table pauses its object's tweens: an object with two tweens is paused twice.
    public static void PauseAllTweens()
    {
        foreach (GameObject target in RegisteredTargets())
            PauseTweens(target);
    }

    public static void PauseAllTweens(string kind)
    {
        foreach (GameObject target in RegisteredTargets())
            PauseTweens(target, kind);
    }

    public static void ResumeTweens(GameObject target)
    {
        ForEachTween(target, null, false, Resume);
    }

    public static void ResumeTweens(GameObject target, bool withDescendants)
    {
        ForEachTween(target, null, withDescendants, Resume);
    }

    public static void ResumeTweens(GameObject target, string kind)
    {
        ForEachTween(target, kind, false, Resume);
    }

    public static void ResumeTweens(GameObject target, string kind, bool withDescendants)
    {
        ForEachTween(target, kind, withDescendants, Resume);
    }

    public static void ResumeAllTweens()
    {
        foreach (GameObject target in RegisteredTargets())
            ResumeTweens(target);
    }

    public static void ResumeAllTweens(string kind)
    {
        foreach (GameObject target in RegisteredTargets())
            ResumeTweens(target, kind);
    }

    public static void StopTweens(GameObject target)
    {
        ForEachTween(target, null, false, Stop);
    }

    public static void StopTweens(GameObject target, bool withDescendants)
    {
        ForEachTween(target, null, withDescendants, Stop);
    }

    public static void StopTweens(GameObject target, string kind)
    {
        ForEachTween(target, kind, false, Stop);
    }

    public static void StopTweens(GameObject target, string kind, bool withDescendants)
    {
        ForEachTween(target, kind, withDescendants, Stop);
    }

    public static void StopAllTweens()
    {
        foreach (GameObject target in RegisteredTargets())
            StopTweens(target);
        runningTweens.Clear();
    }

    public static void StopAllTweens(string kind)
    {
        foreach (GameObject target in RegisteredTargets())
            StopTweens(target, kind);
    }

    public static int CountTweens()
    {
        DropDeadTables();
        return runningTweens.Count;
    }

    public static int CountTweens(string kind)
    {
        DropDeadTables();
        int count = 0;
        foreach (Hashtable table in runningTweens)
            if (MatchesKind(table[TweenKeys.Family] as string, table[TweenKeys.Variant] as string, kind))
                ++count;
        return count;
    }

    // Every tween component on the object, waiting, running, paused, or ended earlier in this frame.
    public static int CountTweens(GameObject target)
    {
        return CountTweens(target, null);
    }

    public static int CountTweens(GameObject target, string kind)
    {
        int count = 0;
        if (target)
            foreach (TweenComponent tween in target.GetComponents(typeof(TweenComponent)))
                if (tween.MatchesKind(kind))
                    ++count;
        return count;
    }

    // The remaining delay is kept, so that resuming waits only for the rest of it.
    private static void Pause(TweenComponent tween)
    {
        if (0.0F < tween.delaySeconds)
        {
            tween.delaySeconds -= Time.time - tween.delayStartTime;
            tween.StopCoroutine("RunDelay");
        }
        tween.paused = true;
        tween.enabled = false;
    }

    private static void Resume(TweenComponent tween)
    {
        tween.enabled = true;
    }

    private static void Stop(TweenComponent tween)
    {
        tween.EndTween();
    }

    private delegate void TweenAction(TweenComponent tween);

    // Applies the action to the object's matching tweens in component order, then to its children's, depth first.
    private static void ForEachTween(GameObject target, string kind, bool withDescendants, TweenAction action)
    {
        if (!target)
            return;
        foreach (TweenComponent tween in target.GetComponents(typeof(TweenComponent)))
            if (tween.MatchesKind(kind))
                action(tween);
        if (!withDescendants)
            return;
        foreach (Transform child in target.transform)
            ForEachTween(child.gameObject, kind, true, action);
    }

    // The objects of the registered tables in registry order, copied first because stopping changes the registry.
    private static ArrayList RegisteredTargets()
    {
        DropDeadTables();
        ArrayList targets = new ArrayList(runningTweens.Count);
        foreach (Hashtable table in runningTweens)
            targets.Add(table[TweenKeys.Target]);
        return targets;
    }

    private static void DropDeadTables()
    {
        for (int i = runningTweens.Count - 1; i >= 0; --i)
            if (!(((Hashtable)runningTweens[i])[TweenKeys.Target] as GameObject))
                runningTweens.RemoveAt(i);
    }

    private bool MatchesKind(string kind)
    {
        return MatchesKind(familyName, variantName, kind);
    }

    // No kind matches everything.
    private static bool MatchesKind(string family, string variant, string kind)
    {
        if (kind == null)
            return true;
        string joined = (family ?? "") + (variant ?? "");
        if (kind.Length > joined.Length)
            return false;
        return string.Compare(joined, 0, kind, 0, kind.Length, System.StringComparison.OrdinalIgnoreCase) == 0;
    }
}
