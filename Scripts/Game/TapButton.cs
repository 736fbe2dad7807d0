using OxbelEngine;

// A plain button of the game's screens: a tap that the UI input manager hands it sends the receiver's method by
// name, as the UI kit's buttons do. It shows itself by its children: the face, or the other face while it is
// disabled or switched to its alternate state (a toggle's second state). Hidden, it shows neither and takes no
// taps. Activating a screen activates every face, so a button sets its faces again when it is enabled (after
// its children).
public class TapButton : MonoBehaviour, IUIObject
{
    public MonoBehaviour receiverScript;
    public string receiverMethod = "";
    public GameObject face;
    public GameObject otherFace;

    private IUIGroup m_Container;
    private bool m_Enabled = true;
    private bool m_Hidden;
    private bool m_Alternate;
    private ControlInputListener m_InputListener;
    private ControlChangeListener m_ChangeListener;

    void OnEnable()
    {
        ShowFaces();
    }

    public void HandleInput(POINTER_INFO pointer)
    {
        if (m_InputListener != null)
            m_InputListener(ref pointer);
        if (pointer.eventKind != POINTER_EVENT.TAP || !m_Enabled || m_Hidden || receiverScript == null ||
            receiverMethod.Length == 0)
            return;
        Debug.Log("Button " + name + ": " + receiverMethod);
        receiverScript.SendMessage(receiverMethod);
        if (m_ChangeListener != null)
            m_ChangeListener(this);
    }

    public bool IsEnabled()
    {
        return m_Enabled;
    }

    public void SetEnabled(bool enabled)
    {
        m_Enabled = enabled;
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

    public IUIGroup GetContainer()
    {
        return m_Container;
    }

    public void SetContainer(IUIGroup container)
    {
        m_Container = container;
    }

    public bool AcceptContainer(IUIGroup container)
    {
        if (!UIPanelBase.IsNearestContainer(transform, container))
            return false;
        m_Container = container;
        return true;
    }

    public bool TakesKeyFocus()
    {
        return false;
    }

    public void SetInputHandler(ControlInputListener listener)
    {
        m_InputListener = listener;
    }

    public void SetChangeHandler(ControlChangeListener listener)
    {
        m_ChangeListener = listener;
    }

    private void ShowFaces()
    {
        bool other = !m_Enabled || m_Alternate;
        Show(face, !m_Hidden && !other);
        Show(otherFace, !m_Hidden && other);
    }

    private static void Show(GameObject part, bool shown)
    {
        if (part != null && part.active != shown)
            part.SetActiveRecursively(shown);
    }
}
