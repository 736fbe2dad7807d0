using OxbelEngine;

// A panel that shows itself when tapped and dismisses itself when the user presses outside it, presses on
// nothing, or moves the pointer off it, as its settings choose. While shown and set to react to presses
// elsewhere it listens to every pointer press through the UI input manager; the listener goes when the panel
// is dismissed, disabled or destroyed.
public class UIPopupPanel : UIPanelBase
{
    public enum POPUP_STATE
    {
        SHOWN,
        DISMISSED,
    }

    public VuTransitionTable transitions = new VuTransitionTable(new VuTransition[] {
        new VuTransition(UITransitionPanel.kTransitionNames[0]), new VuTransition(UITransitionPanel.kTransitionNames[1]),
        new VuTransition(UITransitionPanel.kTransitionNames[2]), new VuTransition(UITransitionPanel.kTransitionNames[3])});
    protected POPUP_STATE popupState = POPUP_STATE.SHOWN;
    // Only TAP records act, PRESS records do not.
    public bool tapOnlyToggles = true;
    // A tap on the panel itself shows it instead of toggling it.
    public bool showOnOwnTap = true;
    // While shown, a press that hits no control dismisses the panel.
    public bool dismissOnEmptyPress = true;
    // While shown, a press on anything outside the panel's hierarchy dismisses it.
    public bool dismissOnOutsidePress;
    // A tap passed on by a child control dismisses the shown panel.
    public bool dismissOnForwardedTap;
    // The pointer leaving the panel dismisses it.
    public bool dismissOnLeave;
    // A tap passed on by a child control shows the dismissed panel.
    public bool showOnForwardedTap = true;
    public POPUP_STATE initialState = POPUP_STATE.DISMISSED;
    // The press acted on last: a press acts once.
    protected int lastPressSerial = -1;
    // Until a record arrives the panel listens to the mouse and touch pointers.
    protected POINTER_KIND lastPointerKind = POINTER_KIND.TOUCH;
    // The pointer kind the outside-press listener was added for.
    protected POINTER_KIND listenerPointerKind = POINTER_KIND.TOUCH;
    private PointerInfoListener m_OutsidePress;
    private bool m_Listening;
    // The listener was taken away by a disable and comes back with the enable.
    private bool m_ListenAgain;

    public override VuTransitionTable GetTransitions()
    {
        return transitions;
    }

    public POPUP_STATE PopupState
    {
        get { return popupState; }
        set { SetPopupState(value); }
    }

    public virtual void Awake()
    {
        popupState = initialState;
    }

    public override void HandleInput(POINTER_INFO pointer)
    {
        if (!inputEnabled)
            return;
        if (inputHandler != null)
            inputHandler(ref pointer);
        lastPointerKind = pointer.pointerKind;
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.PRESS:
            if (!tapOnlyToggles)
                HandleTap(pointer);
            break;
        case POINTER_EVENT.TAP:
            HandleTap(pointer);
            break;
        case POINTER_EVENT.HOVER_LEAVE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            if (collider == null)
                break;
            if (StillOverPanel(pointer))
                pointer.eventKind = pointer.eventKind == POINTER_EVENT.HOVER_LEAVE ? POINTER_EVENT.HOVER_MOVE
                                                                                    : POINTER_EVENT.RELEASE;
            else if (dismissOnLeave && popupState == POPUP_STATE.SHOWN)
                SetPopupState(POPUP_STATE.DISMISSED);
            break;
        }
        base.HandleInput(pointer);
    }

    // The pointer left a child but is still over the panel's own collider.
    private bool StillOverPanel(POINTER_INFO pointer)
    {
        RaycastHit hit;
        return collider.Raycast(pointer.ray, out hit, pointer.rayLength);
    }

    // One action per press: a child's tap shows (or dismisses) as the settings say; a tap on the panel shows it,
    // or toggles it when showOnOwnTap is off.
    public void HandleTap(POINTER_INFO pointer)
    {
        if (pointer.pressSerial == lastPressSerial)
            return;
        lastPressSerial = pointer.pressSerial;
        if (pointer.forwarded)
        {
            if (popupState == POPUP_STATE.DISMISSED && showOnForwardedTap)
                SetPopupState(POPUP_STATE.SHOWN);
            else if (popupState == POPUP_STATE.SHOWN && dismissOnForwardedTap)
                SetPopupState(POPUP_STATE.DISMISSED);
            return;
        }
        if (showOnOwnTap)
            SetPopupState(POPUP_STATE.SHOWN);
        else
            TogglePopup();
    }

    public void TogglePopup()
    {
        SetPopupState(popupState == POPUP_STATE.SHOWN ? POPUP_STATE.DISMISSED : POPUP_STATE.SHOWN);
    }

    public void SetPopupState(POPUP_STATE state)
    {
        if (state == popupState)
            return;
        popupState = state;
        if (dismissOnOutsidePress || dismissOnEmptyPress)
        {
            if (state == POPUP_STATE.SHOWN)
                AddOutsideListener();
            else
                RemoveOutsideListener();
        }
        base.PlayTransition(state == POPUP_STATE.SHOWN ? 0 : 2);
    }

    // Presses of the pointer kind that showed the panel: mouse and touch through the pointer listeners, the ray
    // pointer through the ray listeners.
    private void AddOutsideListener()
    {
        if (m_Listening || !UIInputManager.Exists)
            return;
        if (m_OutsidePress == null)
            m_OutsidePress = OnOutsidePress;
        listenerPointerKind = lastPointerKind;
        if (IsScreenPointer(listenerPointerKind))
            UIInputManager.instance.AddPointerListener(m_OutsidePress);
        else
            UIInputManager.instance.AddRayListener(m_OutsidePress);
        m_Listening = true;
    }

    private void RemoveOutsideListener()
    {
        if (!m_Listening)
            return;
        m_Listening = false;
        if (!UIInputManager.Exists)
            return;
        if (IsScreenPointer(listenerPointerKind))
            UIInputManager.instance.RemovePointerListener(m_OutsidePress);
        else
            UIInputManager.instance.RemoveRayListener(m_OutsidePress);
    }

    private static bool IsScreenPointer(POINTER_KIND kind)
    {
        return kind != POINTER_KIND.RAY;
    }

    // Every pointer record while shown; only presses count.
    public void OnOutsidePress(POINTER_INFO pointer)
    {
        if (pointer.eventKind != POINTER_EVENT.PRESS)
            return;
        if (pointer.owner == null && dismissOnEmptyPress)
        {
            SetPopupState(POPUP_STATE.DISMISSED);
            return;
        }
        if (!dismissOnOutsidePress)
            return;
        Component owner = pointer.owner as Component;
        if (owner != null && IsInPanel(owner.transform))
            return;
        SetPopupState(POPUP_STATE.DISMISSED);
    }

    // The panel's own transform or one below it.
    private bool IsInPanel(Transform member)
    {
        for (Transform at = member; at != null; at = at.parent)
            if (at == transform)
                return true;
        return false;
    }

    // Modes 0 and 1 show the panel, 2 and 3 dismiss it.
    public override void PlayTransition(int mode)
    {
        SetPopupState(mode == 0 || mode == 1 ? POPUP_STATE.SHOWN : POPUP_STATE.DISMISSED);
    }

    public void BringIn()
    {
        PlayTransition(0);
    }

    public void Dismiss()
    {
        PlayTransition(2);
    }

    protected virtual void OnEnable()
    {
        if (m_ListenAgain && popupState == POPUP_STATE.SHOWN)
            AddOutsideListener();
        m_ListenAgain = false;
    }

    protected virtual void OnDisable()
    {
        m_ListenAgain = m_Listening;
        RemoveOutsideListener();
    }

    protected override void OnDestroy()
    {
        RemoveOutsideListener();
        base.OnDestroy();
    }

    public static UIPopupPanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIPopupPanel Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UIPopupPanel)holder.AddComponent(typeof(UIPopupPanel));
    }
}
