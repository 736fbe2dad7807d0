using OxbelEngine;

// Removes its object at start when the scene turned keep off.
public class KeepIfEnabled : MonoBehaviour
{
    public bool keep = true;

    void Start()
    {
        if (!keep)
            Destroy(gameObject);
    }
}
