using OxbelEngine;

// Logs when a joint of its game object breaks, with the load that broke it, and where the object was then.
public class JointBreakLog : MonoBehaviour
{
    void OnJointBreak(float breakForce)
    {
        Debug.Log(name + " broke loose under " + breakForce + " at " + transform.position);
    }
}
