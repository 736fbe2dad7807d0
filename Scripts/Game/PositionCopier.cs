using OxbelEngine;

// Keeps its target where it is itself, every frame after the frame's moves.
public class PositionCopier : MonoBehaviour
{
    public GameObject target;

    void LateUpdate()
    {
        if (target != null)
            target.transform.position = transform.position;
    }
}
