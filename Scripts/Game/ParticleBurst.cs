using System.Collections;
using OxbelEngine;

// A short burst of particles: Burst switches the object's emitter on for 1.5 s. A target starts it when it dies
// through its weak spot.
public class ParticleBurst : MonoBehaviour
{
    private const float kBurstSeconds = 1.5f;

    public ParticleEmitter emitter;

    void Awake()
    {
        emitter = (ParticleEmitter)GetComponent(typeof(ParticleEmitter));
    }

    public void Burst()
    {
        StartCoroutine(Emit());
    }

    private IEnumerator Emit()
    {
        if (emitter == null)
            yield break;
        emitter.emit = true;
        yield return new WaitForSeconds(kBurstSeconds);
        emitter.emit = false;
    }
}
