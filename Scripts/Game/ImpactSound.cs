using OxbelEngine;

// Plays its object's sound when a shot runs into it.
public class ImpactSound : MonoBehaviour
{
    void OnCollisionEnter(Collision collision)
    {
        if (collision.gameObject.layer == GameLayers.Shot)
            SoundSettings.PlayEffect(gameObject);
    }
}
