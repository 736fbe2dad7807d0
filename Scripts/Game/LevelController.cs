using System.Collections;
using OxbelEngine;

// Runs one attempt at one level in the game scene: builds the level named by the player preferences from its
// level file, sizes the camera for the screen, plays the intro, hands control to the launcher, and judges the
// attempt: won when the last target goes down (the level-complete sequence, then the result panel), lost when
// the shots are spent and no shot is left in play for 5 more seconds (the failure panel). It owns the pause
// menu and the scene changes; the first scene change asked for wins. The result and failure panels end the level:
// from then on pause is neither offered nor taken, so they stay until the player leaves. The first controller
// that wakes up serves the class-level calls. Main thread; timed steps are coroutines in scaled game time, and
// the panels stop time.
public class LevelController : MonoBehaviour
{
    private const float kFailureWait = 5.0f;
    // Seconds of real time a button's click may hold up a scene change.
    private const float kLongestClick = 0.25f;

    public static LevelController Instance;
    public static string worldName = "";
    public static string packSuffix = "";
    public static bool useLowResAssets;

    public string levelName = "";
    public UIPanelNavigator panels;
    public SpriteText resultTitle;
    public SpriteText resultScore;
    public SpriteText bestTextA;
    public SpriteText bestTextB;
    public SpriteText levelNumberText;
    public GameObject overlay;
    public GameObject introEffect;
    public GameObject bonusEffect;
    public GameObject clickSound;
    public GameObject winSound;
    public GameObject loseSound;
    public UIButton nextLevelButton;
    public UIButton worldEndButton;
    public GameObject unlockNotice;
    public UIButton skipButton;
    public UIButton pauseButton;
    public int levelNumber;
    public bool completed;
    public bool leaving;

    private bool m_LevelBuilt;
    // The result or the failure panel has been shown.
    private bool m_LevelOver;
    // The level-complete sequence, once the level is won.
    private LevelCompletion m_Completion;

    void Awake()
    {
        if (Instance == null)
            Instance = this;
        LockInput();
        useLowResAssets = ScreenInfo.IsLowResolution();
        packSuffix = PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix);
        levelName = PlayerPrefs.GetString(GameLiterals.Preferences.LevelName);
        worldName = PlayerPrefs.GetString(GameLiterals.Preferences.WorldName);
        levelNumber = PlayerPrefs.GetInt(GameLiterals.Preferences.LevelNumber);
        // The number indexes the level table when the level is won: a number the table does not hold would
        // fail half-way through saving the result, so such a level is not played at all.
        int tableSize = TextTableLoader.GetEntryCount();
        if (levelNumber < 0 || levelNumber >= tableSize)
        {
            Debug.LogError("Level number " + levelNumber + " is not in the level table (" + tableSize +
                           " entries); back to the menu");
            LeaveForMenu();
            return;
        }
        // The table's current entry is the level played, whichever way it was chosen: next level goes on from it.
        TextTableLoader.SelectEntry(levelNumber);
        TextAsset level = Resources.Load(levelName, typeof(TextAsset)) as TextAsset;
        if (level == null)
        {
            Debug.LogError("Level \"" + levelName + "\" is not among the resources; back to the menu");
            LeaveForMenu();
            return;
        }
        LoadLevelFile(level.text, true);
        m_LevelBuilt = true;
        SetOverlay(false);
        if (unlockNotice != null)
            unlockNotice.SetActiveRecursively(false);
        SizeCamera();
    }

    // A static reference to a destroyed level would keep its scripts' objects and the prefabs they hold loaded
    // after the level is gone.
    void OnDestroy()
    {
        if (ReferenceEquals(Instance, this))
            Instance = null;
    }

    // The intro: the level's number and best score, then the launcher takes over.
    IEnumerator Start()
    {
        if (!m_LevelBuilt)
            yield break;
        NativeUIHelperBinding.HideActivityView();
        Time.timeScale = 1;
        string best = GameLiterals.Texts.BestPrefix + ScoreKeeper.LoadBest(GameProgress.BestScoreKey(levelName));
        SetText(bestTextA, best);
        SetText(bestTextB, best);
        SetText(levelNumberText, GameLiterals.Texts.LevelNumberPrefix +
                                     (levelNumber % GameProgress.LevelsPerWorld + 1));
        Debug.Log("Level " + levelName + " starts");
        if (panels != null)
            panels.BringInByName(GameLiterals.Panels.Intro);
        yield return new WaitForSeconds(0.5f);
        if (introEffect != null)
            Instantiate(introEffect, transform.position, Quaternion.identity);
        yield return new WaitForSeconds(1);
        if (panels != null)
            panels.DismissCurrent();
        if (UIInputManager.Exists)
            UIInputManager.instance.UnlockInput();
        ShotLauncher.inputEnabled = true;
        yield return new WaitForSeconds(0.5f);
    }

    public static float SnapAspect(float aspect)
    {
        return Mathf.Floor(aspect * 10);
    }

    public static void SizeCamera()
    {
        Camera camera = Camera.main;
        float size = CameraSizeFor(Screen.width, Screen.height, 0);
        if (camera != null && size > 0)
            camera.orthographicSize = size;
    }

    // 3:2 screens show 10 units above and below the centre, 4:3 screens 11.25; others keep the scene's size.
    public static float CameraSizeFor(int width, int height, float sceneSize)
    {
        float aspect = SnapAspect((float)width / height);
        if (Mathf.Approximately(aspect, SnapAspect(1.5f)))
            return 10;
        if (Mathf.Approximately(aspect, SnapAspect(1.333333f)))
            return 11.25f;
        return sceneSize;
    }

    public void Pause()
    {
        if (m_LevelOver || leaving)
            return;
        SoundSettings.PlayEffect(clickSound);
        Time.timeScale = 0;
        SetOverlay(true);
        TargetRegistry.StopAmbientSounds();
        if (panels != null)
            panels.BringInByName(GameLiterals.Panels.Pause);
    }

    // The tap that closed the pause menu must not aim.
    public void Resume()
    {
        if (m_LevelOver || leaving)
            return;
        SoundSettings.PlayEffect(clickSound);
        ShotLauncher.skipFrames = 1;
        Time.timeScale = 1;
        SetOverlay(false);
        if (panels != null)
            panels.DismissCurrent();
    }

    // The target registry reports the last target down; only the first report of an attempt counts.
    public void OnAllTargetsDown()
    {
        if (completed || TargetRegistry.Count() != 0)
            return;
        completed = true;
        m_Completion = new LevelCompletion(this);
        StartCoroutine(m_Completion.Run());
    }

    // The engine writes the preferences after this message: a win the player quits during its sequence is kept.
    void OnApplicationQuit()
    {
        if (m_Completion != null)
            m_Completion.StoreBeforeQuit();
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
            ShowFailure();
    }

    public void ShowResult(bool newBest)
    {
        EndLevel();
        SoundSettings.PlayEffect(winSound);
        Time.timeScale = 0;
        SetOverlay(true);
        SetText(resultTitle, newBest ? GameLiterals.Texts.NewBestTitle : GameLiterals.Texts.ResultTitle);
        SetText(resultScore, ScoreKeeper.GetScore().ToString());
        // The twin that does not fit goes: it sits where the other one is and would take its taps.
        UIButton unused = IsLastLevelOfWorld() ? nextLevelButton : worldEndButton;
        if (unused != null)
            Destroy(unused.gameObject);
        if (panels != null)
            panels.BringInByName(GameLiterals.Panels.Result);
        // The panel's stars were shown when the scene started, before this result was saved.
        foreach (ResultStars stars in FindObjectsOfType(typeof(ResultStars)))
            stars.Refresh();
        Debug.Log("Result of level " + levelName + ": " + (newBest ? "new best" : "no new best") + ", score " +
                  ScoreKeeper.GetScore() + ", stars " + SavedProgress.LevelStars(levelNumber));
    }

    public void ShowFailure()
    {
        EndLevel();
        SoundSettings.PlayEffect(loseSound);
        Time.timeScale = 0;
        SetOverlay(true);
        ShowControl(skipButton, ScoreKeeper.LoadBest(GameProgress.BestScoreKey(levelName)) != 0);
        if (panels != null)
            panels.BringInByName(GameLiterals.Panels.Fail);
        Debug.Log("Level " + levelName + " lost: score " + ScoreKeeper.GetScore());
    }

    // Pause would take the result or failure panel away and leave the player in a level with nothing to do.
    private void EndLevel()
    {
        m_LevelOver = true;
        ShowControl(pauseButton, false);
    }

    public void Restart()
    {
        if (StartLeaving())
            StartCoroutine(LeaveFor(-1));
    }

    public void ReturnToMenu()
    {
        if (!StartLeaving())
            return;
        // The menu opens on the world list after a world's last level, else on this world's level list.
        PlayerPrefs.SetInt(GameLiterals.Preferences.MenuReturn, IsLastLevelOfWorld() ? 2 : 1);
        StartCoroutine(LeaveFor(-2));
    }

    public void NextLevel()
    {
        if (StartLeaving())
            StartCoroutine(LeaveFor(TextTableLoader.GetCurrentIndex() + 1));
    }

    // next >= 0 plays that entry of the level table, -1 this level again, -2 goes to the menu.
    private IEnumerator LeaveFor(int next)
    {
        LockInput();
        NativeUIHelperBinding.ShowActivityView();
        yield return null;
        yield return StartCoroutine(LetSoundFinish(clickSound));
        // The panels stopped time; the next scene starts at full speed.
        Time.timeScale = 1;
        if (next == -2)
        {
            LoadMenuScene();
            yield break;
        }
        if (next >= 0)
        {
            string name = TextTableLoader.SelectEntry(next);
            PlayerPrefs.SetString(GameLiterals.Preferences.LevelName, name);
            PlayerPrefs.SetInt(GameLiterals.Preferences.LevelNumber, next);
            yield return null;
        }
        LoadGameScene();
    }

    // A scene change destroys the sound's source: the click of the button that asked for it plays out first, for
    // a quarter of a second of real time at most (without a sound device it may never end), at any time scale.
    public static IEnumerator LetSoundFinish(GameObject sound)
    {
        AudioSource source = sound != null ? sound.audio : null;
        float giveUp = Time.realtimeSinceStartup + kLongestClick;
        while (source != null && source.isPlaying && Time.realtimeSinceStartup < giveUp)
            yield return null;
    }

    // The first scene change asked for clicks and wins.
    private bool StartLeaving()
    {
        if (leaving)
            return false;
        leaving = true;
        SoundSettings.PlayEffect(clickSound);
        return true;
    }

    private void LeaveForMenu()
    {
        leaving = true;
        LoadMenuScene();
    }

    public static void LoadGameScene()
    {
        Application.LoadLevel(ScreenInfo.IsLowResolution() ? GameLiterals.Scenes.GameLow : GameLiterals.Scenes.Game);
    }

    // By name: the menu is the game's first scene, but the demo's data puts other scenes before it.
    public static void LoadMenuScene()
    {
        Application.LoadLevel(GameLiterals.Scenes.Menu);
    }

    public void OpenStorePage()
    {
        SoundSettings.PlayEffect(clickSound);
        Application.OpenURL(GameLiterals.Addresses.Store);
    }

    public void ShowUnlockNotice()
    {
        if (unlockNotice != null)
            unlockNotice.SetActiveRecursively(true);
    }

    public void HideUnlockNotice()
    {
        SoundSettings.PlayEffect(clickSound);
        if (unlockNotice != null)
            unlockNotice.SetActiveRecursively(false);
    }

    // The eight world scores, both packs, to the overall leaderboard.
    public void ReportTotalScore()
    {
        int sum = 0;
        foreach (string suffix in GameLiterals.PackSuffixes)
            foreach (string world in GameLiterals.Worlds)
                sum += SavedProgress.WorldScore(world, suffix);
        GameCenterHelper.ReportScore(sum, GameLiterals.Leaderboards.Total);
    }

    public void SetOverlay(bool on)
    {
        if (overlay != null)
            overlay.active = on;
    }

    public int CurrentLevelIndex()
    {
        return TextTableLoader.GetCurrentIndex();
    }

    public string SelectLevel(int index)
    {
        return TextTableLoader.SelectEntry(index);
    }

    public int ThreeStarLimit(int index)
    {
        return TextTableLoader.GetSecondValue(index);
    }

    public int TwoStarLimit(int index)
    {
        return TextTableLoader.GetFirstValue(index);
    }

    private bool IsLastLevelOfWorld()
    {
        return levelNumber % GameProgress.LevelsPerWorld == GameProgress.LevelsPerWorld - 1;
    }

    private static void LockInput()
    {
        if (UIInputManager.Exists)
            UIInputManager.instance.LockInput();
    }

    private static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    private static void ShowControl(UIButton control, bool show)
    {
        if (control != null)
            control.Hide(!show);
    }

    // Loads the level file of the named level, the prefabs it names and their textures before the scene change
    // to it, a new texture a frame (reading and uploading one is the costly part): the level's first frame then
    // finds them in memory instead of reading and uploading them itself. The level's unused-asset pass comes
    // after the level has woken and built itself, so what it uses stays loaded; whatever is not loaded when the
    // scene changes the level loads as it builds. Runs as a coroutine of the menu, which the scene change ends.
    public static IEnumerator PreloadLevel(string name)
    {
        ArrayList loaded = new ArrayList();
        useLowResAssets = ScreenInfo.IsLowResolution();
        worldName = PlayerPrefs.GetString(GameLiterals.Preferences.WorldName);
        TextAsset level = Resources.Load(name, typeof(TextAsset)) as TextAsset;
        if (level == null)
            yield break;
        ArrayList entries = JsonTextParser.Decode(level.text) as ArrayList;
        if (entries == null)
            yield break;
        foreach (object item in entries)
        {
            Hashtable entry = item as Hashtable;
            string prefabName = entry != null ? entry[GameLiterals.LevelFile.ObjectName] as string : null;
            if (string.IsNullOrEmpty(prefabName))
                continue;
            if (prefabName != GameLiterals.LevelFile.ShotList)
            {
                if (Preload(FindPrefab(prefabName), loaded))
                    yield return null;
                continue;
            }
            for (int i = 0; entry[GameLiterals.LevelFile.ShotPrefix + i] is string; i++)
                if (Preload(Resources.Load((string)entry[GameLiterals.LevelFile.ShotPrefix + i], typeof(GameObject)), loaded))
                    yield return null;
        }
    }

    // Loads the textures of a prefab's renderers' materials, which load only when first asked for; the prefab
    // and its textures join the loaded list. True when a texture not on the list was asked for.
    private static bool Preload(Object asset, ArrayList loaded)
    {
        GameObject prefab = asset as GameObject;
        if (prefab == null || loaded.Contains(prefab))
            return false;
        loaded.Add(prefab);
        bool newTexture = false;
        foreach (Renderer renderer in prefab.GetComponentsInChildren(typeof(Renderer), true))
        {
            Texture texture = renderer.sharedMaterial != null ? renderer.sharedMaterial.mainTexture : null;
            if (texture == null || loaded.Contains(texture))
                continue;
            loaded.Add(texture);
            newTexture = true;
        }
        return newTexture;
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
