using OxbelEngine;

// A menu of the immediate-mode GUI's larger controls: a toolbar of three tabs, a scroll view whose level buttons
// place themselves by automatic layout, and an "Options" window laid out automatically that is dragged by its
// title bar. Every choice is logged.
public class GUILayoutDemo : MonoBehaviour
{
    private static readonly string[] kTabs = { "Levels", "Options", "About" };
    private const int kLevelCount = 12;

    private int m_Tab;
    private Vector2 m_Scroll;
    private Rect m_Window = new Rect(480, 120, 300, 220);
    private float m_Volume = 0.5f;
    private bool m_Music = true;
    private string m_Chosen = "none";

    void OnGUI()
    {
        int tab = GUI.Toolbar(new Rect(20, 20, 420, 40), m_Tab, kTabs);
        if (tab != m_Tab)
        {
            m_Tab = tab;
            Debug.Log("Tab " + kTabs[tab]);
        }

        Vector2 scroll = GUI.BeginScrollView(new Rect(20, 80, 260, 260), m_Scroll, new Rect(0, 0, 240, kLevelCount * 36));
        for (int i = 1; i <= kLevelCount; i++)
            if (GUIAutoLayout.Button("Level " + i, GUIAutoLayout.Width(220), GUIAutoLayout.Height(32)))
            {
                m_Chosen = "Level " + i;
                Debug.Log(m_Chosen + " chosen");
            }
        GUI.EndScrollView();
        if (scroll != m_Scroll)
        {
            m_Scroll = scroll;
            Debug.Log("Scrolled to " + scroll.y);
        }

        Rect window = GUI.Window(1, m_Window, Options, "Options");
        if (window != m_Window)
        {
            m_Window = window;
            Debug.Log("Window moved to " + window.x + "," + window.y);
        }
        GUI.Label(new Rect(20, 360, 440, 30), kTabs[m_Tab] + " - " + m_Chosen + " - volume " + Mathf.Round(m_Volume * 100));
    }

    void Options(int id)
    {
        GUIAutoLayout.Label("Volume");
        m_Volume = GUIAutoLayout.HorizontalSlider(m_Volume, 0, 1);
        m_Music = GUIAutoLayout.Toggle(m_Music, "Music");
        GUIAutoLayout.BeginHorizontal();
        GUIAutoLayout.FlexibleSpace();
        if (GUIAutoLayout.Button("Reset", GUIAutoLayout.Width(100)))
        {
            m_Volume = 0.5f;
            Debug.Log("Options reset");
        }
        GUIAutoLayout.EndGroup();
        GUI.DragWindow(new Rect(0, 0, 10000, 22));
    }
}
