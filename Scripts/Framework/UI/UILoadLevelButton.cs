using OxbelEngine;

// A button that loads a level when it fires: after its delay, or, with a loading panel, once the panel's
// navigator has brought that panel in.
public class UILoadLevelButton : UIButton
{
    // Found by the engine's delayed call by name.
    private const string kLoadOperation = "LoadNamedLevel";

    public string levelName;
    public UIPanelBase loadScreenPanel;

    public override void OnInput(ref POINTER_INFO pointer)
    {
        base.OnInput(ref pointer);
        if (!inputEnabled || hidden || pointer.eventKind != invokeOn)
            return;
        if (loadScreenPanel == null)
        {
            // Through the delayed call even with no delay, so that the level never loads inside input dispatch.
            Invoke(kLoadOperation, invokeDelay);
            return;
        }
        UIPanelNavigator navigator = loadScreenPanel.GetContainer() as UIPanelNavigator;
        if (navigator == null)
        {
            Debug.LogWarning("Load-level button \"" + name + "\": the loading panel \"" + loadScreenPanel.name +
                             "\" has no panel navigator above it; no level is loaded.");
            return;
        }
        loadScreenPanel.SetCompletionCallback(LoadAfterPanel);
        navigator.BringIn(loadScreenPanel, UIPanelNavigator.Direction.Automatic);
    }

    private void LoadAfterPanel(UIPanelBase panel, VuTransition transition)
    {
        LoadNamedLevel();
    }

    public void LoadNamedLevel()
    {
        Application.LoadLevel(levelName);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UILoadLevelButton source = s as UILoadLevelButton;
        if (source == null || (flags & ControlCopyFlags.ClassSettings) == 0)
            return;
        levelName = source.levelName;
        loadScreenPanel = source.loadScreenPanel;
    }

    public static new UILoadLevelButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UILoadLevelButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UILoadLevelButton)AddToNewObject(typeof(UILoadLevelButton), name, position, rotation);
    }
}
