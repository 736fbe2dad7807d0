using System.Collections;
using System.Collections.Generic;
using OxbelEngine;

// The scene's manager of UI panels: keeps the panels below it in order of their index, knows the current one
// and changes screens by playing transitions on two panels at once (the current one leaves, the new one comes
// in), moving forward and back by index or through the history of the panels brought in.
public class UIPanelNavigator : MonoBehaviour, IUIGroup, IUIObject
{
    public enum Direction
    {
        Forward,
        Back,
        // Back when the new panel's index is below the current one's, else forward.
        Automatic,
    }

    // Panel transitions: brought in going forward or back, dismissed going forward or back.
    public const int kBringInForward = 0;
    public const int kBringInBack = 1;
    public const int kDismissForward = 2;
    public const int kDismissBack = 3;
    // The history keeps the last panels brought in, no more.
    public const int kHistoryLimit = 32;

    private static UIPanelNavigator s_Instance;

    protected List<UIPanelBase> panels = new List<UIPanelBase>();
    // The panel current at start; fallbackPanel stands in when it is unset.
    public UIPanelBase initialPanel;
    public UIPanelBase fallbackPanel;
    protected UIPanelBase currentPanel;
    // The panels in the order they were brought in; a null entry marks a dismissal.
    protected List<UIPanelBase> history = new List<UIPanelBase>();
    protected IUIGroup container;
    protected ControlInputListener inputListener;
    protected ControlChangeListener changeListener;
    // Activate a panel's objects before it comes in, and deactivate the other panels at start.
    public bool manageActivation;
    // MoveBack goes to the panel of the next lower index instead of through the history.
    public bool navigateBackByOrder;
    // Moving past either end continues at the other one.
    public bool wrap;
    // Moving past either end dismisses the current panel and leaves none shown.
    public bool allowNone;
    protected bool inputEnabled = true;

    public static UIPanelNavigator instance
    {
        get { return s_Instance; }
    }

    public UIPanelBase CurrentPanel
    {
        get { return currentPanel; }
    }

    protected virtual void Awake()
    {
        if (s_Instance == null)
            s_Instance = this;
        if (fallbackPanel != null && initialPanel == null)
            initialPanel = fallbackPanel;
    }

    // A static reference to a destroyed scene's navigator would keep its panels, their controls and the scripts
    // those call (a level's controller, with the prefabs it holds) loaded after the scene is gone.
    protected virtual void OnDestroy()
    {
        if (ReferenceEquals(s_Instance, this))
            s_Instance = null;
    }

    // Collects the panels; with managed activation the next frame switches off every panel but the current one.
    protected virtual void Start()
    {
        CollectPanels();
        if (initialPanel != null)
        {
            currentPanel = initialPanel;
            AppendToHistory(initialPanel);
        }
        if (wrap)
            navigateBackByOrder = true;
        if (manageActivation)
            StartCoroutine(DeactivateOtherPanels());
    }

    private IEnumerator DeactivateOtherPanels()
    {
        yield return null;
        foreach (UIPanelBase panel in panels)
            if (panel != initialPanel && panel != currentPanel)
                panel.gameObject.SetActiveRecursively(false);
    }

    private void CollectPanels()
    {
        panels.Clear();
        foreach (Component found in GetComponentsInChildren(typeof(UIPanelBase), true))
        {
            UIPanelBase panel = (UIPanelBase)found;
            UIPanelBase.SetLayerRecursively(panel.gameObject, gameObject.layer);
            if (panel.AcceptContainer(this))
                panels.Add(panel);
        }
        panels.Sort(UIPanelBase.CompareByIndex);
    }

    public void AdoptChild(GameObject child)
    {
        UIPanelBase panel = (UIPanelBase)child.GetComponent(typeof(UIPanelBase));
        if (panel == null || panels.Contains(panel))
            return;
        panels.Add(panel);
        panels.Sort(UIPanelBase.CompareByIndex);
        panel.SetContainer(this);
    }

    public void ReleaseChild(GameObject child)
    {
        UIPanelBase panel = (UIPanelBase)child.GetComponent(typeof(UIPanelBase));
        if (panel == null)
            return;
        panels.Remove(panel);
        panel.SetContainer(null);
    }

    public void AdoptAndParentChild(GameObject child)
    {
        AdoptChild(child);
        child.transform.parent = transform;
    }

    public void BringIn(UIPanelBase panel)
    {
        BringIn(panel, Direction.Automatic);
    }

    public void BringIn(UIPanelBase panel, Direction direction)
    {
        if (panel == currentPanel)
            return;
        if (direction == Direction.Automatic)
            direction = currentPanel != null && panel.index < currentPanel.index ? Direction.Back : Direction.Forward;
        bool back = direction == Direction.Back;
        if (currentPanel != null)
            currentPanel.PlayTransition(back ? kDismissBack : kDismissForward);
        currentPanel = panel;
        AppendToHistory(panel);
        Activate(panel);
        panel.PlayTransition(back ? kBringInBack : kBringInForward);
    }

    public void BringIn(int panelIndex)
    {
        BringIn(panelIndex, Direction.Automatic);
    }

    public void BringIn(int panelIndex, Direction direction)
    {
        foreach (UIPanelBase panel in panels)
        {
            if (panel != null && panel.index == panelIndex)
            {
                BringIn(panel, direction);
                return;
            }
        }
        Debug.LogWarning("UIPanelNavigator: no panel has the index " + panelIndex + ".");
    }

    public void BringInByName(string panelName)
    {
        BringInByName(panelName, Direction.Automatic);
    }

    // The first panel whose object has that name, letter case aside; nothing when none has it.
    public void BringInByName(string panelName, Direction direction)
    {
        foreach (UIPanelBase panel in panels)
        {
            if (panel != null && string.Compare(panel.name, panelName, true) == 0)
            {
                BringIn(panel, direction);
                return;
            }
        }
    }

    // Answers whether a further MoveForward would move again.
    public bool MoveForward()
    {
        int position = PositionOfCurrent();
        if (position >= panels.Count - 1)
        {
            if (!wrap)
            {
                if (allowNone)
                    DismissToNone(kDismissForward, true);
                return false;
            }
            position = -1;
        }
        if (currentPanel != null)
            currentPanel.PlayTransition(kDismissForward);
        ++position;
        currentPanel = panels[position];
        AppendToHistory(currentPanel);
        Activate(currentPanel);
        currentPanel.PlayTransition(kBringInForward);
        return position < panels.Count - 1 || wrap;
    }

    // Answers whether a further MoveBack would move again.
    public bool MoveBack()
    {
        return navigateBackByOrder ? MoveBackByOrder() : MoveBackThroughHistory();
    }

    private bool MoveBackThroughHistory()
    {
        if (history.Count <= 1)
        {
            if (allowNone)
                DismissToNone(kDismissBack, true);
            return false;
        }
        history.RemoveAt(history.Count - 1);
        if (currentPanel != null)
            currentPanel.PlayTransition(kDismissBack);
        currentPanel = history[history.Count - 1];
        if (currentPanel != null)
        {
            Activate(currentPanel);
            currentPanel.PlayTransition(kBringInBack);
        }
        return history.Count > 1;
    }

    private bool MoveBackByOrder()
    {
        int position = PositionOfCurrent();
        if (position < 1)
        {
            if (!wrap)
            {
                if (allowNone)
                    DismissToNone(kDismissBack, false);
                return false;
            }
            position = panels.Count;
        }
        if (currentPanel != null)
            currentPanel.PlayTransition(kDismissBack);
        currentPanel = panels[position - 1];
        Activate(currentPanel);
        currentPanel.PlayTransition(kBringInBack);
        return position - 1 > 0 || wrap;
    }

    public void DismissCurrent()
    {
        Dismiss(Direction.Automatic);
    }

    // Automatic counts as back.
    public void Dismiss(Direction direction)
    {
        if (currentPanel != null)
            currentPanel.PlayTransition(direction == Direction.Forward ? kDismissForward : kDismissBack);
        currentPanel = null;
        if (history.Count > 0 && history[history.Count - 1] != null)
            history.Add(null);
    }

    private void DismissToNone(int mode, bool markHistory)
    {
        if (currentPanel != null)
            currentPanel.PlayTransition(mode);
        currentPanel = null;
        if (markHistory && (history.Count == 0 || history[history.Count - 1] != null))
            history.Add(null);
    }

    // A panel brought in again right after itself is not listed twice, and the oldest entries go beyond the limit.
    private void AppendToHistory(UIPanelBase panel)
    {
        if (history.Count > 0 && history[history.Count - 1] == panel)
            return;
        history.Add(panel);
        if (history.Count > kHistoryLimit)
            history.RemoveRange(0, history.Count - kHistoryLimit);
    }

    private int PositionOfCurrent()
    {
        return currentPanel != null ? panels.IndexOf(currentPanel) : -1;
    }

    private void Activate(UIPanelBase panel)
    {
        if (!manageActivation || panel.gameObject.active)
            return;
        panel.Start();
        panel.gameObject.SetActiveRecursively(true);
    }

    public static void SetLayerRecursively(GameObject target, int layer)
    {
        UIPanelBase.SetLayerRecursively(target, layer);
    }

    public static UIPanelNavigator Create(string name, Vector3 position)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        return (UIPanelNavigator)holder.AddComponent(typeof(UIPanelNavigator));
    }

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

    // Takes the offered container when it is the nearest container above the navigator.
    public bool AcceptContainer(IUIGroup offered)
    {
        if (!UIPanelBase.IsNearestContainer(transform, offered))
            return false;
        container = offered;
        return true;
    }

    public bool TakesKeyFocus()
    {
        return false;
    }

    public virtual void HandleInput(POINTER_INFO pointer)
    {
    }

    public virtual void SetInputHandler(ControlInputListener listener)
    {
        inputListener = listener;
    }

    public virtual void SetChangeHandler(ControlChangeListener listener)
    {
        changeListener = listener;
    }
}
