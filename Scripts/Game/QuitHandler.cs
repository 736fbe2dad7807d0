using OxbelEngine;

// Quits the application when a control calls Quit.
public class QuitHandler : MonoBehaviour
{
    public void Quit()
    {
        Application.Quit();
    }
}
