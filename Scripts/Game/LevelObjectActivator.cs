using OxbelEngine;

// Runs the activation hook of every level object of a scene built in advance (not from a level file) at start.
public class LevelObjectActivator : MonoBehaviour
{
    void Start()
    {
        foreach (LevelObject levelObject in FindObjectsOfType(typeof(LevelObject)))
            levelObject.Activate();
    }
}
