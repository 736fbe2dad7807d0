using OxbelEngine;

// The text field's settings as last applied while a scene is edited: besides the sprite's settings its text and
// text depth, its margins and whether it is multi-line. Changed margins (or a changed sprite size) lay the text
// area out again at once without a mesh rebuild.
public class UITextEntryMirror : SpriteRootMirror
{
    public string text;
    public float textDepth;
    public Vector2 margins;
    public bool multiline;

    public override void Mirror(SpriteRoot s)
    {
        base.Mirror(s);
        UITextEntry field = (UITextEntry)s;
        text = field.text;
        textDepth = field.textDepth;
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
        if (text != field.text)
        {
            field.Text = field.text;
            return true;
        }
        if (textDepth != field.textDepth)
        {
            if (field.spriteText != null)
                field.spriteText.depthOffset = field.textDepth;
            return true;
        }
        return base.DidChange(s);
    }
}
