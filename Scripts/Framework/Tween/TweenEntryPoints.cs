using System.Collections;
using OxbelEngine;

// The entry points of the colour, sound, number and one-shot tweens and of the screen fades. Each comes as a table
// form (the target and an argument table, which stays as the caller left it) and, except TweenNumber, a positional
// form that builds the table. The FromValue forms put the target into the given state at once and tween it back
// to the state it had.
public partial class TweenComponent
{
    private delegate void TableEntryPoint(GameObject target, Hashtable table);

    public static void ScreenFadeFromValue(float amount, float duration)
    {
        if (ScreenFadeExists())
            ScreenFadeFromValue(MakeArgTable(TweenKeys.Amount, amount, TweenKeys.Duration, duration));
    }

    // The amount is the alpha the overlay starts from.
    public static void ScreenFadeFromValue(Hashtable table)
    {
        if (ScreenFadeExists())
            ColorFromValue(screenFadeObject, table);
    }

    public static void ScreenFadeTo(float amount, float duration)
    {
        if (ScreenFadeExists())
            ScreenFadeTo(MakeArgTable(TweenKeys.Amount, amount, TweenKeys.Duration, duration));
    }

    // The amount is the alpha the overlay fades to.
    public static void ScreenFadeTo(Hashtable table)
    {
        if (ScreenFadeExists())
            ColorTo(screenFadeObject, table);
    }

    private static bool ScreenFadeExists()
    {
        if (screenFadeObject)
            return true;
        Debug.LogError("There is no screen fade to tween: create it with TweenComponent.AddScreenFade first.");
        return false;
    }

    // Hands the table's value (under "from" and "to", of one type: float, Vector2, Vector3, Rect or Color) to the
    // update callback at every step; the object itself is left alone.
    public static void TweenNumber(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        if (!clean.ContainsKey(TweenKeys.UpdateCallback) || !clean.ContainsKey(TweenKeys.From)
            || !clean.ContainsKey(TweenKeys.To))
        {
            Debug.LogError("TweenNumber needs \"" + TweenKeys.UpdateCallback + "\", \"" + TweenKeys.From + "\" and \""
                           + TweenKeys.To + "\".");
            return;
        }
        string variant = NumberVariant(clean[TweenKeys.From]);
        if (variant == null)
        {
            Debug.LogError("TweenNumber tweens a float, Vector2, Vector3, Rect or Color, not \""
                           + clean[TweenKeys.From] + "\".");
            return;
        }
        EaseLinearWhenAbsent(clean);
        Launch(target, clean, TweenKeys.Number, variant);
    }

    private static string NumberVariant(object from)
    {
        if (from is Vector2)
            return TweenKeys.Vector2Value;
        if (from is Vector3)
            return TweenKeys.Vector3Value;
        if (from is Rect)
            return TweenKeys.RectValue;
        if (from is float)
            return TweenKeys.FloatValue;
        if (from is Color)
            return TweenKeys.ColorValue;
        return null;
    }

    public static void AlphaFromValue(GameObject target, float alpha, float duration)
    {
        AlphaFromValue(target, MakeArgTable(TweenKeys.Alpha, alpha, TweenKeys.Duration, duration));
    }

    public static void AlphaFromValue(GameObject target, Hashtable table)
    {
        ColorFromValue(target, table);
    }

    public static void AlphaTo(GameObject target, float alpha, float duration)
    {
        AlphaTo(target, MakeArgTable(TweenKeys.Alpha, alpha, TweenKeys.Duration, duration));
    }

    public static void AlphaTo(GameObject target, Hashtable table)
    {
        ColorTo(target, table);
    }

    public static void ColorFromValue(GameObject target, Color color, float duration)
    {
        ColorFromValue(target, MakeArgTable(TweenKeys.Color, color, TweenKeys.Duration, duration));
    }

    // The given colour (or channels, or alpha) is shown at once; the tween plays back to the former colour.
    public static void ColorFromValue(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        TintChildren(target, clean, ColorFromValue);
        EaseLinearWhenAbsent(clean);
        Color former = ReadColor(target);
        object whole = clean[TweenKeys.Color];
        Color start = whole is Color ? (Color)whole : ReplaceChannels(clean, former);
        if (clean.ContainsKey(TweenKeys.Amount))
            start.a = TakeFloat(clean, TweenKeys.Amount, start.a);
        else if (clean.ContainsKey(TweenKeys.Alpha))
            start.a = TakeFloat(clean, TweenKeys.Alpha, start.a);
        WriteColor(target, start);
        clean[TweenKeys.Color] = former;
        Launch(target, clean, TweenKeys.Tint, TweenKeys.ToVariant);
    }

    public static void ColorTo(GameObject target, Color color, float duration)
    {
        ColorTo(target, MakeArgTable(TweenKeys.Color, color, TweenKeys.Duration, duration));
    }

    public static void ColorTo(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        TintChildren(target, clean, ColorTo);
        EaseLinearWhenAbsent(clean);
        Launch(target, clean, TweenKeys.Tint, TweenKeys.ToVariant);
    }

    // Every child gets a tween of its own from a copy of the table, marked so that it sends no callbacks, unless
    // the table leaves the children out. An inactive child's tween waits until the child is activated.
    private static void TintChildren(GameObject target, Hashtable table, TableEntryPoint entryPoint)
    {
        if (!BoolArg(table, TweenKeys.IncludeChildren, true))
            return;
        foreach (Transform child in target.transform)
        {
            Hashtable copy = (Hashtable)table.Clone();
            copy[TweenKeys.ChildMarker] = true;
            entryPoint(child.gameObject, copy);
        }
    }

    public static void AudioLevelsFromValue(GameObject target, float volume, float pitch, float duration)
    {
        AudioLevelsFromValue(target, MakeArgTable(TweenKeys.Volume, volume, TweenKeys.Pitch, pitch,
                                                  TweenKeys.Duration, duration));
    }

    public static void AudioLevelsFromValue(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        AudioSource source = clean[TweenKeys.AudioSource] as AudioSource;
        if (!source)
            source = target.audio;
        if (!source)
        {
            Debug.LogError("AudioLevelsFromValue on \"" + target.name + "\": there is no audio source to change.");
            return;
        }
        float volume = source.volume, pitch = source.pitch;
        source.volume = FloatArg(clean, TweenKeys.Volume, volume);
        source.pitch = FloatArg(clean, TweenKeys.Pitch, pitch);
        clean[TweenKeys.Volume] = volume;
        clean[TweenKeys.Pitch] = pitch;
        EaseLinearWhenAbsent(clean);
        Launch(target, clean, TweenKeys.Sound, TweenKeys.ToVariant);
    }

    public static void AudioLevelsTo(GameObject target, float volume, float pitch, float duration)
    {
        AudioLevelsTo(target, MakeArgTable(TweenKeys.Volume, volume, TweenKeys.Pitch, pitch, TweenKeys.Duration,
                                           duration));
    }

    public static void AudioLevelsTo(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        EaseLinearWhenAbsent(clean);
        Launch(target, clean, TweenKeys.Sound, TweenKeys.ToVariant);
    }

    // Plays the clip once after the delay, on the object's audio source (one is added when it has none).
    public static void PlayClipOnce(GameObject target, AudioClip clip, float delay)
    {
        PlayClipOnce(target, MakeArgTable(TweenKeys.Clip, clip, TweenKeys.Delay, delay));
    }

    public static void PlayClipOnce(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean != null)
            Launch(target, clean, TweenKeys.OneShot, null);
    }

    // Writes the family and the variant (a null variant leaves the table's own) and launches.
    private static void Launch(GameObject target, Hashtable table, string family, string variant)
    {
        table[TweenKeys.Family] = family;
        if (variant != null)
            table[TweenKeys.Variant] = variant;
        LaunchTween(target, table);
    }

    // For the table forms that only name their family and variant.
    private static void NormalizeAndLaunch(GameObject target, Hashtable table, string family, string variant)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean != null)
            Launch(target, clean, family, variant);
    }

    private static void EaseLinearWhenAbsent(Hashtable table)
    {
        if (!table.ContainsKey(TweenKeys.Ease))
            table[TweenKeys.Ease] = EaseKind.Linear;
    }

    private static bool TargetExists(GameObject target)
    {
        if (target)
            return true;
        Debug.LogError("A tween was started on an object that does not exist.");
        return false;
    }

    // Reads a number and removes it from the table.
    private static float TakeFloat(Hashtable table, string key, float fallback)
    {
        float value = FloatArg(table, key, fallback);
        table.Remove(key);
        return value;
    }
}
