using OxbelEngine;

// Removes its object from the scene as the scene starts (objects that only help in the authoring tool).
public class SelfRemover : MonoBehaviour
{
    void Start()
    {
        Destroy(gameObject);
    }
}
