using System.Collections;
using OxbelEngine;

// Stands in for the framework's tween component until it exists: straight-line, constant-speed moves of an
// object's position (once, or back and forth for ever) and changes of its local scale, each after an optional
// delay, after which a finished one sends a named message to the object. A tween starts from where the object
// is when its delay ends, and then replaces a running tween of the same kind on the object. Steps with the
// scaled frame time, so a time scale of 0 holds it.
public class StandInTween : MonoBehaviour
{
    private enum Kind
    {
        Move,
        Scale,
    }

    private class Job
    {
        public Kind kind;
        public Vector3 from;
        public Vector3 to;
        public float time;
        public float delay;
        public float elapsed;
        public bool pingPong;
        public string doneMessage;
        public bool started;
    }

    private ArrayList m_Jobs = new ArrayList();

    // Moves target to position over time seconds; with pingPong it then moves back and forth for ever.
    public static void MoveTo(GameObject target, Vector3 position, float time, bool pingPong)
    {
        Job job = new Job();
        job.kind = Kind.Move;
        job.to = position;
        job.time = time;
        job.pingPong = pingPong;
        On(target).m_Jobs.Add(job);
    }

    // Scales target to scale over time seconds after delay seconds, then sends it doneMessage (if any).
    public static void ScaleTo(GameObject target, Vector3 scale, float time, float delay, string doneMessage)
    {
        Job job = new Job();
        job.kind = Kind.Scale;
        job.to = scale;
        job.time = time;
        job.delay = delay;
        job.doneMessage = doneMessage;
        On(target).m_Jobs.Add(job);
    }

    // Newest first, so that a tween starting this frame replaces an older one before that one moves again.
    void Update()
    {
        object[] jobs = m_Jobs.ToArray();
        for (int i = jobs.Length - 1; i >= 0; i--)
            if (m_Jobs.Contains(jobs[i]))
                Step((Job)jobs[i], Time.deltaTime);
    }

    private void Step(Job job, float seconds)
    {
        if (!job.started)
        {
            job.delay -= seconds;
            if (job.delay > 0)
                return;
            seconds = -job.delay;
            Launch(job);
        }
        job.elapsed += seconds;
        float t = job.time > 0 ? job.elapsed / job.time : 1;
        if (job.pingPong)
        {
            t = Mathf.Repeat(t, 2);
            Apply(job, t <= 1 ? t : 2 - t);
            return;
        }
        Apply(job, t);
        if (t < 1)
            return;
        m_Jobs.Remove(job);
        if (!string.IsNullOrEmpty(job.doneMessage))
            gameObject.SendMessage(job.doneMessage);
    }

    private void Launch(Job job)
    {
        foreach (Job other in m_Jobs.ToArray())
            if (other != job && other.kind == job.kind && other.started)
                m_Jobs.Remove(other);
        job.started = true;
        job.from = job.kind == Kind.Move ? transform.position : transform.localScale;
    }

    private void Apply(Job job, float t)
    {
        Vector3 value = job.from + (job.to - job.from) * Mathf.Clamp01(t);
        if (job.kind == Kind.Move)
            transform.position = value;
        else
            transform.localScale = value;
    }

    private static StandInTween On(GameObject target)
    {
        StandInTween tween = target.GetComponent(typeof(StandInTween)) as StandInTween;
        return tween != null ? tween : (StandInTween)target.AddComponent(typeof(StandInTween));
    }
}
