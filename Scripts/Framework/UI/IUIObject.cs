// Every piece of the UI that takes pointer input and belongs to a container: the controls and the panels.
public interface IUIObject
{
    bool IsEnabled();
    void SetEnabled(bool enabled);
    // The container; null at the top level.
    IUIGroup GetContainer();
    void SetContainer(IUIGroup container);
    // Takes the offered container only when it is the nearest one above this object.
    bool AcceptContainer(IUIGroup container);
    // Whether a press gives this object the keyboard focus.
    bool TakesKeyFocus();
    // One pointer event for this object; controls act on it in their own OnInput.
    void HandleInput(POINTER_INFO pointer);
    void SetInputHandler(ControlInputListener listener);
    void SetChangeHandler(ControlChangeListener listener);
}
