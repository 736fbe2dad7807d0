using OxbelEngine;

// A surface that spends every shot that runs into it.
public class ShotStopper : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        GameObject other = collision.gameObject;
        if (other.layer != GameLayers.Shot)
            return;
        Shot shot = other.GetComponent(typeof(Shot)) as Shot;
        if (shot != null)
            shot.Spend();
    }
}
