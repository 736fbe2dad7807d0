using OxbelEngine;

// A panel of the demo whose four transitions (in forward, in back, out forward, out back) come with the scene.
public class DemoPanel : UIPanelBase
{
    public VuTransitionTable transitions = new VuTransitionTable();

    public override VuTransitionTable GetTransitions()
    {
        return transitions;
    }
}
