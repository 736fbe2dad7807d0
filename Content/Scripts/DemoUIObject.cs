using OxbelEngine;

// What the demo's hand-made UI objects share: the enabled flag and the container the UI input manager gives
// them. They take no input or change handlers and, unless they say otherwise, never the keyboard focus.
public abstract class DemoUIObject : MonoBehaviour, IUIObject
{
    private IUIGroup m_Container;
    private bool m_Enabled = true;

    public abstract void HandleInput(POINTER_INFO pointer);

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

    public virtual bool TakesKeyFocus()
    {
        return false;
    }

    public void SetInputHandler(ControlInputListener listener)
    {
    }

    public void SetChangeHandler(ControlChangeListener listener)
    {
    }
}
