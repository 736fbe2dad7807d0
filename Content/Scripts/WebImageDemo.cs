using System.Collections;
using OxbelEngine;

// Loads an image of the data folder through a "file:" URL, as scripts download pictures, waits for it in a
// coroutine and reports the texture it became.
public class WebImageDemo : MonoBehaviour
{
    public string imagePath = "Images/Checker.png";

    void Start()
    {
        StartCoroutine(Load());
    }

    IEnumerator Load()
    {
        WWW www = new WWW("file://" + Application.dataPath + "/" + imagePath);
        yield return www;
        if (www.error != null)
        {
            Debug.LogError("Web image " + imagePath + ": " + www.error);
        }
        else
        {
            Texture2D texture = www.texture;
            Debug.Log("Web image " + imagePath + ": " + texture.width + "x" + texture.height + " texture");
        }
        www.Dispose();
    }
}
