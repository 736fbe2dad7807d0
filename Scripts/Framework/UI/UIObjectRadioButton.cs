using System.Collections.Generic;
using OxbelEngine;

// The on/off option for objects without a sprite of their own: its look comes only from the transitions into
// on, off and disabled that act on its object. Buttons of this class under one parent form a group in which at
// most one is on; selecting one (on invokeOn) turns the others off, plays the click sound and calls the receiver.
public class UIObjectRadioButton : ObjectControlBase
{
    private static List<RadioGroup> s_Groups = new List<RadioGroup>();

    protected RadioGroup group;
    public string[] stateNames = (string[])UIRadioButton.kStateNames.Clone();
    public VuTransitionTable[] transitions = {
        UIRadioButton.Table(UIRadioButton.RADIO_STATE.OFF, UIRadioButton.RADIO_STATE.DISABLED),
        UIRadioButton.Table(UIRadioButton.RADIO_STATE.ON, UIRadioButton.RADIO_STATE.DISABLED),
        UIRadioButton.Table(UIRadioButton.RADIO_STATE.ON, UIRadioButton.RADIO_STATE.OFF)};
    protected VuTransition activeTransition;
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    public AudioSource clickSound;
    protected UIRadioButton.RADIO_STATE currentState = UIRadioButton.RADIO_STATE.ON;
    protected bool value;
    public bool defaultValue;
    public POINTER_EVENT invokeOn = POINTER_EVENT.TAP;
    public float invokeDelay;

    public bool Value
    {
        get { return value; }
        set
        {
            this.value = value;
            if (value)
                ReleaseOthers();
            UpdateState();
        }
    }

    public UIRadioButton.RADIO_STATE State
    {
        get { return currentState; }
    }

    public RadioGroup Group
    {
        get { return group; }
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
            UpdateState();
        else
            ShowDisabled();
    }

    public override void Awake()
    {
        base.Awake();
        value = defaultValue;
    }

    public virtual void OnEnable()
    {
        RadioGroup.Leave(s_Groups, group, this);
        group = RadioGroup.Join(s_Groups, this, transform.parent);
        if (value)
            ReleaseOthers();
    }

    public virtual void OnDisable()
    {
        RadioGroup.Leave(s_Groups, group, this);
        group = null;
    }

    public virtual void Start()
    {
        currentState = StateForValue();
        if (!Application.isPlaying)
            return;
        SetSubject((int)UIRadioButton.RADIO_STATE.ON, 0);
        SetSubject((int)UIRadioButton.RADIO_STATE.OFF, 0);
        SetSubject((int)UIRadioButton.RADIO_STATE.DISABLED, 0);
        SetSubject((int)UIRadioButton.RADIO_STATE.DISABLED, 1);
        if (collider == null)
            EnsureCollider();
    }

    private void SetSubject(int state, int entry)
    {
        VuTransitionTable table = TransitionsFor(state);
        if (table != null && table.transitions != null && entry < table.transitions.Length &&
            table.transitions[entry] != null)
            table.transitions[entry].PrimarySubject = gameObject;
    }

    public void ReleaseOthers()
    {
        if (group == null)
            return;
        foreach (object member in group.members.ToArray())
        {
            UIObjectRadioButton other = member as UIObjectRadioButton;
            if (other != null && other != this)
                other.Value = false;
        }
    }

    private UIRadioButton.RADIO_STATE StateForValue()
    {
        if (!inputEnabled)
            return UIRadioButton.RADIO_STATE.DISABLED;
        return value ? UIRadioButton.RADIO_STATE.ON : UIRadioButton.RADIO_STATE.OFF;
    }

    public void UpdateState()
    {
        UIRadioButton.RADIO_STATE old = currentState;
        currentState = StateForValue();
        StartTransition(currentState, old);
        if (changeListener != null)
            changeListener(this);
    }

    public void ShowDisabled()
    {
        StartTransition(UIRadioButton.RADIO_STATE.DISABLED, currentState);
        currentState = UIRadioButton.RADIO_STATE.DISABLED;
    }

    private void StartTransition(UIRadioButton.RADIO_STATE into, UIRadioButton.RADIO_STATE from)
    {
        if (activeTransition != null)
            activeTransition.Interrupt();
        activeTransition = null;
        VuTransitionTable table = TransitionsFor((int)into);
        int entry = UIRadioButton.TransitionEntry(into, from);
        if (table == null || table.transitions == null || entry >= table.transitions.Length)
            return;
        activeTransition = table.transitions[entry];
        if (activeTransition != null)
            activeTransition.Play();
    }

    public override void OnInput(POINTER_INFO pointer)
    {
        if (inputEnabled)
        {
            if (inputListener != null)
                inputListener(ref pointer);
            if (pointer.eventKind == invokeOn)
            {
                Value = true;
                if (clickSound != null)
                    clickSound.PlayOneShot(clickSound.clip);
                if (receiverScript != null)
                    receiverScript.Invoke(receiverMethod, invokeDelay);
            }
        }
        base.OnInput(pointer);
    }

    public override void Copy(IUIObject source, int flags)
    {
        base.Copy(source, flags);
        UIObjectRadioButton other = source as UIObjectRadioButton;
        if (other == null)
            return;
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
        {
            if (other.group != group)
            {
                RadioGroup.Leave(s_Groups, group, this);
                group = other.group;
                if (group != null && !group.members.Contains(this))
                    group.members.Add(this);
            }
            defaultValue = other.defaultValue;
        }
        if ((flags & ControlCopyFlags.State) != 0)
        {
            activeTransition = other.activeTransition;
            if (Application.isPlaying)
                Value = other.value;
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

    public static UIObjectRadioButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIObjectRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIObjectRadioButton)ControlParts.AddToNewObject(typeof(UIObjectRadioButton), name, position,
                                                                       rotation);
    }
}
