using OxbelEngine;

// The player's two sound switches, effects and music, kept in the player preferences (1 on, anything else off,
// missing on) and cached once read. Every sound of the game starts and stops through here. The cache is dropped
// by the first settings object of each scene, so a new scene reads the preferences again.
public class SoundSettings : MonoBehaviour
{
    private const int kUnread = 0;
    private const int kOn = 1;
    private const int kOff = 2;

    private static SoundSettings s_Instance;
    private static string s_EffectsKey = GameLiterals.SoundKeys.Effects;
    private static string s_MusicKey = GameLiterals.SoundKeys.Music;
    private static int s_EffectsState = kUnread;
    private static int s_MusicState = kUnread;

    void Awake()
    {
        if (s_Instance != null)
            return;
        s_Instance = this;
        s_EffectsState = kUnread;
        s_MusicState = kUnread;
    }

    // See LevelController.OnDestroy.
    void OnDestroy()
    {
        if (ReferenceEquals(s_Instance, this))
            s_Instance = null;
    }

    public static void PlayEffect(GameObject source)
    {
        if (EffectsOn())
            Play(source);
    }

    // With effects off a playing sound is left playing.
    public static void StopEffect(GameObject source)
    {
        if (EffectsOn())
            Stop(source);
    }

    public static bool EffectsOn()
    {
        return IsOn(s_EffectsKey, ref s_EffectsState);
    }

    public static void SetEffectsOn(bool on)
    {
        Store(s_EffectsKey, on, out s_EffectsState);
    }

    public static void PlayMusic(GameObject source)
    {
        if (MusicOn())
            Play(source);
    }

    public static void StopMusic(GameObject source)
    {
        if (MusicOn())
            Stop(source);
    }

    public static bool MusicOn()
    {
        return IsOn(s_MusicKey, ref s_MusicState);
    }

    public static void SetMusicOn(bool on)
    {
        Store(s_MusicKey, on, out s_MusicState);
    }

    private static bool IsOn(string key, ref int state)
    {
        if (state == kUnread)
        {
            if (!PlayerPrefs.HasKey(key))
                return true;
            state = PlayerPrefs.GetInt(key) == 1 ? kOn : kOff;
        }
        return state == kOn;
    }

    private static void Store(string key, bool on, out int state)
    {
        PlayerPrefs.SetInt(key, on ? 1 : 0);
        state = on ? kOn : kOff;
    }

    private static void Play(GameObject source)
    {
        AudioSource audio = source != null ? source.audio : null;
        if (audio != null)
            audio.Play();
    }

    private static void Stop(GameObject source)
    {
        AudioSource audio = source != null ? source.audio : null;
        if (audio != null)
            audio.Stop();
    }
}
