using OxbelEngine;

// The cycle button for objects without a sprite of their own: a list of named states whose transitions give the
// object its look. Every tap advances to the next state, wrapping around; the last state is the disabled look,
// never cycled into. A tap plays the click sound and calls the change listener; invokeOn calls the receiver.
public class UIObjectCycleButton : ObjectControlBase
{
    public string[] stateNames = {UICycleButton.kFirstStateName, UIButton.kStateNames[3]};
    public VuTransitionTable[] transitions = {
        new VuTransitionTable(new VuTransition[] {new VuTransition(UICycleButton.kTransitionNames[0])}),
        new VuTransitionTable(new VuTransition[] {new VuTransition(UICycleButton.kTransitionNames[1])})};
    protected VuTransition activeTransition;
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    public AudioSource clickSound;
    protected int currentState;
    public int defaultState;
    public POINTER_EVENT invokeOn = POINTER_EVENT.TAP;
    public float invokeDelay;

    public int StateIndex
    {
        get { return currentState; }
    }

    public string StateName
    {
        get { return stateNames[currentState]; }
    }

    public override VuTransitionTable[] Transitions
    {
        get { return transitions; }
        set { transitions = value; }
    }

    public override VuTransitionTable TransitionsFor(int state)
    {
        return state >= 0 && state < transitions.Length ? transitions[state] : null;
    }

    public override string[] GetStateNames()
    {
        return stateNames;
    }

    public override void SelectReceiver(Object target, IReceiverChooser chooser)
    {
        receiverScript = chooser.ChooseReceiver(receiverScript, ref receiverMethod);
    }

    public override void SetEnabled(bool enabled)
    {
        inputEnabled = enabled;
        if (enabled)
            SetCycleState(currentState);
        else
            ShowDisabled();
    }

    public override void Awake()
    {
        base.Awake();
        currentState = ControlParts.CycleState(defaultState, stateNames.Length);
    }

    public virtual void Start()
    {
        if (!Application.isPlaying)
            return;
        for (int state = 0; state < stateNames.Length; ++state)
        {
            VuTransition transition = FirstTransition(state);
            if (transition != null)
                transition.PrimarySubject = gameObject;
        }
        if (collider == null)
            EnsureCollider();
    }

    public int AdvanceState()
    {
        SetCycleState(currentState + 1);
        if (changeListener != null)
            changeListener(this);
        return currentState;
    }

    public void SetCycleState(int state)
    {
        currentState = ControlParts.CycleState(state, stateNames.Length);
        PlayTransitionOf(currentState);
    }

    // The first state of that name (exact); nothing when none has it.
    public void SetCycleState(string stateName)
    {
        int state = System.Array.IndexOf(stateNames, stateName);
        if (state != -1)
            SetCycleState(state);
    }

    // Plays the disabled look's transition, keeping the current state for when the button is enabled again.
    public void ShowDisabled()
    {
        PlayTransitionOf(stateNames.Length - 1);
    }

    private void PlayTransitionOf(int state)
    {
        if (activeTransition != null)
            activeTransition.Interrupt();
        activeTransition = FirstTransition(state);
        if (activeTransition != null)
            activeTransition.Play();
    }

    private VuTransition FirstTransition(int state)
    {
        VuTransitionTable table = TransitionsFor(state);
        return table != null && table.transitions != null && table.transitions.Length > 0 ? table.transitions[0] : null;
    }

    // The state advances on a tap whatever invokeOn names; the receiver is called on invokeOn.
    public override void OnInput(POINTER_INFO pointer)
    {
        if (inputEnabled)
        {
            if (inputListener != null)
                inputListener(ref pointer);
            if (pointer.eventKind == POINTER_EVENT.TAP)
            {
                AdvanceState();
                if (clickSound != null)
                    clickSound.PlayOneShot(clickSound.clip);
            }
            if (pointer.eventKind == invokeOn && receiverScript != null)
                receiverScript.Invoke(receiverMethod, invokeDelay);
        }
        base.OnInput(pointer);
    }

    public override void Copy(IUIObject source, int flags)
    {
        base.Copy(source, flags);
        UIObjectCycleButton other = source as UIObjectCycleButton;
        if (other == null)
            return;
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
            defaultState = other.defaultState;
        if ((flags & ControlCopyFlags.State) != 0)
        {
            activeTransition = other.activeTransition;
            if (Application.isPlaying)
                SetCycleState(other.currentState);
        }
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            receiverScript = other.receiverScript;
            receiverMethod = other.receiverMethod;
            invokeOn = other.invokeOn;
            invokeDelay = other.invokeDelay;
        }
        if ((flags & ControlCopyFlags.Sounds) != 0)
            clickSound = other.clickSound;
    }

    public static UIObjectCycleButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIObjectCycleButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIObjectCycleButton)ControlParts.AddToNewObject(typeof(UIObjectCycleButton), name, position, rotation);
    }
}
