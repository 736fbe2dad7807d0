using OxbelEngine;

// Steps the demo through its levels: after secondsPerLevel seconds of game time the next level in build order
// replaces the current one, wrapping round to the first. One director lives through every level switch; the
// copy that comes back with the first level removes itself.
public class DemoDirector : MonoBehaviour
{
    public float secondsPerLevel = 2.0F;

    private static DemoDirector s_Active;
    private float m_Elapsed;

    void Awake()
    {
        if (s_Active != null && s_Active != this)
        {
            Destroy(gameObject);
            return;
        }
        s_Active = this;
        DontDestroyOnLoad(gameObject);
        Debug.Log("Demo level " + Application.loadedLevel + ": " + Application.loadedLevelName);
    }

    void OnLevelWasLoaded(int level)
    {
        if (s_Active != this)
            return;
        m_Elapsed = 0.0F;
        Debug.Log("Demo level " + level + ": " + Application.loadedLevelName);
    }

    void Update()
    {
        if (s_Active != this || Application.levelCount < 2 || Application.isLoadingLevel)
            return;
        m_Elapsed += Time.deltaTime;
        if (m_Elapsed >= secondsPerLevel)
        {
            m_Elapsed = 0.0F;
            Application.LoadLevel((Application.loadedLevel + 1) % Application.levelCount);
        }
    }
}
