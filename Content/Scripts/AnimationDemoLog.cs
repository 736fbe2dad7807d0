using OxbelEngine;

// Receives the animation events of the demo's sliding object: the log shows each turn as the clip passes it.
public class AnimationDemoLog : MonoBehaviour
{
    public int maxLines = 4;

    private int m_Lines;

    void OnTurn(string side)
    {
        if (m_Lines++ < maxLines)
            Debug.Log(name + " turns at the " + side + " end, x = " + transform.localPosition.x.ToString("0.00"));
    }
}
