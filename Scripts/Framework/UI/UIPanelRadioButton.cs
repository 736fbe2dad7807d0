using OxbelEngine;

// A radio button that also shows its panel when selected, so that a row of them works as tabs. With
// togglePanel, selecting it again dismisses the panel and the button goes off.
public class UIPanelRadioButton : UIRadioButton
{
    // The navigator that moves the panel; the panel's container when unset.
    public UIPanelNavigator navigator;
    public UIPanelBase panel;
    public bool togglePanel;
    public bool showPanelOnStart = true;
    public bool panelVisible = true;

    public override void Start()
    {
        base.Start();
        panelVisible = showPanelOnStart;
        if (navigator == null && panel != null)
            navigator = panel.GetContainer() as UIPanelNavigator;
        Value = panelVisible;
        if (managed && hidden)
            Hide(true);
    }

    public override void OnInput(ref POINTER_INFO pointer)
    {
        base.OnInput(ref pointer);
        if (!inputEnabled || hidden || panel == null || pointer.eventKind != invokeOn)
            return;
        if (togglePanel)
            Toggle();
        else if (navigator != null)
            navigator.BringIn(panel, UIPanelNavigator.Direction.Forward);
        else
            panel.PlayTransition(UIPanelNavigator.kBringInForward);
    }

    private void Toggle()
    {
        if (navigator != null)
        {
            panelVisible = navigator.CurrentPanel != panel;
            if (panelVisible)
                navigator.BringIn(panel, UIPanelNavigator.Direction.Automatic);
            else
                navigator.Dismiss(UIPanelNavigator.Direction.Forward);
        }
        else
        {
            panel.PlayTransition(panelVisible ? UIPanelNavigator.kDismissForward : UIPanelNavigator.kBringInForward);
            panelVisible = !panelVisible;
        }
        Value = panelVisible;
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIPanelRadioButton source = s as UIPanelRadioButton;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
        {
            togglePanel = source.togglePanel;
            navigator = source.navigator;
            panel = source.panel;
            showPanelOnStart = source.showPanelOnStart;
        }
        if ((flags & ControlCopyFlags.State) != 0)
            panelVisible = source.panelVisible;
    }

    public static new UIPanelRadioButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIPanelRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIPanelRadioButton)AddToNewObject(typeof(UIPanelRadioButton), name, position, rotation);
    }
}
