using System.Collections;
using System.Text;
using OxbelEngine;

// The colour and audio followers, one step per call at the frame time of 0.1 s: a duration of 2 s smooths over
// 0.1 s and closes 0.5588 of the distance, no duration smooths over 0.05 s and closes 0.8196 of it.
public static class TweenFollowerProbe
{
    // A light of colour (0, 0, 0, 0): the colour the followers read and write.
    private static GameObject Lamp(string name, GameObject parent)
    {
        GameObject lamp = parent != null ? TweenScene.MakeChild(name, parent) : TweenScene.Make(name);
        Light light = (Light)lamp.AddComponent(typeof(Light));
        light.color = new Color(0, 0, 0, 0);
        return lamp;
    }

    private static string Colour(GameObject lamp)
    {
        return Show.C(lamp.light.color);
    }

    public static string Colours()
    {
        StringBuilder text = new StringBuilder();
        GameObject parent = Lamp("Parent", null);
        GameObject child = Lamp("Child", parent);
        GameObject grandchild = Lamp("Grandchild", child);
        TweenComponent.FollowColor(parent, new Color(1, 1, 1, 1), 2);
        text.Append(Colour(parent)).Append(Colour(child)).Append(Colour(grandchild));
        TweenComponent.FollowColor(parent, TweenComponent.MakeArgTable("color", new Color(0, 0, 0, 0),
                                                                       "includechildren", false));
        text.Append(" alone ").Append(Colour(parent)).Append(Colour(child));
        GameObject red = Lamp("Red", null);
        TweenComponent.FollowColor(red, TweenComponent.MakeArgTable("r", 1, "duration", 2));
        text.Append(" red ").Append(Colour(red));
        GameObject faded = Lamp("Faded", null);
        TweenComponent.FollowAlpha(faded, 1, 2);
        text.Append(" alpha ").Append(Colour(faded));
        Hashtable table = TweenComponent.MakeArgTable("alpha", 0.5F, "duration", 2);
        TweenComponent.FollowAlpha(faded, table);
        text.Append(' ').Append(Colour(faded)).Append(" table a=").Append(table["a"]).Append(" alpha=")
            .Append(table["alpha"]);
        GameObject near = Lamp("Near", null);
        for (int i = 0; i < 20; ++i)
            TweenComponent.FollowColor(near, new Color(1, 1, 1, 1), 2);
        Color reached = near.light.color;
        text.Append(" short ").Append(reached.r < 1 && reached.r > 0.9999F);
        GameObject bare = TweenScene.Make("Bare");
        TweenComponent.FollowColor(bare, new Color(1, 1, 1, 1), 2);
        TweenComponent.FollowAlpha(bare, 1, 2);
        return text.ToString();
    }

    private static string Levels(AudioSource source)
    {
        return Show.F(source.volume) + "/" + Show.F(source.pitch);
    }

    // Volume and pitch of the object's own source or of the one the table names; an object without one is
    // reported and left alone.
    public static string Audio()
    {
        AudioSource own = (AudioSource)TweenScene.Make("Speaker").AddComponent(typeof(AudioSource));
        own.volume = 0;
        own.pitch = 1;
        TweenComponent.FollowAudio(own.gameObject, 1, 2, 2);
        StringBuilder text = new StringBuilder(Levels(own));
        TweenComponent.FollowAudio(own.gameObject, TweenComponent.MakeArgTable("volume", 0));
        text.Append(' ').Append(Levels(own));
        AudioSource named = (AudioSource)TweenScene.Make("Named").AddComponent(typeof(AudioSource));
        named.volume = 0;
        TweenComponent.FollowAudio(own.gameObject, TweenComponent.MakeArgTable("audiosource", named, "volume", 1,
                                                                               "duration", 2));
        text.Append(" named ").Append(Levels(named)).Append(" own ").Append(Levels(own));
        TweenComponent.FollowAudio(TweenScene.Make("Mute"), 1, 1, 1);
        return text.ToString();
    }
}
