using System;
using System.Collections;
using System.Globalization;
using System.Runtime.CompilerServices;
using OxbelEngine;

// Animation event functions of every allowed and some refused signatures; each logs what it got.
public class AnimationEventReceiver : MonoBehaviour
{
    public void OnNone()
    {
        ScriptLog.Add("none");
    }

    public void OnText(string text)
    {
        ScriptLog.Add("text " + text);
    }

    public void OnNumber(float value)
    {
        ScriptLog.Add("float " + value.ToString(CultureInfo.InvariantCulture));
    }

    public void OnCount(int value)
    {
        ScriptLog.Add("int " + value);
    }

    public void OnWrap(WrapMode mode)
    {
        ScriptLog.Add("enum " + mode);
    }

    public void OnObject(OxbelEngine.Object target)
    {
        ScriptLog.Add("object " + (target == null ? "null" : target.name));
    }

    public void OnTransform(Transform target)
    {
        ScriptLog.Add("transform " + target.name);
    }

    public void OnEvent(AnimationEvent animationEvent)
    {
        ScriptLog.Add("event " + (animationEvent != null));
    }

    public void OnTwo(int first, int second)
    {
        ScriptLog.Add("two");
    }

    public void OnVector(Vector3 value)
    {
        ScriptLog.Add("vector");
    }

    // Keeps the event it got and logs what the engine's record says during the call and a coroutine's first run.
    public static AnimationEvent kept;

    public IEnumerator OnKeptEvent(AnimationEvent animationEvent)
    {
        kept = animationEvent;
        ScriptLog.Add("call: " + AnimationEventRecordProbe.Describe(animationEvent));
        yield return null;
        ScriptLog.Add("later: " + AnimationEventRecordProbe.Describe(animationEvent));
    }

    public IEnumerator OnRoutine()
    {
        ScriptLog.Add("routine started");
        yield return null;
        ScriptLog.Add("routine resumed");
    }

    public void OnDestroyAnimation()
    {
        ScriptLog.Add("destroying");
        DestroyImmediate(GetComponent(typeof(Animation)));
    }
}

// What the native record behind a managed AnimationEvent holds; implemented by the test.
public static class AnimationEventRecordProbe
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern string Describe(AnimationEvent animationEvent);
}

// Drives Animation components and their states from a script; each probe answers with a text the tests compare.
public static class AnimationProbe
{
    private static string Raise(Func<object> action)
    {
        try
        {
            return action() == null ? "null" : "value";
        }
        catch (Exception e)
        {
            return e.GetType().Name + ":" + e.Message;
        }
    }

    // The state count, the states walked, whether one state keeps its wrapper, and reading outside the states.
    public static string States(Animation animation)
    {
        int walked = 0;
        foreach (AnimationState state in animation)
            walked += state != null ? 1 : 0;
        IEnumerator states = animation.GetEnumerator();
        string before = Raise(delegate { return states.Current; });
        states.MoveNext();
        bool sameWrapper = ReferenceEquals(states.Current, states.Current);
        while (states.MoveNext())
        {
        }
        string after = Raise(delegate { return states.Current; });
        return animation.GetStateCount() + "|" + walked + "|" + sameWrapper + "|" + before + "|" + after;
    }

    public static string Play(Animation animation, string name, int mode)
    {
        bool answer = animation.Play(name, mode);
        return answer + "|" + animation.IsPlaying(name) + "|" + animation.GetStateCount();
    }

    public static void Blend(Animation animation, string name, float weight)
    {
        animation.Blend(name, weight, 0.0f);
    }

    public static string Sample(GameObject gameObject, AnimationClip clip, float time)
    {
        gameObject.SampleAnimation(clip, time);
        return gameObject.transform.localPosition.x.ToString("0.###", CultureInfo.InvariantCulture);
    }
}
