using OxbelEngine;

// Turns its object about an axis of its own at a steady rate.
public class Spinner : MonoBehaviour
{
    public float degreesPerSecond = 90.0F;
    public Vector3 axis = Vector3.up;

    void Update()
    {
        transform.Rotate(axis * (degreesPerSecond * Time.deltaTime));
    }
}
