using OxbelEngine;

// A sprite button with a list of states that advances to the next one on every tap, wrapping around. The last
// state is the disabled look: the cycle never enters it. Each state shows its own animation and label, its
// layers follow, and entering it plays the first transition of its list. The receiver is called on invokeOn.
public class UICycleButton : SpriteControlBase
{
    public const string kFirstStateName = "State 0";
    public const string kAddedStatePrefix = "State ";
    public static readonly string[] kTransitionNames = {"Into State", "Into Disabled"};

    public SpriteAnimationDef[] stateAnimations = {
        new SpriteAnimationDef(kFirstStateName), new SpriteAnimationDef(UIButton.kStateNames[3])};
    public string[] stateLabels = {kKeepTextMarker, kKeepTextMarker, kKeepTextMarker, kKeepTextMarker};
    public VuTransitionTable[] transitions = {
        new VuTransitionTable(new VuTransition[] {new VuTransition(kTransitionNames[0])}),
        new VuTransitionTable(new VuTransition[] {new VuTransition(kTransitionNames[1])})};
    protected VuTransition activeTransition;
    public SpriteRoot[] layers = new SpriteRoot[0];
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    public AudioSource clickSound;
    // Per layer and state: the layer's animation for the state, -1 when it has none.
    protected int[,] layerStateIndices;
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
        get { return stateAnimations[currentState].name; }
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

    // States past the label list keep the text.
    public override void SetStateLabel(int state, string label)
    {
        if (state >= stateLabels.Length)
            System.Array.Resize(ref stateLabels, state + 1);
        stateLabels[state] = label;
    }

    public override string GetStateLabel(int state)
    {
        return state >= 0 && state < stateLabels.Length ? stateLabels[state] : kKeepTextMarker;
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

    public override SpriteAnimationDef FirstAnimDef()
    {
        return defaultState >= 0 && defaultState < stateAnimations.Length ? stateAnimations[defaultState] : null;
    }

    public override void InitUVs()
    {
        SpriteAnimationDef shown = FirstAnimDef();
        if (shown != null && shown.layouts != null && shown.layouts.Length > 0)
            frameInfo.Copy(shown.layouts[0]);
        uvRect = frameInfo.uvs;
    }

    public override void Awake()
    {
        base.Awake();
        currentState = ControlParts.CycleState(defaultState, stateAnimations.Length);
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
        currentState = ControlParts.CycleState(state, stateAnimations.Length);
        ShowOwnState(currentState);
        ShowStateLabel(currentState);
        RefitCollider();
        ShowLayers(currentState, true);
        PlayTransitionOf(currentState);
    }

    // The first state whose animation has that name (exact); nothing when none has it.
    public void SetCycleState(string stateName)
    {
        for (int i = 0; i < stateAnimations.Length; ++i)
        {
            if (stateAnimations[i] != null && stateAnimations[i].name == stateName)
            {
                SetCycleState(i);
                return;
            }
        }
    }

    // Shows the disabled look, keeping the current state for when the button is enabled again.
    public void ShowDisabled()
    {
        int disabled = stateAnimations.Length - 1;
        ShowOwnState(disabled);
        ShowLayers(disabled, false);
        PlayTransitionOf(disabled);
    }

    private void ShowOwnState(int state)
    {
        SpriteFrameAnimation[] animations = FrameAnims;
        if (animations != null && state >= 0 && state < animations.Length && animations[state].GetFrameCount() > 0)
            SetState(state);
    }

    // Layers with an animation for the state play it; those without are hidden when hideWithout says so.
    private void ShowLayers(int state, bool hideWithout)
    {
        if (layerStateIndices == null || state >= layerStateIndices.GetLength(1))
            return;
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
                continue;
            int index = layerStateIndices[i, state];
            if (index == -1)
            {
                if (hideWithout)
                    layer.Hide(true);
                continue;
            }
            layer.Hide(false);
            layer.SetState(index);
        }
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
    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (inputEnabled && !hidden)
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
        base.OnInput(ref pointer);
    }

    public override void Start()
    {
        base.Start();
        allLayers = new SpriteRoot[][] {layers};
        if (Application.isPlaying)
        {
            for (int state = 0; state < stateAnimations.Length; ++state)
            {
                VuTransition transition = FirstTransition(state);
                if (transition != null)
                    transition.PrimarySubject = gameObject;
            }
            PrepareLayers();
            if (collider == null)
                EnsureCollider();
            SetCycleState(currentState);
        }
        if (managed && hidden)
            Hide(true);
    }

    private void PrepareLayers()
    {
        layerStateIndices = new int[layers.Length, stateAnimations.Length];
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
            {
                Debug.LogError("Cycle button \"" + name + "\" has an empty layer slot " + i + "; it is skipped.");
                continue;
            }
            for (int state = 0; state < stateAnimations.Length; ++state)
            {
                string stateName = stateAnimations[state] != null ? stateAnimations[state].name : null;
                layerStateIndices[i, state] = layer.GetStateIndex(stateName);
                VuTransition transition = FirstTransition(state);
                if (layerStateIndices[i, state] != -1 && transition != null)
                    transition.AddExtraSubject(layer.gameObject);
            }
        }
        ShowLayers(currentState, true);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UICycleButton source = s as UICycleButton;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
            defaultState = source.defaultState;
        if ((flags & ControlCopyFlags.State) != 0)
        {
            activeTransition = source.activeTransition;
            if (Application.isPlaying)
                SetCycleState(source.currentState);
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

    public static UICycleButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UICycleButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UICycleButton)AddToNewObject(typeof(UICycleButton), name, position, rotation);
    }
}
