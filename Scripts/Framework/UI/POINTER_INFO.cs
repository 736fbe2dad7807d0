using OxbelEngine;

// One pointer's input of one frame as the UI input manager hands it to a control. A plain value: copied when
// passed; a control that must change the caller's record takes it by reference.
public struct POINTER_INFO
{
    public POINTER_KIND pointerKind;
    // The pointer's column in the manager's table: the finger for touches, 0 for the mouse and the ray.
    public int pointerId;
    // Serial number of the current press, counted over every pointer.
    public int pressSerial;
    public POINTER_EVENT eventKind;
    // The last ray cast's hit; all zero after a miss.
    public RaycastHit hit;
    // Pressed from PRESS until RELEASE or TAP.
    public bool isDown;
    // Screen pixels for mouse and touch (z 0); the world point at the ray's full length for the ray pointer.
    public Vector3 position;
    public Vector3 pressPosition;
    // Movement since the previous poll.
    public Vector3 moveDelta;
    // Still within the drag threshold around the press: decides TAP against RELEASE.
    public bool tapCandidate;
    public Ray ray;
    public Ray previousRay;
    public float rayLength;
    // The control that owns the pointer.
    public IUIObject owner;
    // Layers the ray cast tests, a bit per layer.
    public int layerMask;
    // Set by a control that passes the record on to its container.
    public bool forwarded;

    // Every field but forwarded.
    public void Copy(POINTER_INFO source)
    {
        bool keep = forwarded;
        this = source;
        forwarded = keep;
    }

    // The press state polled for another camera's row: the hit is cleared, the pointer's identity, rays, owner
    // and mask stay.
    public void CopyState(POINTER_INFO source)
    {
        pressSerial = source.pressSerial;
        eventKind = source.eventKind;
        isDown = source.isDown;
        position = source.position;
        pressPosition = source.pressPosition;
        moveDelta = source.moveDelta;
        tapCandidate = source.tapCandidate;
        hit = new RaycastHit();
    }

    // Starts a press; the pointer's identity, ray length, owner, mask and forwarded flag stay.
    public void Reset(int serial)
    {
        pressSerial = serial;
        eventKind = POINTER_EVENT.NONE;
        isDown = false;
        position = Vector3.zero;
        pressPosition = Vector3.zero;
        moveDelta = Vector3.zero;
        ray = new Ray();
        previousRay = new Ray();
        tapCandidate = true;
        hit = new RaycastHit();
    }
}
