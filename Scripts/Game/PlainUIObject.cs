using OxbelEngine;

// The base of the UI objects made in script rather than from the UI kit's controls (the demo's name field and
// list items): it keeps what the UI input manager and the panels ask of every UI object,
// the enabled flag, the container and the two listeners. Unless it says otherwise, it never takes the keyboard
// focus.
public abstract class PlainUIObject : MonoBehaviour, IUIObject
{
    protected ControlInputListener inputListener;
    protected ControlChangeListener changeListener;

    private IUIGroup m_Container;
    private bool m_Enabled = true;

    public abstract void HandleInput(POINTER_INFO pointer);

    public bool IsEnabled()
    {
        return m_Enabled;
    }

    public virtual void SetEnabled(bool enabled)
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

    public virtual bool TakesKeyFocus()
    {
        return false;
    }

    public void SetInputHandler(ControlInputListener listener)
    {
        inputListener = listener;
    }

    public void SetChangeHandler(ControlChangeListener listener)
    {
        changeListener = listener;
    }
}
