using System.Collections;
using OxbelEngine;

// Coroutines of every yield kind, reporting each resumption with Time-free frame counts kept by the test.
public class CoroutineRunner : MonoBehaviour
{
    public Coroutine running;

    public IEnumerator YieldNull()
    {
        ScriptLog.Add("null 0");
        yield return null;
        ScriptLog.Add("null 1");
        yield return 5;
        ScriptLog.Add("null 2");
    }

    public IEnumerator WaitZero()
    {
        ScriptLog.Add("wait 0");
        yield return new WaitForSeconds(0);
        ScriptLog.Add("wait 1");
    }

    public IEnumerator WaitTwoSeconds()
    {
        yield return new WaitForSeconds(2);
        ScriptLog.Add("two seconds");
    }

    public IEnumerator NoYield()
    {
        ScriptLog.Add("no yield");
        yield break;
    }

    public IEnumerator Forever()
    {
        while (true)
        {
            ScriptLog.Add("tick");
            yield return null;
        }
    }

    public IEnumerator WithArgument(int count)
    {
        ScriptLog.Add("argument " + count);
        yield return null;
    }

    public IEnumerator Inner()
    {
        yield return null;
        yield return null;
        ScriptLog.Add("inner done");
    }

    public IEnumerator Outer(Coroutine inner)
    {
        yield return inner;
        ScriptLog.Add("outer resumed");
    }

    public void StartNested()
    {
        running = StartCoroutine(Inner());
        StartCoroutine(Outer(running));
        StartCoroutine(Outer(running));
    }

    public IEnumerator YieldFinished()
    {
        Coroutine inner = StartCoroutine(Inner());
        yield return null;
        yield return null;
        yield return null;
        ScriptLog.Add("before");
        yield return inner;
        ScriptLog.Add("after");
    }

    IEnumerator WaitForOperation(AsyncOperation operation)
    {
        yield return operation;
        ScriptLog.Add("operation resumed");
    }

    public void StartWaitForOperation(AsyncOperation operation) { StartCoroutine(WaitForOperation(operation)); }

    // Kept past the end of their behaviours, as a script's static cache keeps them: never finalized.
    public static System.Collections.Generic.List<Coroutine> kept = new System.Collections.Generic.List<Coroutine>();

    IEnumerator StartsAnotherInItsFirstStep()
    {
        Coroutine inner = StartCoroutine(Forever());
        kept.Add(inner);
        yield return inner;
    }

    public void StartNestedInFirstStep() { StartCoroutine(StartsAnotherInItsFirstStep()); }
    public void StartYieldFinished() { StartCoroutine(YieldFinished()); }
    public void StartForeverFromEnumerator() { StartCoroutine(Forever()); }
    public void StartNullRoutine()
    {
        try
        {
            StartCoroutine((IEnumerator)null);
            ScriptLog.Add("no exception");
        }
        catch (System.NullReferenceException)
        {
            ScriptLog.Add("null routine refused");
        }
    }

    public void StartNull() { StartCoroutine("YieldNull"); }
    public void StartWaitZero() { StartCoroutine(WaitZero()); }
    public void StartTwoSeconds() { StartCoroutine("WaitTwoSeconds"); }
    public void StartForeverByName() { StartCoroutine("Forever"); }
    public void StopForever() { StopCoroutine("Forever"); }
    public void StartWithArgument() { StartCoroutine("WithArgument", 3.7F); }

    public void StartNoYield()
    {
        Coroutine result = StartCoroutine(NoYield());
        ScriptLog.Add(result == null ? "handle null" : "handle set");
    }

    public void InvokeLater() { Invoke("Invoked", 0); }
    public void InvokeEvery() { InvokeRepeating("Invoked", 0.5F, 1); }
    public void CancelInvoked() { CancelInvoke("Invoked"); }
    public void InvokeMissing() { Invoke("NoSuchMethod", 0); }

    public void InvokeTooFast()
    {
        try
        {
            InvokeRepeating("Invoked", 0, 0.00001F);
            ScriptLog.Add("no exception");
        }
        catch (System.Exception exception)
        {
            ScriptLog.Add(exception.Message);
        }
    }

    void Invoked() { ScriptLog.Add("invoked"); }
}

// Messages sent by name through the hierarchy.
public class MessageReceiver : MonoBehaviour
{
    public string label;

    void Hello(string text) { ScriptLog.Add(gameObject.GetComponent<MessageReceiver>().label + " " + text); }

    IEnumerator Later()
    {
        ScriptLog.Add("later 0");
        yield return null;
        ScriptLog.Add("later 1");
    }

    public void SetLabel(string text) { label = text; }
    public void Send() { gameObject.SendMessage("Hello", "send"); }
    public void Broadcast() { gameObject.BroadcastMessage("Hello", "broadcast"); }
    public void Upwards() { gameObject.SendMessageUpwards("Hello", "upwards"); }
}

// Coroutines that end their own component or game object while they run.
public class SelfEnding : MonoBehaviour
{
    public Coroutine handle;

    IEnumerator DestroyLater()
    {
        yield return null;
        ScriptLog.Add("destroying");
        DestroyImmediate(gameObject);
        yield return null;
        ScriptLog.Add("never");
    }

    IEnumerator Short()
    {
        yield return null;
        ScriptLog.Add("short done");
    }

    public void StartDestroy() { StartCoroutine(DestroyLater()); }
    public void StartShort() { handle = StartCoroutine(Short()); }
}

// Ends its own game object, and so every child, when a message reaches it, while the message is still on its way.
public class MessageDestroyer : MonoBehaviour
{
    void Hello(string text)
    {
        ScriptLog.Add("destroyer " + text);
        DestroyImmediate(gameObject);
    }
}
