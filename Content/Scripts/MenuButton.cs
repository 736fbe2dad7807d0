using OxbelEngine;

// A button of the demo menu: it logs every pointer event (but NONE) the UI input manager hands it and, on a tap,
// brings in the panel named by bringIn (through the scene's panel navigator) or, with goBack, goes back to the
// panel before. With takesFocus a press gives it the keyboard focus, and it logs what is typed and committed.
public class MenuButton : MonoBehaviour, IUIObject, IKeyFocusable
{
    public string bringIn = "";
    public bool goBack;
    public bool takesFocus;

    private IUIGroup m_Container;
    private bool m_Enabled = true;
    private string m_Text = "";
    private KeyFocusCommitListener m_CommitListener;

    public void HandleInput(POINTER_INFO pointer)
    {
        if (pointer.eventKind != POINTER_EVENT.NONE)
            Debug.Log(name + ": " + pointer.eventKind);
        if (pointer.eventKind != POINTER_EVENT.TAP || !m_Enabled)
            return;
        UIPanelNavigator navigator = UIPanelNavigator.instance;
        if (goBack)
            navigator.MoveBack();
        else if (bringIn.Length > 0)
            navigator.BringInByName(bringIn);
        Debug.Log(name + " fires; current panel: " + (navigator.CurrentPanel != null ? navigator.CurrentPanel.name : "none"));
    }

    public bool IsEnabled()
    {
        return m_Enabled;
    }

    public void SetEnabled(bool enabled)
    {
        m_Enabled = enabled;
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
        return takesFocus;
    }

    public void FocusLost()
    {
        Debug.Log(name + " loses the focus");
    }

    public string ReceiveTextInput(string text, ref int insertionPoint)
    {
        m_Text = text;
        Debug.Log(name + " text: " + text);
        return text;
    }

    public string OpenTextInput(ref KEYBOARD_INFO keyboard)
    {
        keyboard.insertionPoint = m_Text.Length;
        return m_Text;
    }

    public void Commit()
    {
        Debug.Log(name + " commits " + m_Text);
        if (m_CommitListener != null)
            m_CommitListener(this);
    }

    public void SetCommitListener(KeyFocusCommitListener listener)
    {
        m_CommitListener = listener;
    }

    public string Content
    {
        get { return m_Text; }
    }

    public void SetInputHandler(ControlInputListener listener)
    {
    }

    public void SetChangeHandler(ControlChangeListener listener)
    {
    }
}
