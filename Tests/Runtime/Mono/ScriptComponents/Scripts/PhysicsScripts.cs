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

// Drives colliders, scene queries and rigid bodies from a script; each probe answers with a text that the C++
// tests compare. Probes without arguments destroy what they created.
public static class PhysicsProbe
{
    private static string F(float value)
    {
        return value.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture);
    }

    private static string V(Vector3 v)
    {
        return F(v.x) + "," + F(v.y) + "," + F(v.z);
    }

    private static string Named(Object o)
    {
        return o == null ? "null" : o.name;
    }

    private static T Add<T>(string name, Vector3 position) where T : Component
    {
        GameObject gameObject = new GameObject(name);
        gameObject.transform.position = position;
        return gameObject.AddComponent<T>();
    }

    public static string ColliderProperties()
    {
        BoxCollider box = Add<BoxCollider>("Box", Vector3.zero);
        box.center = new Vector3(1, 2, 3);
        box.size = new Vector3(2, 4, 6);
        box.isTrigger = true;
        SphereCollider sphere = Add<SphereCollider>("Sphere", new Vector3(10, 0, 0));
        sphere.center = new Vector3(0, 1, 0);
        sphere.radius = 2.5f;
        string staticBody = Named(sphere.attachedRigidbody);
        Rigidbody body = sphere.gameObject.AddComponent<Rigidbody>();
        CapsuleCollider capsule = Add<CapsuleCollider>("Capsule", new Vector3(-10, 0, 0));
        capsule.center = new Vector3(0, 0, 1);
        capsule.radius = 0.25f;
        capsule.height = 3;
        capsule.direction = 2;
        string result = V(box.center) + "|" + V(box.size) + "|" + box.isTrigger + "|" + V(sphere.center) + "|" +
                        F(sphere.radius) + "|" + staticBody + "|" + (sphere.attachedRigidbody == body) + "|" +
                        V(capsule.center) + "|" + F(capsule.radius) + "|" + F(capsule.height) + "|" +
                        capsule.direction + "|" + V(box.ClosestPointOnBounds(new Vector3(10, 1, -5))) + "|" +
                        V(box.ClosestPointOnBounds(new Vector3(1, 1, 1)));
        Object.DestroyImmediate(box.gameObject);
        Object.DestroyImmediate(sphere.gameObject);
        Object.DestroyImmediate(capsule.gameObject);
        return result;
    }

    private static string Cast(Vector3 origin, Vector3 direction, float distance, int layerMask)
    {
        RaycastHit hit;
        bool hitSomething = Physics.Raycast(origin, direction, out hit, distance, layerMask);
        return hitSomething + " " + Named(hit.collider) + (hitSomething ? " " + F(hit.distance) + " " + V(hit.point) +
                                                                              " " + V(hit.normal) : "");
    }

    // A mesh collider on a script-made quad: its settings round-trip, a ray hits the quad, and without a mesh
    // nothing is hit.
    public static string MeshColliderProperties()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(-1, 0, -1), new Vector3(-1, 0, 1), new Vector3(1, 0, -1),
                                        new Vector3(1, 0, 1) };
        mesh.triangles = new int[] { 0, 1, 2, 2, 1, 3 };
        MeshCollider collider = Add<MeshCollider>("Quad", Vector3.zero);
        string result = Named(collider.sharedMesh) + "|" + collider.convex + "|" + collider.smoothSphereCollisions;
        collider.sharedMesh = mesh;
        collider.smoothSphereCollisions = true;
        result += "|" + (collider.sharedMesh == mesh) + "|" + collider.smoothSphereCollisions + "|" +
                  Cast(new Vector3(0.5f, 5, 0.5f), new Vector3(0, -1, 0), 10, -1);
        collider.convex = true;
        result += "|" + collider.convex;
        collider.sharedMesh = null;
        result += "|" + Named(collider.sharedMesh) + "|" + Cast(new Vector3(0.5f, 5, 0.5f), new Vector3(0, -1, 0), 10, -1);
        Object.DestroyImmediate(collider.gameObject);
        Object.DestroyImmediate(mesh);
        return result;
    }

    public static string Raycasts()
    {
        BoxCollider floor = Add<BoxCollider>("Floor", Vector3.zero);
        floor.size = new Vector3(10, 1, 10);
        floor.gameObject.layer = 8;
        SphereCollider ball = Add<SphereCollider>("Ball", new Vector3(20, 0, 0));
        Vector3 above = new Vector3(0, 5, 0);
        Vector3 down = new Vector3(0, -1, 0);
        float far = float.PositiveInfinity;
        RaycastHit hit;
        Ray ray = new Ray(above, down);
        string result = Cast(above, down * 5, far, -1) + "|" + Cast(above, Vector3.zero, far, -1) + "|" +
                        Cast(above, Vector3.up, far, -1) + "|" + Cast(above, down, 4, -1) + "|" +
                        Cast(above, down, far, ~(1 << 8)) + "|" + Cast(above, down, far, 1 << 8) + "|" +
                        Physics.Raycast(ray, out hit, 100, -1) + " " + F(hit.distance) + "|" +
                        floor.Raycast(ray, out hit, 100) + " " + Named(hit.collider) + "|" +
                        ball.Raycast(ray, out hit, 100) + " " + Named(hit.collider) + "|" +
                        Physics.OverlapSphere(new Vector3(0, 20, 0), 1).Length + "|" +
                        Named(Physics.OverlapSphere(new Vector3(0, 1, 0), 1)[0]);
        Object.DestroyImmediate(floor.gameObject);
        Object.DestroyImmediate(ball.gameObject);
        return result;
    }

    public static string Push(Rigidbody body)
    {
        body.velocity = new Vector3(1, 2, 3);
        string velocity = V(body.velocity);
        body.velocity = Vector3.zero;
        body.AddForce(new Vector3(0, 0, 50));
        body.AddForceAtPosition(new Vector3(50, 0, 0), body.transform.position + Vector3.up);
        return velocity + "|" + body.isKinematic;
    }

    public static string Report(Rigidbody body)
    {
        return V(body.transform.position) + "|" + F(body.transform.eulerAngles.y);
    }

    // The explosion goes off one unit to the body's left.
    public static string Explode(Rigidbody body)
    {
        body.AddExplosionForce(100, body.transform.position + new Vector3(-1, 0, 0), 10, 0);
        return "";
    }

    public static string MoveKinematic(Rigidbody body)
    {
        body.isKinematic = true;
        body.AddForce(new Vector3(0, 1000, 0));
        body.MovePosition(new Vector3(0, 3, 0));
        body.MoveRotation(Quaternion.Euler(0, 90, 0));
        return body.isKinematic.ToString();
    }

    public static string Sleep(Rigidbody body)
    {
        body.isKinematic = false;
        body.Sleep();
        return "";
    }
}
