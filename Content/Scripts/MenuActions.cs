using OxbelEngine;

// The receiver of the demo menu's buttons, which call its methods by name: each moves the scene's panel navigator
// and logs where it arrived.
public class MenuActions : MonoBehaviour
{
    public void Play()
    {
        Report("Play Button");
    }

    public void ShowOptions()
    {
        UIPanelNavigator.instance.BringInByName("Options Panel");
        Report("Options Button");
    }

    public void Back()
    {
        UIPanelNavigator.instance.MoveBack();
        Report("Back Button");
    }

    private static void Report(string button)
    {
        UIPanelBase current = UIPanelNavigator.instance.CurrentPanel;
        Debug.Log(button + " fires; current panel: " + (current != null ? current.name : "none"));
    }
}
