using OxbelEngine;

// Tints the material of a renderer (the renderer's own copy of it).
public class MaterialColorTween : ColorTween<Material>
{
    public MaterialColorTween()
    {
        kind = ANIM_TYPE.MaterialColorTween;
    }

    public static MaterialColorTween Begin(Material material, VALUE_MODE mode, Color from, Color value,
                                           EasingFunction curve, float duration, float delay,
                                           VuAnimationCallback started, VuAnimationCallback finished)
    {
        MaterialColorTween tween = Take<MaterialColorTween>(ANIM_TYPE.MaterialColorTween);
        tween.Setup(material, mode, from, value, curve, duration, delay, started, finished);
        return tween;
    }

    public static MaterialColorTween Begin(Material material, VALUE_MODE mode, Color value, EasingFunction curve,
                                           float duration, float delay, VuAnimationCallback started,
                                           VuAnimationCallback finished)
    {
        MaterialColorTween tween = Take<MaterialColorTween>(ANIM_TYPE.MaterialColorTween);
        tween.Setup(material, mode, value, curve, duration, delay, started, finished);
        return tween;
    }

    public void Restart()
    {
        Replay();
    }

    protected override bool FindSubject(GameObject holder, out Material found)
    {
        Renderer renderer = holder.renderer;
        found = renderer != null ? renderer.material : null;
        return found != null;
    }

    protected override Color ReadValue(Material from)
    {
        return from.color;
    }

    protected override void WriteValue(Color value)
    {
        subject.color = value;
    }
}
