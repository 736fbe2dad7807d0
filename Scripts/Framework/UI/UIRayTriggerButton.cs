using OxbelEngine;

// A button that presses the UI input manager's ray pointer (its scripted button): one press when it fires, or,
// set to repeat while pressed, held for as long as the button is held.
public class UIRayTriggerButton : UIButton
{
    public const int kRayUp = 0;
    public const int kRayPressedOnce = 1;
    public const int kRayHeld = 2;

    // The held state follows the button's state as it was before this record, so it shows from the second
    // record of a press on.
    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (inputEnabled && !hidden && UIInputManager.Exists)
        {
            UIInputManager manager = UIInputManager.instance;
            if (repeatWhilePressed)
                manager.RayState = buttonState == BUTTON_STATE.PRESSED ? kRayHeld : kRayUp;
            else if (pointer.eventKind == invokeOn)
                manager.RayState = kRayPressedOnce;
        }
        base.OnInput(ref pointer);
    }

    public static new UIRayTriggerButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIRayTriggerButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIRayTriggerButton)AddToNewObject(typeof(UIRayTriggerButton), name, position, rotation);
    }
}
