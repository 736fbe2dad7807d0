using OxbelEngine;

// The game's way to the game service: availability, sign-in, score reports and the leaderboard screen. The first
// instance adds the service's answer receiver (GameCenterManager) to its object, which that names and keeps
// across scene loads; later instances remove themselves. The game polls IsAuthenticated rather than listening
// to the service's answers.
public class GameCenterHelper : MonoBehaviour
{
    public static bool authenticatePending;
    private static GameCenterHelper instance;

    void Awake()
    {
        if (instance != null)
        {
            DestroyImmediate(gameObject);
            return;
        }
        instance = this;
        authenticatePending = true;
        gameObject.AddComponent("GameCenterManager");
    }

    public static bool IsAvailable()
    {
        return GameCenterBinding.IsGameCenterAvailable();
    }

    public static void Authenticate()
    {
        authenticatePending = false;
        if (IsAvailable())
            GameCenterBinding.AuthenticateLocalPlayer();
    }

    public static bool IsAuthenticated()
    {
        return GameCenterBinding.IsPlayerAuthenticated();
    }

    public static string PlayerIdentifier()
    {
        return GameCenterBinding.PlayerIdentifier();
    }

    // Dropped unless the service is available and the player signed in.
    public static void ReportScore(int score, string leaderboardId)
    {
        if (IsAvailable() && IsAuthenticated())
            GameCenterBinding.ReportScore(score, leaderboardId);
    }

    // All-time scores when signed in; otherwise signs in.
    public static void ShowLeaderboards()
    {
        if (!IsAvailable())
            return;
        if (IsAuthenticated())
            GameCenterBinding.ShowLeaderboardWithTimeScope(2);
        else
            Authenticate();
    }
}
