using System;
using System.Collections;
using OxbelEngine;

// One page of the level select: wires its buttons to their level buttons, in the order of their names, and
// plays the level chosen. The first tap wins: taps while the game scene is loading, or once the page is no longer
// shown, are ignored.
public class LevelPage : MonoBehaviour
{
    public UIButton[] buttons = new UIButton[0];
    public GameObject pageReference;

    private static Comparison<UIButton> s_ByName;
    private static bool s_Leaving;

    void Awake()
    {
        s_Leaving = false;
    }

    void Start()
    {
        WireButtons();
    }

    public void WireButtons()
    {
        Component[] found = GetComponentsInChildren(typeof(UIButton), true);
        buttons = new UIButton[found.Length];
        for (int i = 0; i < found.Length; i++)
        {
            UIButton button = (UIButton)found[i];
            buttons[i] = button;
            LevelButton levelButton = button.GetComponent(typeof(LevelButton)) as LevelButton;
            if (levelButton == null)
                continue;
            button.receiverScript = levelButton;
            button.receiverMethod = GameLiterals.Menu.LevelPress;
            levelButton.page = this;
            levelButton.pageReference = pageReference;
        }
        if (s_ByName == null)
            s_ByName = delegate(UIButton a, UIButton b) { return string.CompareOrdinal(a.name, b.name); };
        Array.Sort(buttons, s_ByName);
    }

    // Plays level indexInWorld of the world and pack in the preferences.
    public void SelectLevel(int indexInWorld)
    {
        if (s_Leaving || !gameObject.active)
            return;
        s_Leaving = true;
        if (MenuController.instance != null)
            MenuController.instance.Click();
        int number = indexInWorld + GameProgress.LevelOffset(PlayerPrefs.GetString(GameLiterals.Preferences.WorldName),
                                                             PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix));
        string name = TextTableLoader.SelectEntry(number);
        PlayerPrefs.SetString(GameLiterals.Preferences.LevelName, name);
        PlayerPrefs.SetInt(GameLiterals.Preferences.LevelNumber, number);
        Debug.Log("Menu: level " + number + " (" + name + ")");
        StartCoroutine(LoadGame());
    }

    public static bool IsLeaving()
    {
        return s_Leaving;
    }

    private IEnumerator LoadGame()
    {
        if (MenuController.instance != null)
            SoundSettings.StopMusic(MenuController.instance.gameObject);
        NativeUIHelperBinding.ShowActivityView();
        if (UIInputManager.Exists)
            UIInputManager.instance.LockInput();
        yield return null;
        // While the click plays out, the level's prefabs and textures load.
        StartCoroutine(LevelController.PreloadLevel(PlayerPrefs.GetString(GameLiterals.Preferences.LevelName)));
        if (MenuController.instance != null)
            yield return StartCoroutine(LevelController.LetSoundFinish(MenuController.instance.clickSound));
        LevelController.LoadGameScene();
    }

    // Shows every level of the page locked or open with its stars; answers how many are open and their stars.
    public string RefreshButtons()
    {
        if (buttons.Length == 0)
            WireButtons();
        int open = 0, stars = 0;
        foreach (UIButton button in buttons)
        {
            LevelButton levelButton = button != null ? button.GetComponent(typeof(LevelButton)) as LevelButton : null;
            if (levelButton == null)
                continue;
            levelButton.Refresh();
            if (levelButton.IsLocked())
                continue;
            open++;
            stars += SavedProgress.LevelStars(levelButton.indexInWorld + levelButton.WorldOffset());
        }
        return open + " open, " + stars + " stars";
    }
}
