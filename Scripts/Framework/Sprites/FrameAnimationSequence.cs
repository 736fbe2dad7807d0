using System;
using OxbelEngine;

// Plays several grid animations one after the other, with a loop count and ping-pong of its own.
[Serializable]
public class FrameAnimationSequence
{
    public string name;
    public GridFrameAnimation[] subAnimations = new GridFrameAnimation[0];
    // -1 never ends.
    public int loopCount;
    public bool pingPong;
    public float framerate = 15.0F;
    public EndAction endAction = EndAction.Stop;
    // The sub-animation playing.
    protected int currentSub;
    protected int frameStep = 1;
    protected int loopsDone;
    // Seconds of the whole run with loops; -1 when it never ends.
    protected float length;
    protected bool lastStepResult;
    // Frames stepped so far in the current direction.
    protected int m_FrameIndex = -1;

    public FrameAnimationSequence()
    {
    }

    public FrameAnimationSequence(FrameAnimationSequence other)
    {
        name = other.name;
        loopCount = other.loopCount;
        pingPong = other.pingPong;
        framerate = other.framerate;
        endAction = other.endAction;
        currentSub = other.currentSub;
        frameStep = other.frameStep;
        loopsDone = other.loopsDone;
        length = other.length;
        subAnimations = new GridFrameAnimation[other.subAnimations.Length];
        for (int i = 0; i < subAnimations.Length; ++i)
            subAnimations[i] = (GridFrameAnimation)other.subAnimations[i].Clone();
        CalcLength();
    }

    public FrameAnimationSequence Clone()
    {
        return new FrameAnimationSequence(this);
    }

    public int frameIndex
    {
        get { return m_FrameIndex; }
    }

    public GridFrameAnimation GetCurrentAnim()
    {
        return subAnimations[currentSub];
    }

    public void BuildFromCells(SpriteRoot sprite)
    {
        foreach (GridFrameAnimation sub in subAnimations)
            sub.BuildFromCells(sprite);
        CalcLength();
    }

    // Steps the current sub-animation; when it has ended, moves on to the neighbouring one (turning or looping
    // at the ends of the sequence) and steps that. False once the whole sequence has ended.
    public bool GetNextFrame(ref SPRITE_FRAME next)
    {
        int count = subAnimations.Length;
        if (count < 1)
            return false;
        lastStepResult = subAnimations[currentSub].GetNextFrame(ref next);
        if (lastStepResult)
        {
            m_FrameIndex += frameStep;
            return true;
        }
        int following = currentSub + frameStep;
        if (following >= 0 && following < count)
        {
            currentSub = following;
            EnterSub(frameStep < 0, frameStep < 0, ref next);
        }
        else if (frameStep > 0 && pingPong)
        {
            frameStep = -1;
            currentSub = Mathf.Clamp(currentSub - 1, 0, count - 1);
            EnterSub(true, true, ref next);
        }
        else if (loopsDone + 1 > loopCount && loopCount != -1)
            return false;
        else
        {
            ++loopsDone;
            if (pingPong)
            {
                frameStep = -frameStep;
                currentSub = Mathf.Clamp(currentSub + frameStep, 0, count - 1);
                EnterSub(frameStep < 0, true, ref next);
            }
            else
            {
                currentSub = 0;
                m_FrameIndex = -1;
                subAnimations[0].Reset();
            }
        }
        m_FrameIndex += frameStep;
        subAnimations[currentSub].GetNextFrame(ref next);
        return true;
    }

    // Rewinds the sub-animation just entered, backwards from its end when asked, and takes a first step when
    // asked (the caller then steps it once more).
    private void EnterSub(bool backwards, bool stepOnce, ref SPRITE_FRAME next)
    {
        GridFrameAnimation sub = subAnimations[currentSub];
        sub.Reset();
        if (backwards)
            sub.PlayInReverse();
        if (stepOnce)
            sub.GetNextFrame(ref next);
    }

    public SPRITE_FRAME GetCurrentFrame()
    {
        return subAnimations[Mathf.Max(currentSub, 0)].GetCurrentFrame();
    }

    public void AddSubAnimation(int i, SPRITE_FRAME[] f)
    {
        if (i < 0 || i >= subAnimations.Length)
            return;
        subAnimations[i].AddSubAnimation(f);
        CalcLength();
    }

    public void AddSubAnimation(GridFrameAnimation a)
    {
        GridFrameAnimation[] grown = new GridFrameAnimation[subAnimations.Length + 1];
        subAnimations.CopyTo(grown, 0);
        grown[subAnimations.Length] = a;
        subAnimations = grown;
        CalcLength();
    }

    public void SetAnim(int i, SPRITE_FRAME[] f)
    {
        if (i < 0 || i >= subAnimations.Length)
            return;
        subAnimations[i].SetAnim(f);
        CalcLength();
    }

    public void PlayInReverse()
    {
        foreach (GridFrameAnimation sub in subAnimations)
            sub.PlayInReverse();
        frameStep = -1;
        m_FrameIndex = CountFramesShown() - 1;
        currentSub = subAnimations.Length - 1;
    }

    public void Reset()
    {
        currentSub = 0;
        frameStep = 1;
        loopsDone = 0;
        m_FrameIndex = -1;
        foreach (GridFrameAnimation sub in subAnimations)
            sub.Reset();
    }

    // Puts the sequence at position p (0 to 1) of its whole run, loops included.
    public void SetPosition(float p)
    {
        p = Mathf.Clamp01(p);
        if (loopCount < 1)
        {
            SeekFraction(p);
            return;
        }
        float loopShare = 1.0F / (loopCount + 1);
        loopsDone = Mathf.FloorToInt(p / loopShare);
        SeekFraction((p - loopsDone * loopShare) / loopShare);
    }

    // Puts the sequence at position p (0 to 1) of one pass: each sub-animation takes the share of the pass that
    // its frames take of all frames shown. In a ping-pong the first half runs forward, the second backward.
    public void SeekFraction(float p)
    {
        int count = subAnimations.Length;
        int total = CountFramesShown();
        if (count < 1 || total <= 0)
            return;
        bool backwards = pingPong && p >= 0.5F;
        if (pingPong)
            p = backwards ? (p - 0.5F) / 0.5F : 2 * p;
        frameStep = backwards ? -1 : 1;
        int sub = backwards ? count - 1 : 0;
        int last = backwards ? 0 : count - 1;
        int framesBefore = 0;
        float remaining = p;
        float share = Share(sub, total);
        while (sub != last && share < remaining)
        {
            remaining -= share;
            framesBefore += Mathf.Max(0, subAnimations[sub].CountFramesShown());
            sub += frameStep;
            share = Share(sub, total);
        }
        currentSub = sub;
        float within = share > 0 ? Mathf.Clamp01(remaining / share) : 0;
        if (backwards)
        {
            subAnimations[sub].SetPlayDirection(-1);
            subAnimations[sub].SetPosition(1 - within);
        }
        else
            subAnimations[sub].SetPosition(within);
        int shownHere = Mathf.Max(0, subAnimations[sub].CountFramesShown());
        m_FrameIndex = Mathf.Min(framesBefore + (int)(within * shownHere), total - 1);
    }

    private float Share(int sub, int total)
    {
        return Mathf.Max(0, subAnimations[sub].CountFramesShown()) / (float)total;
    }

    public void CalcLength()
    {
        if (loopCount < 0)
        {
            length = -1;
            return;
        }
        float pass = 0;
        foreach (GridFrameAnimation sub in subAnimations)
            pass += sub.GetDuration();
        if (pingPong)
            pass *= 2;
        length = pass + loopCount * pass;
    }

    public float GetLength()
    {
        return length;
    }

    public int CountFramesShown()
    {
        int total = 0;
        foreach (GridFrameAnimation sub in subAnimations)
            total += sub.CountFramesShown();
        return total;
    }
}
