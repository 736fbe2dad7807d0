using OxbelEngine;

// Logs when the UI input locks and unlocks.
public class InputLockLog : MonoBehaviour
{
    private bool m_WasLocked;

    void Update()
    {
        bool locked = UIInputManager.instance != null && UIInputManager.instance.IsInputLocked;
        if (locked != m_WasLocked)
            Debug.Log("UI input " + (locked ? "locked" : "unlocked"));
        m_WasLocked = locked;
    }
}
