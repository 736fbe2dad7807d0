using OxbelEngine;

// Reports once, after its first frames, where the scene's scripted objects have got to: the log shows the
// scripts moving objects through the Transform API.
public class SceneReport : MonoBehaviour
{
    public Transform[] watched;
    public int framesBeforeReport = 20;

    private int m_Frames;

    void Update()
    {
        if (++m_Frames != framesBeforeReport)
            return;
        foreach (Transform t in watched)
        {
            if (t)
                Debug.Log(t.name + " at " + t.position + " facing " + t.forward);
        }
    }
}
