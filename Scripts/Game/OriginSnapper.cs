using OxbelEngine;

// Puts its target at the world origin when asked by name (a control's target method).
public class OriginSnapper : MonoBehaviour
{
    public GameObject target;

    public void SnapToOrigin()
    {
        target.transform.position = Vector3.zero;
    }
}
