using System.Collections;
using OxbelEngine;

// Runs one attempt at one level in the game scene: builds the level named by the player preferences from its
// level file, hands control to the launcher, and judges the attempt: won when the last target goes down, lost
// when the shots are spent and no shot is left in play for 5 more seconds. The first controller that wakes up
// serves the class-level calls. Main thread; timed steps are coroutines in scaled game time.
public class LevelController : MonoBehaviour
{
    private const float kFailureWait = 5.0f;

    public static LevelController Instance;
    public static string worldName = "";
    public static string packSuffix = "";
    public static bool useLowResAssets;

    public string levelName = "";
    public int levelNumber;
    public bool completed;

    void Awake()
    {
        if (Instance == null)
            Instance = this;
        useLowResAssets = ScreenInfo.IsLowResolution();
        packSuffix = PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix);
        levelName = PlayerPrefs.GetString(GameLiterals.Preferences.LevelName);
        worldName = PlayerPrefs.GetString(GameLiterals.Preferences.WorldName);
        TextAsset level = Resources.Load(levelName, typeof(TextAsset)) as TextAsset;
        if (level == null)
        {
            Debug.LogError("Level \"" + levelName + "\" is not among the resources");
            return;
        }
        LoadLevelFile(level.text, true);
    }

    IEnumerator Start()
    {
        Time.timeScale = 1;
        levelNumber = PlayerPrefs.GetInt(GameLiterals.Preferences.LevelNumber);
        yield return new WaitForSeconds(0.5f);
        ShotLauncher.inputEnabled = true;
    }

    // The target registry reports the last target down; only the first report of an attempt counts.
    public void OnAllTargetsDown()
    {
        if (completed || TargetRegistry.Count() != 0)
            return;
        completed = true;
        StartCoroutine(ReportWin());
    }

    // A second later, when the last target's points have come in.
    private IEnumerator ReportWin()
    {
        yield return new WaitForSeconds(1);
        Debug.Log("Level " + levelName + " won: score " + ScoreKeeper.GetScore() + ", shots " +
                  ShotLauncher.GetNextShotIndex());
    }

    // The launcher has fired its last shot: once no shot is left in play and 5 more seconds pass without a win,
    // the attempt is lost.
    public void OnShotsExhausted()
    {
        StartCoroutine(JudgeWhenShotsAreSpent());
    }

    private IEnumerator JudgeWhenShotsAreSpent()
    {
        yield return null;
        while (ShotLauncher.AnyShotAlive())
            yield return null;
        yield return new WaitForSeconds(kFailureWait);
        if (!completed)
            Debug.Log("Level " + levelName + " lost: score " + ScoreKeeper.GetScore());
    }

    // Builds the objects of a level file: each entry names a prefab (looked up in the world's folder, then
    // among the common prefabs, low-resolution variants first on small screens) placed and configured by the
    // entry; the shot-list entry goes to the scene's shot list. With activate, each object's activation hook
    // runs as it is built. A malformed file stops the load with an error; the objects built so far stay.
    public static void LoadLevelFile(string text, bool activate)
    {
        worldName = PlayerPrefs.GetString(GameLiterals.Preferences.WorldName);
        ArrayList entries = JsonTextParser.Decode(text) as ArrayList;
        if (entries == null)
        {
            Debug.LogError("Level file: not a JSON array of entries (" + JsonTextParser.GetErrorContext() + ")");
            return;
        }
        for (int i = 0; i < entries.Count; i++)
            if (!BuildEntry(entries[i] as Hashtable, i, activate))
                return;
    }

    private static bool BuildEntry(Hashtable entry, int index, bool activate)
    {
        if (entry == null)
            return Refuse(index, "is not an object");
        object nameValue = entry[GameLiterals.LevelFile.ObjectName];
        if (nameValue != null && !(nameValue is string))
            return Refuse(index, "has a name that is not a text");
        string name = (string)nameValue;
        if (string.IsNullOrEmpty(name))
            return true;
        if (name == GameLiterals.LevelFile.ShotList)
        {
            LevelShotList shotList = FindObjectOfType(typeof(LevelShotList)) as LevelShotList;
            if (shotList == null)
                return Refuse(index, "is a shot list, and the scene has no LevelShotList");
            shotList.ReadEntry(entry);
            return true;
        }
        GameObject prefab = FindPrefab(name);
        if (prefab == null)
            return Refuse(index, "names \"" + name + "\", which is no prefab among the resources");
        GameObject built = (GameObject)Instantiate(prefab);
        built.name = name;
        LevelObject levelObject = built.GetComponent(typeof(LevelObject)) as LevelObject;
        if (levelObject == null)
            return true;
        levelObject.ReadEntry(entry);
        if (activate)
            levelObject.Activate();
        return true;
    }

    private static GameObject FindPrefab(string name)
    {
        string separator = GameLiterals.LevelFile.FolderSeparator;
        Object found = null;
        if (useLowResAssets)
            found = Resources.Load(worldName + GameLiterals.LevelFile.LowResFolder + name);
        if (found == null)
            found = Resources.Load(worldName + separator + name);
        if (found == null && useLowResAssets)
            found = Resources.Load(GameLiterals.LevelFile.LowResPrefix + name);
        if (found == null)
            found = Resources.Load(name);
        return found as GameObject;
    }

    private static bool Refuse(int index, string fault)
    {
        Debug.LogError("Level file: entry " + index + " " + fault + "; the level is not built further");
        return false;
    }
}
