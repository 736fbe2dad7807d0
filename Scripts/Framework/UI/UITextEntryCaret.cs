using OxbelEngine;

// The text field's layout: the text area inset from the sprite by the margins, the clipping of label and caret to
// it (cut further by the sprite's own clipping), the caret at the insertion point, and scrolling of the label when
// the caret would leave the area: by one line at a time in a multi-line field, in a single-line field so that the
// caret comes to the sprite's centre (never further right than where the label stood at start).
public partial class UITextEntry
{
    private VuTransition CaretTransition
    {
        get
        {
            if (transitions == null || transitions.Length < 2 || transitions[1] == null)
                return null;
            VuTransition[] entries = transitions[1].transitions;
            return entries != null && entries.Length > 0 ? entries[0] : null;
        }
    }

    // Stores the margins and recomputes the text area and the label's wrapping width.
    public void SetMargins(Vector2 inset)
    {
        margins = inset;
        Vector3 c = GetQuadCenter();
        textAreaTopLeft = new Vector2(c.x + inset.x - width * 0.5F, c.y - inset.y + height * 0.5F);
        textAreaBottomRight = new Vector2(c.x - inset.x + width * 0.5F, c.y + inset.y - height * 0.5F);
        if (spriteText == null)
            return;
        if (!multiline)
        {
            spriteText.wrapWidth = 0;
            return;
        }
        // The anchor's column: left, centre or right; anything else does not wrap.
        int anchor = (int)spriteText.anchor;
        int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : -1;
        float wrap = 0;
        if (column == 0)
            wrap = textAreaBottomRight.x - textOrigin.x;
        else if (column == 1)
            wrap = 2 * (textAreaBottomRight.x - textAreaTopLeft.x) - 2 * Mathf.Abs(textOrigin.x);
        else if (column == 2)
            wrap = textOrigin.x - textAreaTopLeft.x;
        spriteText.wrapWidth = wrap / spriteText.transform.localScale.x;
    }

    // The text area cut by the sprite's own clipping, in world space, for the label and the caret.
    public void UpdateClippingArea()
    {
        if (spriteText == null)
            return;
        Vector3 topLeft = textAreaTopLeft;
        Vector3 bottomRight = textAreaBottomRight;
        if (clipped)
        {
            Rect r = localClipRect;
            float left = topLeft.x, right = bottomRight.x, top = topLeft.y, bottom = bottomRight.y;
            topLeft.x = Mathf.Clamp(r.x, left, right);
            bottomRight.x = Mathf.Clamp(r.x + r.width, left, right);
            topLeft.y = Mathf.Clamp(r.y + r.height, bottom, top);
            bottomRight.y = Mathf.Clamp(r.y, bottom, top);
        }
        clippingArea = new Rect3D(Rect.MinMaxRect(topLeft.x, bottomRight.y, bottomRight.x, topLeft.y));
        clippingArea.Transform(transform.localToWorldMatrix);
        spriteText.ClipRect = clippingArea;
        if (caret != null)
            caret.clippingRect = clippingArea;
    }

    // Puts the caret at the insertion point, scrolling the label once when the caret would leave the area.
    public void PlaceCaret()
    {
        PlaceCaret(true);
    }

    private void PlaceCaret(bool recheck)
    {
        if (caret == null || spriteText == null)
            return;
        Transform label = spriteText.transform;
        Vector3 p = transform.InverseTransformPoint(spriteText.CaretPosition(spriteText.ToDisplayIndex(insertionPoint)));
        Vector3 top = p + Vector3.up * (spriteText.BaseHeight * label.localScale.y);
        if (recheck && ScrollFor(p, top))
        {
            PlaceCaret(false);
            spriteText.ClipRect = clippingArea;
            return;
        }
        VuTransition flash = CaretTransition;
        if (flash != null)
            flash.Interrupt();
        caret.transform.localPosition = p;
        if (flash != null)
            flash.Play();
        caret.clippingRect = clippingArea;
    }

    // Moves the label when the caret at p (top at top) lies outside the text area; whether it moved.
    private bool ScrollFor(Vector3 p, Vector3 top)
    {
        Transform label = spriteText.transform;
        if (multiline)
        {
            if (top.y > textAreaTopLeft.y)
                label.localPosition -= Vector3.up * spriteText.LineSpacing;
            else if (p.y < textAreaBottomRight.y)
                label.localPosition += Vector3.up * spriteText.LineSpacing;
            else
                return false;
            return true;
        }
        float shift = Mathf.Abs(GetQuadCenter().x - p.x);
        Vector3 at = label.localPosition;
        if (p.x < textAreaTopLeft.x)
            at.x = Mathf.Min(at.x + shift, textOrigin.x);
        else if (p.x > textAreaBottomRight.x)
            at.x -= shift;
        else
            return false;
        label.localPosition = at;
        return true;
    }

    // Shows and places the caret and starts its transition.
    public void ShowCaret()
    {
        if (caret == null)
            return;
        UpdateClippingArea();
        caret.Hide(false);
        PlaceCaret();
        VuTransition flash = CaretTransition;
        if (!caret.IsHidden() && flash != null)
            flash.Play();
    }

    public void HideCaret()
    {
        if (caret == null)
            return;
        VuTransition flash = CaretTransition;
        if (flash != null)
            flash.Interrupt();
        caret.Hide(true);
    }
}
