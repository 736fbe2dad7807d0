using System.Text;
using OxbelEngine;

// Frame animations and sequences: the frames they yield, named by their UV x (frame k of a probe animation sits
// at x = k), and the sizes they report.
public static class FrameAnimationProbe
{
    static SPRITE_FRAME[] Frames(int count)
    {
        SPRITE_FRAME[] frames = new SPRITE_FRAME[count];
        for (int k = 0; k < count; ++k)
        {
            frames[k] = new SPRITE_FRAME(0);
            frames[k].uvs = new Rect(k, 0, 1, 1);
        }
        return frames;
    }

    static SpriteFrameAnimation Animation(int frames, int loops, bool pingPong)
    {
        SpriteFrameAnimation animation = new SpriteFrameAnimation();
        animation.SetAnim(Frames(frames));
        animation.loopCount = loops;
        animation.pingPong = pingPong;
        return animation;
    }

    // Up to limit frames, then "end" when the animation ended.
    static string Run(SpriteFrameAnimation animation, int limit)
    {
        StringBuilder text = new StringBuilder();
        SPRITE_FRAME next = new SPRITE_FRAME(0);
        for (int i = 0; i < limit; ++i)
        {
            if (!animation.GetNextFrame(ref next))
                return text.Append("end").ToString();
            text.Append(next.uvs.x).Append(',');
        }
        return text.ToString();
    }

    public static string Playback()
    {
        SpriteFrameAnimation reverse = Animation(4, 1, false);
        reverse.PlayInReverse();
        SpriteFrameAnimation endless = Animation(2, -1, false);
        return Run(Animation(3, 0, false), 10) + "|" + Run(Animation(3, 0, true), 10) + "|" + Run(reverse, 10) +
               "|" + Run(Animation(3, 2, false), 20) + "|" + Run(endless, 7);
    }

    // An animation without frames ends at once and leaves the frame it was given untouched.
    public static string NoFrames()
    {
        SPRITE_FRAME next = new SPRITE_FRAME(0);
        next.uvs = new Rect(7, 7, 7, 7);
        bool stepped = new SpriteFrameAnimation().GetNextFrame(ref next);
        return stepped + " " + Show.R(next.uvs);
    }

    public static string CurrentFrameBounds()
    {
        SpriteFrameAnimation animation = Animation(3, 0, false);
        animation.SetCurrentFrame(1);
        animation.SetCurrentFrame(-1);
        animation.SetCurrentFrame(3);
        return animation.currentFrame.ToString();
    }

    public static string Sizes()
    {
        SpriteFrameAnimation animation = Animation(4, 2, true);
        animation.framerate = 8;
        animation.CalcLength();
        SpriteFrameAnimation endless = Animation(4, -1, false);
        return Show.F(animation.GetLength()) + " " + Show.F(animation.GetDuration()) + " " +
               animation.CountFramesShown() + " " + Show.F(endless.GetDuration()) + " " + endless.CountFramesShown();
    }

    // Positions of a ping-pong animation with a loop: the frame and direction they put it on.
    public static string Positions()
    {
        SpriteFrameAnimation animation = Animation(5, 1, true);
        StringBuilder text = new StringBuilder();
        foreach (float p in new float[] { 0, 0.2F, 0.4F, 0.6F, 2 })
        {
            animation.SetPosition(p);
            text.Append(animation.currentFrame).Append(animation.frameStep > 0 ? "+" : "-").Append(' ');
        }
        return text.ToString().Trim();
    }

    public static string WrappedCells()
    {
        SPRITE_FRAME[] frames = new SpriteFrameAnimation().BuildFromWrappedCells(new Vector2(0, 1), new Vector2(0.25F, 0.5F), 5);
        StringBuilder text = new StringBuilder();
        foreach (SPRITE_FRAME frame in frames)
            text.Append(Show.R(frame.uvs));
        return text.ToString();
    }

    public static string GridCells()
    {
        SpriteFrameAnimation animation = new SpriteFrameAnimation();
        SPRITE_FRAME[] frames = animation.BuildFromCells(new Vector2(0.5F, 1), new Vector2(0.25F, 0.5F), 2, 2, 3);
        StringBuilder text = new StringBuilder();
        foreach (SPRITE_FRAME frame in frames)
            text.Append(Show.R(frame.uvs));
        return text + " " + Show.F(animation.GetLength());
    }

    // A definition becomes a runtime animation; a missing layout ends the copy with a report.
    public static string FromDefinition()
    {
        SpriteAnimationDef def = new SpriteAnimationDef("walk");
        def.layouts = new SpriteFrameLayout[] { new SpriteFrameLayout(), null };
        def.layouts[0].uvs = new Rect(0.5F, 0.25F, 0.125F, 0.125F);
        def.repeatCount = 2;
        def.backAndForth = true;
        def.framesPerSecond = 10;
        def.endAction = (int)EndAction.HideSprite;
        SpriteFrameAnimation animation = new SpriteFrameAnimation();
        animation.Copy(def, 4);
        return animation.name + " " + animation.index + " " + animation.loopCount + " " + animation.pingPong + " " +
               animation.framerate + " " + animation.endAction + " " + animation.GetFrameCount() + " " +
               Show.R(animation.GetFrame(0).uvs) + " " + Show.V(animation.GetFrame(0).scaleFactor);
    }

    static GridFrameAnimation Sub(int firstX, int count)
    {
        GridFrameAnimation sub = new GridFrameAnimation();
        SPRITE_FRAME[] frames = Frames(count);
        for (int k = 0; k < count; ++k)
            frames[k].uvs.x = firstX + k;
        sub.SetAnim(frames);
        return sub;
    }

    static string Run(FrameAnimationSequence sequence, int limit)
    {
        StringBuilder text = new StringBuilder();
        SPRITE_FRAME next = new SPRITE_FRAME(0);
        for (int i = 0; i < limit; ++i)
        {
            if (!sequence.GetNextFrame(ref next))
                return text.Append("end").ToString();
            text.Append(next.uvs.x).Append(',');
        }
        return text.ToString();
    }

    // Two sub-animations of frames 0-2 and 10-12: forward, then backward from the end.
    public static string Sequences()
    {
        FrameAnimationSequence forward = new FrameAnimationSequence();
        forward.AddSubAnimation(Sub(0, 3));
        forward.AddSubAnimation(Sub(10, 3));
        FrameAnimationSequence backward = forward.Clone();
        backward.PlayInReverse();
        return Run(forward, 10) + "|" + Run(backward, 10) + "|" + forward.CountFramesShown();
    }
}
