using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Text;
using OxbelEngine;

// Probes of the plug-in bindings and their records; each answers with a text the C++ tests check.
public static partial class PluginProbe
{
    private static string Raise(Converter<string, string> probe, string argument)
    {
        try
        {
            return probe(argument);
        }
        catch (Exception e)
        {
            return e.GetType().Name;
        }
    }

    // "name:count" of every native import of the binding classes, in declaration order, joined by ",".
    // Switches the multiplayer event logger the scene carries on (1) or off (0).
    public static void EnableMultiplayerLogger(int enable)
    {
        GameCenterMultiplayerEventLogger logger = (GameCenterMultiplayerEventLogger)OxbelEngine.Object.FindObjectOfType(
            typeof(GameCenterMultiplayerEventLogger));
        logger.enabled = enable != 0;
    }

    public static string NativeImports()
    {
        StringBuilder names = new StringBuilder();
        foreach (Type type in typeof(GameCenterBinding).Assembly.GetTypes())
            foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.NonPublic))
            {
                if ((method.Attributes & MethodAttributes.PinvokeImpl) == 0)
                    continue;
                if (names.Length > 0)
                    names.Append(',');
                names.Append(method.Name).Append(':').Append(method.GetParameters().Length);
            }
        return names.ToString();
    }

    // Binds every native import without calling it: "ok", or the first that does not bind.
    public static string PrelinkImports()
    {
        foreach (Type type in typeof(GameCenterBinding).Assembly.GetTypes())
            foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.NonPublic))
            {
                if ((method.Attributes & MethodAttributes.PinvokeImpl) == 0)
                    continue;
                try
                {
                    Marshal.Prelink(method);
                }
                catch (Exception e)
                {
                    return method.Name + ": " + e.GetType().Name;
                }
            }
        return "ok";
    }

    // What the queries answer, joined by "|".
    public static string Queries()
    {
        return GameCenterBinding.IsGameCenterAvailable() + "|" + GameCenterBinding.IsPlayerAuthenticated() + "|" +
               Show(GameCenterBinding.PlayerAlias()) + "|" + Show(GameCenterBinding.PlayerIdentifier()) + "|" +
               GameCenterBinding.IsUnderage() + "|" + NativeUIHelperBinding.GetCurrentLanguage() + "|" +
               NativeUIHelperBinding.GetStatusBarOrientation() + "|" + NativeUIHelperBinding.IsEmailAvailable() + "|" +
               NativeUIHelperBinding.GetBadgeCount() + "|" + NativeUIHelperBinding.TakeScreenShot("shot.png") + "|" +
               NativeUIHelperBinding.UnzipFile("none.zip", "folder") + "|" +
               GameCenterMultiplayerBinding.GetAllConnectedPlayerIds().Length + "|" +
               GameCenterMultiplayerBinding.IsVOIPAllowed() + "|" +
               Show(GameCenterMultiplayerBinding.SendMessageToAllPeers("a", "b", "c", true));
    }

    private static string Show(string text)
    {
        return text == null ? "null" : "\"" + text + "\"";
    }

    // Every command once, with ordinary arguments.
    public static void AllCommands()
    {
        GameCenterBinding.AuthenticateLocalPlayer();
        GameCenterBinding.RetrieveFriends();
        GameCenterBinding.LoadPlayerData(new string[] { "a", "b" });
        GameCenterBinding.LoadLeaderboardCategoryTitles();
        GameCenterBinding.ReportScore(10, "board");
        GameCenterBinding.ShowLeaderboardWithTimeScope(2);
        GameCenterBinding.RetrieveScores(false, 2, 1, 10);
        GameCenterBinding.ReportAchievement("first", 50.0F);
        GameCenterBinding.GetAchievements();
        GameCenterBinding.ShowAchievements();
        GameCenterMultiplayerBinding.FindMatchProgrammaticallyWithMinMaxPlayers(2, 2);
        GameCenterMultiplayerBinding.ShowMatchmakerWithMinMaxPlayers(2, 4);
        GameCenterMultiplayerBinding.FindAllActivity();
        NativeUIHelperBinding.ShowAlertWithTitleMessageAndButton("title", "message", "OK");
        NativeUIHelperBinding.ShowPromptWithOneField("title", "message", "name");
        NativeUIHelperBinding.ShowWebPage("http://example.invalid/");
        NativeUIHelperBinding.AskForReviewImmediately("title", "message", "http://example.invalid/");
        NativeUIHelperBinding.RegisterForRemoteNotifications(7);
        NativeUIHelperBinding.PromptForPhoto(1.0F);
    }

    public static void Authenticate()
    {
        GameCenterBinding.AuthenticateLocalPlayer();
    }

    public static void ReportScore(int score, string category)
    {
        GameCenterBinding.ReportScore(score, category);
    }

    public static void RetrieveScores(string category)
    {
        if (category == null)
            GameCenterBinding.RetrieveScores(true, 2, 1, 25);
        else
            GameCenterBinding.RetrieveScoresForCategory(false, 2, 1, 25, category);
    }

    public static void RetrieveOwnScores(string category)
    {
        GameCenterBinding.RetrieveScoresForPlayerIdAndCategory(GameCenterBinding.PlayerIdentifier(), category);
    }

    public static void LoadPlayers(string joinedIds)
    {
        GameCenterBinding.LoadPlayerData(joinedIds.Split(','));
    }

    public static void ReportAchievement(string identifier, float percent)
    {
        GameCenterBinding.ReportAchievement(identifier, percent);
    }

    public static void ResetThenGetAchievements()
    {
        GameCenterBinding.ResetAchievements();
        GameCenterBinding.GetAchievements();
    }

    public static void LoadCategories()
    {
        GameCenterBinding.LoadLeaderboardCategoryTitles();
    }

    public static void ShowLeaderboard(string category)
    {
        GameCenterBinding.ShowLeaderboardWithTimeScopeAndCategoryId(2, category);
    }

    // The first score of a payload: category, value, rank, alias, friend flag, date in UTC and the date's kind.
    public static string FirstScore(string json)
    {
        return Raise(delegate(string text) {
            List<GameCenterScore> scores = GameCenterScore.FromJson(text);
            if (scores.Count == 0)
                return "none";
            GameCenterScore s = scores[0];
            return s.category + "," + s.value + "," + s.rank + "," + s.alias + "," + s.isFriend + "," +
                   s.date.ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture) + "," + s.date.Kind;
        }, json);
    }

    public static string Leaderboards(string json)
    {
        return Raise(delegate(string text) {
            List<string> pairs = new List<string>();
            foreach (GameCenterLeaderboard board in GameCenterLeaderboard.FromJson(text))
                pairs.Add(board.title + "=" + board.categoryId);
            pairs.Sort(StringComparer.Ordinal);
            return string.Join(";", pairs.ToArray());
        }, json);
    }

    public static string Achievements(string json)
    {
        return Raise(delegate(string text) {
            List<string> lines = new List<string>();
            foreach (GameCenterAchievement a in GameCenterAchievement.FromJson(text))
                lines.Add(a.identifier + "," + a.percentComplete.ToString(CultureInfo.InvariantCulture) + "," +
                          a.completed + "," + a.hidden);
            return string.Join(";", lines.ToArray());
        }, json);
    }

    public static string Players(string json)
    {
        return Raise(delegate(string text) {
            List<string> lines = new List<string>();
            foreach (GameCenterPlayer p in GameCenterPlayer.FromJson(text))
                lines.Add(p.playerId + "," + p.alias + "," + p.isFriend);
            return string.Join(";", lines.ToArray());
        }, json);
    }

    public static string Metadata(string json)
    {
        return Raise(delegate(string text) {
            List<string> lines = new List<string>();
            foreach (GameCenterAchievementMetadata m in GameCenterAchievementMetadata.FromJson(text))
                lines.Add(m.identifier + "," + m.description + "," + m.title + "," + m.maximumPoints);
            return string.Join(";", lines.ToArray());
        }, json);
    }

    // The multiplayer queries: the connected IDs in brackets, joined by ",".
    public static string ConnectedPlayers()
    {
        string[] ids = GameCenterMultiplayerBinding.GetAllConnectedPlayerIds();
        return ids.Length + ":[" + string.Join(",", ids) + "]";
    }

    public static void FindMatch(int minPlayers)
    {
        GameCenterMultiplayerBinding.FindMatchProgrammaticallyWithFilters(minPlayers, 4, 0, 0);
    }

    public static void ShowMatchmaker(int minPlayers)
    {
        GameCenterMultiplayerBinding.ShowMatchmakerWithFilters(minPlayers, 4, 1, 2);
    }

    public static void Disconnect()
    {
        GameCenterMultiplayerBinding.DisconnectFromMatch();
    }

    // Sends to every peer; answers what the binding returned.
    public static string SendToPeers(string receiverMethodAndText)
    {
        string[] parts = receiverMethodAndText.Split('/');
        return "\"" + GameCenterMultiplayerBinding.SendMessageToAllPeers(parts[0], parts[1], parts[2], false) + "\"";
    }

    public static string SendToPeer(string peerReceiverMethodAndText)
    {
        string[] parts = peerReceiverMethodAndText.Split('/');
        return "\"" + GameCenterMultiplayerBinding.SendMessageToPeers(new string[] { parts[0] }, parts[1], parts[2],
                                                                     parts[3], true) + "\"";
    }

    public static void ShowAlert(string buttons)
    {
        string[] titles = buttons.Split(',');
        if (titles.Length == 1)
            NativeUIHelperBinding.ShowAlertWithTitleMessageAndButton("Title", "Message", titles[0]);
        else
            NativeUIHelperBinding.ShowAlertWithTitleMessageAndButtons("Title", "Message", titles[0], titles[1]);
    }

    public static void ShowPrompt(string placeholders)
    {
        string[] fields = placeholders.Split(',');
        if (fields.Length == 1)
            NativeUIHelperBinding.ShowPromptWithOneField("Name", "Who are you?", fields[0]);
        else
            NativeUIHelperBinding.ShowPromptWithTwoFields("Sign in", "Your account", fields[0], fields[1]);
    }

    public static void AskForReview(int launchCount, int hours)
    {
        NativeUIHelperBinding.AskForReview(launchCount, hours, "Rate us", "Enjoying the game?",
                                           "https://example.invalid/review");
    }

    public static void SetPromptColors()
    {
        NativeUIHelperBinding.SetPromptColors(0xFF0000FF, 0x00FF00FF, 0x0000FF80);
    }

    public static void RegisterForPush()
    {
        NativeUIHelperBinding.SetPushServiceCredentials("app-key-123", "app-secret-456");
        NativeUIHelperBinding.RegisterForRemoteNotifications(7);
    }

    public static void MailWithAttachment(string path)
    {
        NativeUIHelperBinding.ShowMailComposerWithAttachment(path, "text/plain", "notes.txt", "friend@example.invalid",
                                                             "Notes", "See attached.", false);
    }

    public static void MailWithScreenshot()
    {
        NativeUIHelperBinding.ShowMailComposerWithScreenshot("not an address", "Look", "<b>Hi</b>", true);
    }

    public static string TakeScreenShot(string name)
    {
        return NativeUIHelperBinding.TakeScreenShot(name).ToString();
    }

    public static string Unzip(string zipAndFolder)
    {
        string[] parts = zipAndFolder.Split('|');
        return NativeUIHelperBinding.UnzipFile(parts[0], parts[1]).ToString();
    }
}

// A receiver of peer messages in the tests.
public class PeerMessageReceiver : MonoBehaviour
{
    public void Hello(string text)
    {
        ScriptLog.Add("peer says " + text);
    }
}
