using System.Collections;
using OxbelEngine;

// Widens its object's box collider by factor along x, a frame after start.
public class ColliderWidener : MonoBehaviour
{
    public float factor = 1.4f;
    public Vector3 size;

    IEnumerator Start()
    {
        yield return null;
        BoxCollider box = BoxOf(this);
        if (box == null)
            yield break;
        size = box.size;
        size.x *= factor;
        box.size = size;
    }

    // The enlarger's box collider; null (a reported error for another kind of collider) when there is none.
    public static BoxCollider BoxOf(Component enlarger)
    {
        Collider shape = enlarger.collider;
        if (shape != null && !(shape is BoxCollider))
            Debug.LogError(enlarger.GetType().Name + " on " + enlarger.name + " needs a box collider, not a " +
                           shape.GetType().Name);
        return shape as BoxCollider;
    }
}
