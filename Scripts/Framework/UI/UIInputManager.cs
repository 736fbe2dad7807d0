using OxbelEngine;

// The scene's UI input manager. This holds the input lock that panels and game code take while their animations
// run: a counter, so every LockInput needs its UnlockInput; extra unlocks leave it at zero and a level load
// clears it. Pointer polling and dispatch build on it.
public class UIInputManager : MonoBehaviour
{
    private static UIInputManager s_Instance;

    protected bool inputLocked;
    protected int lockCount;

    // The scene's manager, looked up among the loaded objects when none is recorded; null when there is none.
    public static UIInputManager instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = (UIInputManager)FindObjectOfType(typeof(UIInputManager));
            return s_Instance;
        }
    }

    public static bool Exists
    {
        get { return s_Instance != null; }
    }

    public bool IsInputLocked
    {
        get { return inputLocked; }
    }

    protected virtual void Awake()
    {
        if (s_Instance != null && !ReferenceEquals(s_Instance, this))
        {
            Debug.LogError("There is more than one UIInputManager; the first one stays in charge.");
            return;
        }
        s_Instance = this;
    }

    protected virtual void OnLevelWasLoaded(int level)
    {
        inputLocked = false;
        lockCount = 0;
    }

    public void LockInput()
    {
        inputLocked = true;
        ++lockCount;
    }

    public void UnlockInput()
    {
        --lockCount;
        if (lockCount >= 1)
            return;
        lockCount = 0;
        inputLocked = false;
    }
}
