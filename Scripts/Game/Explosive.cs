using System.Collections;
using OxbelEngine;

// A prop that blows up when a shot runs into it: targets in the radius are hit (their shells shattered), other
// explosives in it follow 0.25 s later, and bodies in it are pushed away. Each explosive explodes once; the
// shot that set it off is spent.
public class Explosive : MonoBehaviour
{
    private const float kChainDelay = 0.25f;
    private const float kUpwardsModifier = 3;

    public GameObject explosionEffect;
    public float radius = 3.5f;
    public float force = 1500;
    public bool drawGizmo = true;
    public bool exploded;

    void Start()
    {
        exploded = false;
        if (rigidbody != null)
            rigidbody.Sleep();
    }

    void OnCollisionEnter(Collision collision)
    {
        GameObject other = collision.gameObject;
        if (other.layer == GameLayers.Shot)
            Explode(other.GetComponent(typeof(Shot)) as Shot);
    }

    void OnDrawGizmos()
    {
        if (!drawGizmo)
            return;
        Gizmos.color = Color.yellow;
        Gizmos.DrawWireSphere(transform.position, radius);
    }

    public void ExplodeAfter(Shot hitBy, float delay)
    {
        StartCoroutine(ExplodeLater(hitBy, delay));
    }

    private IEnumerator ExplodeLater(Shot hitBy, float delay)
    {
        yield return new WaitForSeconds(delay);
        Explode(hitBy);
    }

    public void Explode(Shot hitBy)
    {
        if (exploded)
            return;
        exploded = true;
        Vector3 centre = transform.position;
        Collider[] hits = Physics.OverlapSphere(centre, radius);
        if (explosionEffect != null)
            Instantiate(explosionEffect, centre, Quaternion.identity);
        foreach (Collider hit in hits)
            if (hit != null)
                Reach(hit.gameObject);
        foreach (Collider hit in hits)
            if (hit != null && hit.rigidbody != null)
                hit.rigidbody.AddExplosionForce(force, centre, radius, kUpwardsModifier);
        if (hitBy != null)
            hitBy.Spend();
        Destroy(gameObject);
    }

    // Hits a target in the blast, or sets off another explosive after the chain delay.
    private static void Reach(GameObject other)
    {
        if (other.layer == GameLayers.Target)
        {
            Target target = other.GetComponent(typeof(Target)) as Target;
            if (target != null)
                target.Hit(0, Vector3.zero, target.transform.position, false, false, false, true);
            return;
        }
        Explosive explosive = other.GetComponent(typeof(Explosive)) as Explosive;
        if (explosive != null && !explosive.exploded)
            explosive.ExplodeAfter(null, kChainDelay);
    }
}
