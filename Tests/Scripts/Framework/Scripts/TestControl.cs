using OxbelEngine;

// A UI object for the panel tests that logs the input it receives.
public class TestControl : MonoBehaviour, IUIObject
{
    private IUIGroup m_Container;
    private bool m_Enabled = true;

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
        m_Container = container;
        return true;
    }

    public bool TakesKeyFocus()
    {
        return false;
    }

    public void HandleInput(POINTER_INFO pointer)
    {
        ScriptLog.Add(name + " got " + pointer.eventKind + " forwarded " + pointer.forwarded);
    }

    public void SetInputHandler(ControlInputListener listener)
    {
    }

    public void SetChangeHandler(ControlChangeListener listener)
    {
    }
}
