using OxbelEngine;

// A text field that logs the sounds it would play instead of playing them. Renderers and mesh filters do not reach
// scripts in this build, so it makes no mesh, label or caret: it skips the sprite's start-up (the field's logic
// does not need it).
public class ProbeTextEntry : UITextEntry
{
    public override void Awake()
    {
    }

    public override void Start()
    {
    }

    protected override void PlayOnce(AudioSource sound)
    {
        if (sound != null)
            ScriptLog.Add("sound " + sound.name);
    }

    public Vector2 AreaTopLeft
    {
        get { return textAreaTopLeft; }
    }

    public Vector2 AreaBottomRight
    {
        get { return textAreaBottomRight; }
    }

    public AtlasSprite Caret
    {
        get { return caret; }
    }
}

// An input manager whose listener counts the probes read.
public class CountingInputManager : UIInputManager
{
    public int PointerListenerCount
    {
        get { return pointerListeners.Count; }
    }

    public int RayListenerCount
    {
        get { return rayListeners.Count; }
    }
}

// Text fields on probe objects with an input manager; the keyboard's text is handed to the field as the manager
// would.
public static class EntryProbe
{
    private static ProbeTextEntry Field()
    {
        return (ProbeTextEntry)ProbeScene.Find("field").GetComponent(typeof(ProbeTextEntry));
    }

    // A 4 x 1 field that logs its changes and commits; its sounds are named "typing" and "reject".
    public static string Make(int maxLength, bool multiline)
    {
        ProbeScene.Make("input").AddComponent(typeof(CountingInputManager));
        GameObject holder = ProbeScene.Make("field");
        ProbeTextEntry field = (ProbeTextEntry)holder.AddComponent(typeof(ProbeTextEntry));
        field.width = 4;
        field.height = 1;
        field.maxLength = maxLength;
        field.multiline = multiline;
        field.typingSound = (AudioSource)ProbeScene.Make("typing").AddComponent(typeof(AudioSource));
        field.rejectSound = (AudioSource)ProbeScene.Make("reject").AddComponent(typeof(AudioSource));
        field.SetChangeHandler(delegate(IUIObject changed) { ScriptLog.Add("changed " + ((UITextEntry)changed).Text); });
        field.SetCommitListener(delegate(IKeyFocusable done) { ScriptLog.Add("committed " + done.Content); });
        return "";
    }

    // The manager gives the field the focus; the keyboard it asked for.
    public static string Focus()
    {
        if (Field().TakesKeyFocus())
            UIInputManager.instance.SetFocus(Field());
        return Focused();
    }

    public static string Focused()
    {
        return "focus " + (UIInputManager.instance.FocusedControl != null) + " field " + Field().HasFocus + " caret " +
               (Field().Caret != null && !Field().Caret.IsHidden());
    }

    // The keyboard now holds typed, with the insertion point at its end; the text the field answers, where it put
    // the caret, and the focus.
    public static string Type(string typed)
    {
        int insertion = typed.Length;
        string shown = Field().ReceiveTextInput(typed, ref insertion);
        return "[" + shown.Replace("\n", "\\n") + "] at " + Field().InsertionPoint + " " + Focused();
    }

    public static string Keyboard()
    {
        KEYBOARD_INFO info = new KEYBOARD_INFO();
        Field().multiline = true;
        Field().keyboardType = 3;
        Field().OpenTextInput(ref info);
        return info.keyboardType + " " + info.multiline + " " + info.insertionPoint;
    }

    // The text area's corners for the margins.
    public static string Area(float x, float y)
    {
        Field().SetMargins(new Vector2(x, y));
        return Show.V(Field().AreaTopLeft) + Show.V(Field().AreaBottomRight);
    }

    // Where the label and the caret stand in the field.
    public static string Places()
    {
        return "label " + Show.V(Field().spriteText.transform.localPosition) + " caret " +
               Show.V(Field().Caret.transform.localPosition);
    }
}

// Popup and draggable panels on probe objects, fed pointer records directly.
public static class PopupProbe
{
    private static UIPopupPanel Popup()
    {
        return (UIPopupPanel)ProbeScene.Find("popup").GetComponent(typeof(UIPopupPanel));
    }

    private static CountingInputManager Manager()
    {
        return (CountingInputManager)UIInputManager.instance;
    }

    // A popup with a child control "inside", and a control "outside" elsewhere.
    public static string Make(bool showOnOwnTap, bool dismissOnOutsidePress)
    {
        ProbeScene.Make("input").AddComponent(typeof(CountingInputManager));
        GameObject holder = ProbeScene.Make("popup");
        UIPopupPanel popup = (UIPopupPanel)holder.AddComponent(typeof(UIPopupPanel));
        popup.showOnOwnTap = showOnOwnTap;
        popup.dismissOnOutsidePress = dismissOnOutsidePress;
        GameObject inside = ProbeScene.Make("inside");
        inside.transform.parent = holder.transform;
        inside.AddComponent(typeof(TestControl));
        ProbeScene.Make("outside").AddComponent(typeof(TestControl));
        return State();
    }

    private static int s_Serial;

    // A record of that kind on the popup itself (or passed on by its child).
    public static string Send(string kind, bool forwarded, bool newPress)
    {
        if (newPress)
            ++s_Serial;
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.pointerKind = POINTER_KIND.TOUCH;
        pointer.eventKind = (POINTER_EVENT)System.Enum.Parse(typeof(POINTER_EVENT), kind);
        pointer.pressSerial = s_Serial;
        pointer.forwarded = forwarded;
        Popup().HandleInput(pointer);
        return State();
    }

    // A press somewhere, owned by the named object's control (or by nothing), as the manager's listeners get it.
    public static string PressOn(string ownerName)
    {
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.pointerKind = POINTER_KIND.TOUCH;
        pointer.eventKind = POINTER_EVENT.PRESS;
        pointer.pressSerial = ++s_Serial;
        if (ownerName != "")
            pointer.owner = (IUIObject)ProbeScene.Find(ownerName).GetComponent(typeof(TestControl));
        Popup().OnOutsidePress(pointer);
        return State();
    }

    // The popup's state and the manager's pointer listeners.
    public static string State()
    {
        return Popup().PopupState + " listeners " + Manager().PointerListenerCount;
    }

    public static string Disable()
    {
        Popup().enabled = false;
        string disabled = State();
        Popup().enabled = true;
        return disabled + " | " + State();
    }

    public static string Destroy()
    {
        Object.DestroyImmediate(Popup());
        return "listeners " + Manager().PointerListenerCount;
    }

    // A draggable panel "drag" at the origin, draggable or not.
    public static string MakeDraggable(bool draggable)
    {
        UIDraggablePanel panel = (UIDraggablePanel)ProbeScene.Make("drag").AddComponent(typeof(UIDraggablePanel));
        panel.draggable = draggable;
        return Where();
    }

    // A drag by (dx, dy) on the panel's plane, with or without a moveDelta, from the panel or passed on by a child.
    public static string Drag(float dx, float dy, bool moved, bool forwarded)
    {
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = POINTER_EVENT.DRAG;
        pointer.isDown = true;
        pointer.moveDelta = moved ? new Vector3(dx, dy, 0) : Vector3.zero;
        pointer.previousRay = new Ray(new Vector3(0, 0, -10), Vector3.forward);
        pointer.ray = new Ray(new Vector3(dx, dy, -10), Vector3.forward);
        pointer.forwarded = forwarded;
        Draggable().HandleInput(pointer);
        return Where();
    }

    public static string Hover(string kind)
    {
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = (POINTER_EVENT)System.Enum.Parse(typeof(POINTER_EVENT), kind);
        Draggable().HandleInput(pointer);
        return Where();
    }

    private static UIDraggablePanel Draggable()
    {
        return (UIDraggablePanel)ProbeScene.Find("drag").GetComponent(typeof(UIDraggablePanel));
    }

    public static string Where()
    {
        UIDraggablePanel panel = Draggable();
        return Show.V(panel.transform.position) + " " + panel.PanelState;
    }
}
