using OxbelEngine;

// Deactivates its object and everything below it as the scene starts.
public class StartInactive : MonoBehaviour
{
    void Start()
    {
        gameObject.SetActiveRecursively(false);
    }
}
