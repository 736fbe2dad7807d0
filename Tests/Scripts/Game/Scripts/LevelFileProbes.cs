using System.Collections;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Makes prefabs for level files and builds levels from texts for the C++ tests.
public static class LevelFileProbe
{
    // A prefab whose clones tell where they came from by their layer; boxes get a box level object.
    public static GameObject Prefab(string name, int layer, bool box)
    {
        GameObject prefab = new GameObject(name);
        prefab.active = false;
        prefab.layer = layer;
        if (box)
        {
            prefab.AddComponent<BoxCollider>();
            prefab.AddComponent(typeof(BoxLevelObject));
        }
        return prefab;
    }

    public static GameObject ShotPrefab(string name)
    {
        GameObject prefab = Prefab(name, GameLayers.Shot, false);
        prefab.AddComponent<SphereCollider>();
        prefab.AddComponent<Rigidbody>();
        prefab.AddComponent(typeof(Shot));
        return prefab;
    }

    public static void MakeShotList()
    {
        new GameObject("Shots").AddComponent(typeof(LevelShotList));
    }

    // Builds the level text for world, on a low-resolution screen or not, and lists what it made.
    public static string Load(string text, string world, bool lowResolution)
    {
        PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, world);
        LevelController.useLowResAssets = lowResolution;
        ShotLauncher.shots = new Shot[0];
        string error = "";
        try
        {
            LevelController.LoadLevelFile(text, true);
        }
        catch (System.Exception e)
        {
            error = " " + e.GetType().Name;
        }
        return Built() + error;
    }

    // Every clone the loads made, in creation order (name, layer, and box size when it has one), then the shots.
    public static string Built()
    {
        ArrayList lines = new ArrayList();
        foreach (GameObject built in Object.FindObjectsOfType(typeof(GameObject)))
        {
            if (built.name == "Shots" || built.transform.parent != null)
                continue;
            BoxCollider box = built.collider as BoxCollider;
            lines.Add(built.GetInstanceID() + "|" + built.name + "@" + built.layer +
                      (box != null ? " " + FieldProbe.F(box.size.x) + "x" + FieldProbe.F(box.size.y) : "") + " at " +
                      FieldProbe.F(built.transform.position.x));
        }
        ArrayList ordered = new ArrayList();
        foreach (string line in lines)
            ordered.Add(line);
        ordered.Sort(new CreationOrder());
        string text = "";
        foreach (string line in ordered)
            text += (text.Length > 0 ? ";" : "") + line.Substring(line.IndexOf('|') + 1);
        string shots = "";
        foreach (Shot shot in ShotLauncher.shots)
            shots += (shots.Length > 0 ? "," : "") + shot.gameObject.name;
        return text + " shots [" + shots + "]";
    }

    // Run-time objects get ever lower (negative) instance IDs.
    private class CreationOrder : IComparer
    {
        public int Compare(object a, object b)
        {
            int idA = int.Parse(((string)a).Substring(0, ((string)a).IndexOf('|')));
            int idB = int.Parse(((string)b).Substring(0, ((string)b).IndexOf('|')));
            return idB.CompareTo(idA);
        }
    }
}
