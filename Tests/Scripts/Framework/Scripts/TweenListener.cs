using OxbelEngine;

// Receives tween callbacks and logs them with the game time they arrived at, relative to the probe's clock.
public class TweenListener : MonoBehaviour
{
    public void TweenStarted()
    {
        ScriptLog.Add(name + " start " + TweenScene.Now());
    }

    public void TweenUpdated(object value)
    {
        ScriptLog.Add(name + " update " + TweenScene.Describe(value));
    }

    public void TweenDone()
    {
        ScriptLog.Add(name + " done " + TweenScene.Now());
    }
}
