using OxbelEngine;

// Removes its own object when a control calls DestroySelf.
public class SelfDestroyer : MonoBehaviour
{
    public void DestroySelf()
    {
        Destroy(gameObject);
    }
}
