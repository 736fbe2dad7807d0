using OxbelEngine;

// Logs the physics messages its game object receives, with what the Collision says of the other side.
public class CollisionRecorder : MonoBehaviour
{
    void OnCollisionEnter(Collision collision) { Log("enter", collision); }
    void OnCollisionExit(Collision collision) { Log("exit", collision); }
    void OnTriggerEnter(Collider other) { ScriptLog.Add(gameObject.name + " trigger " + other.gameObject.name); }

    void Log(string what, Collision collision)
    {
        ContactPoint contact = collision.contacts[0];
        ScriptLog.Add(gameObject.name + " " + what + " " + collision.gameObject.name + " body " +
                      (collision.rigidbody != null) + " v " + collision.relativeVelocity.y + " n " + contact.normal.y +
                      " this " + contact.thisCollider.gameObject.name + " other " + contact.otherCollider.gameObject.name +
                      " points " + collision.contacts.Length);
    }
}
