using System;
using OxbelEngine;

// An animation that animates nothing and logs its timing: "<label> <elapsed>" for every value it applies, and its
// started callback, wraps, finish and finished callback. It can be told to fail when it applies a value.
public class CountingAnimation : VuAnimation
{
    private readonly string m_Label;
    public bool failOnApply;

    public CountingAnimation(string label)
    {
        m_Label = label;
        // A kind the pump does not make, so it is never pooled among real ones.
        kind = (ANIM_TYPE)100;
    }

    public void Play(float duration, float delay, bool backAndForth, bool delayRepeats)
    {
        alternate = backAndForth;
        delayEachRepeat = delayRepeats;
        SetTiming(duration, delay, Started, Finished);
        ResetTimers();
        VuAnimationPump.SharedPump.Enqueue(this);
    }

    private void Started(VuAnimation animation)
    {
        ScriptLog.Add(m_Label + " started playing " + IsPlaying);
    }

    private void Finished(VuAnimation animation)
    {
        ScriptLog.Add(m_Label + " finished");
    }

    public override object GetTarget()
    {
        return this;
    }

    protected override bool HasSubject()
    {
        return true;
    }

    public override bool StartFromParams(GameObject subject, ElementParams parameters)
    {
        return false;
    }

    public override void ApplyValue()
    {
        if (failOnApply)
            throw new InvalidOperationException("broken on purpose");
        ScriptLog.Add(m_Label + " " + Show.F(elapsed));
    }

    public override void OnWrap()
    {
        ScriptLog.Add(m_Label + " wrap");
    }

    public override void Finish()
    {
        ScriptLog.Add(m_Label + " finish");
        base.Finish();
    }
}
