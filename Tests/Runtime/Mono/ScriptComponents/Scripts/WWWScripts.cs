using System.Collections;
using OxbelEngine;

// Downloads of local files, reporting when they resume and what they read.
public class DownloadRunner : MonoBehaviour
{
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

    public void WithHeaders(string url)
    {
        Hashtable headers = new Hashtable();
        headers["Accept"] = "text/plain";
        WWW www = new WWW(url, new byte[] { 1, 2, 3 }, headers);
        ScriptLog.Add("headers " + (www.error == null ? "without error" : www.error));
        www.Dispose();
        www.Dispose();
    }
}
