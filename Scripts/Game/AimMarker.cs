using OxbelEngine;

// The marker that follows the aim point while the player aims. It keeps its own depth.
public class AimMarker : MonoBehaviour
{
    public Transform cachedTransform;
    public bool shown;

    void Start()
    {
        cachedTransform = transform;
        shown = false;
    }

    public void MoveTo(Vector3 position)
    {
        position.z = cachedTransform.position.z;
        cachedTransform.position = position;
    }

    public void Show()
    {
        shown = true;
    }

    public void Hide()
    {
        shown = false;
    }

    public void HideNow()
    {
        shown = false;
    }

    public bool IsShown()
    {
        return shown;
    }
}
