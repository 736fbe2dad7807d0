using OxbelEngine;

// Plays its source one second (44100 samples, whatever the mixer's rate) after the frame it starts in.
public class AudioDemoPinger : MonoBehaviour
{
    void Start()
    {
        audio.Play(44100);
    }
}
