using OxbelEngine;

// The push button for objects without a sprite of their own (a model, a group of meshes, anything with a
// collider): the button's four states, firing rule, sounds, receiver call and listeners, with its look in each
// state coming only from the transitions that animate its object.
public class UIObjectButton : ObjectControlBase
{
    public string[] stateNames = (string[])UIButton.kStateNames.Clone();
    public VuTransitionTable[] transitions = {
        UIButton.Table(UIButton.BUTTON_STATE.HOVER, UIButton.BUTTON_STATE.PRESSED, UIButton.BUTTON_STATE.DISABLED),
        UIButton.Table(UIButton.BUTTON_STATE.NORMAL, UIButton.BUTTON_STATE.PRESSED),
        UIButton.Table(UIButton.BUTTON_STATE.NORMAL, UIButton.BUTTON_STATE.HOVER),
        UIButton.Table(UIButton.BUTTON_STATE.NORMAL, UIButton.BUTTON_STATE.HOVER, UIButton.BUTTON_STATE.PRESSED)};
    protected VuTransition activeTransition;
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    public AudioSource hoverSound;
    public AudioSource clickSound;
    protected UIButton.BUTTON_STATE buttonState = UIButton.BUTTON_STATE.NORMAL;
    public POINTER_EVENT invokeOn = POINTER_EVENT.TAP;
    public float invokeDelay;
    public bool repeatWhilePressed;

    public UIButton.BUTTON_STATE State
    {
        get { return buttonState; }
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

    // The only way the button becomes DISABLED: disabling the component leaves its state as it is.
    public override void SetEnabled(bool enabled)
    {
        inputEnabled = enabled;
        EnterState(enabled ? UIButton.BUTTON_STATE.NORMAL : UIButton.BUTTON_STATE.DISABLED);
    }

    public override void OnInput(POINTER_INFO pointer)
    {
        if (!inputEnabled)
        {
            base.OnInput(pointer);
            return;
        }
        if (inputListener != null)
            inputListener(ref pointer);
        POINTER_EVENT kind = pointer.eventKind;
        switch (kind)
        {
        case POINTER_EVENT.HOVER_MOVE:
            if (buttonState != UIButton.BUTTON_STATE.HOVER)
            {
                EnterState(UIButton.BUTTON_STATE.HOVER);
                if (hoverSound != null)
                    hoverSound.PlayOneShot(hoverSound.clip);
            }
            break;
        case POINTER_EVENT.PRESS:
        case POINTER_EVENT.DRAG:
            EnterState(UIButton.BUTTON_STATE.PRESSED);
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.TAP:
            bool over = pointer.pointerKind != POINTER_KIND.TOUCH && pointer.hit.collider == collider && collider != null;
            EnterState(over ? UIButton.BUTTON_STATE.HOVER : UIButton.BUTTON_STATE.NORMAL);
            break;
        case POINTER_EVENT.HOVER_LEAVE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            EnterState(UIButton.BUTTON_STATE.NORMAL);
            break;
        }
        base.OnInput(pointer);
        bool fires = repeatWhilePressed ? buttonState == UIButton.BUTTON_STATE.PRESSED : kind == invokeOn;
        if (!fires)
            return;
        if (kind == invokeOn && clickSound != null)
            clickSound.PlayOneShot(clickSound.clip);
        if (receiverScript != null)
            receiverScript.Invoke(receiverMethod, invokeDelay);
        if (changeListener != null)
            changeListener(this);
    }

    // Plays the transition into the state chosen by the state left; an unchanged state plays nothing.
    public void EnterState(UIButton.BUTTON_STATE state)
    {
        if (state == buttonState)
            return;
        UIButton.BUTTON_STATE old = buttonState;
        buttonState = state;
        if (activeTransition != null)
            activeTransition.Interrupt();
        activeTransition = null;
        VuTransitionTable table = TransitionsFor((int)state);
        int entry = UIButton.TransitionEntry(state, old);
        if (table == null || table.transitions == null || entry >= table.transitions.Length)
            return;
        activeTransition = table.transitions[entry];
        if (activeTransition != null)
            activeTransition.Play();
    }

    public virtual void Start()
    {
        if (!Application.isPlaying)
            return;
        foreach (VuTransitionTable table in transitions)
            if (table != null && table.transitions != null)
                foreach (VuTransition transition in table.transitions)
                    if (transition != null)
                        transition.PrimarySubject = gameObject;
        if (collider == null)
            EnsureCollider();
    }

    public override void Copy(IUIObject source, int flags)
    {
        base.Copy(source, flags);
        UIObjectButton other = source as UIObjectButton;
        if (other == null)
            return;
        if ((flags & ControlCopyFlags.State) != 0)
        {
            activeTransition = other.activeTransition;
            if (Application.isPlaying)
                EnterState(other.buttonState);
        }
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            receiverScript = other.receiverScript;
            receiverMethod = other.receiverMethod;
            invokeOn = other.invokeOn;
            invokeDelay = other.invokeDelay;
        }
        if ((flags & ControlCopyFlags.Sounds) != 0)
        {
            hoverSound = other.hoverSound;
            clickSound = other.clickSound;
        }
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
            repeatWhilePressed = other.repeatWhilePressed;
    }

    public static UIObjectButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIObjectButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIObjectButton)ControlParts.AddToNewObject(typeof(UIObjectButton), name, position, rotation);
    }
}
