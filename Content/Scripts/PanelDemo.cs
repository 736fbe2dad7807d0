using OxbelEngine;

// Runs the demo's panels: brings the first in, swaps it for the second after a second, then dismisses the second
// while the game is paused for a few frames, so the log shows the panel standing still until time runs again.
// It logs each move and where each transition left its panel.
public class PanelDemo : MonoBehaviour
{
    public UIPanelBase first;
    public UIPanelBase second;
    // Game seconds before the swap, and before the pause.
    public float swapAfter = 1.0F;
    public float pauseAfter = 1.6F;
    public int pausedFrames = 10;

    private float m_Elapsed;
    private int m_Step;
    private int m_PausedFrames;

    void Start()
    {
        Move(first, 0);
    }

    void Update()
    {
        m_Elapsed += Time.deltaTime;
        if (m_Step == 0 && m_Elapsed >= swapAfter)
        {
            ++m_Step;
            Move(first, 2);
            Move(second, 0);
        }
        else if (m_Step == 1 && m_Elapsed >= pauseAfter)
        {
            ++m_Step;
            Time.timeScale = 0.0F;
            Debug.Log("Game paused");
        }
        else if (m_Step == 2)
        {
            // The first frame that runs on paused time.
            ++m_Step;
            Move(second, 2);
        }
        else if (m_Step == 3 && ++m_PausedFrames == pausedFrames)
        {
            ++m_Step;
            Debug.Log(second.name + " stood at x " + X(second) + " for " + pausedFrames +
                      " frames of time scale 0; time runs again");
            Time.timeScale = 1.0F;
        }
    }

    void OnDestroy()
    {
        Time.timeScale = 1.0F;
    }

    private void Move(UIPanelBase panel, int mode)
    {
        panel.SetCompletionCallback(Arrived);
        panel.PlayTransition(mode);
        Debug.Log(panel.name + (mode < 2 ? " comes in" : " leaves") + " from x " + X(panel));
    }

    private void Arrived(UIPanelBase panel, VuTransition transition)
    {
        Debug.Log(panel.name + " " + transition.name + " done at x " + X(panel));
    }

    private static string X(UIPanelBase panel)
    {
        return panel.transform.localPosition.x.ToString("0.00");
    }
}
