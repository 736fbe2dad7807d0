using OxbelEngine;

// A level of the level select: open once the world's unlocked index reaches it (the first level always is),
// then showing its number and its stars; locked, its button is disabled (its locked face) and shows neither.
public class LevelButton : MonoBehaviour
{
    public LevelStars starsDisplay;
    public UIButton button;
    public SpriteText numberText;
    public string progressKey = "";
    public GameObject placeholder;
    public LevelPage page;
    public GameObject pageReference;
    public int indexInWorld;

    void Start()
    {
        TakeParts();
        if (placeholder != null)
            Destroy(placeholder);
    }

    public void Refresh()
    {
        if (MenuController.instance == null)
            return;
        TakeParts();
        progressKey = GameProgress.UnlockedKey(MenuController.worldName, MenuController.packSuffix);
        if (IsLocked())
        {
            if (button != null)
                button.SetEnabled(false);
            if (numberText != null)
                numberText.SetHidden(true);
            if (starsDisplay != null)
                starsDisplay.gameObject.SetActiveRecursively(false);
            return;
        }
        if (button != null)
            button.SetEnabled(true);
        if (numberText != null)
            numberText.SetHidden(false);
        if (starsDisplay == null && MenuController.instance.starsPrefab != null)
        {
            GameObject stars = (GameObject)Instantiate(MenuController.instance.starsPrefab, transform.position,
                                                       Quaternion.identity);
            stars.transform.parent = transform;
            starsDisplay = stars.GetComponent(typeof(LevelStars)) as LevelStars;
        }
        if (starsDisplay != null)
        {
            starsDisplay.gameObject.SetActiveRecursively(true);
            starsDisplay.ShowStars(indexInWorld + WorldOffset());
        }
    }

    public bool IsLocked()
    {
        return indexInWorld > ProtectedPrefs.GetInt(progressKey);
    }

    // What a tap on the level says while it is locked: the level before it opens it.
    public string LockedNotice()
    {
        return string.Format(GameLiterals.Texts.LockedLevel, indexInWorld, indexInWorld + 1);
    }

    public int WorldOffset()
    {
        return GameProgress.LevelOffset(MenuController.worldName,
                                        PlayerPrefs.GetString(GameLiterals.Preferences.PackSuffix));
    }

    public void Press()
    {
        if (page != null)
            page.SelectLevel(indexInWorld);
    }

    private void TakeParts()
    {
        if (button == null)
            button = GetComponent(typeof(UIButton)) as UIButton;
        if (numberText == null)
            numberText = GetComponent(typeof(SpriteText)) as SpriteText;
    }
}
