using OxbelEngine;

// A plain button of the game's screens: a tap that the UI input manager hands it sends the receiver's method by
// name, as the UI kit's buttons do. It shows itself by its children: the face, or the other face while it is
// disabled or switched to its alternate state (a toggle's second state). Hidden, it shows neither and takes no
// taps. Activating a screen activates every face, so a button sets its faces again when it is enabled (after
// its children).
public class TapButton : PlainUIObject
{
    public MonoBehaviour receiverScript;
    public string receiverMethod = "";
    public GameObject face;
    public GameObject otherFace;

    private bool m_Hidden;
    private bool m_Alternate;

    void OnEnable()
    {
        ShowFaces();
    }

    public override void HandleInput(POINTER_INFO pointer)
    {
        if (inputListener != null)
            inputListener(ref pointer);
        if (pointer.eventKind != POINTER_EVENT.TAP || !IsEnabled() || m_Hidden || receiverScript == null ||
            receiverMethod.Length == 0)
            return;
        Debug.Log("Button " + name + ": " + receiverMethod);
        receiverScript.SendMessage(receiverMethod);
        if (changeListener != null)
            changeListener(this);
    }

    public override void SetEnabled(bool enabled)
    {
        base.SetEnabled(enabled);
        ShowFaces();
    }

    public void SetAlternate(bool alternate)
    {
        m_Alternate = alternate;
        ShowFaces();
    }

    public bool IsAlternate()
    {
        return m_Alternate;
    }

    public bool IsHidden()
    {
        return m_Hidden;
    }

    public void Hide(bool hide)
    {
        m_Hidden = hide;
        ShowFaces();
    }

    private void ShowFaces()
    {
        bool other = !IsEnabled() || m_Alternate;
        Show(face, !m_Hidden && !other);
        Show(otherFace, !m_Hidden && other);
    }

    private static void Show(GameObject part, bool shown)
    {
        if (part != null && part.active != shown)
            part.SetActiveRecursively(shown);
    }
}
