using OxbelEngine;

// The stars of the result panel: the stars stored for the level being played, one star animation for each.
// Sprites of stars not earned are left as they are. Refresh (sent as a message) shows them again.
public class ResultStars : MonoBehaviour
{
    public AnimatedSpriteBase first;
    public AnimatedSpriteBase second;
    public AnimatedSpriteBase third;
    public int level;
    public int stars;

    void Start()
    {
        Refresh();
    }

    public void Refresh()
    {
        level = PlayerPrefs.GetInt(GameLiterals.Preferences.LevelNumber);
        stars = SavedProgress.LevelStars(level);
        if (stars > 2 && third != null)
            third.Play(GameLiterals.Animations.StarOn);
        if (stars > 1 && second != null)
            second.Play(GameLiterals.Animations.StarOn);
        if (stars > 0 && first != null)
            first.Play(GameLiterals.Animations.StarOn);
    }
}
