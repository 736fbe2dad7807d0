using System.Collections;
using OxbelEngine;

// Loads an image of the data folder through a "file:" URL, as scripts download pictures, waits for it in a
// coroutine and shows the texture it became on this game object's renderer.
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
            renderer.material.mainTexture = texture;
            Debug.Log("Web image " + imagePath + ": " + texture.width + "x" + texture.height + " texture, shown on " +
                      name);
        }
        www.Dispose();
    }
}
