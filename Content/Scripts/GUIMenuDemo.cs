using OxbelEngine;

// An OnGUI menu in the middle of the screen: a box with a title, a "Play" button (in the very middle), a toggle
// and a label with what was chosen. A press on "Play" counts up and logs the count.
public class GUIMenuDemo : MonoBehaviour
{
    private int m_Plays;
    private bool m_Sound = true;

    void OnGUI()
    {
        float x = Screen.width * 0.5f, y = Screen.height * 0.5f;
        GUI.Box(new Rect(x - 120, y - 70, 240, 180), "Main menu");
        if (GUI.Button(new Rect(x - 100, y - 18, 200, 36), "Play"))
        {
            m_Plays++;
            Debug.Log("Play pressed " + m_Plays + " time(s)");
        }
        m_Sound = GUI.Toggle(new Rect(x - 100, y + 24, 200, 30), m_Sound, m_Sound ? "Sound on" : "Sound off");
        GUI.Label(new Rect(x - 100, y + 62, 200, 40), "Plays: " + m_Plays);
    }
}
