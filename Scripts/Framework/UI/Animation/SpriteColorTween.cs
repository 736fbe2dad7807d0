using OxbelEngine;

// Tints a sprite through its SetColor.
public class SpriteColorTween : ColorTween<SpriteRoot>
{
    public SpriteColorTween()
    {
        kind = ANIM_TYPE.SpriteColorTween;
    }

    public static SpriteColorTween Begin(SpriteRoot sprite, VALUE_MODE mode, Color from, Color value,
                                         EasingFunction curve, float duration, float delay,
                                         VuAnimationCallback started, VuAnimationCallback finished)
    {
        SpriteColorTween tween = Take<SpriteColorTween>(ANIM_TYPE.SpriteColorTween);
        tween.Setup(sprite, mode, from, value, curve, duration, delay, started, finished);
        return tween;
    }

    public static SpriteColorTween Begin(SpriteRoot sprite, VALUE_MODE mode, Color value, EasingFunction curve,
                                         float duration, float delay, VuAnimationCallback started,
                                         VuAnimationCallback finished)
    {
        SpriteColorTween tween = Take<SpriteColorTween>(ANIM_TYPE.SpriteColorTween);
        tween.Setup(sprite, mode, value, curve, duration, delay, started, finished);
        return tween;
    }

    public void Restart()
    {
        Replay();
    }

    protected override bool FindSubject(GameObject holder, out SpriteRoot found)
    {
        found = (SpriteRoot)holder.GetComponent(typeof(SpriteRoot));
        return found != null;
    }

    protected override Color ReadValue(SpriteRoot from)
    {
        return from.color;
    }

    protected override void WriteValue(Color value)
    {
        subject.SetColor(value);
    }
}
