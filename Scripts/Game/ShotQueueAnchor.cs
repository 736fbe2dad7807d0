using OxbelEngine;

// Marks where the launcher lines up the icons of the shots to come; the first anchor that wakes up counts.
public class ShotQueueAnchor : MonoBehaviour
{
    public static ShotQueueAnchor instance;

    void Awake()
    {
        if (instance == null)
            instance = this;
    }

    void OnDestroy()
    {
        if (ReferenceEquals(instance, this))
            instance = null;
    }
}
