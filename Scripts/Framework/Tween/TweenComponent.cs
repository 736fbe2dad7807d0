using System;
using System.Collections;
using OxbelEngine;

// Animates one property of its game object over time from an argument table: position, rotation, local scale,
// colour, the volume and pitch of an audio source, a free value handed to a callback, and effects built on those
// (shaking, kicking, facing a point, playing a clip once). Scripts never add it themselves: the static entry points
// clean and complete a table, record it in the registry of running tweens and add a fresh component to the target,
// which takes the table at once and runs by the engine's messages until it ends and destroys itself. On an inactive
// object the component waits with its table and runs once the object is activated. Several tweens may run on one
// object, one component each. Main thread only.
public partial class TweenComponent : MonoBehaviour
{
    private delegate void TweenStep();

    private const string kIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
    private const int kIdLength = 15;

    // One table per launched tween that has not ended, newest first.
    public static ArrayList runningTweens = new ArrayList();
    // The table of the launch under way: the new component takes it in its Awake.
    private static Hashtable s_LaunchSlot;

    public string tweenId;
    public string familyName;
    public string variantName;
    public Hashtable argTable;
    public TweenEaseFunction easingFunction;
    private TweenStep stepFunction;
    public AudioSource soundSource;
    public Vector3[] vec3Targets;
    public Vector2[] vec2Targets;
    public Color[,] colorTargets;
    public float[] floatTargets;
    public Rect[] rectTargets;
    public PathSpline pathCurve;
    public EaseKind easeKind;
    public float durationSeconds;
    public float delaySeconds;
    public LoopKind loopKind;
    public bool running;
    public bool paused;
    public float elapsedSeconds;
    public float progress;
    public float delayStartTime;
    public bool madeKinematic;
    public bool useLocalSpace;
    public bool restartingLoop;
    public bool playingBackwards;
    public bool resumedFromPause;
    public bool physicsDriven;
    public Space relativeSpace;
    public Vector3 poseBeforeStep;
    public Vector3 poseAfterStep;
    public ColorPropertyKind colorProperty;
    public float previousRealTime;
    public bool ignoreTimeScale;

    // A table of alternating keys and values; null (reported) for an odd count. A key given twice keeps its last
    // value, with a warning.
    public static Hashtable MakeArgTable(params object[] pairs)
    {
        if (pairs == null || pairs.Length % 2 != 0)
        {
            Debug.LogError("Tween arguments must come in key and value pairs; an odd number was given.");
            return null;
        }
        Hashtable table = new Hashtable(pairs.Length / 2);
        for (int i = 0; i < pairs.Length; i += 2)
        {
            if (pairs[i] == null)
            {
                Debug.LogError("Tween arguments: the key at position " + i + " is null.");
                return null;
            }
            if (table.ContainsKey(pairs[i]))
                Debug.LogWarning("Tween arguments: the key \"" + pairs[i] + "\" is given twice; the last value wins.");
            table[pairs[i]] = pairs[i + 1];
        }
        return table;
    }

    // A cleaned copy of a caller's table, which stays as it was: keys lower-cased (of two keys that differ only in
    // case the later one wins, with a warning), integers and doubles turned into floats. Null (reported) for null.
    internal static Hashtable NormalizeArgs(Hashtable table)
    {
        if (table == null)
        {
            Debug.LogError("Tween arguments: no argument table was given.");
            return null;
        }
        Hashtable clean = new Hashtable(table.Count);
        foreach (DictionaryEntry entry in table)
        {
            string key = entry.Key.ToString().ToLowerInvariant();
            if (clean.ContainsKey(key))
                Debug.LogWarning("Tween arguments: the keys \"" + key + "\" differ only in letter case; one value wins.");
            clean[key] = AsFloatWhenNumber(entry.Value);
        }
        return clean;
    }

    private static object AsFloatWhenNumber(object value)
    {
        if (value is int)
            return (float)(int)value;
        if (value is double)
            return (float)(double)value;
        return value;
    }

    // Records the table and adds the component that runs it to the target. The tween always drives the object it
    // is launched on, whatever target the table names. The engine wakes a component added to an inactive object only
    // when the object is activated: such a component is handed its own table here, so that several tweens launched
    // on one sleeping object each run their own, and the control operations find it by its kind while it waits.
    internal static void LaunchTween(GameObject target, Hashtable table)
    {
        if (!target)
        {
            Debug.LogError("A tween was started on an object that does not exist.");
            return;
        }
        if (!table.ContainsKey(TweenKeys.Id))
            table[TweenKeys.Id] = NewTweenId();
        table[TweenKeys.Target] = target;
        runningTweens.Insert(0, table);
        s_LaunchSlot = table;
        TweenComponent tween;
        try
        {
            tween = target.AddComponent(typeof(TweenComponent)) as TweenComponent;
        }
        finally
        {
            s_LaunchSlot = null;
        }
        if (tween == null)
            runningTweens.Remove(table);
        else if (tween.argTable == null)
            tween.TakeTable(table);
    }

    internal static string NewTweenId()
    {
        char[] id = new char[kIdLength];
        for (int i = 0; i < kIdLength; ++i)
            id[i] = kIdAlphabet[OxbelEngine.Random.Range(0, kIdAlphabet.Length)];
        return new string(id);
    }

    // On an active object this runs inside the launch and takes the table of the launch under way; on an object
    // that was inactive at the launch it runs when the object is activated, with the table taken at the launch.
    void Awake()
    {
        if (argTable == null)
        {
            Hashtable launched = s_LaunchSlot;
            s_LaunchSlot = null;
            if (launched == null)
            {
                Debug.LogWarning("A TweenComponent was added without a tween; tweens are started through the "
                                 + "TweenComponent entry points. It removes itself.");
                Destroy(this);
                return;
            }
            TakeTable(launched);
        }
        previousRealTime = Time.realtimeSinceStartup;
    }

    private void TakeTable(Hashtable table)
    {
        argTable = table;
        ReadArgs();
    }

    // The table leaves the registry whichever way the tween ends: by itself, stopped, or with its object.
    void OnDestroy()
    {
        runningTweens.Remove(argTable);
    }

    private void ReadArgs()
    {
        tweenId = argTable[TweenKeys.Id] as string;
        familyName = argTable[TweenKeys.Family] as string;
        variantName = argTable[TweenKeys.Variant] as string;
        durationSeconds = FloatArg(argTable, TweenKeys.Duration, TweenDefaults.durationSeconds);
        physicsDriven = GetComponent(typeof(Rigidbody)) != null;
        delaySeconds = FloatArg(argTable, TweenKeys.Delay, TweenDefaults.delaySeconds);
        colorProperty = (ColorPropertyKind)EnumArg(TweenKeys.ColorProperty, typeof(ColorPropertyKind),
                                                   TweenDefaults.colorProperty, ColorPropertyKind._Color);
        loopKind = (LoopKind)EnumArg(TweenKeys.Loop, typeof(LoopKind), LoopKind.None, LoopKind.None);
        easeKind = (EaseKind)EnumArg(TweenKeys.Ease, typeof(EaseKind), TweenDefaults.easeKind, TweenDefaults.easeKind);
        relativeSpace = (Space)EnumArg(TweenKeys.Space, typeof(Space), TweenDefaults.relativeSpace,
                                       TweenDefaults.relativeSpace);
        useLocalSpace = BoolArg(argTable, TweenKeys.Local, TweenDefaults.useLocalSpace);
        ignoreTimeScale = BoolArg(argTable, TweenKeys.RealTime, TweenDefaults.ignoreTimeScale);
        SelectEasing();
    }

    // An enumeration setting: a member, a member's number, or a member's name in any letter case. Absent gives
    // whenAbsent; anything else gives whenUnknown with a warning.
    private object EnumArg(string key, Type enumType, object whenAbsent, object whenUnknown)
    {
        object value = argTable[key];
        if (value == null)
            return whenAbsent;
        if (value.GetType() == enumType)
            return value;
        if (value is float && (float)value == (int)(float)value && Enum.IsDefined(enumType, (int)(float)value))
            return Enum.ToObject(enumType, (int)(float)value);
        string text = value.ToString();
        foreach (string name in Enum.GetNames(enumType))
            if (string.Compare(name, text, StringComparison.OrdinalIgnoreCase) == 0)
                return Enum.Parse(enumType, name);
        Debug.LogWarning("Tween \"" + key + "\": \"" + text + "\" names no " + enumType.Name + "; using "
                         + whenUnknown + ".");
        return whenUnknown;
    }

    // The curve of easeKind. A kind without a curve falls back to the default one (with a warning), except Kick on
    // a kick tween, which shapes its motion itself.
    private void SelectEasing()
    {
        if (easeKind == EaseKind.Kick && familyName == TweenKeys.Kick)
        {
            easingFunction = null;
            return;
        }
        if (!TweenEasing.HasCurve(easeKind))
        {
            Debug.LogWarning("Tween ease " + easeKind + " has no curve; using " + TweenDefaults.easeKind + ".");
            easeKind = TweenDefaults.easeKind;
        }
        easingFunction = TweenEasing.ForKind(easeKind);
    }

    // Computes the start and end values of the tween and chooses its step, by family and variant. A family or
    // variant this component does not know leaves the tween without a step: it runs its time and changes nothing.
    private void PrepareTargets()
    {
        switch (familyName)
        {
        case TweenKeys.Number: PrepareNumber(); break;
        case TweenKeys.Tint: Prepare(PrepareTintTargets, StepTint); break;
        case TweenKeys.Sound: Prepare(PrepareSoundTargets, StepSound); break;
        case TweenKeys.Translation: PrepareTranslation(); break;
        case TweenKeys.Scaling: PrepareScaling(); break;
        case TweenKeys.Turning: PrepareTurning(); break;
        case TweenKeys.Jitter: PrepareJitter(); break;
        case TweenKeys.Kick: PrepareKick(); break;
        case TweenKeys.Facing: Prepare(PrepareFacingTargets, StepFacing); break;
        case TweenKeys.OneShot: Prepare(PrepareOneShotTargets, StepOneShot); break;
        default: UnknownKind(); break;
        }
    }

    private void Prepare(TweenStep generator, TweenStep step)
    {
        stepFunction = step;
        generator();
    }

    private void UnknownKind()
    {
        Debug.LogWarning("Tween family \"" + familyName + "\", variant \"" + variantName + "\" is unknown; the tween "
                         + "changes nothing.");
        stepFunction = DoNothing;
    }

    private void DoNothing()
    {
    }

    private void PrepareNumber()
    {
        switch (variantName)
        {
        case TweenKeys.FloatValue: Prepare(PrepareNumberFloatTargets, StepNumberFloat); break;
        case TweenKeys.Vector2Value: Prepare(PrepareNumberVector2Targets, StepNumberVector2); break;
        case TweenKeys.Vector3Value: Prepare(PrepareNumberVector3Targets, StepNumberVector3); break;
        case TweenKeys.ColorValue: Prepare(PrepareNumberColorTargets, StepNumberColor); break;
        case TweenKeys.RectValue: Prepare(PrepareNumberRectTargets, StepNumberRect); break;
        default: UnknownKind(); break;
        }
    }

    private void PrepareTranslation()
    {
        switch (variantName)
        {
        case TweenKeys.ToVariant:
            if (argTable.ContainsKey(TweenKeys.Path))
                Prepare(PreparePathTargets, StepTranslationPath);
            else
                Prepare(PrepareTranslationToTargets, StepTranslationTo);
            break;
        case TweenKeys.Add:
        case TweenKeys.By: Prepare(PrepareTranslationRelativeTargets, StepTranslationRelative); break;
        default: UnknownKind(); break;
        }
    }

    private void PrepareScaling()
    {
        switch (variantName)
        {
        case TweenKeys.ToVariant: Prepare(PrepareScalingToTargets, StepScaling); break;
        case TweenKeys.By: Prepare(PrepareScalingByTargets, StepScaling); break;
        case TweenKeys.Add: Prepare(PrepareScalingAddTargets, StepScaling); break;
        default: UnknownKind(); break;
        }
    }

    private void PrepareTurning()
    {
        switch (variantName)
        {
        case TweenKeys.ToVariant: Prepare(PrepareTurningToTargets, StepTurningTo); break;
        case TweenKeys.Add: Prepare(PrepareTurningAddTargets, StepTurningRelative); break;
        case TweenKeys.By: Prepare(PrepareTurningByTargets, StepTurningRelative); break;
        default: UnknownKind(); break;
        }
    }

    private void PrepareJitter()
    {
        switch (variantName)
        {
        case TweenKeys.Position: Prepare(PrepareJitterPositionTargets, StepJitterPosition); break;
        case TweenKeys.Scale: Prepare(PrepareJitterScaleTargets, StepJitterScale); break;
        case TweenKeys.Rotation: Prepare(PrepareJitterRotationTargets, StepJitterRotation); break;
        default: UnknownKind(); break;
        }
    }

    private void PrepareKick()
    {
        switch (variantName)
        {
        case TweenKeys.Position: Prepare(PrepareKickPositionTargets, StepKickPosition); break;
        case TweenKeys.Rotation: Prepare(PrepareKickRotationTargets, StepKickRotation); break;
        case TweenKeys.Scale: Prepare(PrepareKickScaleTargets, StepKickScale); break;
        default: UnknownKind(); break;
        }
    }

    // A number setting; a value that is no number gives the fallback, with a warning.
    internal static float FloatArg(Hashtable table, string key, float fallback)
    {
        object value = table[key];
        if (value == null)
            return fallback;
        if (value is float)
            return (float)value;
        Debug.LogWarning("Tween \"" + key + "\" must be a number, not \"" + value + "\"; using " + fallback + ".");
        return fallback;
    }

    internal static bool BoolArg(Hashtable table, string key, bool fallback)
    {
        object value = table[key];
        if (value == null)
            return fallback;
        if (value is bool)
            return (bool)value;
        Debug.LogWarning("Tween \"" + key + "\" must be true or false, not \"" + value + "\"; using " + fallback + ".");
        return fallback;
    }
}
