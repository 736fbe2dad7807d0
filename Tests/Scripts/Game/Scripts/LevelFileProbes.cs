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

    // A prefab drawn with the material, which gets a texture of its own unless it has one.
    public static GameObject TexturedPrefab(string name, Material material)
    {
        GameObject prefab = Prefab(name, 0, false);
        prefab.AddComponent<MeshRenderer>().sharedMaterial = material;
        if (material.mainTexture == null)
            material.mainTexture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        return prefab;
    }

    // Runs the preload of the named level to its end, a step a frame, and answers the steps it took and what
    // stands in the scene afterwards.
    public static string Preload(string levelName, string world)
    {
        PlayerPrefs.SetString(GameLiterals.Preferences.WorldName, world);
        ShotLauncher.shots = new Shot[0];
        IEnumerator steps = LevelController.PreloadLevel(levelName);
        int frames = 0;
        while (steps.MoveNext())
            frames++;
        return frames + " frames;" + Built();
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
