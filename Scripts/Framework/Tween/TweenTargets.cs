using System.Collections;
using OxbelEngine;

// The generators: when a tween begins they fill the target arrays with the start and end values the steps blend
// between (slot 2 is the working value the steps write), and turn a requested speed into a duration.
public partial class TweenComponent
{
    // A failed preparation ends the tween before it runs a single step.
    private void FailPreparation(string message)
    {
        Debug.LogError(message);
        stepFunction = DoNothing;
        EndTween();
    }

    private bool TryArg<T>(string key, out T value)
    {
        object boxed = argTable[key];
        if (boxed is T)
        {
            value = (T)boxed;
            return true;
        }
        value = default(T);
        return false;
    }

    // With a speed in the table the duration is the distance over it; a speed that is not above 0 would never
    // arrive and is ignored.
    private void ApplySpeed(float distance)
    {
        if (!argTable.ContainsKey(TweenKeys.Speed))
            return;
        float speed = FloatArg(argTable, TweenKeys.Speed, 0.0F);
        if (!(speed > 0.0F))
        {
            Debug.LogWarning("Tween speed " + argTable[TweenKeys.Speed] + " is ignored: it must be above 0.");
            return;
        }
        durationSeconds = Mathf.Abs(distance) / speed;
    }

    // The x, y and z keys that are present replace, add to or multiply the components of a vector.
    private static Vector3 ReplaceComponents(Hashtable table, Vector3 v)
    {
        return new Vector3(FloatArg(table, TweenKeys.X, v.x), FloatArg(table, TweenKeys.Y, v.y),
                           FloatArg(table, TweenKeys.Z, v.z));
    }

    private Vector3 ReplaceComponents(Vector3 v)
    {
        return ReplaceComponents(argTable, v);
    }

    private Vector3 AddComponents(Vector3 v, float unit)
    {
        return v + unit * ReplaceComponents(Vector3.zero);
    }

    private Vector3 MultiplyComponents(Vector3 v)
    {
        return Vector3.Scale(v, ReplaceComponents(Vector3.one));
    }

    private Vector3 CurrentPosition()
    {
        return useLocalSpace ? transform.localPosition : transform.position;
    }

    private void FaceDestinationWhenAsked(Vector3 destination)
    {
        if (BoolArg(argTable, TweenKeys.FaceAlongPath, false))
            argTable[TweenKeys.LookTarget] = destination;
    }

    private void PrepareNumberFloatTargets()
    {
        floatTargets = new float[3];
        if (!TryArg(TweenKeys.From, out floatTargets[0]) || !TryArg(TweenKeys.To, out floatTargets[1]))
        {
            FailPreparation("Number tween: \"from\" and \"to\" must both be numbers.");
            return;
        }
        ApplySpeed(floatTargets[1] - floatTargets[0]);
    }

    private void PrepareNumberVector2Targets()
    {
        vec2Targets = new Vector2[3];
        if (!TryArg(TweenKeys.From, out vec2Targets[0]) || !TryArg(TweenKeys.To, out vec2Targets[1]))
        {
            FailPreparation("Number tween: \"from\" and \"to\" must both be Vector2 values.");
            return;
        }
        ApplySpeed(Vector3.Distance(vec2Targets[0], vec2Targets[1]));
    }

    private void PrepareNumberVector3Targets()
    {
        vec3Targets = new Vector3[3];
        if (!TryArg(TweenKeys.From, out vec3Targets[0]) || !TryArg(TweenKeys.To, out vec3Targets[1]))
        {
            FailPreparation("Number tween: \"from\" and \"to\" must both be Vector3 values.");
            return;
        }
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    private void PrepareNumberColorTargets()
    {
        colorTargets = new Color[1, 3];
        Color from, to;
        if (!TryArg(TweenKeys.From, out from) || !TryArg(TweenKeys.To, out to))
        {
            FailPreparation("Number tween: \"from\" and \"to\" must both be colours.");
            return;
        }
        colorTargets[0, 0] = from;
        colorTargets[0, 1] = to;
    }

    private void PrepareNumberRectTargets()
    {
        rectTargets = new Rect[3];
        if (!TryArg(TweenKeys.From, out rectTargets[0]) || !TryArg(TweenKeys.To, out rectTargets[1]))
            FailPreparation("Number tween: \"from\" and \"to\" must both be rectangles.");
    }

    // One row per colour holder: start and end begin as its current colour; then the colour keys change the end.
    private void PrepareTintTargets()
    {
        m_ColorPropertyName = colorProperty.ToString();
        Color[] current = ReadTintColors();
        colorTargets = new Color[current.Length, 3];
        for (int i = 0; i < current.Length; ++i)
        {
            colorTargets[i, 0] = current[i];
            colorTargets[i, 1] = EndColor(current[i]);
        }
    }

    // The end colour the tint keys make of a current colour: a whole colour, or single channels, then the alpha
    // the alpha and screen-fade operations ask for.
    private Color EndColor(Color current)
    {
        Color end = current;
        Color whole;
        if (TryArg(TweenKeys.Color, out whole))
            end = whole;
        else
            end = ReplaceChannels(argTable, end);
        float alpha;
        if (TryArg(TweenKeys.Amount, out alpha) || TryArg(TweenKeys.Alpha, out alpha))
            end.a = alpha;
        return end;
    }

    private static Color ReplaceChannels(Hashtable table, Color color)
    {
        return new Color(FloatArg(table, TweenKeys.Red, color.r), FloatArg(table, TweenKeys.Green, color.g),
                         FloatArg(table, TweenKeys.Blue, color.b), FloatArg(table, TweenKeys.AlphaComponent, color.a));
    }

    private AudioSource SoundSourceArg()
    {
        AudioSource source = argTable[TweenKeys.AudioSource] as AudioSource;
        return source ? source : audio;
    }

    private void PrepareSoundTargets()
    {
        soundSource = SoundSourceArg();
        if (!soundSource)
        {
            FailPreparation("Sound tween on \"" + name + "\": there is no audio source to change.");
            return;
        }
        vec2Targets = new Vector2[3];
        vec2Targets[0] = new Vector2(soundSource.volume, soundSource.pitch);
        vec2Targets[1] = new Vector2(FloatArg(argTable, TweenKeys.Volume, vec2Targets[0].x),
                                     FloatArg(argTable, TweenKeys.Pitch, vec2Targets[0].y));
    }

    // The tween lasts as long as the clip plays at the source's pitch; the clip is played when the tween begins.
    private void PrepareOneShotTargets()
    {
        AudioClip clip = argTable[TweenKeys.Clip] as AudioClip;
        if (!clip)
        {
            FailPreparation("One-shot tween on \"" + name + "\": no clip to play.");
            return;
        }
        soundSource = SoundSourceArg();
        if (!soundSource)
        {
            soundSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            soundSource.playOnAwake = false;
        }
        soundSource.clip = clip;
        if (argTable.ContainsKey(TweenKeys.Pitch))
            soundSource.pitch = FloatArg(argTable, TweenKeys.Pitch, soundSource.pitch);
        if (argTable.ContainsKey(TweenKeys.Volume))
            soundSource.volume = FloatArg(argTable, TweenKeys.Volume, soundSource.volume);
        durationSeconds = clip.length / soundSource.pitch;
    }

    private void PrepareTranslationToTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = vec3Targets[1] = CurrentPosition();
        object destination = argTable[TweenKeys.Position];
        if (destination is Transform)
            vec3Targets[1] = ((Transform)destination).position;
        else if (destination is Vector3)
            vec3Targets[1] = (Vector3)destination;
        else if (destination == null)
            vec3Targets[1] = ReplaceComponents(vec3Targets[1]);
        FaceDestinationWhenAsked(vec3Targets[1]);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    // Add and By alike: slot 3 is the last position applied, slot 4 the angles at set-up.
    private void PrepareTranslationRelativeTargets()
    {
        vec3Targets = new Vector3[6];
        vec3Targets[4] = transform.eulerAngles;
        vec3Targets[0] = vec3Targets[1] = vec3Targets[3] = transform.position;
        Vector3 amount;
        if (TryArg(TweenKeys.Amount, out amount))
            vec3Targets[1] = vec3Targets[0] + amount;
        else
            vec3Targets[1] = AddComponents(vec3Targets[0], 1.0F);
        FaceDestinationWhenAsked(vec3Targets[1]);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    private void PrepareScalingToTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = vec3Targets[1] = transform.localScale;
        object scale = argTable[TweenKeys.Scale];
        if (scale is Transform)
            vec3Targets[1] = ((Transform)scale).localScale;
        else if (scale is Vector3)
            vec3Targets[1] = (Vector3)scale;
        else if (scale == null)
            vec3Targets[1] = ReplaceComponents(vec3Targets[1]);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    private void PrepareScalingByTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = vec3Targets[1] = transform.localScale;
        Vector3 amount;
        if (TryArg(TweenKeys.Amount, out amount))
            vec3Targets[1] = Vector3.Scale(vec3Targets[1], amount);
        else
            vec3Targets[1] = MultiplyComponents(vec3Targets[1]);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    private void PrepareScalingAddTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = vec3Targets[1] = transform.localScale;
        Vector3 amount;
        if (TryArg(TweenKeys.Amount, out amount))
            vec3Targets[1] += amount;
        else
            vec3Targets[1] = AddComponents(vec3Targets[1], 1.0F);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    // The object is turned to the look target only to read the angles that face it, then put back.
    private void PrepareFacingTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = transform.eulerAngles;
        if (!argTable.ContainsKey(TweenKeys.LookTarget))
        {
            FailPreparation("Facing tween on \"" + name + "\": no point or object to face.");
            return;
        }
        LookAtArg(transform, argTable);
        vec3Targets[1] = RestrictToAxis(argTable, vec3Targets[0], transform.eulerAngles);
        transform.eulerAngles = vec3Targets[0];
        vec3Targets[1] = OnShorterArc(vec3Targets[0], vec3Targets[1]);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    // Turns a transform to face the look target of a table (a transform or a point); another value leaves it.
    private static void LookAtArg(Transform turned, Hashtable table)
    {
        object up = table[TweenKeys.UpVector];
        Vector3 upVector = up is Vector3 ? (Vector3)up : TweenDefaults.upVector;
        object look = table[TweenKeys.LookTarget];
        if (look is Transform)
            turned.LookAt((Transform)look, upVector);
        else if (look is Vector3)
            turned.LookAt((Vector3)look, upVector);
    }

    // With an axis key naming x, y or z only that angle takes the turned value; the others keep the kept ones.
    private static Vector3 RestrictToAxis(Hashtable table, Vector3 kept, Vector3 turned)
    {
        string axis = table[TweenKeys.Axis] as string;
        if (axis == TweenKeys.X)
            return new Vector3(turned.x, kept.y, kept.z);
        if (axis == TweenKeys.Y)
            return new Vector3(kept.x, turned.y, kept.z);
        if (axis == TweenKeys.Z)
            return new Vector3(kept.x, kept.y, turned.z);
        return turned;
    }

    // Moves each end angle onto the shorter arc from its start angle (350 to 10 ends at 370).
    private static Vector3 OnShorterArc(Vector3 start, Vector3 end)
    {
        return new Vector3(TweenEasing.WrapLerpDegrees(start.x, end.x, 1.0F),
                           TweenEasing.WrapLerpDegrees(start.y, end.y, 1.0F),
                           TweenEasing.WrapLerpDegrees(start.z, end.z, 1.0F));
    }

    // The control points of the path: the object's position first when the path is joined to it, one extra point
    // at each end (wrapped round when the path is closed).
    private void PreparePathTargets()
    {
        Vector3[] points = PathPointsArg(argTable[TweenKeys.Path]);
        if (points == null || points.Length < 2)
        {
            FailPreparation("Path tween on \"" + name + "\": a path needs at least two points (Vector3 or Transform).");
            return;
        }
        Vector3 here = transform.position;
        bool joined = here != points[0] && BoolArg(argTable, TweenKeys.JoinPath, true);
        int first = joined ? 2 : 1;
        vec3Targets = new Vector3[points.Length + first + 1];
        if (joined)
            vec3Targets[1] = here;
        points.CopyTo(vec3Targets, first);
        AddOuterControlPoints(vec3Targets);
        pathCurve = new PathSpline(vec3Targets);
        if (argTable.ContainsKey(TweenKeys.Speed))
            ApplySpeed(MeasurePath(vec3Targets));
    }

    // The path points of a table value: a copy of a Vector3 array, or the positions of a Transform array; null
    // for anything else.
    private static Vector3[] PathPointsArg(object value)
    {
        Vector3[] points = value as Vector3[];
        if (points != null)
            return (Vector3[])points.Clone();
        Transform[] transforms = value as Transform[];
        return transforms != null ? PositionsOf(transforms) : null;
    }

    private void PrepareTurningToTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = vec3Targets[1] = useLocalSpace ? transform.localEulerAngles : transform.eulerAngles;
        object rotation = argTable[TweenKeys.Rotation];
        if (rotation is Transform)
            vec3Targets[1] = ((Transform)rotation).eulerAngles;
        else if (rotation is Vector3)
            vec3Targets[1] = (Vector3)rotation;
        else if (rotation == null)
            vec3Targets[1] = ReplaceComponents(vec3Targets[1]);
        vec3Targets[1] = OnShorterArc(vec3Targets[0], vec3Targets[1]);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    // Add turns by degrees, By by whole turns; neither takes the shorter arc. Slot 3 is the last angles applied.
    private void PrepareTurningRelativeTargets(int slots, float unit)
    {
        vec3Targets = new Vector3[slots];
        vec3Targets[0] = vec3Targets[1] = vec3Targets[3] = transform.eulerAngles;
        Vector3 amount;
        if (TryArg(TweenKeys.Amount, out amount))
            vec3Targets[1] += unit * amount;
        else
            vec3Targets[1] = AddComponents(vec3Targets[1], unit);
        ApplySpeed(Vector3.Distance(vec3Targets[0], vec3Targets[1]));
    }

    private void PrepareTurningAddTargets()
    {
        PrepareTurningRelativeTargets(5, 1.0F);
    }

    private void PrepareTurningByTargets()
    {
        PrepareTurningRelativeTargets(4, 360.0F);
    }

    // Jitter and kick: slot 1 is the amount, from the amount key or the x, y and z keys (0 where absent).
    private Vector3 AmountArg()
    {
        Vector3 amount;
        return TryArg(TweenKeys.Amount, out amount) ? amount : ReplaceComponents(Vector3.zero);
    }

    private void PrepareJitterPositionTargets()
    {
        vec3Targets = new Vector3[4];
        vec3Targets[3] = transform.eulerAngles;
        vec3Targets[0] = transform.position;
        vec3Targets[1] = AmountArg();
    }

    private void PrepareJitterScaleTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = transform.localScale;
        vec3Targets[1] = AmountArg();
    }

    private void PrepareJitterRotationTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = transform.eulerAngles;
        vec3Targets[1] = AmountArg();
    }

    private void PrepareKickPositionTargets()
    {
        vec3Targets = new Vector3[5];
        vec3Targets[4] = transform.eulerAngles;
        vec3Targets[0] = transform.position;
        vec3Targets[1] = AmountArg();
    }

    private void PrepareKickRotationTargets()
    {
        vec3Targets = new Vector3[4];
        vec3Targets[0] = transform.eulerAngles;
        vec3Targets[1] = AmountArg();
    }

    private void PrepareKickScaleTargets()
    {
        vec3Targets = new Vector3[3];
        vec3Targets[0] = transform.localScale;
        vec3Targets[1] = AmountArg();
    }
}
