using System.Collections;
using System.Globalization;
using OxbelEngine;
using Object = OxbelEngine.Object;

// The small props and utilities of the playing field, put on objects the probes make; the C++ tests run the
// frames between the calls.
public static class PropProbe
{
    private static string V(Vector3 v)
    {
        return string.Format(CultureInfo.InvariantCulture, "({0:0.###},{1:0.###},{2:0.###})", v.x, v.y, v.z);
    }

    // The objects made, by name, found again whether active or not.
    private static Hashtable s_Made = new Hashtable();

    // An inactive object (so that a script added to it starts only once the object is activated), at a position.
    private static GameObject Make(string name, Vector3 position)
    {
        GameObject made = new GameObject(name);
        made.active = false;
        made.transform.position = position;
        s_Made[name] = made;
        return made;
    }

    private static GameObject Find(string name)
    {
        return (GameObject)s_Made[name];
    }

    public static string Exists(string name)
    {
        GameObject found = Find(name);
        return found == null ? "gone" : found.active ? "active" : "inactive";
    }

    public static string Position(string name)
    {
        return V(Find(name).transform.position);
    }

    // An object with a box collider of (1, 2, 3) (or a sphere collider of radius 0.5, or none) and the enlarger.
    public static void MakeEnlarged(string name, string collider, string enlarger)
    {
        GameObject holder = Make(name, Vector3.zero);
        if (collider == "box")
            holder.AddComponent<BoxCollider>().size = new Vector3(1, 2, 3);
        else if (collider == "sphere")
            holder.AddComponent<SphereCollider>().radius = 0.5F;
        holder.AddComponent(typeof(ColliderGrower).Assembly.GetType(enlarger));
        holder.active = true;
    }

    public static string ColliderSize(string name)
    {
        Collider shape = Find(name).collider;
        if (shape is BoxCollider)
            return V(((BoxCollider)shape).size);
        if (shape is SphereCollider)
            return ((SphereCollider)shape).radius.ToString(CultureInfo.InvariantCulture);
        return "none";
    }

    // Spawner below a parent at (1, 2, 0), turned by 90 degrees about z; its second name is the one it spawns at
    // start.
    public static void MakeSpawner(string first, string second, string third)
    {
        GameObject parent = Make("Spawn Parent", new Vector3(1, 2, 0));
        parent.active = true;
        GameObject holder = Make("Spawner", new Vector3(1, 2, 0));
        holder.transform.rotation = Quaternion.Euler(0, 0, 90);
        holder.transform.parent = parent.transform;
        EffectSpawner spawner = (EffectSpawner)holder.AddComponent(typeof(EffectSpawner));
        spawner.resourceName1 = first;
        spawner.resourceName2 = second;
        spawner.resourceName3 = third;
        holder.active = true;
    }

    // "<name> at <position> turned <z angle> below <parent>" for each object of that name.
    public static string Spawned(string name)
    {
        string text = "";
        foreach (GameObject candidate in Object.FindObjectsOfType(typeof(GameObject)))
        {
            if (candidate.name != name)
                continue;
            Transform parent = candidate.transform.parent;
            text += (text.Length > 0 ? "|" : "") + name + " at " + V(candidate.transform.position) + " turned " +
                    Mathf.Round(candidate.transform.eulerAngles.z) + " below " + (parent != null ? parent.name : "none");
        }
        return text;
    }

    public static void Spawn(string resourceName)
    {
        ((EffectSpawner)Find("Spawner").GetComponent(typeof(EffectSpawner))).Spawn(resourceName);
    }

    // A nudger at (1, 1, 1) with the offsets (100, 0, 0), (0, 2, 0) and (0, 0, 100).
    public static void MakeNudger()
    {
        GameObject holder = Make("Nudged", Vector3.one);
        Nudger nudger = (Nudger)holder.AddComponent(typeof(Nudger));
        nudger.offset1 = new Vector3(100, 0, 0);
        nudger.offset2 = new Vector3(0, 2, 0);
        nudger.offset3 = new Vector3(0, 0, 100);
        holder.active = true;
    }

    public static void Nudge(float x, float y)
    {
        ((Nudger)Find("Nudged").GetComponent(typeof(Nudger))).MoveBy(new Vector3(x, y, 0));
    }

    // "Leader" carries a position copier whose target is "Follower" (or none).
    public static void MakeCopier(bool withTarget)
    {
        GameObject follower = Make("Follower", new Vector3(9, 9, 9));
        follower.active = true;
        GameObject leader = Make("Leader", new Vector3(1, 2, 3));
        PositionCopier copier = (PositionCopier)leader.AddComponent(typeof(PositionCopier));
        copier.target = withTarget ? follower : null;
        leader.active = true;
    }

    public static void Move(string name, float x, float y)
    {
        Find(name).transform.position = new Vector3(x, y, 0);
    }

    // "Removed" with a self remover, "Hidden" with a child "Hidden Child" and StartInactive.
    public static void MakeStartRemovers()
    {
        GameObject removed = Make("Removed", Vector3.zero);
        removed.AddComponent(typeof(SelfRemover));
        GameObject hidden = Make("Hidden", Vector3.zero);
        GameObject child = Make("Hidden Child", Vector3.zero);
        child.transform.parent = hidden.transform;
        hidden.AddComponent(typeof(StartInactive));
        removed.active = true;
        hidden.SetActiveRecursively(true);
    }

    // A one-shot sound over the clip, left to its default of going when done unless told to stay.
    public static void MakeOneShot(string name, AudioClip clip, bool destroyWhenDone)
    {
        GameObject holder = Make(name, Vector3.zero);
        AudioSource source = holder.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        if (!destroyWhenDone)
            ((OneShotSound)holder.AddComponent(typeof(OneShotSound))).destroyWhenDone = false;
        else
            holder.AddComponent(typeof(OneShotSound));
        holder.active = true;
    }

    // Whether the object's sound plays, after stopping it when asked (as if it had ended).
    public static string Sound(string name, bool stop)
    {
        AudioSource source = Find(name).audio;
        if (stop)
            source.Stop();
        return source.isPlaying.ToString();
    }

    public static void SetEffectsOn(bool on)
    {
        SoundSettings.SetEffectsOn(on);
    }

    // The utilities a control calls by name: quitting, removing its own object, snapping a target to the origin.
    public static void MakeUtilities()
    {
        Make("Quitter", Vector3.zero).AddComponent(typeof(QuitHandler));
        Make("Doomed", Vector3.zero).AddComponent(typeof(SelfDestroyer));
        GameObject snapped = Make("Snapped", new Vector3(4, 5, 6));
        OriginSnapper snapper = (OriginSnapper)Make("Snapper", Vector3.one).AddComponent(typeof(OriginSnapper));
        snapper.target = snapped;
        foreach (string name in new string[] {"Quitter", "Doomed", "Snapped", "Snapper"})
            Find(name).active = true;
    }

    public static void Call(string name, string method)
    {
        Find(name).SendMessage(method);
    }

    // A grid in a scene without a level controller: the launcher's input is turned on a frame after it starts.
    public static void MakeGrid()
    {
        ShotLauncher.inputEnabled = false;
        GameObject grid = Make("Grid", Vector3.zero);
        grid.AddComponent(typeof(EditorGrid));
        grid.active = true;
    }

    public static string LauncherInput()
    {
        return ShotLauncher.inputEnabled.ToString();
    }
}
