using OxbelEngine;

// The score of the level being played: the real score kept masked, the shown score counting up toward it on the
// score text, the popups where points are earned, and the best score of a level in the player preferences. The
// first keeper of a scene serves every class-level call. Main thread only.
public class ScoreKeeper : MonoBehaviour
{
    // The points that have a popup, in the order of the popup names.
    private static readonly int[] kPopupPoints = { 250, 1000, 1500, 2000, 3000 };
    private const float kPopupDepth = -4.0f;

    private static ScoreKeeper s_Instance;

    public SpriteText scoreText;
    public GameObject popup250;
    public GameObject popup1000;
    public GameObject popup1500;
    public GameObject popup2000;
    public GameObject popup3000;
    public int shownScore;
    public float countRate = 6000;

    private MaskedInt m_Score = new MaskedInt();

    void Awake()
    {
        if (s_Instance == null)
            s_Instance = this;
        string[] names = ScreenInfo.IsLowResolution() ? GameLiterals.ScorePopupsLow : GameLiterals.ScorePopups;
        popup250 = LoadPopup(names[0]);
        popup1000 = LoadPopup(names[1]);
        popup1500 = LoadPopup(names[2]);
        popup2000 = LoadPopup(names[3]);
        popup3000 = LoadPopup(names[4]);
        m_Score = new MaskedInt();
        shownScore = 0;
        ShowScore(m_Score.Value);
    }

    // Counts the shown score up by countRate points a second, never past the real score.
    void Update()
    {
        int real = m_Score.Value;
        if (shownScore >= real)
            return;
        int step = (int)(countRate * Time.deltaTime);
        if (step > real - shownScore)
            step = real - shownScore;
        shownScore += step;
        ShowScore(shownScore);
    }

    private static void ShowScore(int score)
    {
        if (s_Instance != null && s_Instance.scoreText != null)
            s_Instance.scoreText.Text = score.ToString();
    }

    void OnDestroy()
    {
        ReleasePopups();
        // See LevelController.OnDestroy.
        if (ReferenceEquals(s_Instance, this))
            s_Instance = null;
    }

    public void ReleasePopups()
    {
        popup250 = null;
        popup1000 = null;
        popup1500 = null;
        popup2000 = null;
        popup3000 = null;
    }

    // Adds points to the score; with showPopup, the popup of exactly that many points (if any) appears at
    // position, in front of the field.
    public static void AddPoints(int points, Vector3 position, bool showPopup)
    {
        if (s_Instance == null)
            return;
        s_Instance.m_Score.Value += points;
        if (!showPopup)
            return;
        GameObject popup = s_Instance.PopupFor(points);
        if (popup == null)
            return;
        position.z = kPopupDepth;
        Instantiate(popup, position, Quaternion.identity);
    }

    public static int GetScore()
    {
        return s_Instance != null ? s_Instance.m_Score.Value : 0;
    }

    // The shown score, which counts up to the real one.
    public static int GetShownScore()
    {
        return s_Instance != null ? s_Instance.shownScore : 0;
    }

    // The best score saved under key; 0 when there is none.
    public static int LoadBest(string key)
    {
        MaskedInt best = MaskedInt.Load(key);
        return best != null ? best.Value : 0;
    }

    // An equal score is no new best.
    public static bool IsNewBest(string key)
    {
        return GetScore() > LoadBest(key);
    }

    public static bool SaveIfBest(string key)
    {
        if (!IsNewBest(key))
            return false;
        s_Instance.m_Score.Save(key);
        return true;
    }

    private GameObject PopupFor(int points)
    {
        GameObject[] popups = { popup250, popup1000, popup1500, popup2000, popup3000 };
        int index = System.Array.IndexOf(kPopupPoints, points);
        return index >= 0 ? popups[index] : null;
    }

    private static GameObject LoadPopup(string name)
    {
        return Resources.Load(name, typeof(GameObject)) as GameObject;
    }
}
