using OxbelEngine;

// Wobbles an object's local rotation, on its Euler angles.
public class RotationWobble : WobbleOscillator
{
    public RotationWobble() : base(ANIM_TYPE.RotationWobble, Channel.Rotation)
    {
    }

    public static RotationWobble Begin(GameObject target, Vector3 amplitude, Vector3 periods, float duration, float delay,
                             VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<RotationWobble>(ANIM_TYPE.RotationWobble, target, amplitude, periods, duration, delay, started, finished);
    }
}
