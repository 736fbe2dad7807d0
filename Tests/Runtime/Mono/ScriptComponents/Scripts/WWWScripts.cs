using System;
using System.Collections;
using OxbelEngine;

// Downloads, reporting when they resume and what they read.
public class DownloadRunner : MonoBehaviour
{
    // The texture of the last image download.
    public static Texture2D LastTexture;

    public IEnumerator Download(string url)
    {
        WWW www = new WWW(url);
        ScriptLog.Add("started");
        yield return www;
        ScriptLog.Add("resumed " + (www.error == null ? "without error" : www.error));
        www.Dispose();
        ScriptLog.Add("disposed: " + www.error);
    }

    public void StartDownload(string url)
    {
        StartCoroutine(Download(url));
    }

    public IEnumerator DownloadImage(string url)
    {
        WWW www = new WWW(url);
        Texture2D early = www.texture;
        ScriptLog.Add("before " + early.width + "x" + early.height);
        yield return www;
        Texture2D texture = www.texture;
        ScriptLog.Add("image " + texture.width + "x" + texture.height + (www.error == null ? "" : " " + www.error));
        ScriptLog.Add(object.ReferenceEquals(texture, early) && object.ReferenceEquals(texture, www.texture) ? "same texture" : "new texture");
        LastTexture = texture;
        // Shown on the game object's renderer, when it has one.
        if (renderer != null)
        {
            renderer.material.mainTexture = texture;
            ScriptLog.Add("shown " + (renderer.material.mainTexture == texture));
        }
        www.Dispose();
        try
        {
            ScriptLog.Add("disposed " + www.texture);
        }
        catch (NullReferenceException e)
        {
            ScriptLog.Add("disposed: " + e.Message);
        }
    }

    public void StartImageDownload(string url)
    {
        StartCoroutine(DownloadImage(url));
    }

    public static Texture2D GetLastTexture()
    {
        return LastTexture;
    }

    public IEnumerator Post(string url)
    {
        Hashtable headers = new Hashtable();
        headers["Accept"] = "text/plain";
        headers["X-Score"] = 42;
        WWW www = new WWW(url, new byte[] { 1, 2, 3 }, headers);
        yield return www;
        ScriptLog.Add("posted " + (www.error == null ? "without error" : www.error));
        www.Dispose();
        www.Dispose();
    }

    public void StartPost(string url)
    {
        StartCoroutine(Post(url));
    }

    private WWW m_Pending;

    public void StartPending(string url)
    {
        m_Pending = new WWW(url);
    }

    public void DisposePending()
    {
        m_Pending.Dispose();
        ScriptLog.Add("disposed: " + m_Pending.error);
    }
}
