using OxbelEngine;

// Rings a local value around its rest value along the punch curve, which is still at the start and the end of
// each pass.
public abstract class PunchOscillator : AmplitudeOscillator
{
    protected float progress;

    protected PunchOscillator(ANIM_TYPE type, Channel channel) : base(type, channel, true)
    {
    }

    public override void ApplyValue()
    {
        progress = Progress;
        current = new Vector3(start.x + PunchCurve(magnitude.x, progress), start.y + PunchCurve(magnitude.y, progress),
                              start.z + PunchCurve(magnitude.z, progress));
        WriteLocal(current);
    }
}
