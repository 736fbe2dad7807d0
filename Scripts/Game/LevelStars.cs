using OxbelEngine;

// The stars under a level button: each of the three star sprites plays the star-on or the star-off animation by
// the stars stored for the level.
public class LevelStars : MonoBehaviour
{
    public AnimatedSpriteBase starA;
    public AnimatedSpriteBase starB;
    public AnimatedSpriteBase starC;

    public void ShowStars(int globalLevel)
    {
        int stars = SavedProgress.LevelStars(globalLevel);
        Show(starC, stars > 2);
        Show(starB, stars > 1);
        Show(starA, stars > 0);
    }

    private static void Show(AnimatedSpriteBase star, bool on)
    {
        if (star != null)
            star.Play(on ? GameLiterals.Animations.StarOn : GameLiterals.Animations.StarOff);
    }
}
