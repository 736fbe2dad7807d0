using OxbelEngine;

// Pushes the rigid body under a touch: a ray from the main camera through the touch point, and a push along the
// ray and up. A run without a player (no touch in the level's first pokeAfterSeconds) gets one poke at the
// middle of the view instead.
public class TouchPusher : MonoBehaviour
{
    public float push = 400.0F;
    public float lift = 200.0F;
    public float pokeAfterSeconds = 1.0F;

    private float m_Elapsed;
    private bool m_Touched;

    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase == TouchPhase.Began)
                Poke(touch.position);
        }
        m_Elapsed += Time.deltaTime;
        Camera camera = Camera.main;
        if (!m_Touched && m_Elapsed >= pokeAfterSeconds && camera != null)
            Poke(new Vector2(camera.pixelWidth / 2, camera.pixelHeight / 2));
    }

    void Poke(Vector2 point)
    {
        m_Touched = true;
        Camera camera = Camera.main;
        if (camera == null)
            return;
        Ray ray = camera.ScreenPointToRay(new Vector3(point.x, point.y, 0));
        RaycastHit hit;
        if (!Physics.Raycast(ray, out hit, float.PositiveInfinity, -1))
        {
            Debug.Log("Touch at " + point + " hit nothing");
            return;
        }
        Rigidbody body = hit.collider.attachedRigidbody;
        if (body == null)
        {
            Debug.Log("Touch at " + point + " hit " + hit.collider.name + ", which does not move");
            return;
        }
        body.AddForce(ray.direction * push + Vector3.up * lift);
        Debug.Log("Touch pushed " + body.name + " at " + hit.point);
    }
}
