using OxbelEngine;

// The label settings of a control without a sprite as last applied, kept while a scene is edited (not playing):
// an edited text is set again through the control, which rebuilds its label; an edited depth goes to the label.
public class ControlTextSnapshot
{
    public string text;
    public float depthOffset;

    public virtual void Validate(ObjectControlBase control)
    {
    }

    // Re-applies what changed since the last capture; false when nothing did.
    public virtual bool ApplyChanges(ObjectControlBase control)
    {
        if (text != control.text)
        {
            control.Text = control.text;
            return true;
        }
        if (depthOffset != control.textDepth)
        {
            if (control.spriteText != null)
                control.spriteText.depthOffset = control.textDepth;
            return true;
        }
        return false;
    }

    public virtual void Capture(ObjectControlBase control)
    {
        text = control.text;
        depthOffset = control.textDepth;
    }
}
