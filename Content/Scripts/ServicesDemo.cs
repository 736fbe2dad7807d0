using OxbelEngine;

// Runs the game's flows through the native packages' desktop stand-ins: sign in through the game-service helper,
// report a score once signed in, then ask for a review. Each answer arrives through the plug-in message queue
// and is logged; the review prompt prints itself and closes on its own when nobody answers it.
public class ServicesDemo : MonoBehaviour
{
    public int score = 1200;
    public string leaderboardId = "grimbly.demo";

    void Start()
    {
        GameCenterManager.playerDidAuthenticateEvent += OnSignedIn;
        GameCenterManager.reportScoreDidFinishEvent += OnScoreReported;
        if (GameCenterHelper.IsAuthenticated())
            OnSignedIn();
        else
            GameCenterHelper.Authenticate();
    }

    void OnDestroy()
    {
        GameCenterManager.playerDidAuthenticateEvent -= OnSignedIn;
        GameCenterManager.reportScoreDidFinishEvent -= OnScoreReported;
    }

    void OnSignedIn()
    {
        Debug.Log("Signed in to the game service as " + GameCenterBinding.PlayerAlias());
        GameCenterHelper.ReportScore(score, leaderboardId);
    }

    void OnScoreReported()
    {
        Debug.Log("Score " + score + " reported to " + leaderboardId);
        NativeUIHelperBinding.AskForReviewImmediately("Enjoying Grimbly?", "Would you rate it?", "http://localhost/");
    }
}
