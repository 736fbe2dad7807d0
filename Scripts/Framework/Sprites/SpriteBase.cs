using OxbelEngine;

// A sprite that can animate its frames: the timing fields an animated sprite steps with, the end-of-animation
// listener, the play-on-start settings and the registration with SpriteAnimationPump, which calls StepAnim once
// a frame while the sprite is registered. The six animation hooks do nothing here; the animated sprites fill
// them. A disabled or destroyed sprite leaves the pump and remembers to come back when enabled.
public abstract class SpriteBase : SpriteRoot
{
    public delegate void AnimCompleteDelegate(SpriteBase sprite);

    protected AnimCompleteDelegate animEndListener;
    // Start the animation at startAnimIndex when the sprite starts.
    public bool autoPlayAtStart;
    public int startAnimIndex;
    protected int m_CurrentAnimIndex;
    // Seconds accumulated towards the next frame.
    protected float frameTimer;
    // Seconds between frames: 1 / frame rate.
    protected float frameInterval;
    // Frames due in the current step.
    protected int framesDue;
    // On the pump's list; while disabled, that it was and goes back on when enabled.
    protected bool animating;
    // The pump pass during which the sprite last joined the pump.
    [HideInInspector]
    [System.NonSerialized]
    public int joinedPass;

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (hide)
            StopAnimationUpdates();
    }

    public override void OnDisable()
    {
        base.OnDisable();
        if (!animating)
            return;
        LeaveAnimationPump();
        animating = true;
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!Application.isPlaying || !animating)
            return;
        animating = false;
        JoinAnimationPump();
    }

    public override void OnDestroy()
    {
        if (animating)
        {
            LeaveAnimationPump();
            animating = true;
        }
        base.OnDestroy();
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        SpriteBase other = s as SpriteBase;
        if (other == null)
            return;
        startAnimIndex = other.startAnimIndex;
        autoPlayAtStart = other.autoPlayAtStart;
    }

    public override void Clear()
    {
        base.Clear();
        animEndListener = null;
    }

    public virtual void StopAnim()
    {
    }

    public virtual void PlayAnimInReverse(string animationName)
    {
    }

    public virtual void PlayAnimInReverse(int index)
    {
    }

    public virtual void PlayAnim(string animationName)
    {
    }

    public virtual void PlayAnim(int index)
    {
    }

    // Advances the playing animation by elapsed seconds; whether it still runs.
    public virtual bool StepAnim(float elapsed)
    {
        return false;
    }

    public void SetAnimEndListener(AnimCompleteDelegate listener)
    {
        animEndListener = listener;
    }

    public void SetResizeListener(SpriteResizedDelegate listener)
    {
        resizeListener = listener;
    }

    // 0 gives an infinite interval; the animated sprites raise the rate to at least 0.0001 first.
    public void SetFramerate(float fps)
    {
        frameInterval = 1.0F / fps;
    }

    // Only while the application plays.
    public void JoinAnimationPump()
    {
        if (animating || !Application.isPlaying)
            return;
        animating = true;
        SpriteAnimationPump.Add(this);
    }

    public void LeaveAnimationPump()
    {
        if (animating)
            SpriteAnimationPump.Remove(this);
        animating = false;
    }

    public void StopAnimationUpdates()
    {
        if (animating)
            LeaveAnimationPump();
    }

    // Stops the animation and returns the sprite to its static frame.
    public void UpdateFrameAndSize()
    {
        if (animating)
            StopAnim();
        InitUVs();
        ApplyUVOffset();
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public bool IsAnimating()
    {
        return animating;
    }

    public int currentAnimIndex
    {
        get { return m_CurrentAnimIndex; }
        set { m_CurrentAnimIndex = value; }
    }

    public void ResumeAnim(bool play)
    {
        if (play)
            PlayAnim(m_CurrentAnimIndex);
    }

    protected enum FrameStep
    {
        // No frame came due.
        NotDue,
        // frameInfo holds the last frame that came due.
        Advanced,
        // The animation ran out; frameInfo holds its last frame.
        Ended,
    }

    // Frames are due every 1 / frame rate seconds (the rate raised to at least 0.0001); the first step of 0
    // seconds shows a frame at once.
    protected void StartFrameTiming(SpriteFrameAnimation anim)
    {
        anim.framerate = Mathf.Max(0.0001F, anim.framerate);
        frameInterval = 1.0F / anim.framerate;
        frameTimer = frameInterval;
    }

    // Moves the animation over every frame that came due in elapsed seconds more.
    protected FrameStep AdvanceFrameTimer(SpriteFrameAnimation anim, float elapsed)
    {
        frameTimer += Mathf.Max(0, elapsed);
        framesDue = (int)(frameTimer / frameInterval);
        if (framesDue < 1)
            return FrameStep.NotDue;
        for (; framesDue > 0; --framesDue)
        {
            if (!anim.GetNextFrame(ref frameInfo))
                return FrameStep.Ended;
            frameTimer -= frameInterval;
        }
        return FrameStep.Advanced;
    }

    // What an animation does when it runs out of frames. The sprite leaves the pump first (unless it plays its
    // default animation next), so a sprite deactivated by its end action does not come back to end again. The
    // listener hears of every end once; false when the sprite plays on or is gone.
    protected bool RunEndAction(EndAction action)
    {
        if (action != EndAction.PlayDefaultAnimation)
            StopAnimationUpdates();
        switch (action)
        {
        case EndAction.Stop:
            ShowFrameRecord();
            break;
        case EndAction.ShowStaticFrame:
            StopAnim();
            break;
        case EndAction.PlayDefaultAnimation:
            if (animEndListener != null)
                animEndListener(this);
            PlayAnim(startAnimIndex);
            return false;
        case EndAction.HideSprite:
            Hide(true);
            break;
        case EndAction.DeactivateObject:
            gameObject.active = false;
            break;
        case EndAction.DestroyObject:
            if (animEndListener != null)
                animEndListener(this);
            OnDestroy();
            Destroy(gameObject);
            return false;
        }
        if (animEndListener != null)
            animEndListener(this);
        return true;
    }

    // The frame record on screen: its UVs with the inset, and the size when it follows the frame.
    protected void ShowFrameRecord()
    {
        uvRect = frameInfo.uvs;
        ApplyUVOffset();
        if (autoResize || pixelPerfect)
            CalcSize();
    }
}
