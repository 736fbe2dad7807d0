using OxbelEngine;

// The text field's settings as last applied while a scene is edited: besides what a sprite control keeps, its
// margins and whether it is multi-line. Changed margins (or a changed sprite size) lay the text area out again
// at once without a mesh rebuild.
public class UITextEntryMirror : SpriteControlMirror
{
    public Vector2 margins;
    public bool multiline;

    public override void Mirror(SpriteRoot s)
    {
        base.Mirror(s);
        UITextEntry field = (UITextEntry)s;
        margins = field.margins;
        multiline = field.multiline;
    }

    public override bool DidChange(SpriteRoot s)
    {
        UITextEntry field = (UITextEntry)s;
        if (margins != field.margins || width != field.width || height != field.height)
        {
            field.SetMargins(field.margins);
            field.UpdateClippingArea();
            margins = field.margins;
        }
        if (multiline != field.multiline)
            return true;
        return base.DidChange(s);
    }
}
