using System.Collections;
using OxbelEngine;

// A standing target: sprites on rigid bodies that stand still until it dies. Hits in the first half second after
// it wakes are ignored. A target with a shell loses the shell to its first plain hit and dies from the next; a
// weak-spot hit first knocks its cap off. Death loosens the bodies, pushes them away from the hit, scores (1000
// for a direct shot, 2000 for a shot in the weak spot, 1500 for anything else) and takes the target off the
// registry; its bodies stay in the scene.
public class Target : MonoBehaviour
{
    private const float kGracePeriod = 0.5f;
    private const float kStandDepth = -0.1f;
    private const float kMaxIdleDelay = 1.2f;
    private const float kForcePerSpeed = 15;
    private const float kPartRadius = 2.0f;
    private const float kCapUpwards = 0.5f;
    private const float kShellUpwards = 0.7f;
    private const int kShotPoints = 1000;
    private const int kKnockoutPoints = 1500;
    private const int kWeakSpotPoints = 2000;

    public GameObject deathEffectPrefab;
    public SpriteBase headSprite;
    public SpriteBase bodySprite;
    public GameObject weakSpotPart;
    public GameObject[] looseParts = new GameObject[0];
    public SpriteBase[] deathSprites = new SpriteBase[0];
    public Component attachment;
    public ParticleBurst weakSpotEffect;
    public Rigidbody[] shellPieces = new Rigidbody[0];
    public Rigidbody cap;
    public GameObject intactShell;
    public bool dead;
    public float graceUntil;
    public bool shatterable;

    void Awake()
    {
        graceUntil = Time.time + kGracePeriod;
        if (!shatterable)
            return;
        foreach (Rigidbody piece in shellPieces)
            piece.gameObject.active = false;
    }

    // A target hit before it started (a walker's ragdoll) does not register: it is already gone.
    IEnumerator Start()
    {
        Vector3 position = transform.position;
        position.z = kStandDepth;
        transform.position = position;
        if (dead)
            yield break;
        TargetRegistry.Register(gameObject);
        SetBodiesLoose(false);
        yield return new WaitForSeconds(Random.Range(0, kMaxIdleDelay));
        PlayAnimation(headSprite, GameLiterals.Animations.Idle);
        PlayAnimation(bodySprite, GameLiterals.Animations.Idle);
    }

    void OnTriggerEnter(Collider other)
    {
        int layer = other.gameObject.layer;
        if (layer == GameLayers.NoHit || layer == GameLayers.Walker || layer == GameLayers.Target)
            return;
        Rigidbody body = other.attachedRigidbody;
        if (body == null)
            return;
        Vector3 velocity = body.velocity;
        Vector3 point = collider.ClosestPointOnBounds(other.transform.position);
        Hit(velocity.magnitude, velocity.normalized, point, false, layer == GameLayers.Shot, false, false);
    }

    // Applies a hit; true when the target is dead afterwards. shatter breaks the shell at once (explosions).
    public bool Hit(float speed, Vector3 direction, Vector3 point, bool viaWeakSpot, bool byShot, bool ignoreGrace,
                    bool shatter)
    {
        if (!ignoreGrace && Time.time < graceUntil)
            return false;
        float force = speed * kForcePerSpeed;
        if (shatterable && !shatter)
        {
            if (viaWeakSpot && cap != null && cap.isKinematic)
            {
                KnockCapOff(force, point);
                return false;
            }
            if (viaWeakSpot)
                Shatter(force, point);
            else if (intactShell != null && intactShell.active)
            {
                Shatter(force, point);
                PlayEffectOf(cap);
                return false;
            }
        }
        else if (shatterable)
            Shatter(force, point);
        if (dead)
            return true;
        Die(speed, direction, point);
        Score(point, viaWeakSpot, byShot);
        if (attachment != null)
            Destroy(attachment.gameObject);
        Destroy(collider);
        Destroy(this);
        return true;
    }

    public void Shatter(float force, Vector3 point)
    {
        if (intactShell == null || !intactShell.active)
            return;
        intactShell.active = false;
        foreach (Rigidbody piece in shellPieces)
        {
            piece.gameObject.active = true;
            piece.isKinematic = false;
            piece.transform.parent = null;
            piece.AddExplosionForce(force, point, kPartRadius, kShellUpwards);
        }
    }

    // Makes every body of the target but its own dynamic (loose) or kinematic (standing).
    public void SetBodiesLoose(bool loose)
    {
        foreach (Rigidbody body in GetComponentsInChildren<Rigidbody>())
            if (body != rigidbody)
                body.isKinematic = !loose;
    }

    // Removes each loose part with a chance of (threshold + 1) in 5.
    public void RemoveRandomParts(int threshold)
    {
        foreach (GameObject part in looseParts)
            if (part != null && Random.Range(0, 5) <= threshold)
                Destroy(part);
    }

    private void KnockCapOff(float force, Vector3 point)
    {
        cap.isKinematic = false;
        cap.transform.parent = null;
        cap.AddExplosionForce(force, point, kPartRadius, kCapUpwards);
        PlayEffectOf(cap);
    }

    private void Die(float speed, Vector3 direction, Vector3 point)
    {
        dead = true;
        SetBodiesLoose(true);
        if (deathEffectPrefab != null)
            Instantiate(deathEffectPrefab, point, Quaternion.identity);
        foreach (Rigidbody body in GetComponentsInChildren<Rigidbody>())
            body.AddForceAtPosition(direction * speed * kForcePerSpeed, point);
        foreach (SpriteBase sprite in deathSprites)
            PlayAnimation(sprite, GameLiterals.Animations.Death);
        TargetRegistry.Unregister(gameObject);
    }

    private void Score(Vector3 point, bool viaWeakSpot, bool byShot)
    {
        int points;
        if (viaWeakSpot && byShot)
        {
            PlayEffectOf(headSprite);
            LoseWeakSpot();
            points = kWeakSpotPoints;
        }
        else
        {
            if (viaWeakSpot)
                LoseWeakSpot();
            SoundSettings.PlayEffect(gameObject);
            points = byShot ? kShotPoints : kKnockoutPoints;
        }
        ScoreKeeper.AddPoints(points, point, true);
    }

    private void LoseWeakSpot()
    {
        if (weakSpotPart != null)
            Destroy(weakSpotPart);
        if (weakSpotEffect != null)
            weakSpotEffect.Burst();
    }

    private static void PlayEffectOf(Component part)
    {
        if (part != null)
            SoundSettings.PlayEffect(part.gameObject);
    }

    private static void PlayAnimation(SpriteBase sprite, string animation)
    {
        if (sprite != null)
            sprite.PlayAnim(animation);
    }
}
