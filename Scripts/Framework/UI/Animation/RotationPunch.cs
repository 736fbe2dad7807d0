using OxbelEngine;

// Punches an object's local rotation, on its Euler angles.
public class RotationPunch : PunchOscillator
{
    public RotationPunch() : base(ANIM_TYPE.RotationPunch, Channel.Rotation)
    {
    }

    public static RotationPunch Begin(GameObject target, Vector3 amplitude, float duration, float delay,
                             VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<RotationPunch>(ANIM_TYPE.RotationPunch, target, amplitude, duration, delay, started, finished);
    }
}
