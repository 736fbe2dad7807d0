using OxbelEngine;

// A shot that flies freely (gravity and all) and explodes when it touches a target or at its third counted
// impact: targets and walkers in the radius are hit, bodies in it pushed away. It explodes once, even when it
// touches two targets in one step.
public class BombShot : Shot
{
    private const int kBombBounces = 3;
    private const int kPartsLossThreshold = 3;
    private const float kUpwardsModifier = 0.1f;

    public GameObject explosionEffect;
    public float radius = 3;
    public float force = 750;

    private bool m_Exploded;

    protected override void Start()
    {
        base.Start();
        maxBounces = kBombBounces;
    }

    // The bomb keeps its physical speed; it only turns to face where it goes.
    protected override void KeepCourse()
    {
        lastVelocity = body.velocity;
        FaceAlong(lastVelocity);
    }

    void OnTriggerEnter(Collider other)
    {
        int layer = other.gameObject.layer;
        if (layer != GameLayers.Target && layer != GameLayers.Walker)
            return;
        Explode();
        Spend();
    }

    protected override void OnCollisionEnter(Collision collision)
    {
        CountImpact(collision);
        if (bounces < maxBounces)
            return;
        Explode();
        Spend();
    }

    public void Explode()
    {
        if (m_Exploded)
            return;
        m_Exploded = true;
        Vector3 centre = cachedTransform.position;
        Collider[] hits = Physics.OverlapSphere(centre, radius);
        if (explosionEffect != null)
            Instantiate(explosionEffect, centre, Quaternion.identity);
        foreach (Collider hit in hits)
            if (hit != null)
                HitTargetIn(hit);
        foreach (Collider hit in hits)
            if (hit != null && hit.rigidbody != null)
                hit.rigidbody.AddExplosionForce(force, centre, radius, kUpwardsModifier);
    }

    private static void HitTargetIn(Collider hit)
    {
        GameObject other = hit.gameObject;
        if (other.layer == GameLayers.Target)
        {
            Target target = other.GetComponent(typeof(Target)) as Target;
            if (target == null)
                return;
            target.RemoveRandomParts(kPartsLossThreshold);
            target.Hit(0, Vector3.zero, target.transform.position, false, false, false, true);
        }
        else if (other.layer == GameLayers.Walker)
        {
            WalkingTarget walker = other.GetComponent(typeof(WalkingTarget)) as WalkingTarget;
            if (walker != null)
                walker.Hit(hit, 0, Vector3.zero, walker.transform.position, false, true, true);
        }
    }
}
