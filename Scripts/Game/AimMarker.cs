using OxbelEngine;

// The marker that follows the aim point while the player aims. It keeps its own depth; its picture (its own
// renderer and its children's) fades in over half a second when shown and out when hidden, in game time, or
// goes at once when hidden now.
public class AimMarker : MonoBehaviour
{
    private const float kFadeSeconds = 0.5f;

    public Transform cachedTransform;
    public bool shown;

    void Start()
    {
        cachedTransform = transform;
        HideNow();
    }

    public void MoveTo(Vector3 position)
    {
        position.z = cachedTransform.position.z;
        cachedTransform.position = position;
    }

    public void Show()
    {
        shown = true;
        FadeTo(1, kFadeSeconds);
    }

    public void Hide()
    {
        shown = false;
        FadeTo(0, kFadeSeconds);
    }

    // A fade under way stops where it is, and the picture goes in this frame.
    public void HideNow()
    {
        shown = false;
        TweenComponent.StopTweens(gameObject, true);
        SetAlphaNow(gameObject, 0);
    }

    public bool IsShown()
    {
        return shown;
    }

    // A new fade replaces the one under way from where that one got to.
    private void FadeTo(float alpha, float seconds)
    {
        TweenComponent.AlphaTo(gameObject, alpha, seconds);
    }

    private static void SetAlphaNow(GameObject target, float alpha)
    {
        Renderer picture = target.renderer;
        if (picture != null && picture.sharedMaterial != null)
        {
            Color color = picture.material.color;
            color.a = alpha;
            picture.material.color = color;
        }
        foreach (Transform child in target.transform)
            SetAlphaNow(child.gameObject, alpha);
    }
}
