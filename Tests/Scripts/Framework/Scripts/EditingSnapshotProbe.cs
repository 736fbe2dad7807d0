using System.Text;
using OxbelEngine;

// A sprite text that logs the hidden flag it is given and skips its start-up (it needs no font here).
public class HiddenLoggingText : SpriteText
{
    public override void Awake()
    {
    }

    public override void Start()
    {
    }

    public override void SetHidden(bool hide)
    {
        ScriptLog.Add("SetHidden " + hide);
        base.SetHidden(hide);
    }
}

// The editing tools' snapshots, driven directly (the player always plays, so the objects never ask them): each
// result lists whether the snapshot saw a change after each edit.
public static class EditingSnapshotProbe
{
    private static string Area(ProbeTextEntry field)
    {
        return Show.V(field.AreaTopLeft) + Show.V(field.AreaBottomRight);
    }

    // A 4 x 2 text field at the origin: margins alone lay the text area out again and report no change; the
    // multi-line flag, the text and the size report one.
    public static string TextEntry()
    {
        ProbeScene.Make("input").AddComponent(typeof(CountingInputManager));
        ProbeTextEntry field = (ProbeTextEntry)ProbeScene.Make("field").AddComponent(typeof(ProbeTextEntry));
        field.width = 4;
        field.height = 2;
        field.SetMargins(Vector2.zero);
        UITextEntryMirror mirror = new UITextEntryMirror();
        mirror.Mirror(field);
        StringBuilder text = new StringBuilder();
        text.Append("same ").Append(mirror.DidChange(field));
        field.margins = new Vector2(0.5F, 0.25F);
        text.Append(" margins ").Append(mirror.DidChange(field)).Append(' ').Append(Area(field));
        text.Append(" recorded ").Append(Show.V(mirror.margins)).Append(' ').Append(mirror.DidChange(field));
        field.multiline = true;
        text.Append(" multiline ").Append(mirror.DidChange(field));
        mirror.Mirror(field);
        field.text = "typed";
        text.Append(" text ").Append(mirror.DidChange(field)).Append(' ').Append(field.Text);
        mirror.Mirror(field);
        field.width = 6;
        text.Append(" width ").Append(mirror.DidChange(field)).Append(' ').Append(Area(field));
        // Playing, the field's own editor update leaves edits alone.
        field.margins = Vector2.zero;
        field.EditorUpdate();
        text.Append(" playing ").Append(Area(field));
        return text.ToString();
    }

    // A grid sprite's snapshot also tells an edited texel rectangle, with the root settings unchanged.
    public static string GridSprite()
    {
        GridAnimSprite sprite = (GridAnimSprite)ProbeScene.Make("grid").AddComponent(typeof(GridAnimSprite));
        sprite.spriteMesh = new RecordingQuadMesh();
        GridAnimSpriteSnapshot snapshot = new GridAnimSpriteSnapshot();
        snapshot.Mirror(sprite);
        StringBuilder text = new StringBuilder();
        text.Append("same ").Append(snapshot.DidChange(sprite));
        sprite.pixelDimensions = new Vector2(8, 4);
        text.Append(" dimensions ").Append(snapshot.DidChange(sprite));
        snapshot.Mirror(sprite);
        sprite.lowerLeftPixel = new Vector2(2, 3);
        text.Append(" corner ").Append(snapshot.DidChange(sprite));
        snapshot.Mirror(sprite);
        text.Append(" again ").Append(snapshot.DidChange(sprite));
        sprite.width = 3;
        text.Append(" root ").Append(snapshot.DidChange(sprite));
        return text.ToString();
    }

    // Each setting of a sprite text changed alone after a capture, then put back: whether the snapshot saw it.
    public static string Label()
    {
        HiddenLoggingText label = (HiddenLoggingText)ProbeScene.Make("label").AddComponent(typeof(HiddenLoggingText));
        SpriteStateSnapshot snapshot = new SpriteStateSnapshot();
        snapshot.Capture(label);
        StringBuilder text = new StringBuilder();
        text.Append("valid ").Append(snapshot.IsValid(label)).Append(" same ").Append(snapshot.HasChanged(label));
        Camera camera = (Camera)ProbeScene.Make("camera").AddComponent(typeof(Camera));
        System.Action[] edits = {
            delegate { label.text = label.text + "!"; },
            delegate { label.depthOffset += 1; },
            delegate { label.characterSize *= 2; },
            delegate { label.lineSpacing += 0.5F; },
            delegate { label.anchor = SpriteText.TEXT_ANCHOR.LOWER_RIGHT; },
            delegate { label.alignment = SpriteText.TEXT_ALIGNMENT.RIGHT; },
            delegate { label.tabSize += 1; },
            delegate { label.color.g = 0.5F; },
            delegate { label.color.a = 1 + 1e-8F; }, // below float precision: no change at all
            delegate { label.wrapWidth = 7; },
            delegate { label.matchScreenPixels = true; },
            delegate { label.renderCamera = camera; },
        };
        text.Append(" edits ");
        foreach (System.Action edit in edits)
        {
            edit();
            text.Append(snapshot.HasChanged(label) ? 'T' : 'F');
            snapshot.Capture(label);
        }
        text.Append(" then ").Append(snapshot.HasChanged(label));
        ScriptLog.Drain();
        label.hidden = true;
        text.Append(" hidden ").Append(snapshot.HasChanged(label)).Append(' ').Append(ScriptLog.Drain());
        text.Append(" kept ").Append(snapshot.hidden);
        return text.ToString();
    }
}
