using OxbelEngine;

// The push button: it shows one of four states with an animation of its own sprite, switches its layers in step,
// plays the transition into each state chosen by the state it leaves, plays a sound when the pointer comes over
// it and another when it fires, and fires by calling the receiver script's method by name (after its delay) and
// its change listener.
public class UIButton : SpriteControlBase
{
    public enum BUTTON_STATE
    {
        NORMAL,
        // The pointer is over the button without pressing (mouse and ray pointers only).
        HOVER,
        PRESSED,
        DISABLED,
    }

    public static readonly string[] kStateNames = {"Normal", "Over", "Active", "Disabled"};
    // Transitions are named after the state they start from.
    public static readonly string[] kFromStateNames = {"From Normal", "From Over", "From Active", "From Disabled"};

    public SpriteAnimationDef[] stateAnimations = {
        new SpriteAnimationDef(kStateNames[0]), new SpriteAnimationDef(kStateNames[1]),
        new SpriteAnimationDef(kStateNames[2]), new SpriteAnimationDef(kStateNames[3])};
    public string[] stateLabels = {kKeepTextMarker, kKeepTextMarker, kKeepTextMarker, kKeepTextMarker};
    // Per state entered, one transition per state it can be entered from.
    public VuTransitionTable[] transitions = {
        Table(BUTTON_STATE.HOVER, BUTTON_STATE.PRESSED, BUTTON_STATE.DISABLED),
        Table(BUTTON_STATE.NORMAL, BUTTON_STATE.PRESSED),
        Table(BUTTON_STATE.NORMAL, BUTTON_STATE.HOVER),
        Table(BUTTON_STATE.NORMAL, BUTTON_STATE.HOVER, BUTTON_STATE.PRESSED)};
    protected VuTransition activeTransition;
    // Sprites whose animation follows the button's state.
    public SpriteRoot[] layers = new SpriteRoot[0];
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    public AudioSource hoverSound;
    public AudioSource clickSound;
    // Per layer and state: the layer's animation for the state, -1 when it has none.
    protected int[,] layerStateIndices;
    protected BUTTON_STATE buttonState = BUTTON_STATE.NORMAL;
    // The pointer event on which the button fires.
    public POINTER_EVENT invokeOn = POINTER_EVENT.TAP;
    public float invokeDelay;
    // Fire on every record that arrives while pressed.
    public bool repeatWhilePressed;

    public static VuTransitionTable Table(params BUTTON_STATE[] fromStates)
    {
        VuTransition[] entries = new VuTransition[fromStates.Length];
        for (int i = 0; i < entries.Length; ++i)
            entries[i] = new VuTransition(kFromStateNames[(int)fromStates[i]]);
        return new VuTransitionTable(entries);
    }

    public BUTTON_STATE State
    {
        get { return buttonState; }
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
        EnterState(enabled ? BUTTON_STATE.NORMAL : BUTTON_STATE.DISABLED);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        EnterState(BUTTON_STATE.NORMAL);
    }

    // The frame of the first state's first frame.
    public override void InitUVs()
    {
        SpriteAnimationDef normal = stateAnimations != null && stateAnimations.Length > 0 ? stateAnimations[0] : null;
        if (normal != null && normal.layouts != null && normal.layouts.Length > 0)
            frameInfo.Copy(normal.layouts[0]);
        uvRect = frameInfo.uvs;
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
        POINTER_EVENT kind = pointer.eventKind;
        switch (kind)
        {
        case POINTER_EVENT.HOVER_MOVE:
            if (buttonState != BUTTON_STATE.HOVER)
            {
                EnterState(BUTTON_STATE.HOVER);
                if (hoverSound != null)
                    hoverSound.PlayOneShot(hoverSound.clip);
            }
            break;
        case POINTER_EVENT.PRESS:
        case POINTER_EVENT.DRAG:
            EnterState(BUTTON_STATE.PRESSED);
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.TAP:
            bool over = pointer.pointerKind != POINTER_KIND.TOUCH && pointer.hit.collider == collider && collider != null;
            EnterState(over ? BUTTON_STATE.HOVER : BUTTON_STATE.NORMAL);
            break;
        case POINTER_EVENT.HOVER_LEAVE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            EnterState(BUTTON_STATE.NORMAL);
            break;
        }
        base.OnInput(ref pointer);
        FireOn(kind);
    }

    // Fires when the record's event is invokeOn, or with repeatWhilePressed on every record while pressed.
    protected void FireOn(POINTER_EVENT kind)
    {
        bool fires = repeatWhilePressed ? buttonState == BUTTON_STATE.PRESSED : kind == invokeOn;
        if (fires)
            Fire(kind);
    }

    private void Fire(POINTER_EVENT kind)
    {
        if (kind == invokeOn && clickSound != null)
            clickSound.PlayOneShot(clickSound.clip);
        if (receiverScript != null)
            receiverScript.Invoke(receiverMethod, invokeDelay);
        if (changeListener != null)
            changeListener(this);
    }

    public void EnterState(BUTTON_STATE state)
    {
        if (state == buttonState)
            return;
        BUTTON_STATE old = buttonState;
        buttonState = state;
        SpriteFrameAnimation[] animations = FrameAnims;
        if (animations != null && (int)state < animations.Length && animations[(int)state].GetFrameCount() > 0)
            SetState((int)state);
        ShowStateLabel((int)state);
        inputEnabled = state != BUTTON_STATE.DISABLED;
        RefitCollider();
        ShowLayersFor(state);
        if (activeTransition != null)
            activeTransition.Interrupt();
        VuTransitionTable table = TransitionsFor((int)state);
        int entry = TransitionEntry(state, old);
        if (table == null || table.transitions == null || entry >= table.transitions.Length)
        {
            activeTransition = null;
            return;
        }
        activeTransition = table.transitions[entry];
        if (activeTransition != null)
            activeTransition.Play();
    }

    // The entry of the transitions into a state that starts from the state left; 0 for any other pair.
    public static int TransitionEntry(BUTTON_STATE into, BUTTON_STATE from)
    {
        switch (into)
        {
        case BUTTON_STATE.NORMAL:
            return from == BUTTON_STATE.PRESSED ? 1 : from == BUTTON_STATE.DISABLED ? 2 : 0;
        case BUTTON_STATE.HOVER:
            return from == BUTTON_STATE.PRESSED ? 1 : 0;
        case BUTTON_STATE.PRESSED:
            return from == BUTTON_STATE.HOVER ? 1 : 0;
        case BUTTON_STATE.DISABLED:
            return from == BUTTON_STATE.HOVER ? 1 : from == BUTTON_STATE.PRESSED ? 2 : 0;
        }
        return 0;
    }

    private void ShowLayersFor(BUTTON_STATE state)
    {
        if (layerStateIndices == null)
            return;
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
                continue;
            int index = layerStateIndices[i, (int)state];
            if (index == -1)
            {
                layer.Hide(true);
                continue;
            }
            layer.Hide(false);
            layer.SetState(index);
        }
    }

    public override void Start()
    {
        base.Start();
        if (Application.isPlaying)
        {
            allLayers = new SpriteRoot[][] {layers};
            foreach (VuTransitionTable table in transitions)
                if (table != null && table.transitions != null)
                    foreach (VuTransition transition in table.transitions)
                        if (transition != null)
                            transition.PrimarySubject = gameObject;
            PrepareLayers();
            if (collider == null)
                EnsureCollider();
            SetState((int)buttonState);
        }
        if (managed && hidden)
            Hide(true);
    }

    // Finds each layer's animation per state; a layer with one for a state joins that state's transitions.
    private void PrepareLayers()
    {
        layerStateIndices = new int[layers.Length, kStateNames.Length];
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
            {
                Debug.LogError("Button \"" + name + "\" has an empty layer slot " + i + "; it is skipped.");
                continue;
            }
            for (int state = 0; state < kStateNames.Length; ++state)
            {
                layerStateIndices[i, state] = layer.GetStateIndex(kStateNames[state]);
                if (layerStateIndices[i, state] == -1 || state >= transitions.Length || transitions[state] == null)
                    continue;
                foreach (VuTransition transition in transitions[state].transitions)
                    if (transition != null)
                        transition.AddExtraSubject(layer.gameObject);
            }
            int current = layerStateIndices[i, (int)buttonState];
            if (current != -1)
                layer.SetState(current);
            else
                layer.Hide(true);
        }
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIButton source = s as UIButton;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.State) != 0)
        {
            activeTransition = source.activeTransition;
            if (Application.isPlaying)
                EnterState(source.buttonState);
        }
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            receiverScript = source.receiverScript;
            receiverMethod = source.receiverMethod;
            invokeOn = source.invokeOn;
            invokeDelay = source.invokeDelay;
        }
        if ((flags & ControlCopyFlags.Sounds) != 0)
        {
            hoverSound = source.hoverSound;
            clickSound = source.clickSound;
        }
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
            repeatWhilePressed = source.repeatWhilePressed;
    }

    public static UIButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIButton Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UIButton)holder.AddComponent(typeof(UIButton));
    }
}
