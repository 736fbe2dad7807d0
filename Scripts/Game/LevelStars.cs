using OxbelEngine;

// The stars under a level button: on or off by the stars stored for the level, shown by the three star sprites
// or, on screens drawn with plain faces, by a lit or unlit face for each star.
public class LevelStars : MonoBehaviour
{
    public AnimatedSpriteBase starA;
    public AnimatedSpriteBase starB;
    public AnimatedSpriteBase starC;
    public GameObject[] litFaces = new GameObject[0];
    public GameObject[] unlitFaces = new GameObject[0];

    public void ShowStars(int globalLevel)
    {
        int stars = ProtectedPrefs.GetInt(GameProgress.StarsKey(globalLevel));
        Show(starC, 2, stars > 2);
        Show(starB, 1, stars > 1);
        Show(starA, 0, stars > 0);
    }

    private void Show(AnimatedSpriteBase star, int index, bool on)
    {
        if (star != null)
            star.Play(on ? GameLiterals.Animations.StarOn : GameLiterals.Animations.StarOff);
        StarFaces.Show(litFaces, unlitFaces, index, on);
    }
}
