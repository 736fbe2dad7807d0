using OxbelEngine;

// Logs the first few collisions its game object takes part in: what it hit and how fast they met.
public class CollisionLog : MonoBehaviour
{
    public int maxLines = 3;

    private int m_Lines;

    void OnCollisionEnter(Collision collision)
    {
        if (m_Lines++ >= maxLines)
            return;
        Debug.Log(name + " hit " + collision.gameObject.name + " at " + collision.relativeVelocity.magnitude + " m/s");
    }
}
