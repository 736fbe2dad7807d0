using System.Collections;
using OxbelEngine;

// The life of a tween on its object: wait out the delay, begin (callbacks, conflicts, start values, kinematic
// hold), step once per update (or per fixed step on a rigid body), finish each run exactly on its end, and loop or
// end. The engine's messages drive it; the registry and the component go when it ends.
public partial class TweenComponent
{
    // Set once the tween was ended: it steps no more while the engine's delayed destruction is under way.
    private bool m_Ended;

    private IEnumerator Start()
    {
        if (m_Ended || argTable == null)
            yield break;
        if (0.0F < delaySeconds)
            yield return StartCoroutine("RunDelay");
        BeginTween();
    }

    void Update()
    {
        if (running && !physicsDriven)
            StepOrFinish();
    }

    void FixedUpdate()
    {
        if (running && physicsDriven)
            StepOrFinish();
    }

    // Moving, shaking and kicking tweens with a look target keep turning the object towards it.
    void LateUpdate()
    {
        if (!running || !argTable.ContainsKey(TweenKeys.LookTarget))
            return;
        if (familyName == TweenKeys.Translation || familyName == TweenKeys.Jitter || familyName == TweenKeys.Kick)
            FollowLookClean(gameObject, argTable);
    }

    void OnEnable()
    {
        if (running)
            HoldKinematic();
        if (!paused)
            return;
        paused = false;
        if (0.0F < delaySeconds)
        {
            resumedFromPause = true;
            ContinueDelay();
        }
    }

    void OnDisable()
    {
        ReleaseKinematic();
    }

    // A progress that is not a number counts as the end.
    private void StepOrFinish()
    {
        bool more = playingBackwards ? 0.0F < progress : progress < 1.0F;
        if (more)
            AdvanceTween();
        else
            FinishTween();
    }

    private void BeginTween()
    {
        if (m_Ended)
            return;
        InvokeCallback(TweenKeys.StartCallback);
        if (!restartingLoop)
        {
            StopConflictingTweens();
            if (!m_Ended)
                PrepareTargets();
        }
        if (m_Ended)
            return;
        if (familyName == TweenKeys.OneShot)
            soundSource.PlayOneShot(soundSource.clip);
        if (MovesObject())
            HoldKinematic();
        running = true;
    }

    private bool MovesObject()
    {
        switch (familyName)
        {
        case TweenKeys.Translation:
        case TweenKeys.Scaling:
        case TweenKeys.Turning:
        case TweenKeys.Kick:
        case TweenKeys.Jitter:
        case TweenKeys.Facing: return true;
        default: return false;
        }
    }

    // Started by name, so that a pause can stop it; after a pause it begins the tween itself.
    private IEnumerator RunDelay()
    {
        delayStartTime = Time.time;
        yield return new WaitForSeconds(delaySeconds);
        if (resumedFromPause)
        {
            resumedFromPause = false;
            BeginTween();
        }
    }

    private IEnumerator RestartAfterDelay()
    {
        if (delaySeconds > 0.0F)
        {
            delayStartTime = Time.time;
            yield return new WaitForSeconds(delaySeconds);
        }
        restartingLoop = true;
        BeginTween();
    }

    // The step sees the progress of the previous update: the first step of a run is at progress 0.
    private void AdvanceTween()
    {
        stepFunction();
        InvokeCallback(TweenKeys.UpdateCallback);
        AdvanceProgress();
    }

    // Ends a run exactly on its end: 1 forwards, 0 backwards.
    private void FinishTween()
    {
        running = false;
        progress = playingBackwards ? 0.0F : 1.0F;
        stepFunction();
        if (familyName == TweenKeys.Number)
            InvokeCallback(TweenKeys.UpdateCallback);
        if (loopKind == LoopKind.None)
            EndTween();
        else
            LoopTween();
        InvokeCallback(TweenKeys.CompleteCallback);
    }

    // Later repetitions reuse the first one's start values.
    private void LoopTween()
    {
        ReleaseKinematic();
        if (loopKind == LoopKind.Restart)
        {
            progress = 0.0F;
            elapsedSeconds = 0.0F;
            stepFunction();
            StartCoroutine("RestartAfterDelay");
        }
        else if (loopKind == LoopKind.BackAndForth)
        {
            playingBackwards = !playingBackwards;
            elapsedSeconds = 0.0F;
            StartCoroutine("RestartAfterDelay");
        }
    }

    // A tween of no length (or a negative one) is at its end after its first step.
    private void AdvanceProgress()
    {
        if (ignoreTimeScale)
            elapsedSeconds += Time.realtimeSinceStartup - previousRealTime;
        else
            elapsedSeconds += Time.deltaTime;
        float fraction = durationSeconds > 0.0F ? elapsedSeconds / durationSeconds : 1.0F;
        progress = playingBackwards ? 1.0F - fraction : fraction;
        previousRealTime = Time.realtimeSinceStartup;
    }

    // Sends the method named under the callback key to its receiver ("<key>target", else this object) with the
    // value under "<key>params". Copies of a table made for child objects send nothing. A receiver that is gone
    // gets nothing.
    private void InvokeCallback(string key)
    {
        if (!argTable.ContainsKey(key) || argTable.ContainsKey(TweenKeys.ChildMarker))
            return;
        GameObject receiver = gameObject;
        object named = argTable[key + TweenKeys.Target];
        if (named != null)
        {
            receiver = named as GameObject;
            if (!receiver)
                return;
        }
        string method = argTable[key] as string;
        if (method == null)
        {
            Debug.LogError("Tween callback \"" + key + "\" must name a method; the tween on \"" + name + "\" stops.");
            EndTween();
            return;
        }
        receiver.SendMessage(method, argTable[key + TweenKeys.ParameterSuffix], SendMessageOptions.DontRequireReceiver);
    }

    // The table leaves the registry and the component goes (through the engine's delayed destruction, so the
    // messages of this frame still arrive). Ending twice is harmless.
    private void EndTween()
    {
        if (m_Ended)
            return;
        m_Ended = true;
        running = false;
        runningTweens.Remove(argTable);
        Destroy(this);
    }

    // A tween of the same family already running on the object with an identical table (ids aside) makes this one
    // the duplicate, which ends; one with any difference is replaced by this one. A Number tween ends the check.
    private void StopConflictingTweens()
    {
        foreach (TweenComponent other in GetComponents(typeof(TweenComponent)))
        {
            if (other.familyName == TweenKeys.Number)
                return;
            if (!other.running || other.familyName != familyName)
                continue;
            if (!SameTable(other.argTable))
            {
                other.EndTween();
                return;
            }
            EndTween();
        }
    }

    private bool SameTable(Hashtable other)
    {
        if (other.Count != argTable.Count)
            return false;
        foreach (DictionaryEntry entry in argTable)
        {
            if (!other.ContainsKey(entry.Key))
                return false;
            if ((string)entry.Key != TweenKeys.Id && !object.Equals(other[entry.Key], entry.Value))
                return false;
        }
        return true;
    }

    private void HoldKinematic()
    {
        Rigidbody body = rigidbody;
        if (body && !body.isKinematic)
        {
            madeKinematic = true;
            body.isKinematic = true;
        }
    }

    private void ReleaseKinematic()
    {
        Rigidbody body = rigidbody;
        if (madeKinematic && body && body.isKinematic)
        {
            madeKinematic = false;
            body.isKinematic = false;
        }
    }

    private void ContinueDelay()
    {
        StartCoroutine("RunDelay");
    }
}
