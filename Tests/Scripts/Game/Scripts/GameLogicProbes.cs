using System;
using System.Collections;
using System.Globalization;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Drives the game's plain logic from the C++ tests: each probe answers with a text the tests compare.
public static class GameLogicProbe
{
    public static string Raise(Action action)
    {
        try
        {
            action();
            return "ok";
        }
        catch (Exception e)
        {
            return e.GetType().Name;
        }
    }

    public static string TextTable()
    {
        TextTableLoader.Unload();
        return TextTableLoader.GetCurrentIndex() + "," + TextTableLoader.GetEntryCount() + "," +
               TextTableLoader.SelectEntry(-1) + "," + TextTableLoader.SelectEntry(1) + "," +
               TextTableLoader.SelectEntry(-1) + "," + TextTableLoader.SelectEntry(TextTableLoader.GetEntryCount()) +
               "," + TextTableLoader.GetCurrentIndex() + "," + TextTableLoader.GetFirstValue(0) + "," +
               TextTableLoader.GetSecondValue(1) + ",'" + TextTableLoader.GetEntryName(1) + "'," +
               Raise(delegate { TextTableLoader.GetFirstValue(2); });
    }

    public static string BrokenTable()
    {
        TextTableLoader.Unload();
        return TextTableLoader.GetEntryCount() + ",'" + TextTableLoader.SelectEntry(0) + "'," +
               Raise(delegate { TextTableLoader.GetFirstValue(0); });
    }

    // Before any load the current index is 0 and nothing is read.
    public static string UnloadedTable()
    {
        TextTableLoader.Unload();
        return TextTableLoader.GetCurrentIndex().ToString();
    }

    public static string Hashes()
    {
        return HashUtility.Md5Hex("") + "," + HashUtility.Md5Hex("abc") + "," + HashUtility.Md5Hex("\u00e9");
    }

    public static string MaskedInts()
    {
        MaskedInt fresh = new MaskedInt();
        MaskedInt five = new MaskedInt();
        five.Value = 5;
        five.Save("probe.five");
        MaskedInt seven = new MaskedInt();
        seven.Value = 7;
        seven.Save("probe.seven");
        MaskedInt loadedFive = MaskedInt.Load("probe.five");
        MaskedInt loadedSeven = MaskedInt.Load("probe.seven");
        // A value entry without its mask entry reads as the stored value.
        PlayerPrefs.SetInt(HashUtility.Md5Hex("probe.unmasked"), 77);
        return fresh.Value + "," + loadedFive.Value + "," + loadedSeven.Value + "," +
               (MaskedInt.Load("probe.never") == null) + "," + MaskedInt.Load("probe.unmasked").Value + "," +
               (PlayerPrefs.GetInt(HashUtility.Md5Hex("probe.five")) == (5 ^ MaskOf("probe.five")));
    }

    // The saved mask of a key, found as the entry that undoes the saved value.
    private static int MaskOf(string key)
    {
        return PlayerPrefs.GetInt(HashUtility.Md5Hex(key)) ^ MaskedInt.Load(key).Value;
    }

    public static string MasksStayInRange()
    {
        for (int i = 0; i < 2000; i++)
        {
            MaskedInt value = new MaskedInt();
            value.Save("probe.range");
            int mask = PlayerPrefs.GetInt(HashUtility.Md5Hex("probe.range"));
            if (mask < 0 || mask >= 99999999)
                return "mask " + mask;
        }
        return "ok";
    }

    public static string ProtectedPreferences()
    {
        string never = ProtectedPrefs.GetInt("probe.protected.never").ToString();
        ProtectedPrefs.SetInt("probe.protected", 12345);
        ProtectedPrefs.SetString("probe.protected.text", "plain");
        return never + "," + ProtectedPrefs.GetInt("probe.protected") + "," +
               (PlayerPrefs.GetInt(HashUtility.Md5Hex("probe.protected")) != 12345) + "," +
               ProtectedPrefs.GetString("probe.protected.text") + "," + PlayerPrefs.GetString("probe.protected.text");
    }

    // Raw entries that the classes never wrote: each reads as nothing saved.
    public static string DamagedSavedValues()
    {
        string text = "";
        foreach (int raw in new int[] { -1, 5, 0x5A3C9E17 ^ -3 })
        {
            PlayerPrefs.SetInt(HashUtility.Md5Hex("probe.damaged"), raw);
            text += ProtectedPrefs.GetInt("probe.damaged") + ",";
        }
        // A mask below 0 or at its limit, then a negative value under a good mask.
        foreach (int[] entry in new int[][] { new int[] { 5, -1 }, new int[] { 5, 99999999 }, new int[] { -8, 3 } })
        {
            PlayerPrefs.SetInt(HashUtility.Md5Hex("probe.masked"), entry[0]);
            PlayerPrefs.SetInt(HashUtility.Md5Hex("probe.masked#mk"), entry[1]);
            text += (MaskedInt.Load("probe.masked") == null) + ",";
        }
        ProtectedPrefs.SetInt("probe.damaged", 99999999);
        return text + ProtectedPrefs.GetInt("probe.damaged");
    }

    public static string Score(string bestKey)
    {
        ScoreKeeper.AddPoints(1000, new Vector3(1, 2, 3), true);
        ScoreKeeper.AddPoints(7, Vector3.zero, true);
        string before = ScoreKeeper.LoadBest(bestKey) + "," + ScoreKeeper.IsNewBest(bestKey) + "," +
                        ScoreKeeper.SaveIfBest(bestKey) + "," + ScoreKeeper.LoadBest(bestKey) + "," +
                        ScoreKeeper.SaveIfBest(bestKey);
        return ScoreKeeper.GetScore() + "," + before;
    }

    public static string Shown()
    {
        return ScoreKeeper.GetShownScore() + "/" + ScoreKeeper.GetScore();
    }

    public static void AddPoints(int points)
    {
        ScoreKeeper.AddPoints(points, Vector3.zero, false);
    }

    public static string Popups()
    {
        string found = "";
        foreach (GameObject popup in Clones())
            found += (found.Length > 0 ? ";" : "") + popup.name + "@" + popup.transform.position.z;
        return found;
    }

    private static ArrayList Clones()
    {
        ArrayList popups = new ArrayList();
        foreach (GameObject candidate in Object.FindObjectsOfType(typeof(GameObject)))
            if (candidate.name.EndsWith("(Clone)"))
                popups.Add(candidate);
        return popups;
    }

    public static string Sounds()
    {
        string first = SoundSettings.EffectsOn() + "," + SoundSettings.MusicOn();
        SoundSettings.SetEffectsOn(false);
        SoundSettings.SetMusicOn(true);
        string set = SoundSettings.EffectsOn() + "," + SoundSettings.MusicOn() + "," +
                     PlayerPrefs.GetInt(GameLiterals.SoundKeys.Effects) + "," +
                     PlayerPrefs.GetInt(GameLiterals.SoundKeys.Music);
        // Objects without audio are ignored.
        GameObject silent = new GameObject("Silent");
        SoundSettings.PlayEffect(silent);
        SoundSettings.StopEffect(silent);
        SoundSettings.PlayMusic(null);
        Object.DestroyImmediate(silent);
        return first + "," + set;
    }

    public static void StoreSoundValue(int effects)
    {
        PlayerPrefs.SetInt(GameLiterals.SoundKeys.Effects, effects);
    }

    public static string EffectsOn()
    {
        return SoundSettings.EffectsOn().ToString();
    }

    // A mesh renderer without material and an object with both diagnostics scripts.
    public static string MakeDiagnostics()
    {
        new GameObject("Crate").AddComponent<MeshRenderer>();
        GameObject diagnostics = new GameObject("Diagnostics");
        diagnostics.AddComponent(typeof(ObjectCountOverlay));
        diagnostics.AddComponent(typeof(MaterialLister));
        return "";
    }
}
