using OxbelEngine;

// A projectile the launcher fires: it keeps a constant speed facing where it goes, leaves a hit effect at each
// impact (not on surfaces of the no-hit layer) and is spent after maxBounces counted impacts, or at the latest
// kLifetime seconds after it started, so a shot that stops bouncing cannot leave the level unjudged. Impacts
// closer together than bounceInterval count once. Spending destroys it; its trail is left to fade.
public class Shot : MonoBehaviour
{
    public const float kLifetime = 12;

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

    protected virtual void Start()
    {
        bounces = 0;
        cachedTransform = transform;
        body = rigidbody;
        Invoke("Spend", kLifetime);
    }

    void FixedUpdate()
    {
        KeepCourse();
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

    public void Spend()
    {
        if (trail != null)
            trail.transform.parent = null;
        ShotLauncher.RemoveLiveShot(this);
        Destroy(gameObject);
    }
}
