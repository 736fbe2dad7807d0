using OxbelEngine;

// A panel for the tests: its four transitions "In", "Back", "Out" and "out" each slide it, and each logs
// "<panel> <transition> ended"; it can also be a panel kind without a table.
public class TestPanel : UIPanelBase
{
    public VuTransitionTable table;
    public bool withoutTable;

    public override VuTransitionTable GetTransitions()
    {
        if (withoutTable)
            return null;
        if (table == null)
        {
            table = new VuTransitionTable(new VuTransition[] {
                new VuTransition("In"), new VuTransition("Back"), new VuTransition("Out"), new VuTransition("out") });
            foreach (VuTransition transition in table.transitions)
            {
                ElementParams slide = transition.AppendElement(VuAnimation.ANIM_TYPE.PositionTween);
                slide.valueMode = VALUE_MODE.Delta;
                slide.vector = new Vector3(1, 0, 0);
                slide.duration = 0.5F;
            }
        }
        return table;
    }

    public override void PrepareTransitions()
    {
        base.PrepareTransitions();
        foreach (VuTransition transition in table.transitions)
            transition.AddEndListener(delegate(VuTransition ended) { ScriptLog.Add(name + " " + ended.name + " ended"); });
    }

    public int ChildCount
    {
        get { return childObjects.Count + childPanels.Count * 100; }
    }

    public int SubjectCount
    {
        get { return subjects.Count; }
    }
}
