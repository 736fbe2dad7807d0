using System.Collections;
using OxbelEngine;

// Counts how often its game object is switched on (the unlock notice).
public class EnableCounter : MonoBehaviour
{
    public static int count;

    void OnEnable()
    {
        count++;
    }
}

// Drives the level controller, the level-complete bookkeeping and the menu screens from the C++ tests.
public static class ProgressProbe
{
    private static LevelController s_Controller;
    private static string s_Case = "";

    // The cases share one process and its preferences: each plays a level of its own name in a pack of its own
    // suffix, so that no progress of another case shows (but the stars of a level, kept by its number whatever the
    // pack). Each starts at full speed, with the level table read afresh.
    public static void Reset(string caseName)
    {
        s_Case = caseName;
        Time.timeScale = 1;
        TextTableLoader.Unload();
    }

    // Stars are kept by level number whatever the pack: a case that counts a world's stars from its levels first
    // sets those that other cases stored back to none.
    public static void ClearWorldStars(string world)
    {
        int first = GameProgress.LevelOffset(world, s_Case);
        for (int level = first; level < first + GameProgress.LevelsPerWorld; level++)
            ProtectedPrefs.SetInt(GameProgress.StarsKey(level), 0);
    }

    // Destroys what MakeGameScene and the launcher probe made, as leaving the scene would.
    public static void EndGameScene()
    {
        foreach (string name in new string[] { "Score", "Registry", "Shots", "Controller", "Launcher", "AimPlane" })
            FieldProbe.DestroyAll(name);
    }

    // A game scene over an empty level (named after the case and the level number): score keeper, registry, shot
    // list, a controller with its result buttons and an unlock notice. The level table has the levels 0 to 119 of the first pack (limits 2 and 4 shots).
    public static void MakeGameScene(int levelNumber, string worldName)
    {
        TextTableLoader.Unload();
        LevelController.Instance = null;
        PlayerPrefs.SetString(GameLiterals.Preferences.LevelName, s_Case + levelNumber);
        PlayerPrefs.SetInt(GameLiterals.Preferences.LevelNumber, levelNumber);
        PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, worldName);
        PlayerPrefs.SetString(GameLiterals.Preferences.PackSuffix, s_Case);
        PlayerPrefs.SetInt(GameLiterals.Preferences.MenuReturn, 0);
        new GameObject("Score").AddComponent(typeof(ScoreKeeper));
        new GameObject("Registry").AddComponent(typeof(TargetRegistry));
        new GameObject("Shots").AddComponent(typeof(LevelShotList));
        GameObject controllerObject = new GameObject("Controller");
        controllerObject.active = false;
        s_Controller = (LevelController)controllerObject.AddComponent(typeof(LevelController));
        s_Controller.nextLevelButton = UIButton.Create("Next", Vector3.zero);
        s_Controller.worldEndButton = UIButton.Create("WorldEnd", Vector3.zero);
        s_Controller.skipButton = UIButton.Create("Skip", Vector3.zero);
        s_Controller.pauseButton = UIButton.Create("Pause", Vector3.zero);
        GameObject notice = new GameObject("Notice");
        notice.AddComponent(typeof(EnableCounter));
        s_Controller.unlockNotice = notice;
        EnableCounter.count = 0;
        controllerObject.active = true;
        ShotLauncher.liveShots.Clear();
        ShotLauncher.remainingShots = 0;
        ShotLauncher.nextShot = 0;
        ShotLauncher.queueIcons = new SpriteBase[0];
    }

    public static string ControllerState()
    {
        LevelController c = s_Controller;
        return "level " + c.levelNumber + " built " + (LevelController.Instance == c) + " leaving " + c.leaving +
               " completed " + c.completed + " time " + Time.timeScale;
    }

    // Stores a result as if the level had been won with that score and shot count, and shows the unlock notice
    // when the sequence would.
    public static string Win(int score, int shots)
    {
        ScoreKeeper.AddPoints(score - ScoreKeeper.GetScore(), Vector3.zero, false);
        LevelCompletion.StoredWin win = LevelCompletion.SaveProgress(s_Controller, shots);
        if (win.opensWorld)
            s_Controller.ShowUnlockNotice();
        return win.newBest + " " + Progress();
    }

    // The level's best score, best shots and stars; the world's unlocked index, score and stars; notices shown.
    public static string Progress()
    {
        LevelController c = s_Controller;
        string world = LevelController.worldName, pack = LevelController.packSuffix;
        return "best " + ScoreKeeper.LoadBest(GameProgress.BestScoreKey(c.levelName)) + " shots " +
               ProtectedPrefs.GetInt(GameProgress.BestShotsKey(c.levelName)) + " stars " +
               SavedProgress.LevelStars(c.levelNumber) + " unlocked " +
               ProtectedPrefs.GetInt(GameProgress.UnlockedKey(world, pack)) + " world " +
               ProtectedPrefs.GetInt(GameProgress.WorldScoreKey(world, pack)) + "/" +
               ProtectedPrefs.GetInt(GameProgress.WorldStarsKey(world, pack)) + " notices " + EnableCounter.count;
    }

    public static void SetWorldStars(string world, int stars)
    {
        ProtectedPrefs.SetInt(GameProgress.WorldStarsKey(world, s_Case), stars);
    }

    public static void SetRequiredStars(string world, int stars)
    {
        PlayerPrefs.SetInt(GameProgress.RequiredStarsKey(world, s_Case), stars);
    }

    public static string CameraSizes()
    {
        return LevelController.CameraSizeFor(480, 320, 7) + "," + LevelController.CameraSizeFor(960, 640, 7) + "," +
               LevelController.CameraSizeFor(1024, 768, 7) + "," + LevelController.CameraSizeFor(320, 480, 7) + "," +
               LevelController.CameraSizeFor(1136, 640, 7);
    }

    public static void Call(string method)
    {
        s_Controller.SendMessage(method);
    }

    public static void AllTargetsDown()
    {
        s_Controller.OnAllTargetsDown();
    }

    public static void ShotsExhausted()
    {
        s_Controller.OnShotsExhausted();
    }

    // Which of the result's twins are left (the other is destroyed), whether the failure's skip and the pause
    // button show.
    public static string ResultButtons()
    {
        LevelController c = s_Controller;
        return "next " + (c.nextLevelButton != null) + " end " + (c.worldEndButton != null) + " skip " +
               !c.skipButton.IsHidden() + " pause " + !c.pauseButton.IsHidden();
    }

    public static string Preferences()
    {
        return PlayerPrefs.GetString(GameLiterals.Preferences.LevelName) + " " +
               PlayerPrefs.GetInt(GameLiterals.Preferences.LevelNumber) + " return " +
               PlayerPrefs.GetInt(GameLiterals.Preferences.MenuReturn);
    }

    // The menu scene's pieces: three screens, three pages of 20 level buttons and two world buttons, the second
    // requiring 5 stars. No world is stored, as at the first start, unless the menu is returned to.
    public static void MakeMenuScene(int returnFlag, int lastLevel)
    {
        if (returnFlag == 0)
            PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, "");
        MenuController.instance = null;
        PlayerPrefs.SetInt(GameLiterals.Preferences.MenuReturn, returnFlag);
        PlayerPrefs.SetString(GameLiterals.Preferences.PackSuffix, s_Case);
        PlayerPrefs.SetInt(GameLiterals.Preferences.LevelNumber, lastLevel);
        GameObject menuObject = new GameObject("Menu");
        menuObject.active = false;
        MenuController menu = (MenuController)menuObject.AddComponent(typeof(MenuController));
        menu.titleScreen = new GameObject("Title");
        menu.worldSelectScreen = new GameObject("Worlds");
        menu.levelSelectScreen = new GameObject("Levels");
        menu.nextArrow = new GameObject("Next");
        menu.prevArrow = new GameObject("Prev");
        menu.nextArrow.transform.parent = menu.levelSelectScreen.transform;
        menu.prevArrow.transform.parent = menu.levelSelectScreen.transform;
        menu.page1 = MakePage(menu.levelSelectScreen, 1);
        menu.page2 = MakePage(menu.levelSelectScreen, 2);
        menu.page3 = MakePage(menu.levelSelectScreen, 3);
        MakeWorldButton(menu.worldSelectScreen, 0, 0);
        MakeWorldButton(menu.worldSelectScreen, 1, 5);
        // The backdrop's colour is held by a light, the simplest holder a tint drives.
        menu.background = new GameObject("Backdrop");
        ((Light)menu.background.AddComponent(typeof(Light))).color = Color.white;
        menuObject.active = true;
    }

    // Whether the backdrop shows, its colour and the tweens on it.
    public static string Backdrop()
    {
        GameObject backdrop = MenuController.instance.background;
        Color color = backdrop.light.color;
        return (backdrop.active ? "shown " : "hidden ") + FieldProbe.F(color.r) + " " + FieldProbe.F(color.g) + " " +
               FieldProbe.F(color.b) + " " + FieldProbe.F(color.a) + " tweens " + TweenComponent.CountTweens(backdrop);
    }

    public static void ShowBackdrop()
    {
        MenuController.instance.background.active = true;
    }

    private static GameObject MakePage(GameObject screen, int number)
    {
        GameObject page = new GameObject("Page" + number);
        page.transform.parent = screen.transform;
        page.AddComponent(typeof(LevelPage));
        for (int i = 0; i < 20; i++)
        {
            int index = (number - 1) * 20 + i;
            GameObject button = new GameObject("Level" + index.ToString("00"));
            button.transform.parent = page.transform;
            button.AddComponent(typeof(UIButton));
            ((LevelButton)button.AddComponent(typeof(LevelButton))).indexInWorld = index;
        }
        return page;
    }

    private static void MakeWorldButton(GameObject screen, int world, int required)
    {
        GameObject button = new GameObject("World" + world);
        button.active = false;
        button.transform.parent = screen.transform;
        button.AddComponent(typeof(UIButton));
        WorldButton script = (WorldButton)button.AddComponent(typeof(WorldButton));
        script.countText = (SpriteText)new GameObject("Count").AddComponent(typeof(SpriteText));
        script.starsText = (SpriteText)new GameObject("Stars").AddComponent(typeof(SpriteText));
        script.worldName = GameLiterals.Worlds[world];
        script.requiredStars = required;
        script.packSuffix = s_Case;
        button.active = true;
    }

    // Which screen, page and arrows show, and the world.
    public static string MenuState()
    {
        MenuController m = MenuController.instance;
        string screens = (m.titleScreen.active ? "title " : "") + (m.worldSelectScreen.active ? "worlds " : "") +
                         (m.levelSelectScreen.active ? "levels " : "");
        return screens + "page " + m.PageNumber() + " prev " + m.prevArrow.active + " next " + m.nextArrow.active +
               " world " + MenuController.worldName + " return " + PlayerPrefs.GetInt(GameLiterals.Preferences.MenuReturn);
    }

    public static void Menu(string method)
    {
        MenuController.instance.SendMessage(method);
    }

    // The open levels of the page shown, as "index:stars", locked ones as "index:-".
    public static string LevelButtons()
    {
        MenuController m = MenuController.instance;
        string text = "";
        foreach (Component found in m.currentPage.GetComponentsInChildren(typeof(LevelButton), true))
        {
            LevelButton button = (LevelButton)found;
            if (button.indexInWorld % 20 > 3)
                continue;
            text += button.indexInWorld + ":" +
                    (button.button.IsEnabled()
                         ? SavedProgress.LevelStars(button.indexInWorld + button.WorldOffset()).ToString()
                         : "-") + " ";
        }
        return text.Trim();
    }

    public static string WorldButtons()
    {
        string text = "";
        foreach (Component found in MenuController.instance.worldSelectScreen.GetComponentsInChildren(typeof(WorldButton), true))
        {
            WorldButton button = (WorldButton)found;
            button.Refresh();
            text += button.worldName + (button.IsLocked() ? " locked " : " open ") +
                    PlayerPrefs.GetInt(GameProgress.RequiredStarsKey(button.worldName, s_Case)) + " ";
        }
        return text.Trim();
    }

    // What the world buttons show under their names: the score or the stars required, then the stars or the
    // locked text.
    public static string WorldButtonTexts()
    {
        string text = "";
        GameObject screen = MenuController.instance.worldSelectScreen;
        foreach (Component found in screen.GetComponentsInChildren(typeof(WorldButton), true))
        {
            WorldButton button = (WorldButton)found;
            text += button.worldName + " " + button.countText.Text + " " + button.starsText.Text + " | ";
        }
        return text.Trim(' ', '|');
    }

    public static void SetUnlocked(string world, int index)
    {
        ProtectedPrefs.SetInt(GameProgress.UnlockedKey(world, s_Case), index);
    }

    // Stores the raw value under the digest of the world's unlocked-index and world-stars keys, as an edited or
    // damaged preferences file would hold them.
    public static void DamageWorldProgress(string world, int raw)
    {
        PlayerPrefs.SetInt(HashUtility.Md5Hex(GameProgress.UnlockedKey(world, s_Case)), raw);
        PlayerPrefs.SetInt(HashUtility.Md5Hex(GameProgress.WorldStarsKey(world, s_Case)), raw);
    }

    // Stores raw, a number or a text as it stands, under the digest of the level's stars key, as a damaged
    // preferences file would hold it.
    public static void DamageStars(int level, string raw)
    {
        Damage(GameProgress.StarsKey(level), raw);
    }

    // Spoils a saved value of the current level ("level stars") or of its world ("world stars", "world score") as an
    // edited or damaged file would: raw stored as it stands, a number or a text, or ("masked N") N stored as the
    // game stores its values.
    public static void DamageProgress(string what, string raw)
    {
        string world = LevelController.worldName, pack = LevelController.packSuffix;
        string key = what == "level stars" ? GameProgress.StarsKey(s_Controller.levelNumber)
                     : what == "world stars" ? GameProgress.WorldStarsKey(world, pack)
                                             : GameProgress.WorldScoreKey(world, pack);
        if (raw.StartsWith("masked "))
            ProtectedPrefs.SetInt(key, int.Parse(raw.Substring(7)));
        else
            Damage(key, raw);
    }

    private static void Damage(string key, string raw)
    {
        string hashed = HashUtility.Md5Hex(key);
        int number;
        if (int.TryParse(raw, out number))
            PlayerPrefs.SetInt(hashed, number);
        else
            PlayerPrefs.SetString(hashed, raw);
    }

    public static void SetStars(int level, int stars)
    {
        ProtectedPrefs.SetInt(GameProgress.StarsKey(level), stars);
    }

    public static void PressLevel(int index)
    {
        MenuController m = MenuController.instance;
        foreach (Component found in m.currentPage.GetComponentsInChildren(typeof(LevelButton), true))
            if (((LevelButton)found).indexInWorld == index)
                ((LevelButton)found).Press();
    }
}
