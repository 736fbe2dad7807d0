using System.Collections;
using OxbelEngine;

// The entry points of the tweens that move, scale, turn, face, shake and kick an object, in a table form and a
// positional form each. Positions and rotations are world values unless the table's local key asks for the
// parent's space.
public partial class TweenComponent
{
    public static void FacingFromValue(GameObject target, Vector3 lookTarget, float duration)
    {
        FacingFromValue(target, MakeArgTable(TweenKeys.LookTarget, lookTarget, TweenKeys.Duration, duration));
    }

    // Faces the look target at once (about one axis when the table names one) and turns back to the former
    // rotation.
    public static void FacingFromValue(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        Transform turned = target.transform;
        Vector3 kept = turned.eulerAngles;
        LookAtArg(turned, clean);
        if (clean.ContainsKey(TweenKeys.Axis))
            turned.eulerAngles = RestrictToAxis(clean, kept, turned.eulerAngles);
        clean[TweenKeys.Rotation] = kept;
        Launch(target, clean, TweenKeys.Turning, TweenKeys.ToVariant);
    }

    public static void FacingTo(GameObject target, Vector3 lookTarget, float duration)
    {
        FacingTo(target, MakeArgTable(TweenKeys.LookTarget, lookTarget, TweenKeys.Duration, duration));
    }

    public static void FacingTo(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        Transform look = clean[TweenKeys.LookTarget] as Transform;
        if (look)
        {
            clean[TweenKeys.Position] = look.position;
            clean[TweenKeys.Rotation] = look.eulerAngles;
        }
        Launch(target, clean, TweenKeys.Facing, TweenKeys.ToVariant);
    }

    public static void PositionTo(GameObject target, Vector3 position, float duration)
    {
        PositionTo(target, MakeArgTable(TweenKeys.Position, position, TweenKeys.Duration, duration));
    }

    public static void PositionTo(GameObject target, Hashtable table)
    {
        LaunchToward(target, table, TweenKeys.Position, TweenKeys.Translation);
    }

    public static void LocalScaleTo(GameObject target, Vector3 scale, float duration)
    {
        LocalScaleTo(target, MakeArgTable(TweenKeys.Scale, scale, TweenKeys.Duration, duration));
    }

    public static void LocalScaleTo(GameObject target, Hashtable table)
    {
        LaunchToward(target, table, TweenKeys.Scale, TweenKeys.Scaling);
    }

    public static void RotationTo(GameObject target, Vector3 eulerAngles, float duration)
    {
        RotationTo(target, MakeArgTable(TweenKeys.Rotation, eulerAngles, TweenKeys.Duration, duration));
    }

    public static void RotationTo(GameObject target, Hashtable table)
    {
        LaunchToward(target, table, TweenKeys.Rotation, TweenKeys.Turning);
    }

    // A transform under the key gives its world position, angles and local scale, copied when the tween starts.
    private static void LaunchToward(GameObject target, Hashtable table, string key, string family)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        Transform source = clean[key] as Transform;
        if (source)
        {
            clean[TweenKeys.Position] = source.position;
            clean[TweenKeys.Rotation] = source.eulerAngles;
            clean[TweenKeys.Scale] = source.localScale;
        }
        Launch(target, clean, family, TweenKeys.ToVariant);
    }

    public static void PositionFromValue(GameObject target, Vector3 position, float duration)
    {
        PositionFromValue(target, MakeArgTable(TweenKeys.Position, position, TweenKeys.Duration, duration));
    }

    // Moves the object to the given position (or onto the start of the given path, which is made to end where
    // the object stood) and tweens it back.
    public static void PositionFromValue(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        Transform moved = target.transform;
        bool local = BoolArg(clean, TweenKeys.Local, TweenDefaults.useLocalSpace);
        Vector3 current = local ? moved.localPosition : moved.position;
        if (clean.ContainsKey(TweenKeys.Path))
        {
            Vector3[] points = PathPointsArg(clean[TweenKeys.Path]);
            if (points == null || points.Length == 0)
            {
                Debug.LogError("PositionFromValue on \"" + target.name + "\": the path has no points.");
                return;
            }
            if (points[points.Length - 1] != moved.position)
            {
                Vector3[] longer = new Vector3[points.Length + 1];
                points.CopyTo(longer, 0);
                longer[points.Length] = current;
                points = longer;
            }
            Place(moved, local, points[0]);
            clean[TweenKeys.Path] = points;
        }
        else
        {
            Place(moved, local, VectorArg(clean, TweenKeys.Position, current, false));
            clean[TweenKeys.Position] = current;
        }
        Launch(target, clean, TweenKeys.Translation, TweenKeys.ToVariant);
    }

    private static void Place(Transform moved, bool local, Vector3 position)
    {
        if (local)
            moved.localPosition = position;
        else
            moved.position = position;
    }

    // The vector under a key: a Vector3, a transform's world position (or local scale), or the current value
    // with the x, y and z keys replacing its components when the key is absent.
    private static Vector3 VectorArg(Hashtable table, string key, Vector3 current, bool transformScale)
    {
        object value = table[key];
        if (value is Vector3)
            return (Vector3)value;
        Transform source = value as Transform;
        if (source)
            return transformScale ? source.localScale : source.position;
        return value == null ? ReplaceComponents(table, current) : current;
    }

    public static void LocalScaleFromValue(GameObject target, Vector3 scale, float duration)
    {
        LocalScaleFromValue(target, MakeArgTable(TweenKeys.Scale, scale, TweenKeys.Duration, duration));
    }

    public static void LocalScaleFromValue(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        Transform scaled = target.transform;
        Vector3 kept = scaled.localScale;
        scaled.localScale = VectorArg(clean, TweenKeys.Scale, kept, true);
        clean[TweenKeys.Scale] = kept;
        Launch(target, clean, TweenKeys.Scaling, TweenKeys.ToVariant);
    }

    public static void RotationFromValue(GameObject target, Vector3 eulerAngles, float duration)
    {
        RotationFromValue(target, MakeArgTable(TweenKeys.Rotation, eulerAngles, TweenKeys.Duration, duration));
    }

    public static void RotationFromValue(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null || !TargetExists(target))
            return;
        Transform turned = target.transform;
        bool local = BoolArg(clean, TweenKeys.Local, TweenDefaults.useLocalSpace);
        Vector3 kept = local ? turned.localEulerAngles : turned.eulerAngles;
        Vector3 from = kept;
        object value = clean[TweenKeys.Rotation];
        if (value is Vector3)
            from = (Vector3)value;
        else if (value is Transform && (Transform)value)
            from = ((Transform)value).eulerAngles;
        else if (value == null)
            from = ReplaceComponents(clean, kept);
        if (local)
            turned.localEulerAngles = from;
        else
            turned.eulerAngles = from;
        clean[TweenKeys.Rotation] = kept;
        Launch(target, clean, TweenKeys.Turning, TweenKeys.ToVariant);
    }

    public static void PositionAdd(GameObject target, Vector3 amount, float duration)
    {
        PositionAdd(target, AmountTable(amount, duration));
    }

    public static void PositionAdd(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Translation, TweenKeys.Add);
    }

    public static void PositionBy(GameObject target, Vector3 amount, float duration)
    {
        PositionBy(target, AmountTable(amount, duration));
    }

    public static void PositionBy(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Translation, TweenKeys.By);
    }

    public static void LocalScaleAdd(GameObject target, Vector3 amount, float duration)
    {
        LocalScaleAdd(target, AmountTable(amount, duration));
    }

    public static void LocalScaleAdd(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Scaling, TweenKeys.Add);
    }

    public static void LocalScaleMultiply(GameObject target, Vector3 amount, float duration)
    {
        LocalScaleMultiply(target, AmountTable(amount, duration));
    }

    public static void LocalScaleMultiply(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Scaling, TweenKeys.By);
    }

    // Degrees.
    public static void RotationAdd(GameObject target, Vector3 amount, float duration)
    {
        RotationAdd(target, AmountTable(amount, duration));
    }

    public static void RotationAdd(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Turning, TweenKeys.Add);
    }

    // Whole turns.
    public static void RotationTurns(GameObject target, Vector3 amount, float duration)
    {
        RotationTurns(target, AmountTable(amount, duration));
    }

    public static void RotationTurns(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Turning, TweenKeys.By);
    }

    public static void JitterPosition(GameObject target, Vector3 amount, float duration)
    {
        JitterPosition(target, AmountTable(amount, duration));
    }

    public static void JitterPosition(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Jitter, TweenKeys.Position);
    }

    public static void JitterScale(GameObject target, Vector3 amount, float duration)
    {
        JitterScale(target, AmountTable(amount, duration));
    }

    public static void JitterScale(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Jitter, TweenKeys.Scale);
    }

    public static void JitterRotation(GameObject target, Vector3 amount, float duration)
    {
        JitterRotation(target, AmountTable(amount, duration));
    }

    public static void JitterRotation(GameObject target, Hashtable table)
    {
        NormalizeAndLaunch(target, table, TweenKeys.Jitter, TweenKeys.Rotation);
    }

    public static void KickPosition(GameObject target, Vector3 amount, float duration)
    {
        KickPosition(target, AmountTable(amount, duration));
    }

    public static void KickPosition(GameObject target, Hashtable table)
    {
        LaunchKick(target, table, TweenKeys.Position);
    }

    public static void KickRotation(GameObject target, Vector3 amount, float duration)
    {
        KickRotation(target, AmountTable(amount, duration));
    }

    public static void KickRotation(GameObject target, Hashtable table)
    {
        LaunchKick(target, table, TweenKeys.Rotation);
    }

    public static void KickScale(GameObject target, Vector3 amount, float duration)
    {
        KickScale(target, AmountTable(amount, duration));
    }

    public static void KickScale(GameObject target, Hashtable table)
    {
        LaunchKick(target, table, TweenKeys.Scale);
    }

    // Kicks swing by their own curve, whatever ease the table names.
    private static void LaunchKick(GameObject target, Hashtable table, string variant)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        clean[TweenKeys.Ease] = EaseKind.Kick;
        Launch(target, clean, TweenKeys.Kick, variant);
    }

    private static Hashtable AmountTable(Vector3 amount, float duration)
    {
        return MakeArgTable(TweenKeys.Amount, amount, TweenKeys.Duration, duration);
    }
}
