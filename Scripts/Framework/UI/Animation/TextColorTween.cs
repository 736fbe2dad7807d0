using OxbelEngine;

// Tints a sprite text through its SetColor.
public class TextColorTween : ColorTween<SpriteText>
{
    public TextColorTween()
    {
        kind = ANIM_TYPE.TextColorTween;
    }

    public static TextColorTween Begin(SpriteText text, VALUE_MODE mode, Color from, Color value,
                                       EasingFunction curve, float duration, float delay,
                                       VuAnimationCallback started, VuAnimationCallback finished)
    {
        TextColorTween tween = Take<TextColorTween>(ANIM_TYPE.TextColorTween);
        tween.Setup(text, mode, from, value, curve, duration, delay, started, finished);
        return tween;
    }

    public static TextColorTween Begin(SpriteText text, VALUE_MODE mode, Color value, EasingFunction curve,
                                       float duration, float delay, VuAnimationCallback started,
                                       VuAnimationCallback finished)
    {
        TextColorTween tween = Take<TextColorTween>(ANIM_TYPE.TextColorTween);
        tween.Setup(text, mode, value, curve, duration, delay, started, finished);
        return tween;
    }

    protected override bool FindSubject(GameObject holder, out SpriteText found)
    {
        found = (SpriteText)holder.GetComponent(typeof(SpriteText));
        return found != null;
    }

    protected override Color ReadValue(SpriteText from)
    {
        return from.color;
    }

    protected override void WriteValue(Color value)
    {
        subject.SetColor(value);
    }
}
