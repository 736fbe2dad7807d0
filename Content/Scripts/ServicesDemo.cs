using System.Collections.Generic;
using OxbelEngine;

// Runs the game's flows through the native packages' desktop stand-ins: sign in through the game-service helper,
// report a score once signed in, then ask for a review. Each answer arrives through the plug-in message queue
// and is logged and listed on the screen; the review prompt prints itself and closes on its own when nobody
// answers it.
public class ServicesDemo : MonoBehaviour
{
    public int score = 1200;
    public string leaderboardId = "grimbly.demo";

    private readonly List<string> m_Steps = new List<string>();

    void Start()
    {
        GameCenterManager.playerDidAuthenticateEvent += OnSignedIn;
        GameCenterManager.reportScoreDidFinishEvent += OnScoreReported;
        if (GameCenterHelper.IsAuthenticated())
            OnSignedIn();
        else
        {
            m_Steps.Add("Signing in to the game service...");
            GameCenterHelper.Authenticate();
        }
    }

    void OnDestroy()
    {
        GameCenterManager.playerDidAuthenticateEvent -= OnSignedIn;
        GameCenterManager.reportScoreDidFinishEvent -= OnScoreReported;
    }

    void OnSignedIn()
    {
        Show("Signed in to the game service as " + GameCenterBinding.PlayerAlias());
        GameCenterHelper.ReportScore(score, leaderboardId);
    }

    void OnScoreReported()
    {
        Show("Score " + score + " reported to " + leaderboardId);
        m_Steps.Add("Asked for a review: \"Enjoying Grimbly?\"");
        NativeUIHelperBinding.AskForReviewImmediately("Enjoying Grimbly?", "Would you rate it?", "http://localhost/");
    }

    void Show(string step)
    {
        Debug.Log(step);
        m_Steps.Add(step);
    }

    // A box in the middle of the screen with a line for each step so far.
    void OnGUI()
    {
        float width = 420, height = 50 + 30 * m_Steps.Count;
        Rect box = new Rect((Screen.width - width) * 0.5f, (Screen.height - height) * 0.5f, width, height);
        GUI.Box(box, "Game services");
        for (int i = 0; i < m_Steps.Count; ++i)
            GUI.Label(new Rect(box.x + 20, box.y + 35 + 30 * i, width - 40, 30), m_Steps[i]);
    }
}
