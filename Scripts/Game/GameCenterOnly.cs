using OxbelEngine;

// Removes its object at start where the game service is unavailable, and on the first two phone generations
// and the first music player.
public class GameCenterOnly : MonoBehaviour
{
    void Start()
    {
        int generation = iPhoneSettings.generation;
        if (!GameCenterHelper.IsAvailable() || generation == 1 || generation == 4 || generation == 2)
            Destroy(gameObject);
    }
}
