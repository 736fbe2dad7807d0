using OxbelEngine;

// The demo menu's name field: it logs every pointer event (but NONE) the UI input manager hands it, takes the
// keyboard focus on a press, shows what is typed on its label and logs what is typed and committed.
public class NameField : PlainUIObject, IKeyFocusable
{
    public SpriteText label;
    public string prompt = "Name: ";

    private string m_Text = "";
    private KeyFocusCommitListener m_CommitListener;

    public override void HandleInput(POINTER_INFO pointer)
    {
        if (pointer.eventKind != POINTER_EVENT.NONE)
            Debug.Log(name + ": " + pointer.eventKind);
    }

    public override bool TakesKeyFocus()
    {
        return IsEnabled();
    }

    public void FocusLost()
    {
        Debug.Log(name + " loses the focus");
    }

    public string ReceiveTextInput(string text, ref int insertionPoint)
    {
        m_Text = text;
        Debug.Log(name + " text: " + text);
        if (label != null)
            label.Text = prompt + text;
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
}
