using System.Collections;
using OxbelEngine;

// Followers: a script calls one once a frame to move a property of an object one smoothing step towards a target
// (the engine's smooth damp, its velocity starting at 0 on every call, so each call closes a fixed share of the
// distance for a given frame time and never overshoots). Nothing is kept between calls and no component is added.
// The approach functions move a value a frame-rate independent fraction of the way, unclamped.
public partial class TweenComponent
{
    public static Vector3 ApproachVector3(Vector3 current, Vector3 target, float speed)
    {
        return current + (target - current) * (speed * Time.deltaTime);
    }

    public static Vector2 ApproachVector2(Vector2 current, Vector2 target, float speed)
    {
        return current + (target - current) * (speed * Time.deltaTime);
    }

    public static float ApproachFloat(float current, float target, float speed)
    {
        return current + (target - current) * speed * Time.deltaTime;
    }

    // The table must hold the alpha under the alpha key; it gains a copy of it under the alpha-component key.
    public static void FollowAlpha(GameObject target, Hashtable table)
    {
        if (table != null)
            table[TweenKeys.AlphaComponent] = table[TweenKeys.Alpha];
        FollowColor(target, table);
    }

    public static void FollowAlpha(GameObject target, float alpha, float duration)
    {
        FollowAlpha(target, MakeArgTable(TweenKeys.Alpha, alpha, TweenKeys.Duration, duration));
    }

    public static void FollowColor(GameObject target, Color color, float duration)
    {
        FollowColor(target, MakeArgTable(TweenKeys.Color, color, TweenKeys.Duration, duration));
    }

    public static void FollowColor(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean != null)
            FollowColorClean(target, clean);
    }

    // Children first, depth first, unless the table says otherwise.
    private static void FollowColorClean(GameObject target, Hashtable table)
    {
        if (BoolArg(table, TweenKeys.IncludeChildren, true))
            foreach (Transform child in target.transform)
                FollowColorClean(child.gameObject, table);
        float smoothing = FollowSmoothing(table);
        Color current = ReadColor(target);
        object whole = table[TweenKeys.Color];
        Color goal = whole is Color ? (Color)whole : ReplaceChannels(table, current);
        Color next = new Color(Smooth(current.r, goal.r, smoothing), Smooth(current.g, goal.g, smoothing),
                               Smooth(current.b, goal.b, smoothing), Smooth(current.a, goal.a, smoothing));
        WriteColor(target, next);
    }

    public static void FollowAudio(GameObject target, float volume, float pitch, float duration)
    {
        FollowAudio(target,
                    MakeArgTable(TweenKeys.Volume, volume, TweenKeys.Pitch, pitch, TweenKeys.Duration, duration));
    }

    public static void FollowAudio(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        float smoothing = FollowSmoothing(clean);
        AudioSource source = clean[TweenKeys.AudioSource] as AudioSource;
        if (!source)
            source = target.audio;
        if (!source)
        {
            Debug.LogError("FollowAudio on \"" + target.name + "\": there is no audio source to change.");
            return;
        }
        float volume = source.volume, pitch = source.pitch;
        source.volume = SmoothAngle(volume, FloatArg(clean, TweenKeys.Volume, volume), smoothing);
        source.pitch = SmoothAngle(pitch, FloatArg(clean, TweenKeys.Pitch, pitch), smoothing);
    }

    public static void FollowRotation(GameObject target, Vector3 eulerAngles, float duration)
    {
        FollowRotation(target, MakeArgTable(TweenKeys.Rotation, eulerAngles, TweenKeys.Duration, duration));
    }

    // Without a rotation in the table the object turns towards the zero rotation.
    public static void FollowRotation(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        Transform moved = target.transform;
        Vector3 before = moved.eulerAngles;
        float smoothing = FollowSmoothing(clean);
        bool local = BoolArg(clean, TweenKeys.Local, TweenDefaults.useLocalSpace);
        Vector3 current = local ? moved.localEulerAngles : moved.eulerAngles;
        Vector3 goal = Vector3.zero;
        object rotation = clean[TweenKeys.Rotation];
        if (rotation is Transform)
            goal = ((Transform)rotation).eulerAngles;
        else if (rotation is Vector3)
            goal = (Vector3)rotation;
        Vector3 next = SmoothAngles(current, goal, smoothing);
        if (local)
            moved.localEulerAngles = next;
        else
            moved.eulerAngles = next;
        Rigidbody body = target.rigidbody;
        if (!body)
            return;
        Vector3 turned = moved.eulerAngles;
        moved.eulerAngles = before;
        body.MoveRotation(Quaternion.Euler(turned));
    }

    public static void FollowScale(GameObject target, Vector3 scale, float duration)
    {
        FollowScale(target, MakeArgTable(TweenKeys.Scale, scale, TweenKeys.Duration, duration));
    }

    public static void FollowScale(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        float smoothing = FollowSmoothing(clean);
        Vector3 current = target.transform.localScale;
        Vector3 goal = current;
        object scale = clean[TweenKeys.Scale];
        if (scale is Transform)
            goal = ((Transform)scale).localScale;
        else if (scale is Vector3)
            goal = (Vector3)scale;
        else if (scale == null)
            goal = ReplaceComponents(clean, current);
        target.transform.localScale = SmoothVector(current, goal, smoothing);
    }

    public static void FollowPosition(GameObject target, Vector3 position, float duration)
    {
        FollowPosition(target, MakeArgTable(TweenKeys.Position, position, TweenKeys.Duration, duration));
    }

    // With the face-along-path key the object also turns towards the point it is about to reach.
    public static void FollowPosition(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean == null)
            return;
        Transform moved = target.transform;
        Vector3 before = moved.position;
        float smoothing = FollowSmoothing(clean);
        bool local = BoolArg(clean, TweenKeys.Local, TweenDefaults.useLocalSpace);
        Vector3 current = local ? moved.localPosition : moved.position;
        Vector3 goal = current;
        object position = clean[TweenKeys.Position];
        if (position is Transform)
            goal = ((Transform)position).position;
        else if (position is Vector3)
            goal = (Vector3)position;
        else if (position == null)
            goal = ReplaceComponents(clean, current);
        Vector3 next = SmoothVector(current, goal, smoothing);
        if (BoolArg(clean, TweenKeys.FaceAlongPath, false))
            clean[TweenKeys.LookTarget] = next;
        if (clean.ContainsKey(TweenKeys.LookTarget))
            FollowLookClean(target, clean);
        if (local)
            moved.localPosition = next;
        else
            moved.position = next;
        Rigidbody body = target.rigidbody;
        if (!body)
            return;
        Vector3 arrived = moved.position;
        moved.position = before;
        body.MovePosition(arrived);
    }

    public static void FollowLook(GameObject target, Vector3 point, float duration)
    {
        FollowLook(target, MakeArgTable(TweenKeys.LookTarget, point, TweenKeys.Duration, duration));
    }

    public static void FollowLook(GameObject target, Hashtable table)
    {
        Hashtable clean = NormalizeArgs(table);
        if (clean != null)
            FollowLookClean(target, clean);
    }

    // One smoothing step of the object's world angles towards facing the look target, restricted to one axis on
    // request.
    private static void FollowLookClean(GameObject target, Hashtable table)
    {
        float smoothing = LookSmoothing(table);
        Transform turned = target.transform;
        Vector3 start = turned.eulerAngles;
        if (!table.ContainsKey(TweenKeys.LookTarget))
        {
            Debug.LogError("FollowLook on \"" + target.name + "\": no point or object to face.");
            return;
        }
        LookAtArg(turned, table);
        Vector3 goal = turned.eulerAngles;
        turned.eulerAngles = start;
        turned.eulerAngles = SmoothAngles(start, goal, smoothing);
        if (table.ContainsKey(TweenKeys.Axis))
            turned.eulerAngles = RestrictToAxis(table, start, turned.eulerAngles);
    }

    // The duration's share, or the default smoothing time without one.
    private static float FollowSmoothing(Hashtable table)
    {
        if (!table.ContainsKey(TweenKeys.Duration))
            return TweenDefaults.followTurnSmoothing;
        return FloatArg(table, TweenKeys.Duration, 0.0F) * TweenDefaults.followSmoothing;
    }

    private static float LookSmoothing(Hashtable table)
    {
        if (table.ContainsKey(TweenKeys.TurnTime))
            return FloatArg(table, TweenKeys.TurnTime, 0.0F) * TweenDefaults.followSmoothing;
        if (table.ContainsKey(TweenKeys.Duration))
            return FloatArg(table, TweenKeys.Duration, 0.0F) / 2.0F * TweenDefaults.followSmoothing;
        return TweenDefaults.followTurnSmoothing;
    }

    private static float Smooth(float current, float goal, float smoothing)
    {
        float velocity = 0.0F;
        return Mathf.SmoothDamp(current, goal, ref velocity, smoothing);
    }

    private static float SmoothAngle(float current, float goal, float smoothing)
    {
        float velocity = 0.0F;
        return Mathf.SmoothDampAngle(current, goal, ref velocity, smoothing);
    }

    private static Vector3 SmoothVector(Vector3 current, Vector3 goal, float smoothing)
    {
        return new Vector3(Smooth(current.x, goal.x, smoothing), Smooth(current.y, goal.y, smoothing),
                           Smooth(current.z, goal.z, smoothing));
    }

    private static Vector3 SmoothAngles(Vector3 current, Vector3 goal, float smoothing)
    {
        return new Vector3(SmoothAngle(current.x, goal.x, smoothing), SmoothAngle(current.y, goal.y, smoothing),
                           SmoothAngle(current.z, goal.z, smoothing));
    }
}
