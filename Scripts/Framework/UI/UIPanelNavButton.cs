using OxbelEngine;

// A button that asks a panel navigator to move between menu panels when it fires, so that a menu needs no
// receiver script. It also behaves as a plain button.
public class UIPanelNavButton : UIButton
{
    public enum NAV_ACTION
    {
        // Brings in the named panel, backwards when its index is below the current panel's.
        SHOW_PANEL,
        SHOW_PANEL_FORWARD,
        SHOW_PANEL_BACKWARD,
        // Dismisses the current panel forwards when it is the named one (letter case aside).
        CLOSE_IF_CURRENT,
        CLOSE_CURRENT,
        // Dismisses the named panel when it is current, brings it in otherwise.
        SHOW_OR_CLOSE,
        SHOW_NEXT,
        SHOW_PREVIOUS,
    }

    // The scene's navigator when unset, taken the first time the button fires.
    public UIPanelNavigator navigator;
    public string panelName;
    public NAV_ACTION navAction;

    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (inputEnabled && !hidden && pointer.eventKind == invokeOn)
        {
            if (navigator == null)
                navigator = UIPanelNavigator.instance;
            if (navigator != null)
                Navigate();
        }
        base.OnInput(ref pointer);
    }

    private bool NamedPanelIsCurrent()
    {
        UIPanelBase current = navigator.CurrentPanel;
        return current != null && string.Compare(current.name, panelName, true) == 0;
    }

    private void Navigate()
    {
        switch (navAction)
        {
        case NAV_ACTION.SHOW_PANEL:
            navigator.BringInByName(panelName, UIPanelNavigator.Direction.Automatic);
            break;
        case NAV_ACTION.SHOW_PANEL_FORWARD:
            navigator.BringInByName(panelName, UIPanelNavigator.Direction.Forward);
            break;
        case NAV_ACTION.SHOW_PANEL_BACKWARD:
            navigator.BringInByName(panelName, UIPanelNavigator.Direction.Back);
            break;
        case NAV_ACTION.CLOSE_IF_CURRENT:
            if (NamedPanelIsCurrent())
                navigator.Dismiss(UIPanelNavigator.Direction.Forward);
            break;
        case NAV_ACTION.CLOSE_CURRENT:
            navigator.Dismiss(UIPanelNavigator.Direction.Forward);
            break;
        case NAV_ACTION.SHOW_OR_CLOSE:
            if (NamedPanelIsCurrent())
                navigator.Dismiss(UIPanelNavigator.Direction.Forward);
            else
                navigator.BringInByName(panelName, UIPanelNavigator.Direction.Automatic);
            break;
        case NAV_ACTION.SHOW_NEXT:
            navigator.MoveForward();
            break;
        case NAV_ACTION.SHOW_PREVIOUS:
            navigator.MoveBack();
            break;
        }
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIPanelNavButton source = s as UIPanelNavButton;
        if (source == null || (flags & ControlCopyFlags.ClassSettings) == 0)
            return;
        navigator = source.navigator;
        navAction = source.navAction;
        panelName = source.panelName;
    }

    public static new UIPanelNavButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIPanelNavButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIPanelNavButton)AddToNewObject(typeof(UIPanelNavButton), name, position, rotation);
    }
}
