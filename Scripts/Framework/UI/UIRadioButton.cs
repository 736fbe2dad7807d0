using System.Collections.Generic;
using OxbelEngine;

// The sprite on/off option: its sprite shows on, off or disabled, its layers follow, and every change of state
// plays the transition into the new state chosen by the state left. Radio buttons under one parent form a group
// in which at most one is on; selecting one (on invokeOn) turns the others off, plays the click sound and calls
// the receiver by name after its delay.
public class UIRadioButton : SpriteControlBase
{
    public enum RADIO_STATE
    {
        ON,
        OFF,
        DISABLED,
    }

    public static readonly string[] kStateNames = {"On", "Off", UIButton.kStateNames[3]};
    public static readonly string[] kFromStateNames = {"From On", "From Off", UIButton.kFromStateNames[3]};

    private static List<RadioGroup> s_Groups = new List<RadioGroup>();

    protected RadioGroup group;
    public SpriteAnimationDef[] stateAnimations = {
        new SpriteAnimationDef(kStateNames[0]), new SpriteAnimationDef(kStateNames[1]),
        new SpriteAnimationDef(kStateNames[2])};
    public string[] stateLabels = {kKeepTextMarker, kKeepTextMarker, kKeepTextMarker};
    // Per state entered, the transitions named by the state they start from.
    public VuTransitionTable[] transitions = {
        Table(RADIO_STATE.OFF, RADIO_STATE.DISABLED), Table(RADIO_STATE.ON, RADIO_STATE.DISABLED),
        Table(RADIO_STATE.ON, RADIO_STATE.OFF)};
    protected VuTransition activeTransition;
    public SpriteRoot[] layers = new SpriteRoot[0];
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    public AudioSource clickSound;
    // Per layer and state: the layer's animation for the state, -1 when it has none.
    protected int[,] layerStateIndices;
    protected RADIO_STATE currentState = RADIO_STATE.ON;
    protected bool value;
    public bool defaultValue;
    public POINTER_EVENT invokeOn = POINTER_EVENT.TAP;
    public float invokeDelay;

    public static VuTransitionTable Table(params RADIO_STATE[] fromStates)
    {
        VuTransition[] entries = new VuTransition[fromStates.Length];
        for (int i = 0; i < entries.Length; ++i)
            entries[i] = new VuTransition(kFromStateNames[(int)fromStates[i]]);
        return new VuTransitionTable(entries);
    }

    // The entry of the transitions into a state that starts from the state left: the second entry when leaving
    // DISABLED (or entering it from OFF), the first for any other pair.
    public static int TransitionEntry(RADIO_STATE into, RADIO_STATE from)
    {
        if (into == RADIO_STATE.DISABLED)
            return from == RADIO_STATE.OFF ? 1 : 0;
        return from == RADIO_STATE.DISABLED ? 1 : 0;
    }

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

    public RADIO_STATE State
    {
        get { return currentState; }
    }

    public RadioGroup Group
    {
        get { return group; }
    }

    public override SpriteAnimationDef[] AnimationDefs
    {
        get { return stateAnimations; }
        set { stateAnimations = value; }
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

    public override void SetStateLabel(int state, string label)
    {
        stateLabels[state] = label;
    }

    public override string GetStateLabel(int state)
    {
        return stateLabels[state];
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

    // The look at rest follows the value: the on animation when on, the off one otherwise.
    public override SpriteAnimationDef FirstAnimDef()
    {
        int state = value ? (int)RADIO_STATE.ON : (int)RADIO_STATE.OFF;
        return stateAnimations != null && state < stateAnimations.Length ? stateAnimations[state] : null;
    }

    public override void InitUVs()
    {
        int state = !inputEnabled ? stateAnimations.Length - 1 : defaultValue ? (int)RADIO_STATE.ON : (int)RADIO_STATE.OFF;
        SpriteAnimationDef shown = state >= 0 && state < stateAnimations.Length ? stateAnimations[state] : null;
        if (shown != null && shown.layouts != null && shown.layouts.Length > 0)
            frameInfo.Copy(shown.layouts[0]);
        uvRect = frameInfo.uvs;
    }

    public override void OnEnable()
    {
        base.OnEnable();
        JoinGroup(transform.parent);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        LeaveGroup();
    }

    public override void Awake()
    {
        base.Awake();
        value = defaultValue;
    }

    protected virtual List<RadioGroup> Groups
    {
        get { return s_Groups; }
    }

    public void JoinGroup(Transform parent)
    {
        LeaveGroup();
        group = RadioGroup.Join(Groups, this, parent);
        if (value)
            ReleaseOthers();
    }

    private void LeaveGroup()
    {
        RadioGroup.Leave(Groups, group, this);
        group = null;
    }

    public void ReleaseOthers()
    {
        if (group == null)
            return;
        // Copied: turning a member off may change the list (a receiver that re-parents it).
        foreach (object member in group.members.ToArray())
        {
            UIRadioButton other = member as UIRadioButton;
            if (other != null && other != this)
                other.Value = false;
        }
    }

    private RADIO_STATE StateForValue()
    {
        return !inputEnabled ? RADIO_STATE.DISABLED : value ? RADIO_STATE.ON : RADIO_STATE.OFF;
    }

    // Shows the state the value and enabling ask for; before the sprite has its mesh and has started, nothing
    // (Start shows it). An unchanged state plays its transition again.
    public void UpdateState()
    {
        if (spriteMesh == null || !started)
            return;
        RADIO_STATE old = currentState;
        currentState = StateForValue();
        ShowOwnState((int)currentState);
        ShowStateLabel((int)currentState);
        RefitCollider();
        if (layerStateIndices != null)
            for (int i = 0; i < layers.Length; ++i)
                ShowLayer(i, (int)currentState, true);
        StartTransition(currentState, old);
        if (changeListener != null)
            changeListener(this);
    }

    public void ShowDisabled()
    {
        int disabled = stateAnimations.Length - 1;
        ShowOwnState(disabled);
        if (layerStateIndices != null)
            for (int i = 0; i < layers.Length; ++i)
                ShowLayer(i, disabled, false);
        StartTransition(RADIO_STATE.DISABLED, currentState);
        currentState = RADIO_STATE.DISABLED;
    }

    private void ShowOwnState(int state)
    {
        SpriteFrameAnimation[] animations = FrameAnims;
        if (animations != null && state >= 0 && state < animations.Length && animations[state].GetFrameCount() > 0)
            SetState(state);
    }

    // A layer with an animation for the state plays it; one without is hidden when hideWithout says so.
    private void ShowLayer(int layerIndex, int state, bool hideWithout)
    {
        SpriteRoot layer = layers[layerIndex];
        if (layer == null || state >= layerStateIndices.GetLength(1))
            return;
        int index = layerStateIndices[layerIndex, state];
        if (index == -1)
        {
            if (hideWithout)
                layer.Hide(true);
            return;
        }
        layer.Hide(false);
        layer.SetState(index);
    }

    public void StartTransition(RADIO_STATE into, RADIO_STATE from)
    {
        if (activeTransition != null)
            activeTransition.Interrupt();
        activeTransition = null;
        VuTransitionTable table = TransitionsFor((int)into);
        int entry = TransitionEntry(into, from);
        if (table == null || table.transitions == null || entry >= table.transitions.Length)
            return;
        activeTransition = table.transitions[entry];
        if (activeTransition != null)
            activeTransition.Play();
    }

    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (!inputEnabled || hidden)
        {
            base.OnInput(ref pointer);
            return;
        }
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
        base.OnInput(ref pointer);
    }

    public override void Start()
    {
        base.Start();
        currentState = StateForValue();
        if (Application.isPlaying)
        {
            allLayers = new SpriteRoot[][] {layers};
            // The two transitions out of DISABLED get no subject: leaving the disabled look plays nothing.
            SetSubject(RADIO_STATE.ON, 0);
            SetSubject(RADIO_STATE.OFF, 0);
            SetSubject(RADIO_STATE.DISABLED, 0);
            SetSubject(RADIO_STATE.DISABLED, 1);
            PrepareLayers();
            if (collider == null)
                EnsureCollider();
            Value = value;
        }
        if (managed && hidden)
            Hide(true);
    }

    private VuTransition Entry(RADIO_STATE state, int entry)
    {
        VuTransitionTable table = TransitionsFor((int)state);
        if (table == null || table.transitions == null || entry >= table.transitions.Length)
            return null;
        return table.transitions[entry];
    }

    private void SetSubject(RADIO_STATE state, int entry)
    {
        VuTransition transition = Entry(state, entry);
        if (transition != null)
            transition.PrimarySubject = gameObject;
    }

    private void AddLayerSubject(RADIO_STATE state, int entry, GameObject subject)
    {
        VuTransition transition = Entry(state, entry);
        if (transition != null)
            transition.AddExtraSubject(subject);
    }

    private void PrepareLayers()
    {
        layerStateIndices = new int[layers.Length, kStateNames.Length];
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
            {
                Debug.LogError("Radio button \"" + name + "\" has an empty layer slot " + i + "; it is skipped.");
                continue;
            }
            for (int state = 0; state < kStateNames.Length; ++state)
                layerStateIndices[i, state] = layer.GetStateIndex(kStateNames[state]);
            if (layerStateIndices[i, (int)RADIO_STATE.ON] != -1)
                AddLayerSubject(RADIO_STATE.ON, 0, layer.gameObject);
            if (layerStateIndices[i, (int)RADIO_STATE.OFF] != -1)
                AddLayerSubject(RADIO_STATE.OFF, 0, layer.gameObject);
            if (layerStateIndices[i, (int)RADIO_STATE.DISABLED] != -1)
            {
                AddLayerSubject(RADIO_STATE.DISABLED, 0, layer.gameObject);
                AddLayerSubject(RADIO_STATE.DISABLED, 1, layer.gameObject);
            }
            ShowLayer(i, (int)currentState, true);
        }
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIRadioButton source = s as UIRadioButton;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.State) != 0)
        {
            currentState = source.currentState;
            activeTransition = source.activeTransition;
            if (Application.isPlaying)
                Value = source.value;
        }
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
        {
            // The group goes with its list of members: the copy joins the source's group.
            if (source.group != group)
            {
                LeaveGroup();
                group = source.group;
                if (group != null && !group.members.Contains(this))
                    group.members.Add(this);
            }
            defaultValue = source.defaultValue;
        }
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            receiverScript = source.receiverScript;
            receiverMethod = source.receiverMethod;
            invokeOn = source.invokeOn;
            invokeDelay = source.invokeDelay;
        }
        if ((flags & ControlCopyFlags.Sounds) != 0)
            clickSound = source.clickSound;
    }

    public static UIRadioButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIRadioButton)AddToNewObject(typeof(UIRadioButton), name, position, rotation);
    }
}
