using OxbelEngine;

// The steps: once per update each applies the current progress (0 at the start, 1 at the end, falling while a run
// plays backwards) to the object. Absolute steps ease every component from slot 0 to slot 1 and, at progress
// exactly 1, apply slot 1 itself, so overshooting curves still end exactly. Relative steps apply only the change
// since their last step (kept in slot 3), so motion others make meanwhile is kept. On an object with a rigid body
// the moving steps put the transform back and hand the new pose to the body for the next physics step.
public partial class TweenComponent
{
    private float Ease(float start, float end)
    {
        return easingFunction(start, end, progress);
    }

    private Vector3 Ease(Vector3 start, Vector3 end)
    {
        return new Vector3(Ease(start.x, end.x), Ease(start.y, end.y), Ease(start.z, end.z));
    }

    private Vector2 Ease(Vector2 start, Vector2 end)
    {
        return new Vector2(Ease(start.x, end.x), Ease(start.y, end.y));
    }

    private Color Ease(Color start, Color end)
    {
        return new Color(Ease(start.r, end.r), Ease(start.g, end.g), Ease(start.b, end.b), Ease(start.a, end.a));
    }

    private Rect Ease(Rect start, Rect end)
    {
        return new Rect(Ease(start.x, end.x), Ease(start.y, end.y), Ease(start.width, end.width),
                        Ease(start.height, end.height));
    }

    private bool AtEnd()
    {
        return progress == 1.0F;
    }

    // Relative moves and turns land exactly on their end too, though they apply differences: curves such as the
    // default one stop short of it at progress 1.
    private Vector3 EaseToEnd(Vector3 start, Vector3 end)
    {
        return AtEnd() ? end : Ease(start, end);
    }

    private void SetPosition(Vector3 position)
    {
        if (useLocalSpace)
            transform.localPosition = position;
        else
            transform.position = position;
    }

    private void SetRotation(Vector3 eulerAngles)
    {
        if (useLocalSpace)
            transform.localRotation = Quaternion.Euler(eulerAngles);
        else
            transform.rotation = Quaternion.Euler(eulerAngles);
    }

    private void HandOverPosition()
    {
        Rigidbody body = rigidbody;
        if (!physicsDriven || !body)
            return;
        transform.position = poseBeforeStep;
        body.MovePosition(poseAfterStep);
    }

    private void HandOverRotation()
    {
        Rigidbody body = rigidbody;
        if (!physicsDriven || !body)
            return;
        transform.eulerAngles = poseBeforeStep;
        body.MoveRotation(Quaternion.Euler(poseAfterStep));
    }

    // While a look target turns the object, translations in its own space follow the angles it had at set-up.
    private bool HoldRotation(Vector3 setUpAngles, out Vector3 held)
    {
        held = Vector3.zero;
        if (!argTable.ContainsKey(TweenKeys.LookTarget))
            return false;
        held = transform.eulerAngles;
        transform.eulerAngles = setUpAngles;
        return true;
    }

    private void StepTranslationTo()
    {
        poseBeforeStep = transform.position;
        vec3Targets[2] = Ease(vec3Targets[0], vec3Targets[1]);
        SetPosition(vec3Targets[2]);
        if (AtEnd())
            SetPosition(vec3Targets[1]);
        poseAfterStep = transform.position;
        HandOverPosition();
    }

    // The eased fraction is clamped onto the path; with the face-along-path key the object looks a little ahead.
    private void StepTranslationPath()
    {
        poseBeforeStep = transform.position;
        float along = easingFunction(0.0F, 1.0F, progress);
        SetPosition(pathCurve.PointAt(Mathf.Clamp(along, 0.0F, 1.0F)));
        if (BoolArg(argTable, TweenKeys.FaceAlongPath, false))
        {
            float lead = FloatArg(argTable, TweenKeys.PathLead, TweenDefaults.pathLead);
            float ahead = easingFunction(0.0F, 1.0F, Mathf.Min(1.0F, progress + lead));
            argTable[TweenKeys.LookTarget] = pathCurve.PointAt(Mathf.Clamp(ahead, 0.0F, 1.0F));
        }
        poseAfterStep = transform.position;
        HandOverPosition();
    }

    private void StepTranslationRelative()
    {
        poseBeforeStep = transform.position;
        Vector3 held;
        bool holding = HoldRotation(vec3Targets[4], out held);
        vec3Targets[2] = EaseToEnd(vec3Targets[0], vec3Targets[1]);
        transform.Translate(vec3Targets[2] - vec3Targets[3], relativeSpace);
        vec3Targets[3] = vec3Targets[2];
        if (holding)
            transform.eulerAngles = held;
        poseAfterStep = transform.position;
        HandOverPosition();
    }

    private void StepScaling()
    {
        vec3Targets[2] = Ease(vec3Targets[0], vec3Targets[1]);
        transform.localScale = vec3Targets[2];
        if (AtEnd())
            transform.localScale = vec3Targets[1];
    }

    // The angles are eased as plain numbers: the generator put the end on the shorter arc.
    private void StepFacing()
    {
        vec3Targets[2] = EaseToEnd(vec3Targets[0], vec3Targets[1]);
        SetRotation(vec3Targets[2]);
    }

    private void StepTurningTo()
    {
        poseBeforeStep = transform.eulerAngles;
        vec3Targets[2] = Ease(vec3Targets[0], vec3Targets[1]);
        SetRotation(vec3Targets[2]);
        if (AtEnd())
            SetRotation(vec3Targets[1]);
        poseAfterStep = transform.eulerAngles;
        HandOverRotation();
    }

    private void StepTurningRelative()
    {
        poseBeforeStep = transform.eulerAngles;
        vec3Targets[2] = EaseToEnd(vec3Targets[0], vec3Targets[1]);
        transform.Rotate(vec3Targets[2] - vec3Targets[3], relativeSpace);
        vec3Targets[3] = vec3Targets[2];
        poseAfterStep = transform.eulerAngles;
        HandOverRotation();
    }

    // A fresh random offset in slot 2 whose bound shrinks from the amount (slot 1) to nothing over the run.
    private void DrawJitterOffset()
    {
        float f = 1.0F - progress;
        Vector3 amount = vec3Targets[1];
        float x = OxbelEngine.Random.Range(-amount.x * f, amount.x * f);
        float y = OxbelEngine.Random.Range(-amount.y * f, amount.y * f);
        float z = OxbelEngine.Random.Range(-amount.z * f, amount.z * f);
        vec3Targets[2] = new Vector3(x, y, z);
    }

    private void StepJitterPosition()
    {
        poseBeforeStep = transform.position;
        Vector3 held;
        bool holding = HoldRotation(vec3Targets[3], out held);
        transform.position = vec3Targets[0];
        DrawJitterOffset();
        transform.Translate(vec3Targets[2], relativeSpace);
        if (holding)
            transform.eulerAngles = held;
        poseAfterStep = transform.position;
        HandOverPosition();
    }

    private void StepJitterScale()
    {
        transform.localScale = vec3Targets[0];
        DrawJitterOffset();
        transform.localScale = transform.localScale + vec3Targets[2];
    }

    private void StepJitterRotation()
    {
        poseBeforeStep = transform.eulerAngles;
        transform.eulerAngles = vec3Targets[0];
        DrawJitterOffset();
        transform.Rotate(vec3Targets[2], relativeSpace);
        poseAfterStep = transform.eulerAngles;
        HandOverRotation();
    }

    // The kick's offset in slot 2: a decaying swing per axis of the amount's size and sign, none where it is 0.
    private void ComputeKickOffset()
    {
        Vector3 amount = vec3Targets[1];
        Vector3 offset = vec3Targets[2];
        offset.x = KickComponent(amount.x, offset.x);
        offset.y = KickComponent(amount.y, offset.y);
        offset.z = KickComponent(amount.z, offset.z);
        vec3Targets[2] = offset;
    }

    private float KickComponent(float amount, float previous)
    {
        if (amount > 0.0F)
            return TweenEasing.DecayingOscillation(amount, progress);
        if (amount < 0.0F)
            return -TweenEasing.DecayingOscillation(Mathf.Abs(amount), progress);
        return previous;
    }

    private void StepKickPosition()
    {
        poseBeforeStep = transform.position;
        Vector3 held;
        bool holding = HoldRotation(vec3Targets[4], out held);
        ComputeKickOffset();
        transform.Translate(vec3Targets[2] - vec3Targets[3], relativeSpace);
        vec3Targets[3] = vec3Targets[2];
        if (holding)
            transform.eulerAngles = held;
        poseAfterStep = transform.position;
        HandOverPosition();
    }

    private void StepKickRotation()
    {
        poseBeforeStep = transform.eulerAngles;
        ComputeKickOffset();
        transform.Rotate(vec3Targets[2] - vec3Targets[3], relativeSpace);
        vec3Targets[3] = vec3Targets[2];
        poseAfterStep = transform.eulerAngles;
        HandOverRotation();
    }

    private void StepKickScale()
    {
        ComputeKickOffset();
        transform.localScale = vec3Targets[0] + vec3Targets[2];
    }

    // The Number steps change nothing on the object: they leave the value for the update callback.
    private void StepNumberFloat()
    {
        floatTargets[2] = Ease(floatTargets[0], floatTargets[1]);
        argTable[TweenKeys.UpdateParameter] = AtEnd() ? floatTargets[1] : floatTargets[2];
    }

    private void StepNumberVector2()
    {
        vec2Targets[2] = Ease(vec2Targets[0], vec2Targets[1]);
        argTable[TweenKeys.UpdateParameter] = AtEnd() ? vec2Targets[1] : vec2Targets[2];
    }

    private void StepNumberVector3()
    {
        vec3Targets[2] = Ease(vec3Targets[0], vec3Targets[1]);
        argTable[TweenKeys.UpdateParameter] = AtEnd() ? vec3Targets[1] : vec3Targets[2];
    }

    private void StepNumberColor()
    {
        colorTargets[0, 2] = Ease(colorTargets[0, 0], colorTargets[0, 1]);
        argTable[TweenKeys.UpdateParameter] = AtEnd() ? colorTargets[0, 1] : colorTargets[0, 2];
    }

    private void StepNumberRect()
    {
        rectTargets[2] = Ease(rectTargets[0], rectTargets[1]);
        argTable[TweenKeys.UpdateParameter] = AtEnd() ? rectTargets[1] : rectTargets[2];
    }

    private void StepTint()
    {
        for (int i = 0; i < colorTargets.GetLength(0); ++i)
            colorTargets[i, 2] = Ease(colorTargets[i, 0], colorTargets[i, 1]);
        ApplyTint(2);
        if (AtEnd())
            ApplyTint(1);
    }

    private void StepSound()
    {
        vec2Targets[2] = Ease(vec2Targets[0], vec2Targets[1]);
        Vector2 levels = AtEnd() ? vec2Targets[1] : vec2Targets[2];
        soundSource.volume = levels.x;
        soundSource.pitch = levels.y;
    }

    // The clip was played when the tween began; the tween only lasts as long as it.
    private void StepOneShot()
    {
    }
}
