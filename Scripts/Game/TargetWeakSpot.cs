using OxbelEngine;

// A trigger on a target (or a walker) that forwards what touches it as a weak-spot hit when it is a shot. It
// goes once its hit has killed, or when what touched it had no body to hit with.
public class TargetWeakSpot : MonoBehaviour
{
    public Target target;
    public WalkingTarget walker;
    public bool triggered;

    void Start()
    {
        triggered = false;
    }

    void OnTriggerEnter(Collider other)
    {
        int layer = other.gameObject.layer;
        if (triggered || layer == GameLayers.NoHit || layer == GameLayers.Walker || layer == GameLayers.Target)
            return;
        triggered = true;
        bool byShot = layer == GameLayers.Shot;
        bool result = true;
        Rigidbody body = other.attachedRigidbody;
        if (body != null)
        {
            Vector3 velocity = body.velocity;
            Vector3 point = collider.ClosestPointOnBounds(other.transform.position);
            if (target != null)
                result = target.Hit(velocity.magnitude, velocity.normalized, point, byShot, byShot, false, false);
            else if (walker != null)
                walker.Hit(other, velocity.magnitude, velocity.normalized, point, byShot, byShot, false);
        }
        if (result)
            Destroy(this);
        else
            triggered = false;
    }
}
