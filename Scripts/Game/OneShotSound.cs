using System.Collections;
using OxbelEngine;

// Plays its object's sound once at start and, unless told to stay, removes the object when the sound has ended
// (at once when effects are off, since the sound then never starts).
public class OneShotSound : MonoBehaviour
{
    public bool destroyWhenDone = true;

    IEnumerator Start()
    {
        SoundSettings.PlayEffect(gameObject);
        if (!destroyWhenDone)
            yield break;
        while (audio != null && audio.isPlaying)
            yield return null;
        Destroy(gameObject);
    }
}
