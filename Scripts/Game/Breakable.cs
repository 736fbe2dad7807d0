using OxbelEngine;

// A prop that breaks when a shot runs into it, spending the shot.
public class Breakable : MonoBehaviour
{
    public GameObject breakEffect;

    void Start()
    {
        if (rigidbody != null)
            rigidbody.Sleep();
    }

    void OnCollisionEnter(Collision collision)
    {
        GameObject other = collision.gameObject;
        if (other.layer != GameLayers.Shot)
            return;
        if (breakEffect != null)
            Instantiate(breakEffect, transform.position, Quaternion.identity);
        Shot shot = other.GetComponent(typeof(Shot)) as Shot;
        if (shot != null)
            shot.Spend();
        Destroy(gameObject);
    }
}
