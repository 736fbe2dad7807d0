using OxbelEngine;

// A world of the world select: its score and stars once the pack's stars reach its requirement, else disabled
// with the stars still required. It stores its requirement for the level-complete sequence when it starts, and
// shows its state again whenever it is enabled or started (after the set-up, so a world still locked shows its
// requirement rather than its progress).
public class WorldButton : MonoBehaviour
{
    public string worldName = GameLiterals.Worlds[0];
    public string packSuffix = "";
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
        m_SetUp = true;
        ShowProgress();
    }

    public void Refresh()
    {
        totalStars = GameProgress.TotalStars(packSuffix);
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

    public void ShowProgress()
    {
        SetText(countText, ProtectedPrefs.GetInt(scoreKey).ToString());
        SetText(starsText, ProtectedPrefs.GetInt(starsKey) + GameLiterals.Texts.StarsSuffix);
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
