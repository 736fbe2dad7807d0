using System;
using System.Collections.Generic;
using OxbelEngine;

// A panel: owns a part of the scene hierarchy, collects the UI objects and sub-panels below it and becomes their
// container, and brings itself in (transitions 0 and 1) or dismisses itself (2 and 3) by playing one of the four
// transitions of its kind's table on itself and on everything it registered as a subject. It can lock the UI
// input while a transition plays and switch its hierarchy on when brought in and off when dismissed.
public abstract class UIPanelBase : MonoBehaviour, IUIGroup, IUIObject
{
    public delegate void TransitionCompleteDelegate(UIPanelBase panel, VuTransition transition);

    public const int kTransitionCount = 4;

    protected VuLinkedList<VuListNode<IUIObject>> childObjects = new VuLinkedList<VuListNode<IUIObject>>();
    protected VuLinkedList<VuListNode<UIPanelBase>> childPanels = new VuLinkedList<VuListNode<UIPanelBase>>();
    // Per transition: lock the UI input while it plays. Off unless the panel's settings ask for it: a panel shown
    // while the time scale is 0 must not lock (its timed transitions would never end).
    public bool[] lockInput = new bool[kTransitionCount];
    protected VuTransition currentTransition;
    // The objects registered as subjects of the transitions, by instance ID.
    protected Dictionary<int, GameObject> subjects = new Dictionary<int, GameObject>();
    protected TransitionCompleteDelegate completionCallback;
    protected IUIGroup container;
    protected ControlInputListener inputHandler;
    protected ControlChangeListener changeHandler;
    protected int lastTransitionIndex;
    protected bool started;
    // Orders the panels of a navigator.
    public int index;
    // Switch the hierarchy on when brought in and off when dismissed.
    public bool toggleActive;
    protected bool inputEnabled = true;
    private VuTransitionCallback m_TransitionEnded;

    // The four transitions: 0 and 1 bring the panel in, 2 and 3 dismiss it.
    public abstract VuTransitionTable GetTransitions();

    public virtual bool IsEnabled()
    {
        return inputEnabled;
    }

    public virtual void SetEnabled(bool enabled)
    {
        inputEnabled = enabled;
    }

    public virtual IUIGroup GetContainer()
    {
        return container;
    }

    public virtual void SetContainer(IUIGroup group)
    {
        container = group;
    }

    public virtual void SetInputHandler(ControlInputListener listener)
    {
        inputHandler = listener;
    }

    public virtual void SetChangeHandler(ControlChangeListener listener)
    {
        changeHandler = listener;
    }

    public bool TakesKeyFocus()
    {
        return false;
    }

    // Passes the record up to the container, marked as coming from a contained object.
    public virtual void HandleInput(POINTER_INFO pointer)
    {
        if (container == null)
            return;
        pointer.forwarded = true;
        container.HandleInput(pointer);
    }

    // Takes the offered container when it is the nearest container above this panel.
    public bool AcceptContainer(IUIGroup offered)
    {
        if (!IsNearestContainer(transform, offered))
            return false;
        container = offered;
        return true;
    }

    // Whether the offered container is the first container met walking up from the object's parent.
    public static bool IsNearestContainer(Transform member, IUIGroup offered)
    {
        Component offeredComponent = offered as Component;
        if (offeredComponent == null)
            return false;
        Transform offeredTransform = offeredComponent.transform;
        for (Transform ancestor = member.parent; ancestor != null; ancestor = ancestor.parent)
        {
            if (ancestor == offeredTransform)
                return true;
            if (ancestor.gameObject.GetComponent(typeof(IUIGroup)) != null)
                return false;
        }
        return false;
    }

    // One-time set-up, at the engine's start or at the first transition, whichever comes first.
    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        CollectChildren();
        VuTransitionTable table = CheckedTable();
        if (table == null)
            return;
        for (int i = 0; i < kTransitionCount; ++i)
            if (Transition(table, i) != null)
                Transition(table, i).PrimarySubject = gameObject;
        PrepareTransitions();
    }

    public void CollectChildren()
    {
        childObjects = new VuLinkedList<VuListNode<IUIObject>>();
        bool forceLayer = UIInputManager.instance != null && gameObject.layer == UIInputManager.instance.gameObject.layer;
        foreach (Component found in GetComponentsInChildren(typeof(IUIObject), true))
        {
            if (ReferenceEquals(found, this))
                continue;
            if (forceLayer)
                SetLayerRecursively(found.gameObject, gameObject.layer);
            IUIObject child = (IUIObject)found;
            childObjects.Add(new VuListNode<IUIObject>(child));
            child.AcceptContainer(this);
        }
        foreach (Component found in GetComponentsInChildren(typeof(UIPanelBase), true))
        {
            if (ReferenceEquals(found, this))
                continue;
            if (forceLayer)
                SetLayerRecursively(found.gameObject, gameObject.layer);
            UIPanelBase panel = (UIPanelBase)found;
            childPanels.Add(new VuListNode<UIPanelBase>(panel));
            panel.AcceptContainer(this);
        }
    }

    // Listens to every transition's end and registers the children, the sprites and the texts below the panel
    // as extra subjects (each object once; the panel's own object is the primary subject).
    public virtual void PrepareTransitions()
    {
        VuTransitionTable table = CheckedTable();
        if (table == null)
            return;
        if (m_TransitionEnded == null)
            m_TransitionEnded = OnTransitionEnded;
        for (int i = 0; i < kTransitionCount; ++i)
            if (Transition(table, i) != null)
                Transition(table, i).AddEndListener(m_TransitionEnded);
        for (VuListNode<IUIObject> node = childObjects.Head; node != null; node = node.nextItem)
        {
            Component child = node.val as Component;
            if (child != null)
                RegisterSubject(child.gameObject);
        }
        RegisterComponentsBelow(typeof(SpriteRoot));
        RegisterComponentsBelow(typeof(SpriteText));
    }

    private void RegisterComponentsBelow(Type type)
    {
        foreach (Component found in GetComponentsInChildren(type, true))
            if (found.gameObject != gameObject)
                RegisterSubject(found.gameObject);
    }

    public void RegisterSubject(GameObject subject)
    {
        int key = subject.GetInstanceID();
        if (subjects.ContainsKey(key))
            return;
        subjects.Add(key, subject);
        VuTransitionTable table = GetTransitions();
        if (table == null || table.transitions == null)
            return;
        foreach (VuTransition transition in table.transitions)
            if (transition != null)
                transition.AddExtraSubject(subject);
    }

    public void UnregisterSubject(GameObject subject)
    {
        if (!subjects.Remove(subject.GetInstanceID()))
            return;
        VuTransitionTable table = GetTransitions();
        if (table == null || table.transitions == null)
            return;
        foreach (VuTransition transition in table.transitions)
            if (transition != null)
                transition.RemoveExtraSubject(subject);
    }

    // Plays every transition of that name (letter case aside) in table order; each one ends the one before.
    public virtual void PlayTransition(string transitionName)
    {
        VuTransitionTable table = CheckedTable();
        if (table == null || table.transitions == null)
            return;
        for (int i = 0; i < table.transitions.Length; ++i)
        {
            VuTransition transition = table.transitions[i];
            if (transition != null && string.Compare(transition.name, transitionName, true) == 0)
                PlayTransition(i);
        }
    }

    // Ends the current transition, then plays transition mode (0 to 3), locking the input when its flag says so.
    public virtual void PlayTransition(int mode)
    {
        VuTransitionTable table = CheckedTable();
        if (table == null)
            return;
        if (mode < 0 || mode >= kTransitionCount || Transition(table, mode) == null)
        {
            Debug.LogError("Panel \"" + name + "\" has no transition " + mode + "; transitions are 0 to 3.");
            return;
        }
        // Unstarted, the transitions have no subjects yet and would end without telling anyone.
        Start();
        if (currentTransition != null)
            currentTransition.Interrupt();
        lastTransitionIndex = mode;
        if (IsLocking(mode) && UIInputManager.instance != null)
            UIInputManager.instance.LockInput();
        currentTransition = Transition(table, mode);
        if (toggleActive && mode <= 1)
            gameObject.SetActiveRecursively(true);
        currentTransition.Play();
    }

    // The end listener of every transition.
    public void OnTransitionEnded(VuTransition transition)
    {
        VuTransitionTable table = GetTransitions();
        bool dismissed = table != null && (transition == Transition(table, 2) || transition == Transition(table, 3));
        if (toggleActive && dismissed && this != null)
            gameObject.SetActiveRecursively(false);
        if (completionCallback != null)
        {
            // Cleared first: the callback may set the next one.
            TransitionCompleteDelegate callback = completionCallback;
            completionCallback = null;
            callback(this, transition);
        }
        if (IsLocking(lastTransitionIndex) && UIInputManager.Exists)
            UIInputManager.instance.UnlockInput();
    }

    public void SetCompletionCallback(TransitionCompleteDelegate callback)
    {
        completionCallback = callback;
    }

    public string[] ListTransitionNames()
    {
        VuTransitionTable table = GetTransitions();
        return table != null ? table.TransitionNames() : null;
    }

    public static int CompareByIndex(UIPanelBase a, UIPanelBase b)
    {
        return a.index - b.index;
    }

    public void AdoptChild(GameObject child)
    {
        IUIObject control = FindControl(child);
        if (control != null)
        {
            if (!ReferenceEquals(control.GetContainer(), this))
                control.SetContainer(this);
            childObjects.Add(new VuListNode<IUIObject>(control));
        }
        else
        {
            UIPanelBase panel = (UIPanelBase)child.GetComponent(typeof(UIPanelBase));
            if (panel != null)
            {
                if (!ReferenceEquals(panel.GetContainer(), this))
                    panel.SetContainer(this);
                childPanels.Add(new VuListNode<UIPanelBase>(panel));
            }
        }
        RegisterSubject(child);
    }

    public void ReleaseChild(GameObject child)
    {
        IUIObject control = FindControl(child);
        if (control != null)
            Release<IUIObject>(childObjects, control);
        else
        {
            UIPanelBase panel = (UIPanelBase)child.GetComponent(typeof(UIPanelBase));
            if (panel != null)
                Release<UIPanelBase>(childPanels, panel);
        }
        UnregisterSubject(child);
    }

    // Takes the member off the list and out of this container.
    private void Release<T>(VuLinkedList<VuListNode<T>> list, T member) where T : class, IUIObject
    {
        for (VuListNode<T> node = list.Head; node != null; node = node.nextItem)
        {
            if (ReferenceEquals(node.val, member))
            {
                list.Remove(node);
                break;
            }
        }
        if (ReferenceEquals(member.GetContainer(), this))
            member.SetContainer(null);
    }

    public void AdoptAndParentChild(GameObject child)
    {
        AdoptChild(child);
        child.transform.parent = transform;
    }

    // Stops, without finishing them, the animations running on the panel's own object when the panel goes.
    public virtual void StopOwnAnimations()
    {
        if (Application.isPlaying && VuAnimationPump.IsCreated)
            VuAnimationPump.SharedPump.StopAllOf(gameObject, false);
    }

    protected virtual void OnDestroy()
    {
        StopOwnAnimations();
    }

    // The UI object of a game object that is not a panel; null when it has none.
    private static IUIObject FindControl(GameObject holder)
    {
        foreach (Component found in holder.GetComponents(typeof(IUIObject)))
            if (!(found is UIPanelBase))
                return (IUIObject)found;
        return null;
    }

    private bool IsLocking(int mode)
    {
        return lockInput != null && mode >= 0 && mode < lockInput.Length && lockInput[mode];
    }

    // The table, reported when the panel kind gives none.
    private VuTransitionTable CheckedTable()
    {
        VuTransitionTable table = GetTransitions();
        if (table == null)
            Debug.LogError("Panel \"" + name + "\" has no transition table; it cannot play transitions.");
        return table;
    }

    private static VuTransition Transition(VuTransitionTable table, int mode)
    {
        VuTransition[] transitions = table.transitions;
        return transitions != null && mode >= 0 && mode < transitions.Length ? transitions[mode] : null;
    }

    public static void SetLayerRecursively(GameObject target, int layer)
    {
        target.layer = layer;
        foreach (Transform child in target.transform)
            SetLayerRecursively(child.gameObject, layer);
    }
}
