using OxbelEngine;

// Removes its object at start when the scene flagged it.
public class RemoveIfFlagged : MonoBehaviour
{
    public bool remove = true;

    void Start()
    {
        if (remove)
            Destroy(gameObject);
    }
}
