using OxbelEngine;

// A world of the world select, named on its button with its pack: its score and stars once the pack's stars reach
// its requirement, else disabled with the stars still required. It stores its requirement for the level-complete
// sequence when it starts, and shows its state again whenever it is enabled or started (after the set-up, so a
// world still locked shows its requirement rather than its progress).
public class WorldButton : MonoBehaviour
{
    public string worldName = GameLiterals.Worlds[0];
    public string packSuffix = "";
    public SpriteText nameText;
    public SpriteText countText;
    public SpriteText starsText;
    public IconBesideText layout;
    public string scoreKey = "";
    public string starsKey = "";
    public UIButton button;
    public int requiredStars;
    public int totalStars;

    private bool m_SetUp;

    void Awake()
    {
        SetUp();
    }

    void Start()
    {
        Refresh();
    }

    void OnEnable()
    {
        if (m_SetUp)
            Refresh();
    }

    public void SetUp()
    {
        button = GetComponent(typeof(UIButton)) as UIButton;
        scoreKey = GameProgress.WorldScoreKey(worldName, packSuffix);
        starsKey = GameProgress.WorldStarsKey(worldName, packSuffix);
        PlayerPrefs.SetInt(GameProgress.RequiredStarsKey(worldName, packSuffix), requiredStars);
        SetText(nameText, Title());
        m_SetUp = true;
        ShowProgress();
    }

    public void Refresh()
    {
        totalStars = SavedProgress.TotalStars(packSuffix);
        if (totalStars < requiredStars)
        {
            if (button != null)
                button.SetEnabled(false);
            SetText(countText, requiredStars.ToString());
            SetText(starsText, GameLiterals.Texts.Locked);
            if (layout != null)
            {
                layout.text = countText;
                layout.Layout();
            }
            return;
        }
        if (button != null)
            button.SetEnabled(true);
        ShowProgress();
    }

    public bool IsLocked()
    {
        return button != null && !button.IsEnabled();
    }

    // The world's name with its pack, as its button and its level list show it.
    public string Title()
    {
        return MenuController.WorldTitle(worldName, packSuffix);
    }

    // What a tap on the world says while it is locked.
    public string LockedNotice()
    {
        return string.Format(GameLiterals.Texts.LockedWorld, Title(), requiredStars,
                             SavedProgress.TotalStars(packSuffix));
    }

    public void ShowProgress()
    {
        SetText(countText, SavedProgress.WorldScore(worldName, packSuffix).ToString());
        SetText(starsText, SavedProgress.WorldStars(worldName, packSuffix) + GameLiterals.Texts.StarsSuffix);
        if (layout != null)
        {
            layout.text = starsText;
            layout.Layout();
        }
    }

    private static void SetText(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }
}
