using OxbelEngine;

// Moves its object by the second of its offsets at start.
public class Nudger : MonoBehaviour
{
    public Vector3 offset1;
    public Vector3 offset2;
    public Vector3 offset3;

    void Start()
    {
        MoveBy(offset2);
    }

    public void MoveBy(Vector3 offset)
    {
        transform.position += offset;
    }
}
