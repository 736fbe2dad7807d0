using System.Runtime.InteropServices;

// The game-center package's script side: sign-in, scores, achievements and the platform's screens. Each call
// reaches the native package only on the device; elsewhere it returns its default and does nothing. Answers
// arrive later as messages to GameCenterManager.
public class GameCenterBinding
{
    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _gameCenterIsGameCenterAvailable();

    public static bool IsGameCenterAvailable()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterIsGameCenterAvailable();
        return false;
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterAuthenticateLocalPlayer();

    public static void AuthenticateLocalPlayer()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterAuthenticateLocalPlayer();
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _gameCenterIsPlayerAuthenticated();

    public static bool IsPlayerAuthenticated()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterIsPlayerAuthenticated();
        return false;
    }

    [DllImport("__Internal")]
    private static extern string _gameCenterPlayerAlias();

    public static string PlayerAlias()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterPlayerAlias();
        return string.Empty;
    }

    [DllImport("__Internal")]
    private static extern string _gameCenterPlayerIdentifier();

    public static string PlayerIdentifier()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterPlayerIdentifier();
        return string.Empty;
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _gameCenterIsUnderage();

    public static bool IsUnderage()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterIsUnderage();
        return false;
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveFriends();

    public static void RetrieveFriends()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterRetrieveFriends();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterLoadPlayerData(string playerIds);

    public static void LoadPlayerData(string[] playerIdArray)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterLoadPlayerData(string.Join(",", playerIdArray));
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterLoadLeaderboardCategoryTitles();

    public static void LoadLeaderboardCategoryTitles()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterLoadLeaderboardCategoryTitles();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterReportScore(int score, string category);

    public static void ReportScore(int score, string category)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterReportScore(score, category);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterShowLeaderboardWithTimeScope(int timeScope);

    // Time scope 0 today, 1 this week, 2 all time.
    public static void ShowLeaderboardWithTimeScope(int timeScope)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterShowLeaderboardWithTimeScope(timeScope);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(int timeScope, string category);

    public static void ShowLeaderboardWithTimeScopeAndCategoryId(int timeScope, string category)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterShowLeaderboardWithTimeScopeAndCategoryId(timeScope, category);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScores([MarshalAs(UnmanagedType.I1)] bool friendsOnly, int timeScope,
                                                         int rangeLocation, int rangeLength);

    public static void RetrieveScores(bool friendsOnly, int timeScope, int rangeLocation, int rangeLength)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterRetrieveScores(friendsOnly, timeScope, rangeLocation, rangeLength);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScoresForCategory([MarshalAs(UnmanagedType.I1)] bool friendsOnly,
                                                                    int timeScope, int rangeLocation,
                                                                    int rangeLength, string category);

    public static void RetrieveScoresForCategory(bool friendsOnly, int timeScope, int rangeLocation, int rangeLength,
                                                 string category)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterRetrieveScoresForCategory(friendsOnly, timeScope, rangeLocation, rangeLength, category);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScoresForPlayerId(string playerId);

    public static void RetrieveScoresForPlayerId(string playerId)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterRetrieveScoresForPlayerId(playerId);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveScoresForPlayerIdAndCategory(string playerId, string category);

    public static void RetrieveScoresForPlayerIdAndCategory(string playerId, string category)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterRetrieveScoresForPlayerIdAndCategory(playerId, category);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterReportAchievement(string identifier, float percentComplete);

    public static void ReportAchievement(string identifier, float percentComplete)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterReportAchievement(identifier, percentComplete);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterGetAchievements();

    public static void GetAchievements()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterGetAchievements();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterResetAchievements();

    public static void ResetAchievements()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterResetAchievements();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterShowAchievements();

    public static void ShowAchievements()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterShowAchievements();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterRetrieveAchievementMetadata();

    public static void RetrieveAchievementMetadata()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterRetrieveAchievementMetadata();
    }
}
