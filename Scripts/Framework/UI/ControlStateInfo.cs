// One state of a control for the editing tools: its animation, its transitions and its label.
public class ControlStateInfo
{
    // Left unset by the control bases.
    public object stateName;
    public SpriteAnimationDef animation;
    public VuTransitionTable transitions;
    public string label;
}
