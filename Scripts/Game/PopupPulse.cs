using OxbelEngine;

// A pop-up (a score popup, say) that grows from nothing in half a second, stays two seconds, shrinks away in one
// and removes itself.
public class PopupPulse : MonoBehaviour
{
    private const string kRemovalMessage = "RemovePopup";

    void Awake()
    {
        transform.localScale = Vector3.zero;
    }

    void Start()
    {
        StandInTween.ScaleTo(gameObject, Vector3.one, 0.5f, 0, null);
        StandInTween.ScaleTo(gameObject, Vector3.zero, 1, 2, kRemovalMessage);
    }

    public void RemovePopup()
    {
        Destroy(gameObject);
    }
}
