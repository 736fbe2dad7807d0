using OxbelEngine;

// Carries its game object a quarter unit further to the right every frame, so that the sound it plays is heard
// going away: quieter with the distance, on the right speaker only.
public class AudioDemoMover : MonoBehaviour
{
    void Update()
    {
        transform.position = transform.position + new Vector3(0.25f, 0.0f, 0.0f);
    }
}
