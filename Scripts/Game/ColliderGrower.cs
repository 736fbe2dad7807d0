using System.Collections;
using OxbelEngine;

// Enlarges its object's box collider by factor in every direction, a frame after start.
public class ColliderGrower : MonoBehaviour
{
    public float factor = 1.3f;
    public Vector3 size;

    IEnumerator Start()
    {
        yield return null;
        BoxCollider box = ColliderWidener.BoxOf(this);
        if (box == null)
            yield break;
        size = box.size * factor;
        box.size = size;
    }
}
