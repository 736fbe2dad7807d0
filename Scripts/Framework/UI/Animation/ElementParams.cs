using System;
using OxbelEngine;

// The authored settings of one transition element: timing, easing, value mode and the values. One record type
// serves every kind; each kind reads the fields it needs (see the kinds' StartFromParams).
[Serializable]
public class ElementParams
{
    // The owner; a started animation's finished callback reports to it. The pump points it at the playing
    // transition before starting the element.
    [NonSerialized]
    protected VuTransition m_Transition;
    // The clip a ClipPlayer plays.
    public string clipName = "";
    public VALUE_MODE valueMode = VALUE_MODE.Target;
    // Seconds before the animation moves.
    public float delay;
    // Seconds per pass; negative repeats without end.
    public float duration;
    public bool alternate;
    public bool repeatFromStart;
    public bool delayEachRepeat;
    public INTERP_TYPE easingType = INTERP_TYPE.Linear;
    public Color color = Color.white;
    public Color endColor = Color.white;
    // The transform tweens' value; the amplitude of the oscillating kinds.
    public Vector3 vector;
    // The end value in StartEnd mode; the wobble kinds' oscillations per axis.
    public Vector3 endVector;
    // Copied with the record; no kind reads it.
    public Vector3 spareVector;
    // The audio tweens' value, a ClipPlayer's blend weight, the shake kinds' oscillations.
    public float amount;
    // The audio tweens' end value in StartEnd mode.
    public float endAmount;

    public ElementParams(VuTransition owner)
    {
        m_Transition = owner;
    }

    // For loading from saved settings; the pump sets the owner before playing.
    public ElementParams() : this(null)
    {
    }

    public VuTransition transition
    {
        get { return m_Transition; }
        set { m_Transition = value; }
    }

    // Every field but the owner.
    public void CopyFrom(ElementParams other)
    {
        clipName = other.clipName;
        valueMode = other.valueMode;
        delay = other.delay;
        duration = other.duration;
        alternate = other.alternate;
        repeatFromStart = other.repeatFromStart;
        delayEachRepeat = other.delayEachRepeat;
        easingType = other.easingType;
        color = other.color;
        endColor = other.endColor;
        vector = other.vector;
        endVector = other.endVector;
        spareVector = other.spareVector;
        amount = other.amount;
        endAmount = other.endAmount;
    }
}
