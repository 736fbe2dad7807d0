using System;
using System.Collections.Generic;
using OxbelEngine;

public delegate void VuTransitionCallback(VuTransition transition);

// A named list of animation elements that a control or panel plays on its subjects when it changes state: each
// element is a kind (ANIM_TYPE) and its settings (ElementParams). Playing starts one animation per element on the
// primary subject, and the colour elements also on every extra subject; the transition follows the animations it
// started and calls its end listeners once its last finite one has ended, or when it is interrupted or finished.
// Animations that repeat for ever do not hold it open. Main thread only.
[Serializable]
public class VuTransition
{
    private const string kLabelSeparator = ": ";

    public string name;
    public VuAnimation.ANIM_TYPE[] elementKinds = new VuAnimation.ANIM_TYPE[0];
    // One record per element, in the same order.
    public ElementParams[] elementParams = new ElementParams[0];
    // Edited by hand: copying from another state leaves it alone unless forced.
    public bool modified;
    // One node per animation started and not yet ended; made at the first start.
    [NonSerialized]
    protected VuLinkedList<VuListNode<VuAnimation>> runningNodes;
    [NonSerialized]
    protected VuLinkedList<VuListNode<VuAnimation>> idleNodes = new VuLinkedList<VuListNode<VuAnimation>>();
    [NonSerialized]
    protected GameObject m_PrimarySubject;
    [NonSerialized]
    protected VuLinkedList<VuListNode<GameObject>> m_ExtraSubjects = new VuLinkedList<VuListNode<GameObject>>();
    [NonSerialized]
    protected List<VuTransitionCallback> endListeners = new List<VuTransitionCallback>();
    // Holds back the end listeners while the transition starts or stops its own animations.
    [NonSerialized]
    protected bool stopping;
    [NonSerialized]
    private VuAnimationCallback m_ElementFinished;

    public VuTransition(string transitionName)
    {
        name = transitionName;
    }

    // For loading from saved settings.
    public VuTransition() : this("")
    {
    }

    public GameObject PrimarySubject
    {
        get { return m_PrimarySubject; }
        set { m_PrimarySubject = value; }
    }

    public VuLinkedList<VuListNode<GameObject>> ExtraSubjects
    {
        get { return m_ExtraSubjects; }
    }

    // The completion handler the kinds install on the animations this transition starts.
    public VuAnimationCallback ElementFinishedCallback
    {
        get
        {
            if (m_ElementFinished == null)
                m_ElementFinished = ElementFinished;
            return m_ElementFinished;
        }
    }

    // The colour kinds animate the extra subjects too; the others only the primary subject.
    public static bool AnimatesExtraSubjects(VuAnimation.ANIM_TYPE type)
    {
        return type == VuAnimation.ANIM_TYPE.SpriteColorTween || type == VuAnimation.ANIM_TYPE.MaterialColorTween ||
               type == VuAnimation.ANIM_TYPE.TextColorTween;
    }

    // Stops what still runs (listeners called), then starts every element. With no subject at all nothing
    // happens; when nothing could be started the end listeners run at once.
    public void Play()
    {
        if (m_PrimarySubject == null && (m_ExtraSubjects == null || m_ExtraSubjects.Head == null))
            return;
        if (endListeners == null)
            endListeners = new List<VuTransitionCallback>();
        Interrupt();
        // An element that stops a sibling started just before it must not end the transition half-started.
        stopping = true;
        try
        {
            VuAnimationPump.SharedPump.StartTransition(this);
        }
        finally
        {
            stopping = false;
        }
        if (runningNodes == null || runningNodes.Head == null)
            CallEndListeners();
    }

    // Stops the running animations: Delta-mode ones jump to their end, the others halt where they stand. The end
    // listeners run once afterwards; an idle transition calls none.
    public void Interrupt()
    {
        StopRunning(false);
    }

    // Finishes the running animations at their end values, then calls the end listeners.
    public void FinishAll()
    {
        StopRunning(true);
    }

    private void StopRunning(bool finishEach)
    {
        if (runningNodes == null || runningNodes.Head == null)
            return;
        stopping = true;
        try
        {
            VuAnimationPump pump = VuAnimationPump.SharedPump;
            while (runningNodes.Head != null)
            {
                VuListNode<VuAnimation> node = runningNodes.Head;
                VuAnimation animation = node.val;
                Idle(node);
                // A level load pools running animations, which may since serve another owner.
                if (animation == null || !ReferenceEquals(animation.Tag, node))
                    continue;
                animation.FinishedCallback = null;
                pump.StopOne(animation, finishEach || animation.ValueMode == VALUE_MODE.Delta);
            }
        }
        finally
        {
            stopping = false;
        }
        CallEndListeners();
    }

    private void Idle(VuListNode<VuAnimation> node)
    {
        node.val = null;
        runningNodes.Remove(node);
        idleNodes.Add(node);
    }

    // An animation this transition started has ended.
    public void ElementFinished(VuAnimation animation)
    {
        VuListNode<VuAnimation> node = animation.Tag as VuListNode<VuAnimation>;
        if (node == null || runningNodes == null || !ReferenceEquals(node.val, animation))
            return;
        Idle(node);
        if (endListeners == null || endListeners.Count == 0 || stopping)
            return;
        for (VuListNode<VuAnimation> running = runningNodes.Head; running != null; running = running.nextItem)
            if (running.val != null && running.val.DurationSetting > 0.0F)
                return;
        CallEndListeners();
    }

    private void CallEndListeners()
    {
        if (stopping || endListeners == null)
            return;
        // A listener may add or remove listeners, or play this transition again.
        for (int i = 0; i < endListeners.Count; ++i)
            if (endListeners[i] != null)
                endListeners[i](this);
    }

    public void AddEndListener(VuTransitionCallback listener)
    {
        if (endListeners == null)
            endListeners = new List<VuTransitionCallback>();
        endListeners.Add(listener);
    }

    public void RemoveEndListener(VuTransitionCallback listener)
    {
        if (endListeners != null)
            endListeners.Remove(listener);
    }

    public void AddExtraSubject(GameObject subject)
    {
        if (m_ExtraSubjects == null)
            m_ExtraSubjects = new VuLinkedList<VuListNode<GameObject>>();
        m_ExtraSubjects.Add(new VuListNode<GameObject>(subject));
    }

    public void RemoveExtraSubject(GameObject subject)
    {
        if (m_ExtraSubjects == null)
            return;
        for (VuListNode<GameObject> node = m_ExtraSubjects.Head; node != null; node = node.nextItem)
        {
            if (node.val == subject)
            {
                m_ExtraSubjects.Remove(node);
                return;
            }
        }
    }

    // A node for a newly started animation, from the idle ones when there is one.
    public VuListNode<VuAnimation> NewRunningNode()
    {
        if (runningNodes == null)
            runningNodes = new VuLinkedList<VuListNode<VuAnimation>>();
        if (idleNodes == null)
            idleNodes = new VuLinkedList<VuListNode<VuAnimation>>();
        VuListNode<VuAnimation> node = idleNodes.Head;
        if (node != null)
            idleNodes.Remove(node);
        else
            node = new VuListNode<VuAnimation>(null);
        runningNodes.Add(node);
        return node;
    }

    // The elements of another transition; the name, subjects and listeners stay.
    public void CopyFrom(VuTransition other)
    {
        modified = false;
        if (other.elementKinds == null)
            return;
        elementKinds = (VuAnimation.ANIM_TYPE[])other.elementKinds.Clone();
        elementParams = new ElementParams[other.elementKinds.Length];
        for (int i = 0; i < elementParams.Length; ++i)
        {
            elementParams[i] = new ElementParams(this);
            if (other.elementParams != null && i < other.elementParams.Length && other.elementParams[i] != null)
                elementParams[i].CopyFrom(other.elementParams[i]);
        }
    }

    // Appends a position tween element; its index.
    public int AppendElement()
    {
        modified = true;
        int index = elementKinds.Length;
        Array.Resize(ref elementKinds, index + 1);
        Array.Resize(ref elementParams, index + 1);
        elementKinds[index] = VuAnimation.ANIM_TYPE.PositionTween;
        elementParams[index] = new ElementParams(this);
        return index;
    }

    public ElementParams AppendElement(VuAnimation.ANIM_TYPE type)
    {
        int index = AppendElement();
        elementKinds[index] = type;
        return elementParams[index];
    }

    public void DeleteElement(int index)
    {
        modified = true;
        elementKinds = Without(elementKinds, index);
        elementParams = Without(elementParams, index);
    }

    private static T[] Without<T>(T[] items, int index)
    {
        if (index < 0 || index >= items.Length)
            throw new IndexOutOfRangeException();
        T[] kept = new T[items.Length - 1];
        Array.Copy(items, 0, kept, 0, index);
        Array.Copy(items, index + 1, kept, index, kept.Length - index);
        return kept;
    }

    // An index past the elements changes nothing.
    public void ChangeElementKind(int index, VuAnimation.ANIM_TYPE type)
    {
        if (index >= elementKinds.Length)
            return;
        if (elementKinds[index] != type)
            modified = true;
        elementKinds[index] = type;
    }

    // "index: kind" for every element; also points every element's record at this transition.
    public string[] GetElementLabels()
    {
        string[] labels = new string[elementKinds.Length];
        for (int i = 0; i < labels.Length; ++i)
        {
            labels[i] = i + kLabelSeparator + elementKinds[i];
            if (i < elementParams.Length && elementParams[i] != null && elementParams[i].transition != this)
                elementParams[i].transition = this;
        }
        return labels;
    }
}
