using OxbelEngine;

// Gives the scene's panel navigator the panel it starts on. The scene's own reference from the navigator to a
// panel below it would be a reference forward to a child object, which the data folder cannot yet load without
// leaking its script record; this object comes after the navigator in the scene and sets it before the
// navigator's Start.
public class MenuStart : MonoBehaviour
{
    public UIPanelBase firstPanel;

    void Awake()
    {
        UIPanelNavigator navigator = (UIPanelNavigator)FindObjectOfType(typeof(UIPanelNavigator));
        navigator.initialPanel = firstPanel;
    }
}
