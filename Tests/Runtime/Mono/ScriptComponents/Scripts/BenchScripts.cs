using System.Collections;
using OxbelEngine;

// Scripts of the frame-cost benchmarks.
public class EmptyUpdate : MonoBehaviour
{
    void Update() { }
}

public class NullYielder : MonoBehaviour
{
    IEnumerator Loop()
    {
        while (true)
            yield return null;
    }

    public void StartLoop() { StartCoroutine("Loop"); }
}
