using OxbelEngine;

// The plain panel: its own four transitions (in going forward, in going back, out going forward, out going
// back); everything else is the panel base's.
public class UITransitionPanel : UIPanelBase
{
    public static readonly string[] kTransitionNames = {"Bring In Forward", "Bring In Back", "Dismiss Forward",
                                                        "Dismiss Back"};

    public VuTransitionTable transitions = new VuTransitionTable(new VuTransition[] {
        new VuTransition(kTransitionNames[0]), new VuTransition(kTransitionNames[1]),
        new VuTransition(kTransitionNames[2]), new VuTransition(kTransitionNames[3])});

    public override VuTransitionTable GetTransitions()
    {
        return transitions;
    }

    public static UITransitionPanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UITransitionPanel Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UITransitionPanel)holder.AddComponent(typeof(UITransitionPanel));
    }
}
