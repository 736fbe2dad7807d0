using OxbelEngine;

// The marker that follows the aim point while the player aims. It keeps its own depth; its children (its
// picture) show only while it is shown.
public class AimMarker : MonoBehaviour
{
    public Transform cachedTransform;
    public bool shown;

    void Start()
    {
        cachedTransform = transform;
        shown = false;
        ShowChildren();
    }

    public void MoveTo(Vector3 position)
    {
        position.z = cachedTransform.position.z;
        cachedTransform.position = position;
    }

    public void Show()
    {
        shown = true;
        ShowChildren();
    }

    public void Hide()
    {
        shown = false;
        ShowChildren();
    }

    public void HideNow()
    {
        shown = false;
        ShowChildren();
    }

    public bool IsShown()
    {
        return shown;
    }

    private void ShowChildren()
    {
        foreach (Transform child in transform)
            if (child.gameObject.active != shown)
                child.gameObject.SetActiveRecursively(shown);
    }
}
