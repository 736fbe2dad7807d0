using OxbelEngine;

// Chooses the level the playing-field scene plays, as the menu does when a level is picked: it stores the level's
// resource name, number and world in the player preferences before the level controller beside it wakes up.
public class FieldLevelChooser : MonoBehaviour
{
    public string levelName = "p1w1l01";
    public int levelNumber;
    public string worldName = "Meadow";

    void Awake()
    {
        PlayerPrefs.SetString(GameLiterals.Preferences.LevelName, levelName);
        PlayerPrefs.SetInt(GameLiterals.Preferences.LevelNumber, levelNumber);
        PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, worldName);
        PlayerPrefs.SetString(GameLiterals.Preferences.PackSuffix, "");
    }
}
