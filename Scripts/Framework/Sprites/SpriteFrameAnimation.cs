using OxbelEngine;

// One frame animation of a sprite: its frames, frame rate, loop count, ping-pong and reverse play, and a cursor
// that GetNextFrame moves one frame at a time. The animated sprites decide when a frame is due and show the
// frame they get; this class draws nothing.
public class SpriteFrameAnimation
{
    public SPRITE_FRAME[] frames = new SPRITE_FRAME[0];
    public string name;
    // The frame shown last; -1 before the first.
    protected int m_CurrentFrame = -1;
    // +1 forward, -1 backward.
    protected int m_FrameStep = 1;
    protected int loopsDone;
    // A restart begins at the last frame.
    protected bool playInReverse;
    // Seconds of one pass through all frames.
    protected float length;
    // Loops after the first pass; -1 never ends.
    public int loopCount;
    // Turn around at the ends instead of restarting.
    public bool pingPong;
    public float framerate = 15.0F;
    // The animation's position in its owner's list.
    public int index = -1;
    public EndAction endAction = EndAction.Stop;

    public SpriteFrameAnimation()
    {
    }

    public SpriteFrameAnimation(SpriteFrameAnimation other)
    {
        CopyFrom(other);
    }

    public int currentFrame
    {
        get { return m_CurrentFrame; }
    }

    public int frameStep
    {
        get { return m_FrameStep; }
    }

    // Everything but the index, which belongs to the owner's list.
    protected void CopyFrom(SpriteFrameAnimation other)
    {
        frames = (SPRITE_FRAME[])other.frames.Clone();
        name = other.name;
        loopCount = other.loopCount;
        pingPong = other.pingPong;
        framerate = other.framerate;
        endAction = other.endAction;
        m_CurrentFrame = other.m_CurrentFrame;
        m_FrameStep = other.m_FrameStep;
        loopsDone = other.loopsDone;
        playInReverse = other.playInReverse;
        length = other.length;
        CalcLength();
    }

    public virtual SpriteFrameAnimation Clone()
    {
        return new SpriteFrameAnimation(this);
    }

    // Takes the definition's frames and settings; a definition without frames changes nothing, and a missing
    // frame layout is reported and ends the copy at that frame.
    public void Copy(SpriteAnimationDef def, int animationIndex)
    {
        if (def == null || def.layouts == null)
            return;
        frames = new SPRITE_FRAME[def.layouts.Length];
        index = animationIndex;
        name = def.name;
        loopCount = def.repeatCount;
        pingPong = def.backAndForth;
        framerate = def.framesPerSecond;
        endAction = (EndAction)def.endAction;
        for (int i = 0; i < frames.Length; ++i)
        {
            if (def.layouts[i] == null)
            {
                Debug.LogError("Sprite animation \"" + def.name + "\": frame " + i + " has no layout");
                break;
            }
            frames[i] = def.layouts[i].ToRecord();
        }
        CalcLength();
    }

    public void Reset()
    {
        m_CurrentFrame = -1;
        m_FrameStep = 1;
        loopsDone = 0;
        playInReverse = false;
    }

    // The next step shows the last frame.
    public void PlayInReverse()
    {
        m_FrameStep = -1;
        m_CurrentFrame = frames.Length;
        loopsDone = 0;
        playInReverse = true;
    }

    public void SetPlayDirection(int direction)
    {
        if (direction < 0)
        {
            m_FrameStep = -1;
            playInReverse = true;
        }
        else
            m_FrameStep = 1;
    }

    // Moves to the next frame, turning or looping at the ends; false (and next untouched) once the animation
    // has ended. The turn of a ping-pong at its far end does not count as a loop.
    public bool GetNextFrame(ref SPRITE_FRAME next)
    {
        int count = frames.Length;
        if (count < 1)
            return false;
        int following = m_CurrentFrame + m_FrameStep;
        if (following >= 0 && following < count)
            m_CurrentFrame = following;
        else if (m_FrameStep > 0 && pingPong)
        {
            m_FrameStep = -1;
            m_CurrentFrame = Mathf.Clamp(m_CurrentFrame - 1, 0, count - 1);
        }
        else if (loopsDone + 1 > loopCount && loopCount != -1)
            return false;
        else
        {
            ++loopsDone;
            if (pingPong)
            {
                m_FrameStep = -m_FrameStep;
                m_CurrentFrame = Mathf.Clamp(m_CurrentFrame + m_FrameStep, 0, count - 1);
            }
            else
                m_CurrentFrame = playInReverse ? count - 1 : 0;
        }
        next = frames[m_CurrentFrame];
        return true;
    }

    public SPRITE_FRAME GetCurrentFrame()
    {
        return frames[Mathf.Max(m_CurrentFrame, 0)];
    }

    public SPRITE_FRAME GetFrame(int i)
    {
        return frames[i];
    }

    public void SetAnim(SPRITE_FRAME[] f)
    {
        frames = f;
        CalcLength();
    }

    public void AddSubAnimation(SPRITE_FRAME[] f)
    {
        SPRITE_FRAME[] joined = new SPRITE_FRAME[frames.Length + f.Length];
        frames.CopyTo(joined, 0);
        f.CopyTo(joined, frames.Length);
        frames = joined;
        CalcLength();
    }

    // Frames cut from a grid of cells row by row, rows running down the texture; start is the first cell's
    // corner and cell the cell size, both in UV units.
    public SPRITE_FRAME[] BuildFromCells(Vector2 start, Vector2 cell, int cols, int rows, int total)
    {
        frames = new SPRITE_FRAME[total];
        int k = 0;
        for (int row = 0; row < rows && k < total; ++row)
            for (int column = 0; column < cols && k < total; ++column, ++k)
            {
                frames[k] = new SPRITE_FRAME(0);
                frames[k].uvs = new Rect(start.x + cell.x * column, start.y - cell.y * row, cell.x, cell.y);
            }
        for (; k < total; ++k)
            frames[k] = new SPRITE_FRAME(0);
        CalcLength();
        return frames;
    }

    // Frames laid left to right, starting a new row one cell lower when the next cell would pass the texture's
    // right edge. The length is not recomputed.
    public SPRITE_FRAME[] BuildFromWrappedCells(Vector2 start, Vector2 cell, int total)
    {
        frames = new SPRITE_FRAME[total];
        float x = start.x;
        float y = start.y;
        for (int k = 0; k < total; ++k)
        {
            if (k > 0)
            {
                x += cell.x;
                if (x + cell.x > 1.01F)
                {
                    x = 0;
                    y -= cell.y;
                }
            }
            frames[k] = new SPRITE_FRAME(0);
            frames[k].uvs = new Rect(x, y, cell.x, cell.y);
        }
        return frames;
    }

    // The grid's size does not matter: the cells wrap at the texture's edge.
    public SPRITE_FRAME[] BuildFromWrappedCells(Vector2 start, Vector2 cell, int cols, int rows, int total)
    {
        return BuildFromWrappedCells(start, cell, total);
    }

    public void SetCurrentFrame(int i)
    {
        if (i >= 0 && i < frames.Length)
            m_CurrentFrame = i;
    }

    // Places the cursor so that the next step, in the current direction, lands on frame i (clamped to the
    // frames).
    public void PutBefore(int i)
    {
        m_CurrentFrame = Mathf.Clamp(i, 0, Mathf.Max(frames.Length - 1, 0)) - m_FrameStep;
    }

    // Puts the animation at position p (0 to 1) of its whole run, loops and ping-pong turns included.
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
        float q = (p - loopsDone * loopShare) / loopShare;
        int last = frames.Length - 1;
        if (!pingPong)
            m_CurrentFrame = (int)(last * q);
        else if (q < 0.5F)
        {
            m_CurrentFrame = (int)(last * (q / 0.5F));
            m_FrameStep = 1;
        }
        else
        {
            m_CurrentFrame = last - (int)(last * ((q - 0.5F) / 0.5F));
            m_FrameStep = -1;
        }
    }

    public void SeekFraction(float p)
    {
        m_CurrentFrame = (int)((frames.Length - 1) * p);
    }

    public void CalcLength()
    {
        length = (1.0F / framerate) * frames.Length;
    }

    public float GetLength()
    {
        return length;
    }

    // Seconds of the whole run with loops and turns; -1 when it never ends.
    public float GetDuration()
    {
        if (loopCount < 0)
            return -1;
        float pass = pingPong ? 2 * length : length;
        return pass + loopCount * pass;
    }

    public int GetFrameCount()
    {
        return frames.Length;
    }

    // Frames the whole run shows; -1 when it never ends.
    public int CountFramesShown()
    {
        if (loopCount == -1)
            return -1;
        int shown = (loopCount + 1) * frames.Length;
        return pingPong ? 2 * shown : shown;
    }
}
