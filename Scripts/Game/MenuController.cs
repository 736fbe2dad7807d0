using System.Collections;
using OxbelEngine;

// The menu scene's three screens on one background: the title, the world select (four worlds in two packs) and
// the level select, whose 60 levels a world are spread over three pages of 20. It opens on the title, or,
// coming back from a level, on that world's level list at the page of the level just played (or on the world
// list after a world's last level). It keeps the page of each world, tints the background per world, switches
// the sound, and opens the leaderboards, a web page and the store. The level list is titled with its world. A tap
// on a locked world or level clicks as every button does and shows for a moment what opens it. Buttons call its
// operations by name; an operation of a screen that is no longer shown does nothing, so a second finger, or a tap
// that came while the first one's action waited its button's invoke delay, never acts on a screen that has gone.
public class MenuController : MonoBehaviour
{
    public static MenuController instance;
    public static string worldName = "";
    public static string packSuffix = "";

    public GameObject levelSelectScreen;
    public GameObject worldSelectScreen;
    public GameObject titleScreen;
    public GameObject page1;
    public GameObject page2;
    public GameObject page3;
    public GameObject currentPage;
    public GameObject starsPrefab;
    public GameObject nextArrow;
    public GameObject prevArrow;
    public GameObject background;
    public GameObject clickSound;
    // The level list's title: its world and pack.
    public SpriteText levelTitle;
    // What a tap on a locked world or level says, shown for noticeSeconds.
    public SpriteText notice;
    public float noticeSeconds = 2.5f;
    // State 0 is sound on.
    public UICycleButton soundToggle;
    public AnimatedSpriteBase[] pageDots = new AnimatedSpriteBase[0];
    public Color titleColor = new Color(0.5f, 0.1f, 0.1f, 1);
    public Color[] worldColors = {
        new Color(0.1f, 0.5f, 0.1f, 1), new Color(0.1f, 0.1f, 0.5f, 1),
        new Color(1, 0.9215686f, 0.01568628f, 1), new Color(0, 1, 1, 1)
    };
    public float colorFadeTime = 0.3f;

    private float m_NoticeEnd;

    void Awake()
    {
        if (instance == null)
            instance = this;
        if (currentPage == null)
            currentPage = page1;
        worldName = PlayerPrefs.GetString(GameLiterals.Preferences.WorldName);
        if (string.IsNullOrEmpty(worldName))
        {
            worldName = GameProgress.FirstWorld;
            PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, worldName);
        }
        packSuffix = PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix);
        // A 4:3 screen sees as much of the menu's width as a 3:2 one, as in the game scene.
        LevelController.SizeCamera();
        if (background != null)
            background.transform.position = Vector3.zero;
        HideAll();
        int returning = PlayerPrefs.GetInt(GameLiterals.Preferences.MenuReturn);
        if (returning == 1)
        {
            SetActive(background, true);
            PlayerPrefs.SetInt(GameLiterals.Preferences.MenuReturn, 0);
            PlaceAndShow(levelSelectScreen);
            int index = PlayerPrefs.GetInt(GameLiterals.Preferences.LevelNumber) % GameProgress.LevelsPerWorld;
            ShowPage(index >= 40 ? 3 : index >= 20 ? 2 : 1);
            int world = WorldNamed(worldName);
            if (world >= 0)
                OpenWorld(world);
        }
        else if (returning == 2)
        {
            ShowWorldSelect();
            PlayerPrefs.SetInt(GameLiterals.Preferences.MenuReturn, 0);
        }
        else
        {
            // The backdrop stays hidden on the title, as after BackToTitle; its tint waits for the world list.
            ShowPage(1);
            TintBackground(titleColor, 0);
            SetActive(titleScreen, true);
            Debug.Log("Menu: title");
        }
    }

    // See LevelController.OnDestroy.
    void OnDestroy()
    {
        if (ReferenceEquals(instance, this))
            instance = null;
        if (UIInputManager.Exists)
            UIInputManager.instance.RemovePointerListener(NoticeLockedTap);
    }

    IEnumerator Start()
    {
        Time.timeScale = 1;
        if (!SoundSettings.MusicOn() && soundToggle != null)
            soundToggle.AdvanceState();
        SoundSettings.PlayMusic(gameObject);
        NativeUIHelperBinding.HideActivityView();
        if (UIInputManager.Exists)
        {
            UIInputManager.instance.UnlockInput();
            UIInputManager.instance.AddPointerListener(NoticeLockedTap);
        }
        HideNotice();
        yield return new WaitForSeconds(1);
        if (GameCenterHelper.authenticatePending)
            GameCenterHelper.Authenticate();
    }

    // From the title's play button and the level list's back button.
    public void ToWorldSelect()
    {
        if (Showing(worldSelectScreen))
            return;
        Click();
        ShowWorldSelect();
    }

    public void ShowWorldSelect()
    {
        HideNotice();
        SetActive(background, true);
        PlaceAndShow(worldSelectScreen);
        SetActive(levelSelectScreen, false);
        SetActive(titleScreen, false);
        TintBackground(titleColor, colorFadeTime);
        Debug.Log("Menu: worlds");
    }

    public void BackToTitle()
    {
        if (!Showing(worldSelectScreen))
            return;
        Click();
        HideNotice();
        SetActive(background, false);
        SetActive(worldSelectScreen, false);
        SetActive(titleScreen, true);
        Debug.Log("Menu: title");
    }

    public void OpenWorld0() { OpenWorldOfPack(0, 0); }
    public void OpenWorld1() { OpenWorldOfPack(1, 0); }
    public void OpenWorld2() { OpenWorldOfPack(2, 0); }
    public void OpenWorld3() { OpenWorldOfPack(3, 0); }
    public void OpenWorld0B() { OpenWorldOfPack(0, 1); }
    public void OpenWorld1B() { OpenWorldOfPack(1, 1); }
    public void OpenWorld2B() { OpenWorldOfPack(2, 1); }
    public void OpenWorld3B() { OpenWorldOfPack(3, 1); }

    private void OpenWorldOfPack(int world, int pack)
    {
        if (!Showing(worldSelectScreen))
            return;
        packSuffix = GameLiterals.PackSuffixes[pack];
        PlayerPrefs.SetString(GameLiterals.Preferences.PackSuffix, packSuffix);
        Click();
        ShowPageFor(PlayerPrefs.GetInt(GameProgress.PageKey(GameLiterals.Worlds[world], packSuffix)));
        OpenWorld(world);
    }

    public void ShowPageFor(int page)
    {
        ShowPage(page == 3 ? 3 : page == 2 ? 2 : 1);
    }

    public void OpenWorld(int world)
    {
        worldName = GameLiterals.Worlds[world];
        PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, worldName);
        if (world < worldColors.Length)
            TintBackground(worldColors[world], colorFadeTime);
        PlayerPrefs.SetString(GameLiterals.Preferences.Leaderboard,
                              GameProgress.LeaderboardId(world, PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix)));
        ShowLevelSelect();
    }

    public void ShowLevelSelect()
    {
        HideNotice();
        if (levelSelectScreen != null)
            levelSelectScreen.transform.position = Vector3.zero;
        SetActive(worldSelectScreen, false);
        SetActive(levelSelectScreen, true);
        foreach (GameObject page in new GameObject[] { page1, page2, page3 })
            if (page != null)
            {
                page.transform.position = Vector3.zero;
                SetActive(page, false);
            }
        string shown = ShowCurrentPage();
        if (levelTitle != null)
            levelTitle.Text = WorldTitle(worldName, packSuffix);
        SetActive(nextArrow, true);
        SetActive(prevArrow, true);
        if (currentPage == page1)
            SetActive(prevArrow, false);
        else if (currentPage == page3)
            SetActive(nextArrow, false);
        Debug.Log("Menu: levels of " + worldName + packSuffix + ", page " + PageNumber() + " (" + shown + ")");
    }

    public void NextPage()
    {
        if (!Showing(levelSelectScreen))
            return;
        Click();
        SetActive(currentPage, false);
        ShowPage(currentPage == page1 ? 2 : 3);
        TurnedToPage();
    }

    public void PrevPage()
    {
        if (!Showing(levelSelectScreen))
            return;
        Click();
        SetActive(currentPage, false);
        ShowPage(currentPage == page3 ? 2 : 1);
        TurnedToPage();
    }

    private void TurnedToPage()
    {
        int page = PageNumber();
        string shown = ShowCurrentPage();
        PlayerPrefs.SetInt(GameProgress.PageKey(worldName, PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix)),
                           page);
        SetActive(nextArrow, page != 3);
        SetActive(prevArrow, page != 1);
        Debug.Log("Menu: page " + page + " (" + shown + ")");
    }

    public void ShowPage(int page)
    {
        foreach (AnimatedSpriteBase dot in pageDots)
            if (dot != null)
                dot.Play(GameLiterals.Animations.DotOff);
        currentPage = page == 3 ? page3 : page == 2 ? page2 : page1;
        int dotIndex = page == 3 || page == 2 ? page - 1 : 0;
        if (dotIndex < pageDots.Length && pageDots[dotIndex] != null)
            pageDots[dotIndex].Play(GameLiterals.Animations.DotOn);
    }

    // The page shown: 1, 2 or 3.
    public int PageNumber()
    {
        return currentPage == page3 ? 3 : currentPage == page2 ? 2 : 1;
    }

    // The toggle has moved to its new state when it calls this.
    public void ToggleSound()
    {
        bool on = soundToggle != null ? soundToggle.StateIndex == 0 : !SoundSettings.MusicOn();
        if (on)
        {
            SoundSettings.SetMusicOn(true);
            SoundSettings.PlayMusic(gameObject);
            SoundSettings.SetEffectsOn(true);
        }
        else
        {
            SoundSettings.StopMusic(gameObject);
            SoundSettings.SetMusicOn(false);
            SoundSettings.SetEffectsOn(false);
        }
        Click();
    }

    public void OpenWebPage()
    {
        if (!Showing(titleScreen))
            return;
        Click();
        NativeUIHelperBinding.ShowWebPage(GameLiterals.Addresses.WebPage);
    }

    public void ShowLeaderboards()
    {
        if (!Showing(titleScreen))
            return;
        Click();
        GameCenterHelper.ShowLeaderboards();
    }

    public void OpenStore()
    {
        if (!Showing(titleScreen))
            return;
        Click();
        Application.OpenURL(GameLiterals.Addresses.Store);
    }

    public void HideAll()
    {
        foreach (GameObject screen in new GameObject[] { levelSelectScreen, worldSelectScreen, titleScreen, page1, page2,
                                                         page3, background })
            SetActive(screen, false);
    }

    private string ShowCurrentPage()
    {
        SetActive(currentPage, true);
        LevelPage page = currentPage != null ? currentPage.GetComponent(typeof(LevelPage)) as LevelPage : null;
        return page != null ? page.RefreshButtons() : "no levels";
    }

    public void Click()
    {
        SoundSettings.PlayEffect(clickSound);
    }

    // A world's name with its pack ("Meadow", "Meadow 2").
    public static string WorldTitle(string world, string pack)
    {
        int packIndex = System.Array.IndexOf(GameLiterals.PackSuffixes, pack);
        return world + GameLiterals.Texts.PackNames[packIndex < 0 ? 0 : packIndex];
    }

    // A locked button is disabled and takes no tap itself: the input manager's listener sees the tap on it.
    private void NoticeLockedTap(POINTER_INFO pointer)
    {
        if (pointer.eventKind != POINTER_EVENT.TAP || pointer.hit.collider == null)
            return;
        GameObject tapped = pointer.hit.collider.gameObject;
        WorldButton world = tapped.GetComponent(typeof(WorldButton)) as WorldButton;
        LevelButton level = tapped.GetComponent(typeof(LevelButton)) as LevelButton;
        string text = world != null && world.IsLocked() ? world.LockedNotice()
                      : level != null && level.IsLocked() ? level.LockedNotice()
                                                          : null;
        if (text == null)
            return;
        Click();
        ShowNotice(text);
    }

    public void ShowNotice(string text)
    {
        if (notice == null)
            return;
        notice.Text = text;
        notice.SetHidden(false);
        m_NoticeEnd = Time.time + noticeSeconds;
        Debug.Log("Menu: notice " + text);
    }

    private void HideNotice()
    {
        if (notice != null)
            notice.SetHidden(true);
    }

    void Update()
    {
        if (notice != null && !notice.IsHidden() && Time.time >= m_NoticeEnd)
            HideNotice();
    }

    private static bool Showing(GameObject screen)
    {
        return screen != null && screen.active;
    }

    private void TintBackground(Color color, float seconds)
    {
        if (background != null)
            TweenComponent.ColorTo(background, color, seconds);
    }

    private static int WorldNamed(string name)
    {
        return System.Array.IndexOf(GameLiterals.Worlds, name);
    }

    private static void PlaceAndShow(GameObject screen)
    {
        if (screen == null)
            return;
        screen.transform.position = Vector3.zero;
        screen.SetActiveRecursively(true);
    }

    private static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActiveRecursively(active);
    }
}
