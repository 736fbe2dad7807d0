using OxbelEngine;

// The settings of a sprite control as last applied while a scene is edited: the sprite's, and the label's text
// and depth. An edited text is set again through the control (making or rebuilding its label), an edited depth
// goes to the label; the sprite's own settings are checked only when the label's did not change.
public class SpriteControlMirror : SpriteRootMirror
{
    public string text;
    public float textDepth;

    public override void Mirror(SpriteRoot s)
    {
        base.Mirror(s);
        SpriteControlBase control = s as SpriteControlBase;
        if (control == null)
            return;
        text = control.text;
        textDepth = control.textDepth;
    }

    public override bool DidChange(SpriteRoot s)
    {
        SpriteControlBase control = s as SpriteControlBase;
        if (control != null)
        {
            if (text != control.text)
            {
                control.Text = control.text;
                return true;
            }
            if (textDepth != control.textDepth)
            {
                if (control.spriteText != null)
                    control.spriteText.depthOffset = control.textDepth;
                return true;
            }
        }
        return base.DidChange(s);
    }
}
