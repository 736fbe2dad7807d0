using System;
using System.Reflection;
using OxbelEngine;

// Tints a sprite text through its SetColor. The text class is looked up by name and reached through its public
// "color" field and "SetColor" method, so that the animations do not depend on the text code; without such a
// class no object has a text.
public class TextColorTween : ColorTween<Component>
{
    private const string kTextClassName = "SpriteText";

    private static bool s_Resolved;
    private static Type s_TextType;
    private static FieldInfo s_ColorField;
    private static MethodInfo s_SetColor;
    private readonly object[] m_Argument = new object[1];

    public TextColorTween()
    {
        kind = ANIM_TYPE.TextColorTween;
    }

    public static TextColorTween Begin(Component text, VALUE_MODE mode, Color from, Color value,
                                       EasingFunction curve, float duration, float delay,
                                       VuAnimationCallback started, VuAnimationCallback finished)
    {
        TextColorTween tween = Take<TextColorTween>(ANIM_TYPE.TextColorTween);
        tween.Setup(text, mode, from, value, curve, duration, delay, started, finished);
        return tween;
    }

    public static TextColorTween Begin(Component text, VALUE_MODE mode, Color value, EasingFunction curve,
                                       float duration, float delay, VuAnimationCallback started,
                                       VuAnimationCallback finished)
    {
        TextColorTween tween = Take<TextColorTween>(ANIM_TYPE.TextColorTween);
        tween.Setup(text, mode, value, curve, duration, delay, started, finished);
        return tween;
    }

    // The sprite text class; null when there is none.
    public static Type TextType
    {
        get
        {
            if (!s_Resolved)
                Resolve();
            return s_TextType;
        }
    }

    private static void Resolve()
    {
        s_Resolved = true;
        Type type = Type.GetType(kTextClassName);
        if (type == null || !typeof(Component).IsAssignableFrom(type))
            return;
        FieldInfo color = type.GetField("color", BindingFlags.Public | BindingFlags.Instance);
        MethodInfo setColor = type.GetMethod("SetColor", BindingFlags.Public | BindingFlags.Instance, null,
                                             new Type[] {typeof(Color)}, null);
        if (color == null || color.FieldType != typeof(Color) || setColor == null)
            return;
        s_TextType = type;
        s_ColorField = color;
        s_SetColor = setColor;
    }

    // The object's sprite text; null when it has none.
    public static Component FindText(GameObject holder)
    {
        return TextType != null ? holder.GetComponent(TextType) : null;
    }

    protected override bool FindSubject(GameObject holder, out Component found)
    {
        found = FindText(holder);
        return found != null;
    }

    protected override Color ReadValue(Component from)
    {
        return TextType != null ? (Color)s_ColorField.GetValue(from) : Color.white;
    }

    protected override void WriteValue(Color value)
    {
        if (TextType == null)
            return;
        m_Argument[0] = value;
        s_SetColor.Invoke(subject, m_Argument);
    }
}
