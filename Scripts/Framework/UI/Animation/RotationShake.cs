using OxbelEngine;

// Shakes an object's local rotation, on its Euler angles. Its values are used as given: a negative amplitude
// mirrors the motion on that axis.
public class RotationShake : ShakeOscillator
{
    public RotationShake() : base(ANIM_TYPE.RotationShake, Channel.Rotation, false)
    {
    }

    public static RotationShake Begin(GameObject target, Vector3 amplitude, float periods, float duration,
                                      float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<RotationShake>(ANIM_TYPE.RotationShake, target, amplitude, periods, duration, delay, started,
                                    finished);
    }
}
