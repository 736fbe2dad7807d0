using System;
using System.Collections;
using OxbelEngine;

// Probes of the game's device adaptation and game-service access.
public static partial class PluginProbe
{
    public static string LowResolution()
    {
        return ScreenInfo.IsLowResolution().ToString();
    }

    public static string Helper()
    {
        return GameCenterHelper.authenticatePending + "," + GameCenterHelper.IsAvailable() + "," +
               GameCenterHelper.IsAuthenticated();
    }

    public static void HelperAuthenticate()
    {
        GameCenterHelper.Authenticate();
    }

    public static void HelperReportScore(int score)
    {
        GameCenterHelper.ReportScore(score, "grimbly.total");
    }

    public static void HelperShowLeaderboards()
    {
        GameCenterHelper.ShowLeaderboards();
    }
}

// Loads the image at url (set before it starts) through the native UI manager's coroutine and logs the outcome.
public class TextureLoadProbe : MonoBehaviour
{
    public static string url;
    private IEnumerator m_Download;

    void Start()
    {
        m_Download = NativeUIHelperManager.LoadTextureFromUrl(
            url, delegate(Texture2D texture) { ScriptLog.Add("texture " + texture.width + "x" + texture.height); },
            delegate(string error) { ScriptLog.Add("error " + error); });
        StartCoroutine(m_Download);
    }

    public void Abandon()
    {
        ((IDisposable)m_Download).Dispose();
    }
}
