using OxbelEngine;

// Logs every pointer event (but NONE) that the control on its object is handed, as "<object>: <event>".
public class ControlEventLog : MonoBehaviour
{
    void Start()
    {
        IUIObject control = (IUIObject)GetComponent(typeof(IUIObject));
        if (control == null)
        {
            Debug.LogWarning(name + " has no control to log");
            return;
        }
        control.SetInputHandler(Log);
    }

    private void Log(ref POINTER_INFO pointer)
    {
        if (pointer.eventKind != POINTER_EVENT.NONE)
            Debug.Log(name + ": " + pointer.eventKind);
    }
}
