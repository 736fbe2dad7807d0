using OxbelEngine;

// Stretches a flat face (the plane primitive turned towards the camera, 10 units a side) over the box collider of
// its parent, whose size a level entry set: blocks, walls and sliders show as big as they stand.
public class ColliderFace : MonoBehaviour
{
    private const float kPlaneSize = 10;

    void Start()
    {
        BoxCollider box = transform.parent != null ? transform.parent.collider as BoxCollider : null;
        if (box == null)
            return;
        Vector3 size = box.size;
        Vector3 center = box.center;
        transform.localPosition = new Vector3(center.x, center.y, transform.localPosition.z);
        transform.localScale = new Vector3(size.x / kPlaneSize, 1, size.y / kPlaneSize);
    }
}
