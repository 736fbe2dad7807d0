using System.Globalization;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Builds walking targets as the game's walker is made (its end marker a child of it) and reads their state and
// that of the ragdolls put in their place back for the C++ tests.
public static class WalkerProbe
{
    // The standing target a walker turns into: shelled, so a plain shot only breaks its shell while a shattering
    // hit kills it. Its clones are named "Ragdoll(Clone)". Only its root goes inactive, so its parts stay in the
    // physics scene: it waits far below the walkers.
    public static GameObject MakeRagdoll()
    {
        GameObject ragdoll = FieldProbe.MakeTarget(new Vector3(0, -100, 0), true, false);
        ragdoll.name = "Ragdoll";
        ragdoll.active = false;
        return ragdoll;
    }

    // A walker whose end marker lies two seconds of walking to its right or its left; the ragdoll takes the place
    // of its body, half a unit above its root.
    public static GameObject MakeWalker(Vector3 position, bool markerToTheRight)
    {
        GameObject walker = FieldProbe.MakeInactiveTriggerBody("Walker", GameLayers.Walker, position);
        WalkingTarget script = (WalkingTarget)walker.AddComponent(typeof(WalkingTarget));
        script.endMarker = FieldProbe.Child(walker, "Walker End", false).transform;
        script.endMarker.position = position + new Vector3((markerToTheRight ? 2 : -2) * script.speed, 0, 0);
        script.body = FieldProbe.Child(walker, "Body", false).transform;
        script.body.localPosition = new Vector3(0, 0.5f, 0);
        walker.active = true;
        return walker;
    }

    // "x <x> facing <flag> armed <flag> time <move time>", or "gone" once the walker is destroyed.
    public static string WalkerState(GameObject walker)
    {
        if (walker == null)
            return "gone";
        WalkingTarget script = (WalkingTarget)walker.GetComponent(typeof(WalkingTarget));
        return "x " + FieldProbe.F(walker.transform.position.x) + " facing " + script.facingFlag + " armed " +
               script.armed + " time " + FieldProbe.F(script.moveTime);
    }

    // The ragdolls from left to right as "x,y alive|dead shell <intact>", then the score, the registered targets
    // and whether the level counts as won.
    public static string Ragdolls()
    {
        string found = "";
        foreach (GameObject ragdoll in Object.FindObjectsOfType(typeof(GameObject)))
            if (ragdoll.name == "Ragdoll(Clone)")
                found += RagdollState(ragdoll) + "|";
        string[] ragdolls = found.TrimEnd('|').Split('|');
        System.Array.Sort(ragdolls, (a, b) => X(a).CompareTo(X(b)));
        return string.Join(" ", ragdolls) + " score " + ScoreKeeper.GetScore() + " targets " + TargetRegistry.Count() +
               " won " + LevelController.Instance.completed;
    }

    // A shot straight into every ragdoll still standing.
    public static void ShootRagdolls()
    {
        foreach (GameObject ragdoll in Object.FindObjectsOfType(typeof(GameObject)))
            if (ragdoll.name == "Ragdoll(Clone)" && ragdoll.GetComponent(typeof(Target)) != null)
                ((Target)ragdoll.GetComponent(typeof(Target))).Hit(5, Vector3.right, ragdoll.transform.position, false,
                                                                    true, false, false);
    }

    private static float X(string state)
    {
        return float.Parse(state.Split(',')[0], CultureInfo.InvariantCulture);
    }

    private static string RagdollState(GameObject ragdoll)
    {
        Target script = (Target)ragdoll.GetComponent(typeof(Target));
        Transform shell = ragdoll.transform.Find("Shell");
        return FieldProbe.F(ragdoll.transform.position.x) + "," + FieldProbe.F(ragdoll.transform.position.y) + " " +
               (script == null || script.dead ? "dead" : "alive") + " shell " + (shell != null && shell.gameObject.active);
    }
}
