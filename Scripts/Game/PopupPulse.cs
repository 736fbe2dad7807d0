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
        TweenComponent.LocalScaleTo(gameObject, Vector3.one, 0.5f);
        TweenComponent.LocalScaleTo(gameObject, TweenComponent.MakeArgTable(
            TweenKeys.Scale, Vector3.zero, TweenKeys.Duration, 1.0f, TweenKeys.Delay, 2.0f,
            TweenKeys.CompleteCallback, kRemovalMessage));
    }

    public void RemovePopup()
    {
        Destroy(gameObject);
    }
}
