using OxbelEngine;

// The scene's UI input manager. Once a frame it polls the touches, the mouse or the ray pointer into a table of
// pointer records (a row per UI camera, a column per pointer), casts each record's ray from its camera and hands
// the events to the controls hit or owning the pointer (UIInputDispatch.cs). It holds the keyboard focus
// (UIInputFocus.cs) and the input lock that panels and game code take while their animations run: a counter, so
// every LockInput needs its UnlockInput; extra unlocks leave it at zero and a level load clears it.
public partial class UIInputManager : MonoBehaviour
{
    // Which devices are polled.
    public enum POINTER_MODE
    {
        MOUSE,
        TOUCH,
        // Outside the editor this becomes TOUCH.
        TOUCH_PLUS_MOUSE,
        RAY,
        MOUSE_PLUS_RAY,
        TOUCH_PLUS_RAY,
    }

    private delegate void Poller();

    // A device with this model has room for 11 fingers instead of 5.
    private const string kManyTouchModel = "iPad";

    private static UIInputManager s_Instance;

    // The input button that presses the ray pointer; empty: scripts press it through RayState.
    public string rayButtonName = "Fire1";
    protected Transform rayTransform;
    // The UI cameras in priority order: the first camera's controls take a pointer before the second's.
    public UICameraSetting[] pointerCameras = new UICameraSetting[] {new UICameraSetting()};
    // The camera used as the ray pointer; the first UI camera when unset.
    public Camera rayCamera;
    // Font and material of the text objects that controls make for their labels.
    public TextAsset defaultFont;
    public Material defaultFontMaterial;
    protected POINTER_INFO[,] pointers;
    protected bool[] pointerConsumed;
    protected int[] activePointers;
    protected POINTER_INFO rayPointer;
    private Poller poller;
    protected PointerInfoListener nothingHitListener;
    protected PointerListenerList pointerListeners = new PointerListenerList();
    protected PointerListenerList rayListeners = new PointerListenerList();
    protected IUIObject focusedControl;
    protected string keyboardText;
    protected RaycastHit scratchHit;
    protected IUIObject hitControl;
    protected POINTER_INFO scratchRecord;
    protected System.Text.StringBuilder textBuilder = new System.Text.StringBuilder();
    protected iPhoneKeyboard keyboard;
    public POINTER_MODE pointerMode = POINTER_MODE.MOUSE;
    // Pixels (per axis) a mouse or touch press may move and still end as a TAP.
    public float dragThreshold = 5.0F;
    // World units the ray pointer's point may move and still end as a TAP.
    public float rayDragThreshold = 2.0F;
    public float rayLength = float.PositiveInfinity;
    public int rayLayerMask = -1;
    // The keyboard focus follows presses of the ray pointer instead of mouse and touch presses.
    public bool focusByRay;
    protected bool inputLocked;
    public bool keyboardAutorotatePortrait = true;
    public bool keyboardAutorotatePortraitUpsideDown = true;
    public bool keyboardAutorotateLandscapeLeft = true;
    public bool keyboardAutorotateLandscapeRight = true;
    protected bool rayDown;
    // Scripted ray button: 0 up, 1 pressed for one poll, anything else held.
    protected int rayState;
    protected int pointerCount;
    protected int activeCount;
    protected int caretIndex;
    protected KEYBOARD_INFO keyboardInfo;
    protected int lockCount;
    protected int pressCounter;
    protected int numPointers;
    protected Vector3 scratchVector;
    protected bool mouseDown;

    // The scene's manager, looked up among the loaded objects when none is recorded; null when there is none.
    public static UIInputManager instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = (UIInputManager)FindObjectOfType(typeof(UIInputManager));
            if (s_Instance == null && Application.isEditor)
                Debug.LogError("The scene has no UIInputManager; add one to reach the UI controls.");
            return s_Instance;
        }
    }

    public static bool Exists
    {
        get { return s_Instance != null; }
    }

    public bool IsInputLocked
    {
        get { return inputLocked; }
    }

    public int RayState
    {
        get { return rayState; }
        set { rayState = value; }
    }

    public int CaretIndex
    {
        get { return caretIndex; }
        set { caretIndex = value; }
    }

    public IUIObject FocusedControl
    {
        get { return focusedControl; }
    }

    protected virtual void Awake()
    {
        if (s_Instance != null && !ReferenceEquals(s_Instance, this))
            Debug.LogError("There is more than one UIInputManager; the first one stays in charge.");
        else
            s_Instance = this;
        if (pointerMode == POINTER_MODE.TOUCH_PLUS_MOUSE && !Application.isEditor)
            pointerMode = POINTER_MODE.TOUCH;
        if (pointerMode == POINTER_MODE.TOUCH || pointerMode == POINTER_MODE.TOUCH_PLUS_RAY)
        {
            iPhoneKeyboard.autorotateToPortrait = keyboardAutorotatePortrait;
            iPhoneKeyboard.autorotateToPortraitUpsideDown = keyboardAutorotatePortraitUpsideDown;
            iPhoneKeyboard.autorotateToLandscapeLeft = keyboardAutorotateLandscapeLeft;
            iPhoneKeyboard.autorotateToLandscapeRight = keyboardAutorotateLandscapeRight;
            numPointers = iPhoneSettings.model == kManyTouchModel ? 11 : 5;
        }
        else
            numPointers = pointerMode == POINTER_MODE.TOUCH_PLUS_MOUSE ? 12 : 1;
        if (pointerCameras == null || pointerCameras.Length == 0)
            pointerCameras = new UICameraSetting[] {new UICameraSetting()};
        foreach (UICameraSetting setting in pointerCameras)
            if (setting.camera == null)
                setting.camera = Camera.main;
        if (rayCamera == null)
            rayCamera = pointerCameras[0].camera;
    }

    protected virtual void Start()
    {
        pointers = new POINTER_INFO[pointerCameras.Length, numPointers];
        pointerCount = numPointers;
        activePointers = new int[numPointers];
        pointerConsumed = new bool[numPointers];
        fingerColumns = new int[numPointers];
        for (int column = 0; column < numPointers; ++column)
            fingerColumns[column] = -1;
        if (rayCamera != null)
            rayTransform = rayCamera.transform;
        ChoosePoller();
    }

    private void ChoosePoller()
    {
        switch (pointerMode)
        {
        case POINTER_MODE.MOUSE:
            PrepareMouse();
            poller = PollMouseMode;
            break;
        case POINTER_MODE.TOUCH:
            PrepareColumns(POINTER_KIND.TOUCH);
            poller = PollTouches;
            break;
        case POINTER_MODE.TOUCH_PLUS_MOUSE:
            PrepareColumns(POINTER_KIND.TOUCH);
            for (int row = 0; row < pointerCameras.Length; ++row)
                pointers[row, numPointers - 1].pointerKind = POINTER_KIND.MOUSE;
            poller = PollTouchesAndMouse;
            break;
        case POINTER_MODE.RAY:
            activeCount = 0;
            PrepareRay();
            poller = PollRay;
            break;
        case POINTER_MODE.MOUSE_PLUS_RAY:
            PrepareMouse();
            PrepareRay();
            poller = PollMouseMode;
            poller += PollRay;
            break;
        case POINTER_MODE.TOUCH_PLUS_RAY:
            PrepareColumns(POINTER_KIND.TOUCH);
            PrepareRay();
            poller = PollTouches;
            poller += PollRay;
            break;
        default:
            Debug.LogError("UIInputManager: pointer mode " + (int)pointerMode + " is not one of 0 to 5; nothing is polled.");
            break;
        }
    }

    private void PrepareMouse()
    {
        activePointers[0] = 0;
        activeCount = 1;
        for (int row = 0; row < pointerCameras.Length; ++row)
            PrepareRecord(row, 0, POINTER_KIND.MOUSE);
    }

    private void PrepareColumns(POINTER_KIND kind)
    {
        for (int row = 0; row < pointerCameras.Length; ++row)
            for (int column = 0; column < numPointers; ++column)
                PrepareRecord(row, column, kind);
    }

    private void PrepareRecord(int row, int column, POINTER_KIND kind)
    {
        pointers[row, column].pointerId = column;
        pointers[row, column].rayLength = pointerCameras[row].rayLength;
        pointers[row, column].layerMask = pointerCameras[row].layerMask;
        pointers[row, column].pointerKind = kind;
    }

    private void PrepareRay()
    {
        rayPointer.pointerKind = POINTER_KIND.RAY;
        rayPointer.pointerId = 0;
        rayPointer.rayLength = rayLength;
        rayPointer.layerMask = rayLayerMask;
    }

    protected virtual void Update()
    {
        if (poller != null)
            poller();
        if (focusedControl != null)
            PollKeyboard();
        DispatchAll();
    }

    protected virtual void OnLevelWasLoaded(int level)
    {
        foreach (UICameraSetting setting in pointerCameras)
            if (setting.camera == null)
                setting.camera = Camera.main;
        if (rayCamera == null)
            rayCamera = Camera.main;
        if (focusedControl == null)
            SetFocus(null);
        inputLocked = false;
        lockCount = 0;
    }

    protected virtual void OnDestroy()
    {
        if (ReferenceEquals(s_Instance, this))
            s_Instance = null;
    }

    public void LockInput()
    {
        inputLocked = true;
        ++lockCount;
    }

    public void UnlockInput()
    {
        --lockCount;
        if (lockCount >= 1)
            return;
        lockCount = 0;
        inputLocked = false;
    }

    public void SetNothingHitListener(PointerInfoListener listener)
    {
        nothingHitListener = listener;
    }

    public void AddPointerListener(PointerInfoListener listener)
    {
        pointerListeners.Add(listener);
    }

    public void RemovePointerListener(PointerInfoListener listener)
    {
        pointerListeners.Remove(listener);
    }

    public void AddRayListener(PointerInfoListener listener)
    {
        rayListeners.Add(listener);
    }

    public void RemoveRayListener(PointerInfoListener listener)
    {
        rayListeners.Remove(listener);
    }
}
