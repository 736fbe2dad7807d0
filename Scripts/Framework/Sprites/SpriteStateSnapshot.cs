using OxbelEngine;

// The editing tools' settings snapshot of a SpriteText: the text captures its settings here and later asks
// whether any differs, to rebuild itself.
public class SpriteStateSnapshot
{
    public string text;
    public TextAsset font;
    public Camera renderCamera;
    public float depthOffset;
    public float characterSize;
    public float lineSpacing;
    public SpriteText.TEXT_ANCHOR anchor;
    public SpriteText.TEXT_ALIGNMENT alignment;
    public int tabSize;
    public Color color;
    public float wrapWidth;
    public bool matchScreenPixels;
    public bool hidden;

    public virtual void Capture(SpriteText s)
    {
        text = s.text;
        font = s.font;
        renderCamera = s.renderCamera;
        depthOffset = s.depthOffset;
        characterSize = s.characterSize;
        lineSpacing = s.lineSpacing;
        anchor = s.anchor;
        alignment = s.alignment;
        tabSize = s.tabSize;
        color = s.color;
        wrapWidth = s.wrapWidth;
        matchScreenPixels = s.matchScreenPixels;
        hidden = s.hidden;
    }

    public virtual bool IsValid(SpriteText s)
    {
        return true;
    }

    // Exact comparisons; a change of the hidden flag alone is applied here (through SetHidden) and reported.
    public virtual bool HasChanged(SpriteText s)
    {
        if (text != s.text || font != s.font || depthOffset != s.depthOffset || characterSize != s.characterSize ||
            lineSpacing != s.lineSpacing || anchor != s.anchor || alignment != s.alignment || tabSize != s.tabSize ||
            color.r != s.color.r || color.g != s.color.g || color.b != s.color.b || color.a != s.color.a ||
            wrapWidth != s.wrapWidth || matchScreenPixels != s.matchScreenPixels || renderCamera != s.renderCamera)
            return true;
        if (hidden == s.hidden)
            return false;
        s.SetHidden(s.hidden);
        return true;
    }
}
