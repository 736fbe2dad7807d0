using OxbelEngine;

// Jumps an object's local position to a new random offset every frame, within an amplitude that falls linearly
// to 0 over the pass.
public class PositionJitter : AmplitudeOscillator
{
    protected Vector3 currentMagnitude;
    protected float progress;

    public PositionJitter() : base(ANIM_TYPE.PositionJitter, Channel.Position, false)
    {
    }

    public static PositionJitter Begin(GameObject target, Vector3 amplitude, float duration, float delay,
                                       VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PositionJitter>(ANIM_TYPE.PositionJitter, target, amplitude, duration, delay, started, finished);
    }

    public override void ApplyValue()
    {
        progress = Progress;
        currentMagnitude = magnitude - progress * magnitude;
        current = new Vector3(start.x + Spread(currentMagnitude.x), start.y + Spread(currentMagnitude.y),
                              start.z + Spread(currentMagnitude.z));
        WriteLocal(current);
    }

    private static float Spread(float amplitude)
    {
        return Random.Range(-amplitude, amplitude);
    }
}
