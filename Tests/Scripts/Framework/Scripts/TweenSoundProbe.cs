using OxbelEngine;

// Sound tweens on audio sources, with a clip the test makes.
public static class TweenSoundProbe
{
    // A one-shot at pitch 2 lasts half its clip; the object without a source gets one holding the clip.
    public static void OneShot(AudioClip clip)
    {
        GameObject player = TweenScene.Make("OneShot");
        TweenComponent.PlayClipOnce(player, TweenComponent.MakeArgTable("clip", clip, "pitch", 2));
    }

    public static string OneShotState()
    {
        GameObject player = GameObject.Find("OneShot");
        TweenComponent tween = TweenScene.Tween(player);
        AudioSource source = player.audio;
        return (tween == null ? "gone" : Show.F(tween.durationSeconds)) + " " + Show.F(source.pitch) + " "
               + (source.clip != null);
    }

    // Volume and pitch tween to their ends; a from-value tween without a source starts nothing.
    public static string Levels()
    {
        GameObject speaker = TweenScene.Make("Speaker");
        speaker.AddComponent(typeof(AudioSource));
        TweenComponent.AudioLevelsTo(speaker, 0.5F, 2, 1);
        GameObject mute = TweenScene.Make("Mute");
        TweenComponent.AudioLevelsFromValue(mute, 0, 1, 1);
        return TweenComponent.CountTweens(speaker) + " " + TweenComponent.CountTweens(mute);
    }

    public static string LevelsState()
    {
        AudioSource source = GameObject.Find("Speaker").audio;
        return Show.F(source.volume) + " " + Show.F(source.pitch);
    }
}
