using OxbelEngine;

// An animated sprite for the pump tests: it plays a frame animation with the timing an animated sprite uses and
// logs "<name><frame>" for each frame it shows and "<name>:end" when the animation ends. It makes no mesh and
// needs no camera.
public class PumpTestSprite : SpriteBase
{
    private SpriteFrameAnimation m_Animation;
    // A sprite this one takes off the pump at its next step.
    private SpriteBase m_RemoveOnStep;

    public override void Awake()
    {
    }

    public override void Start()
    {
    }

    public override void SetState(int index)
    {
    }

    public override int GetStateIndex(string stateName)
    {
        return -1;
    }

    public override Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader)
    {
        return Vector2.zero;
    }

    // Ten frames a second of three frames, looping for ever; the first frame shows at once.
    public void PlayLooping()
    {
        Play(3, -1);
    }

    public void PlayOnce()
    {
        Play(3, 0);
    }

    private void Play(int frameCount, int loops)
    {
        SPRITE_FRAME[] frames = new SPRITE_FRAME[frameCount];
        for (int k = 0; k < frameCount; ++k)
        {
            frames[k] = new SPRITE_FRAME(0);
            frames[k].uvs = new Rect(k, 0, 1, 1);
        }
        m_Animation = new SpriteFrameAnimation();
        m_Animation.SetAnim(frames);
        m_Animation.loopCount = loops;
        m_Animation.framerate = 10;
        frameInterval = 1.0F / Mathf.Max(0.0001F, m_Animation.framerate);
        frameTimer = frameInterval;
        StepAnim(0);
        JoinAnimationPump();
    }

    public void RemoveOnStep(SpriteBase other)
    {
        m_RemoveOnStep = other;
    }

    public override bool StepAnim(float elapsed)
    {
        if (m_RemoveOnStep != null)
        {
            m_RemoveOnStep.LeaveAnimationPump();
            m_RemoveOnStep = null;
        }
        frameTimer += Mathf.Max(0, elapsed);
        framesDue = (int)(frameTimer / frameInterval);
        while (framesDue > 0)
        {
            if (!m_Animation.GetNextFrame(ref frameInfo))
            {
                ScriptLog.Add(name + ":end");
                LeaveAnimationPump();
                return false;
            }
            --framesDue;
            frameTimer -= frameInterval;
            ScriptLog.Add(name + frameInfo.uvs.x);
        }
        return true;
    }

    public void ReportAnimating()
    {
        ScriptLog.Add(name + (IsAnimating() ? " animating" : " idle"));
    }
}

// Pump controls for the tests.
public static class PumpProbe
{
    public static void SetTimeScale(float scale)
    {
        Time.timeScale = scale;
    }

    public static void DestroyPump()
    {
        SpriteAnimationPump pump = (SpriteAnimationPump)Object.FindObjectOfType(typeof(SpriteAnimationPump));
        if (pump != null)
            Object.DestroyImmediate(pump.gameObject);
    }

    public static string PumpStarted()
    {
        return SpriteAnimationPump.pumpStarted.ToString();
    }
}
