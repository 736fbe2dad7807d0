using OxbelEngine;

// A panel the user drags across the plane it lies in. It shows three states with transitions (idle, a hovering
// pointer over it, being dragged), played as the panel's running transition; bringing it in and dismissing it
// work as for every panel.
public class UIDraggablePanel : UIPanelBase
{
    public enum DRAG_PANEL_STATE
    {
        IDLE,
        // A hovering pointer is over the panel.
        OVER,
        DRAGGING,
    }

    public static readonly string[] kStateTransitionNames = {"Idle From Over", "Idle", "Over From Idle", "Over",
                                                             "Dragging"};

    // 0 to 3: bring in and dismiss; 4 and 5 into IDLE (from OVER, from anything else); 6 and 7 into OVER (from
    // IDLE, from anything else); 8 into DRAGGING.
    public VuTransitionTable transitions = new VuTransitionTable(new VuTransition[] {
        new VuTransition(UITransitionPanel.kTransitionNames[0]), new VuTransition(UITransitionPanel.kTransitionNames[1]),
        new VuTransition(UITransitionPanel.kTransitionNames[2]), new VuTransition(UITransitionPanel.kTransitionNames[3]),
        new VuTransition(kStateTransitionNames[0]), new VuTransition(kStateTransitionNames[1]),
        new VuTransition(kStateTransitionNames[2]), new VuTransition(kStateTransitionNames[3]),
        new VuTransition(kStateTransitionNames[4])});
    protected DRAG_PANEL_STATE panelState = DRAG_PANEL_STATE.IDLE;
    // DRAG records move the panel.
    public bool draggable;

    public override VuTransitionTable GetTransitions()
    {
        return transitions;
    }

    public DRAG_PANEL_STATE PanelState
    {
        get { return panelState; }
    }

    // The state transitions play on the panel's own object too.
    public override void Start()
    {
        bool wasStarted = started;
        base.Start();
        if (wasStarted || transitions.transitions == null)
            return;
        for (int i = UIPanelBase.kTransitionCount; i < transitions.transitions.Length; ++i)
            if (transitions.transitions[i] != null)
                transitions.transitions[i].PrimarySubject = gameObject;
    }

    // A drag on the panel itself (not one a child passed on) moves it by the pointer's movement on its plane.
    public override void HandleInput(POINTER_INFO pointer)
    {
        if (!inputEnabled)
            return;
        if (inputHandler != null)
            inputHandler(ref pointer);
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.HOVER_MOVE:
            SetPanelState(DRAG_PANEL_STATE.OVER);
            break;
        case POINTER_EVENT.HOVER_LEAVE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            if (collider == null)
                break;
            RaycastHit hit;
            if (collider.Raycast(pointer.ray, out hit, pointer.rayLength))
                pointer.eventKind = pointer.eventKind == POINTER_EVENT.HOVER_LEAVE ? POINTER_EVENT.HOVER_MOVE
                                                                                    : POINTER_EVENT.RELEASE;
            else
                SetPanelState(DRAG_PANEL_STATE.IDLE);
            break;
        case POINTER_EVENT.DRAG:
            if (draggable && !pointer.forwarded && pointer.moveDelta.sqrMagnitude != 0)
            {
                Vector3 from = PointOnPlane(pointer.previousRay);
                transform.position += PointOnPlane(pointer.ray) - from;
                SetPanelState(DRAG_PANEL_STATE.DRAGGING);
            }
            break;
        }
        base.HandleInput(pointer);
    }

    // Where the ray meets the panel's plane, in the panel's local space; a ray along the plane meets it at its
    // origin.
    private Vector3 PointOnPlane(Ray ray)
    {
        Plane plane = new Plane(transform.forward * -1, transform.position);
        float distance;
        plane.Raycast(ray, out distance);
        return transform.InverseTransformPoint(ray.origin + ray.direction * distance);
    }

    public void SetPanelState(DRAG_PANEL_STATE state)
    {
        if (state == panelState)
            return;
        DRAG_PANEL_STATE old = panelState;
        panelState = state;
        if (currentTransition != null)
            currentTransition.Interrupt();
        StartStateTransition(state, old);
    }

    public void StartStateTransition(DRAG_PANEL_STATE state, DRAG_PANEL_STATE old)
    {
        int entry;
        switch (state)
        {
        case DRAG_PANEL_STATE.IDLE:
            entry = old == DRAG_PANEL_STATE.OVER ? 4 : 5;
            break;
        case DRAG_PANEL_STATE.OVER:
            entry = old == DRAG_PANEL_STATE.IDLE ? 6 : 7;
            break;
        case DRAG_PANEL_STATE.DRAGGING:
            entry = 8;
            break;
        default:
            entry = 4;
            break;
        }
        VuTransition[] entries = transitions.transitions;
        currentTransition = entries != null && entry < entries.Length ? entries[entry] : null;
        if (currentTransition != null)
            currentTransition.Play();
    }

    public void BringIn()
    {
        PlayTransition(0);
    }

    public void Dismiss()
    {
        PlayTransition(2);
    }

    public static UIDraggablePanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIDraggablePanel Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UIDraggablePanel)holder.AddComponent(typeof(UIDraggablePanel));
    }
}
