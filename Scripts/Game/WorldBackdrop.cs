using OxbelEngine;

// Puts the current world's backdrop behind the playing field: the world's own variant, else the common one.
public class WorldBackdrop : MonoBehaviour
{
    public string resourceName = GameLiterals.LevelFile.Backdrop;
    public GameObject backdrop;

    void Start()
    {
        string world = PlayerPrefs.GetString(GameLiterals.Preferences.WorldName);
        if (ScreenInfo.IsLowResolution())
            resourceName = GameLiterals.LevelFile.LowResBackdrop;
        Object found = Resources.Load(world + GameLiterals.LevelFile.FolderSeparator + resourceName);
        if (found == null)
            found = Resources.Load(resourceName);
        if (found == null)
            Debug.LogError("World backdrop: neither \"" + world + GameLiterals.LevelFile.FolderSeparator + resourceName +
                           "\" nor \"" + resourceName + "\" is among the resources");
        else
            backdrop = Instantiate(found) as GameObject;
    }
}
