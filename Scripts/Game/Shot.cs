using OxbelEngine;

// A projectile the launcher fires: it keeps a constant speed facing where it goes, leaves a hit effect at each
// impact (not on surfaces of the no-hit layer) and is spent after maxBounces counted impacts. Impacts closer
// together than bounceInterval count once. A shot that would otherwise stay in play for ever, and keep the level
// from being judged, is spent too: once it has left the field (the main camera's view, with a margin) or has
// been at rest for a second. Spending destroys it; its trail is left to fade.
public class Shot : MonoBehaviour
{
    // Beyond the edges of the camera's view by more than this share of the view, a shot has left the field.
    private const float kFieldMargin = 0.25f;
    // A shot slower than this (units a second) for kRestSeconds of game time has come to rest.
    private const float kRestSpeed = 0.25f;
    private const float kRestSeconds = 1;

    public GameObject hitEffect;
    public Transform cachedTransform;
    public Rigidbody body;
    public GameObject trail;
    public int bounces;
    public int maxBounces = 10;
    public float speed = 25;
    public float nextBounceTime;
    public float bounceInterval = 0.005f;
    public Vector3 flatVelocity;
    public Vector3 lastVelocity;

    private float m_LastMovedAt;
    private bool m_IsSpent;

    protected virtual void Start()
    {
        bounces = 0;
        cachedTransform = transform;
        body = rigidbody;
        m_LastMovedAt = Time.time;
    }

    void FixedUpdate()
    {
        KeepCourse();
        if (lastVelocity.sqrMagnitude >= kRestSpeed * kRestSpeed)
            m_LastMovedAt = Time.time;
        if (Time.time - m_LastMovedAt > kRestSeconds || HasLeftTheField())
            Spend();
    }

    private bool HasLeftTheField()
    {
        Camera view = Camera.main;
        if (view == null || view.pixelWidth <= 0 || view.pixelHeight <= 0)
            return false;
        Vector3 onScreen = view.WorldToScreenPoint(cachedTransform.position);
        float x = onScreen.x / view.pixelWidth, y = onScreen.y / view.pixelHeight;
        return x < -kFieldMargin || x > 1 + kFieldMargin || y < -kFieldMargin || y > 1 + kFieldMargin;
    }

    // Holds the speed and turns the shot to face along its velocity in the x-y plane.
    protected virtual void KeepCourse()
    {
        lastVelocity = body.velocity;
        body.velocity = lastVelocity.normalized * speed;
        FaceAlong(lastVelocity);
    }

    protected void FaceAlong(Vector3 velocity)
    {
        flatVelocity = velocity;
        flatVelocity.z = 0;
        if (flatVelocity.sqrMagnitude > 0)
            cachedTransform.LookAt(cachedTransform.position + flatVelocity, Vector3.up);
    }

    protected virtual void OnCollisionEnter(Collision collision)
    {
        CountImpact(collision);
        if (bounces >= maxBounces)
            Spend();
    }

    // Leaves the hit effect and counts the impact unless it follows the last counted one too closely.
    protected void CountImpact(Collision collision)
    {
        if (collision.gameObject.layer != GameLayers.NoHit && hitEffect != null)
            Instantiate(hitEffect, cachedTransform.position, Quaternion.identity);
        if (nextBounceTime < Time.time)
        {
            nextBounceTime = Time.time + bounceInterval;
            bounces++;
        }
    }

    // Sounds the shot's own launch sound; the launcher calls it as it fires.
    public void PlayLaunchSound()
    {
        SoundSettings.PlayEffect(gameObject);
    }

    // Once: the rules that end a shot can meet in one step.
    public void Spend()
    {
        if (m_IsSpent)
            return;
        m_IsSpent = true;
        if (trail != null)
            trail.transform.parent = null;
        ShotLauncher.RemoveLiveShot(this);
        Destroy(gameObject);
    }
}
