using OxbelEngine;

// Removes its object at start unless the first two flags allow it; the other two are kept for the scenes that
// set them.
public class KeepIfAllowed : MonoBehaviour
{
    public bool allowedA = true;
    public bool allowedB = true;
    public bool allowedC = true;
    public bool allowedD = true;

    void Start()
    {
        if (!allowedA || !allowedB)
            Destroy(gameObject);
    }
}
