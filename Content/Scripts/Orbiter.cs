using OxbelEngine;

// Circles its object round a centre object about the world's up axis, always facing the centre.
public class Orbiter : MonoBehaviour
{
    public Transform center;
    public float degreesPerSecond = 45.0F;

    void Update()
    {
        if (!center)
            return;
        transform.RotateAround(center.position, Vector3.up, degreesPerSecond * Time.deltaTime);
        transform.LookAt(center);
    }
}
