using System.Collections;
using System.Globalization;
using System.Reflection;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Builds pieces of a playing field from scripts and plays physics messages to them, as the C++ tests ask.
// Bodies are kinematic, so nothing moves unless a test moves it; touches are delivered as messages.
public static class FieldProbe
{
    private const BindingFlags kFields = BindingFlags.NonPublic | BindingFlags.Instance;

    public static string F(float value)
    {
        return value.ToString("0.##", CultureInfo.InvariantCulture);
    }

    public static Vector3 At(float x, float y)
    {
        return new Vector3(x, y, 0);
    }

    // A game object in the layer with a sphere collider (a trigger when asked) and a kinematic body when asked.
    public static GameObject Body(string name, int layer, Vector3 position, bool withBody, bool trigger)
    {
        GameObject body = new GameObject(name);
        body.layer = layer;
        body.transform.position = position;
        SphereCollider sphere = body.AddComponent<SphereCollider>();
        sphere.radius = 0.5f;
        sphere.isTrigger = trigger;
        if (withBody)
            body.AddComponent<Rigidbody>().isKinematic = true;
        return body;
    }

    // An inactive template: its clones are active and named after it.
    public static GameObject Template(string name)
    {
        GameObject template = new GameObject(name);
        template.active = false;
        return template;
    }

    public static string Count(string name)
    {
        return CountOf(name).ToString();
    }

    private static int CountOf(string name)
    {
        int count = 0;
        foreach (GameObject candidate in Object.FindObjectsOfType(typeof(GameObject)))
            if (candidate.name == name)
                count++;
        return count;
    }

    public static void Destroy(GameObject gameObject)
    {
        Object.Destroy(gameObject);
    }

    public static void DestroyAll(string name)
    {
        foreach (GameObject candidate in Object.FindObjectsOfType(typeof(GameObject)))
            if (candidate.name == name)
                Object.DestroyImmediate(candidate);
    }

    // Tells receiver that it ran into other, as the physics scene would.
    public static void Touch(GameObject receiver, GameObject other)
    {
        Collision collision = new Collision();
        typeof(Collision).GetField("m_Collider", kFields).SetValue(collision, other.collider);
        typeof(Collision).GetField("m_Rigidbody", kFields).SetValue(collision, other.rigidbody);
        typeof(Collision).GetField("m_Contacts", kFields).SetValue(collision, new ContactPoint[0]);
        receiver.SendMessage("OnCollisionEnter", collision);
    }

    public static void Enter(GameObject trigger, GameObject other)
    {
        trigger.SendMessage("OnTriggerEnter", other.collider);
    }

    public static GameObject MakeShot(string kind, Vector3 position)
    {
        GameObject shot = Body(kind, GameLayers.Shot, position, true, false);
        shot.active = false;
        Shot script = (Shot)shot.AddComponent(typeof(Shot).Assembly.GetType(kind));
        script.hitEffect = Template("Spark");
        if (script is BombShot)
            ((BombShot)script).explosionEffect = Template("Boom");
        shot.active = true;
        ShotLauncher.AddLiveShot(script);
        return shot;
    }

    // A shot of the kind that spawns plain shots ("Extra"); kinematic, so it stays at rest until released.
    public static GameObject MakeSplitter(string kind, Vector3 position)
    {
        GameObject shot = MakeShot(kind, position);
        shot.active = false;
        Shot extra = (Shot)Body("Extra", GameLayers.Shot, new Vector3(0, 100, 0), true, false).AddComponent(typeof(Shot));
        extra.gameObject.active = false;
        if (shot.GetComponent(typeof(SpreadShot)) != null)
            ((SpreadShot)shot.GetComponent(typeof(SpreadShot))).extraShot = extra;
        else
            ((SplittingShot)shot.GetComponent(typeof(SplittingShot))).subShotPrefab = extra;
        shot.active = true;
        return shot;
    }

    public static void Release(GameObject shot)
    {
        shot.rigidbody.isKinematic = false;
        shot.rigidbody.velocity = new Vector3(10, 0, 0);
    }

    public static void ResetLiveShots()
    {
        ShotLauncher.liveShots = new ArrayList();
    }

    public static string LiveShots()
    {
        string names = "";
        foreach (Shot shot in ShotLauncher.liveShots)
            names += (names.Length > 0 ? "," : "") + (shot == null ? "gone" : shot.name);
        return names;
    }

    public static string ShotState(GameObject shot)
    {
        Shot script = shot == null ? null : (Shot)shot.GetComponent(typeof(Shot));
        return (script == null ? "gone" : "bounces " + script.bounces) + " sparks " + CountOf("Spark(Clone)") +
               " booms " + CountOf("Boom(Clone)") + " live " + ShotLauncher.AnyShotAlive();
    }

    public static GameObject MakeExplosive(Vector3 position)
    {
        GameObject barrel = Body("Barrel", 0, position, true, false);
        ((Explosive)barrel.AddComponent(typeof(Explosive))).explosionEffect = Template("Boom");
        return barrel;
    }

    // A prop of the script's kind (named after it), standing where the level places it: a crate leaves a
    // "Debris" clone when it breaks.
    public static GameObject MakeProp(string script, Vector3 position)
    {
        GameObject prop = Body(script, 0, position, false, false);
        Component behaviour = prop.AddComponent(typeof(Breakable).Assembly.GetType(script));
        if (behaviour is Breakable)
            ((Breakable)behaviour).breakEffect = Template("Debris");
        return prop;
    }

    // "standing" or "broken", then the debris left at the prop's place.
    public static string PropState(GameObject prop, Vector3 place)
    {
        int debris = 0;
        foreach (GameObject candidate in Object.FindObjectsOfType(typeof(GameObject)))
            if (candidate.name == "Debris(Clone)" && candidate.transform.position == place)
                debris++;
        return (prop == null ? "broken" : "standing") + " debris " + debris;
    }

    public static string Presence(GameObject body)
    {
        return body == null ? "gone" : "stays";
    }

    public static GameObject MakeSwitch(Vector3 position, bool withPlatform)
    {
        GameObject toggle = Body("Switch", 0, position, false, true);
        ToggleSwitch script = (ToggleSwitch)toggle.AddComponent(typeof(ToggleSwitch));
        if (!withPlatform)
            return toggle;
        GameObject platform = new GameObject("Platform");
        script.platform = (MovingPlatform)platform.AddComponent(typeof(MovingPlatform));
        script.platform.endMarker = new GameObject("End").transform;
        script.platform.endMarker.position = new Vector3(0, 10, 0);
        script.platform.moveTime = 1;
        script.platform.Activate();
        return toggle;
    }

    public static string SwitchState(GameObject toggle)
    {
        ToggleSwitch script = (ToggleSwitch)toggle.GetComponent(typeof(ToggleSwitch));
        return script.isOn + (script.platform != null ? " " + F(script.platform.transform.position.y) : "");
    }

    // The level's scene pieces: score keeper, target registry and a controller over an empty level.
    public static void MakeLevelScene()
    {
        new GameObject("Score").AddComponent(typeof(ScoreKeeper));
        new GameObject("Registry").AddComponent(typeof(TargetRegistry));
        new GameObject("Shots").AddComponent(typeof(LevelShotList));
        PlayerPrefs.SetString(GameLiterals.Preferences.LevelName, "probe.emptylevel");
        PlayerPrefs.SetInt(GameLiterals.Preferences.LevelNumber, 0);
        TextTableLoader.Unload();
        new GameObject("Controller").AddComponent(typeof(LevelController));
    }

    // The rest of the level's singletons: a scene flash, the shots' queue anchor, a camera shake under the main
    // camera and the panels' navigator.
    public static void MakeLevelSingletons()
    {
        new GameObject("Panels").AddComponent(typeof(UIPanelNavigator));
        new GameObject("Flash").AddComponent(typeof(SceneFlash));
        new GameObject("Anchor").AddComponent(typeof(ShotQueueAnchor));
        GameObject camera = new GameObject("Camera");
        camera.AddComponent<Camera>();
        camera.tag = "MainCamera";
        camera.AddComponent(typeof(CameraShake));
    }

    // The static fields of the game's and the framework's scripts that still hold a destroyed engine object,
    // alone or among the items of an array or list, as "Class.field" separated by spaces; empty when none does.
    // Whatever such a field holds stays reachable from scripts, so unloading unused assets keeps it.
    public static string StaticsHoldingDestroyedObjects()
    {
        string found = "";
        foreach (System.Type anchor in new System.Type[] { typeof(LevelController), typeof(SpriteRoot) })
            foreach (System.Type type in anchor.Assembly.GetTypes())
            {
                if (type.ContainsGenericParameters)
                    continue;
                const BindingFlags kStatics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic |
                                              BindingFlags.DeclaredOnly;
                foreach (FieldInfo field in type.GetFields(kStatics))
                    if (!field.IsLiteral && HoldsDestroyed(field.GetValue(null)))
                        found += (found.Length > 0 ? " " : "") + type.Name + "." + field.Name;
            }
        return found;
    }

    private static bool IsDestroyed(object value)
    {
        Object engineObject = value as Object;
        return (object)engineObject != null && engineObject == null;
    }

    private static bool HoldsDestroyed(object value)
    {
        if (IsDestroyed(value))
            return true;
        IEnumerable items = value as IEnumerable;
        if (items == null || value is string)
            return false;
        foreach (object item in items)
            if (IsDestroyed(item))
                return true;
        return false;
    }

    // A standing target, with a shell (pieces and a cap) and a weak spot when asked.
    public static GameObject MakeTarget(Vector3 position, bool shell, bool weakSpot)
    {
        GameObject target = MakeInactiveTriggerBody("Target", GameLayers.Target, position);
        Target script = (Target)target.AddComponent(typeof(Target));
        script.deathEffectPrefab = Template("Poof");
        GameObject part = Child(target, "Part", true);
        script.looseParts = new GameObject[] { part };
        if (shell)
        {
            script.shatterable = true;
            script.intactShell = Child(target, "Shell", false);
            script.shellPieces = new Rigidbody[] { Child(target, "Piece", true).rigidbody };
            script.cap = Child(target, "Cap", true).rigidbody;
        }
        if (weakSpot)
        {
            GameObject spot = Child(target, "WeakSpot", false);
            spot.AddComponent<SphereCollider>().isTrigger = true;
            ((TargetWeakSpot)spot.AddComponent(typeof(TargetWeakSpot))).target = script;
            script.weakSpotPart = Child(target, "Eye", false);
            GameObject burst = Child(target, "Burst", false);
            ((ParticleEmitter)burst.AddComponent("EllipsoidParticleEmitter")).emit = false;
            script.weakSpotEffect = (ParticleBurst)burst.AddComponent(typeof(ParticleBurst));
        }
        target.active = true;
        return target;
    }

    // An inactive object of the layer at the position with a kinematic trigger box: the root of a target or a
    // walker, activated once its scripts are set up.
    public static GameObject MakeInactiveTriggerBody(string name, int layer, Vector3 position)
    {
        GameObject body = new GameObject(name);
        body.active = false;
        body.layer = layer;
        body.transform.position = position;
        body.AddComponent<BoxCollider>().isTrigger = true;
        body.AddComponent<Rigidbody>().isKinematic = true;
        return body;
    }

    public static GameObject Child(GameObject parent, string name, bool withBody)
    {
        GameObject child = new GameObject(name);
        child.transform.parent = parent.transform;
        child.transform.localPosition = Vector3.zero;
        if (withBody)
        {
            child.AddComponent<BoxCollider>();
            child.AddComponent<Rigidbody>();
        }
        return child;
    }

    public static GameObject WeakSpotOf(GameObject target)
    {
        return target.transform.Find("WeakSpot").gameObject;
    }

    public static string HitTarget(GameObject target, bool viaWeakSpot, bool byShot)
    {
        Target script = (Target)target.GetComponent(typeof(Target));
        return script == null ? "dead"
                              : script.Hit(5, Vector3.right, target.transform.position, viaWeakSpot, byShot, false,
                                           false).ToString();
    }

    public static string TargetState(GameObject target)
    {
        Target script = (Target)target.GetComponent(typeof(Target));
        Transform shell = target.transform.Find("Shell");
        Transform cap = target.transform.Find("Cap");
        return (script == null ? "dead" : "alive") + " shell " + (shell != null && shell.gameObject.active) +
               " cap " + (cap != null) + " eye " + (target.transform.Find("Eye") != null) + " spot " +
               (target.transform.Find("WeakSpot") != null &&
                target.transform.Find("WeakSpot").GetComponent(typeof(TargetWeakSpot)) != null) + " score " +
               ScoreKeeper.GetScore() + " targets " + TargetRegistry.Count();
    }
}
