// The callbacks of the UI kit.

// The UI input manager's pointer listeners and its listener for pointers that hit no control.
public delegate void PointerInfoListener(POINTER_INFO pointer);

// A control's input listener, called before the control acts on a record; it may change the record.
public delegate void ControlInputListener(ref POINTER_INFO pointer);

// A control's change listener, called when the control fires or changes its value.
public delegate void ControlChangeListener(IUIObject control);

// Called with a text-entry control when its text is committed.
public delegate void KeyFocusCommitListener(IKeyFocusable control);
