using OxbelEngine;

// A prop that breaks when a body of the shot layer runs into it, spending the shot. It breaks once: it stays
// in the physics scene until the end of the frame, so more shots can run into it in the same step.
public class Breakable : MonoBehaviour
{
    public GameObject breakEffect;

    private bool m_Broken;

    void Start()
    {
        if (rigidbody != null)
            rigidbody.Sleep();
    }

    void OnCollisionEnter(Collision collision)
    {
        GameObject other = collision.gameObject;
        if (m_Broken || other.layer != GameLayers.Shot)
            return;
        m_Broken = true;
        if (breakEffect != null)
            Instantiate(breakEffect, transform.position, Quaternion.identity);
        Shot shot = other.GetComponent(typeof(Shot)) as Shot;
        if (shot != null)
            shot.Spend();
        Destroy(gameObject);
    }
}
