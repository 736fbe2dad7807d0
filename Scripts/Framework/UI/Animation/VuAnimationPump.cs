using System;
using System.Collections;
using OxbelEngine;

// Owns every UI animation: steps the running ones once a frame on scaled game time (a time scale of 0 halts them
// where they stand), pools the finished ones per kind so that playing transitions allocates nothing, and starts
// the animations of transitions. The pump lives on a game object of its own, made on first use and kept across
// level loads; a level load drops the running animations without callbacks. Main thread only.
public class VuAnimationPump : MonoBehaviour
{
    private const string kObjectName = "VuAnimationPump";
    private const int kKindCount = (int)VuAnimation.ANIM_TYPE.PitchTween + 1;

    private static VuAnimationPump s_SharedPump;
    // Idle animations by kind, newest first.
    private static VuLinkedList<VuAnimation>[] s_Pools;
    // Running animations, newest first.
    private static VuLinkedList<VuAnimation> s_Running;
    // The pump's walk, kept for the pump's life so that the list corrects it whenever an animation leaves.
    private static VuListCursor<VuAnimation> s_Walk;
    // Set once the pump coroutine has been asked for; cleared when the pump goes, so that a new pump runs again.
    private static bool pumpRequested;
    // True whenever no pump coroutine runs.
    private static bool pumpStopped = true;

    static VuAnimationPump()
    {
        s_Pools = new VuLinkedList<VuAnimation>[kKindCount];
        s_Running = new VuLinkedList<VuAnimation>();
    }

    // The pump, made when there is none (a destroyed one counts as none).
    public static VuAnimationPump SharedPump
    {
        get
        {
            if (s_SharedPump == null)
                new GameObject(kObjectName).AddComponent(typeof(VuAnimationPump));
            return s_SharedPump;
        }
    }

    public static bool IsCreated
    {
        get { return s_SharedPump != null; }
    }

    public static int RunningCount
    {
        get { return s_Running.Count; }
    }

    void Awake()
    {
        if (s_SharedPump != null && !ReferenceEquals(s_SharedPump, this))
        {
            Destroy(gameObject);
            return;
        }
        s_SharedPump = this;
        DontDestroyOnLoad(gameObject);
        // Animations that outlived an earlier pump go on with this one.
        if (s_Running.Count > 0)
            EnsurePumping();
    }

    // The coroutines die with the pump: the flags say so, and the next pump starts its own.
    void OnDestroy()
    {
        if (!ReferenceEquals(s_SharedPump, this))
            return;
        s_SharedPump = null;
        pumpRequested = false;
        pumpStopped = true;
        if (s_Walk != null)
            s_Walk.End();
        s_Walk = null;
    }

    void OnLevelWasLoaded(int level)
    {
        while (s_Running.Head != null)
        {
            VuAnimation animation = s_Running.Head;
            animation.Discard();
            TakeOffRunning(animation);
            Recycle(animation);
        }
    }

    public void Enqueue(VuAnimation animation)
    {
        // Set up again after it was pooled, without taking it from the pool first.
        if (animation.pooled)
            TakeOutOfPool(animation);
        if (!animation.isPlaying)
        {
            if (!animation.queued)
            {
                s_Running.Add(animation);
                animation.queued = true;
            }
            animation.isPlaying = true;
        }
        EnsurePumping();
    }

    public void EnsurePumping()
    {
        if (pumpRequested)
            return;
        pumpRequested = true;
        StartCoroutine(PumpStartRoutine());
    }

    // Waits until an earlier pump coroutine has wound down, then starts a new one.
    private IEnumerator PumpStartRoutine()
    {
        while (!pumpStopped)
            yield return null;
        StartCoroutine(PumpRoutine());
    }

    private IEnumerator PumpRoutine()
    {
        if (s_Walk == null)
            s_Walk = s_Running.Begin();
        pumpStopped = false;
        while (pumpRequested)
        {
            StepAll(Time.deltaTime);
            yield return null;
        }
        pumpStopped = true;
    }

    private static void StepAll(float dt)
    {
        for (s_Walk.Begin(s_Running); !s_Walk.Done; s_Walk.AdvanceKeep())
        {
            VuAnimation animation = s_Walk.Current;
            bool goesOn;
            try
            {
                goesOn = animation.Advance(dt);
            }
            catch (Exception failure)
            {
                // One broken animation must not stop every other one.
                Debug.LogError("A " + animation.Kind + " animation failed and was dropped: " + failure);
                animation.Discard();
                goesOn = false;
            }
            // A callback may have stopped the animation already, or started it again.
            if (!goesOn && animation.queued && !animation.isPlaying)
            {
                TakeOffRunning(animation);
                Recycle(animation);
            }
        }
    }

    private static void TakeOffRunning(VuAnimation animation)
    {
        if (!animation.queued)
            return;
        s_Running.Remove(animation);
        animation.queued = false;
    }

    public VuAnimation Acquire(VuAnimation.ANIM_TYPE type)
    {
        VuLinkedList<VuAnimation> pool = IsKnownKind(type) ? s_Pools[(int)type] : null;
        if (pool == null || pool.Head == null)
            return CreateKind(type);
        VuAnimation animation = pool.Head;
        TakeOutOfPool(animation);
        return animation;
    }

    private static void TakeOutOfPool(VuAnimation animation)
    {
        s_Pools[(int)animation.Kind].Remove(animation);
        animation.pooled = false;
    }

    public static bool IsKnownKind(VuAnimation.ANIM_TYPE type)
    {
        return type >= VuAnimation.ANIM_TYPE.ClipPlayer && type <= VuAnimation.ANIM_TYPE.PitchTween;
    }

    // A new animation of the kind; null for a number that names no kind.
    public VuAnimation CreateKind(VuAnimation.ANIM_TYPE type)
    {
        switch (type)
        {
        case VuAnimation.ANIM_TYPE.ClipPlayer: return new ClipPlayer();
        case VuAnimation.ANIM_TYPE.SpriteColorTween: return new SpriteColorTween();
        case VuAnimation.ANIM_TYPE.MaterialColorTween: return new MaterialColorTween();
        case VuAnimation.ANIM_TYPE.TextColorTween: return new TextColorTween();
        case VuAnimation.ANIM_TYPE.PositionTween: return new PositionTween();
        case VuAnimation.ANIM_TYPE.PositionPunch: return new PositionPunch();
        case VuAnimation.ANIM_TYPE.PositionJitter: return new PositionJitter();
        case VuAnimation.ANIM_TYPE.PositionWobble: return new PositionWobble();
        case VuAnimation.ANIM_TYPE.PositionShake: return new PositionShake();
        case VuAnimation.ANIM_TYPE.ScaleTween: return new ScaleTween();
        case VuAnimation.ANIM_TYPE.ScalePunch: return new ScalePunch();
        case VuAnimation.ANIM_TYPE.RotationTween: return new RotationTween();
        case VuAnimation.ANIM_TYPE.RotationPunch: return new RotationPunch();
        case VuAnimation.ANIM_TYPE.RotationShake: return new RotationShake();
        case VuAnimation.ANIM_TYPE.RotationWobble: return new RotationWobble();
        case VuAnimation.ANIM_TYPE.VolumeTween: return new VolumeTween();
        case VuAnimation.ANIM_TYPE.PitchTween: return new PitchTween();
        default: return null;
        }
    }

    // Puts an animation in the pool of its kind, first taking it off the running list (without a callback) when
    // it is still there. An animation already pooled stays where it is; one of a kind the pump does not make is
    // only let go.
    public static void Recycle(VuAnimation animation)
    {
        if (animation == null || animation.pooled)
            return;
        if (animation.queued)
        {
            animation.isPlaying = false;
            TakeOffRunning(animation);
        }
        animation.ClearReferences();
        if (!IsKnownKind(animation.Kind))
            return;
        int kind = (int)animation.Kind;
        if (s_Pools[kind] == null)
            s_Pools[kind] = new VuLinkedList<VuAnimation>();
        s_Pools[kind].Add(animation);
        animation.pooled = true;
    }

    // Finishes (end value) or halts (where it stands) a running animation; its finished callback runs either way.
    // False when it was not running; otherwise whether nothing runs any more.
    public bool StopOne(VuAnimation animation, bool finish)
    {
        if (animation == null || !animation.isPlaying)
            return false;
        if (finish)
            animation.Finish();
        else
            animation.Halt();
        if (animation.queued && !animation.isPlaying)
        {
            TakeOffRunning(animation);
            Recycle(animation);
        }
        return s_Running.Count == 0;
    }

    public bool StopOne(VuAnimation animation)
    {
        return StopOne(animation, false);
    }

    public bool StopAllOf(object subject, bool finish)
    {
        StopWhere(subject, false, VuAnimation.ANIM_TYPE.ClipPlayer, finish);
        return true;
    }

    public bool StopAllOf(object subject)
    {
        return StopAllOf(subject, false);
    }

    public void StopKind(object subject, VuAnimation.ANIM_TYPE type, bool finish)
    {
        StopWhere(subject, true, type, finish);
    }

    public static void FinishAllOf(object subject)
    {
        if (IsCreated)
            s_SharedPump.StopAllOf(subject, true);
    }

    // Stops the running animations of a subject (of one kind when asked). Callbacks may stop or start others
    // during the walk; the list keeps the walk on course.
    private void StopWhere(object subject, bool oneKind, VuAnimation.ANIM_TYPE type, bool finish)
    {
        VuListCursor<VuAnimation> walk = s_Running.Begin();
        try
        {
            for (; !walk.Done; walk.AdvanceKeep())
            {
                VuAnimation animation = walk.Current;
                if (ReferenceEquals(animation.GetTarget(), subject) && (!oneKind || animation.Kind == type))
                    StopOne(animation, finish);
            }
        }
        finally
        {
            walk.End();
        }
    }

    // Starts one animation per element and subject: the colour elements on every extra subject, then every
    // element on the primary subject. An element of an unknown kind is reported and skipped.
    public void StartTransition(VuTransition transition)
    {
        VuAnimation.ANIM_TYPE[] kinds = transition.elementKinds;
        ElementParams[] parameters = transition.elementParams;
        if (kinds == null)
            return;
        for (int i = 0; i < kinds.Length; ++i)
        {
            VuAnimation.ANIM_TYPE type = kinds[i];
            if (!IsKnownKind(type) || parameters == null || i >= parameters.Length || parameters[i] == null)
            {
                Debug.LogWarning("Transition \"" + transition.name + "\": element " + i + " (kind " + (int)type +
                                 ") cannot be played and is skipped.");
                continue;
            }
            if (VuTransition.AnimatesExtraSubjects(type))
                StartOnExtraSubjects(transition, type, parameters[i]);
            if (transition.PrimarySubject != null)
                StartElement(transition, type, parameters[i], transition.PrimarySubject);
        }
    }

    private void StartOnExtraSubjects(VuTransition transition, VuAnimation.ANIM_TYPE type, ElementParams parameters)
    {
        VuLinkedList<VuListNode<GameObject>> subjects = transition.ExtraSubjects;
        if (subjects == null || subjects.Head == null)
            return;
        VuListCursor<VuListNode<GameObject>> walk = subjects.Begin();
        try
        {
            for (; !walk.Done; walk.AdvanceKeep())
                StartElement(transition, type, parameters, walk.Current.val);
        }
        finally
        {
            walk.End();
        }
    }

    private void StartElement(VuTransition transition, VuAnimation.ANIM_TYPE type, ElementParams parameters,
                              GameObject subject)
    {
        if (subject == null)
            return;
        VuAnimation animation = Acquire(type);
        parameters.transition = transition;
        bool started;
        try
        {
            started = animation.StartFromParams(subject, parameters);
        }
        catch (Exception failure)
        {
            // Like a subject without the animated part: the other elements still play and the transition ends.
            Debug.LogError("Transition \"" + transition.name + "\": a " + type + " element failed to start on \"" +
                           subject.name + "\": " + failure.Message);
            started = false;
        }
        if (!started)
        {
            Recycle(animation);
            return;
        }
        if (!animation.isPlaying)
            return;
        VuListNode<VuAnimation> node = transition.NewRunningNode();
        node.val = animation;
        animation.Tag = node;
    }
}
