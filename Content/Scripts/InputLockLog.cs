using OxbelEngine;

// Logs when the UI input locks and unlocks; late in the frame, so that a lock taken by a button's receiver
// (called after the updates) is seen in the frame it was taken.
public class InputLockLog : MonoBehaviour
{
    private bool m_WasLocked;

    void LateUpdate()
    {
        bool locked = UIInputManager.instance != null && UIInputManager.instance.IsInputLocked;
        if (locked != m_WasLocked)
            Debug.Log("UI input " + (locked ? "locked" : "unlocked"));
        m_WasLocked = locked;
    }
}
