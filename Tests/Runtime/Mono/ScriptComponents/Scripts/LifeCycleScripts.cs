using System.Collections;
using OxbelEngine;

// Logs every event method the engine calls.
public class LifeCycleRecorder : MonoBehaviour
{
    void Awake() { ScriptLog.Add("Awake"); }
    void OnEnable() { ScriptLog.Add("OnEnable"); }
    void Start() { ScriptLog.Add("Start"); }
    void Update() { ScriptLog.Add("Update"); }
    void FixedUpdate() { ScriptLog.Add("FixedUpdate"); }
    void LateUpdate() { ScriptLog.Add("LateUpdate"); }
    void OnDisable() { ScriptLog.Add("OnDisable"); }
    void OnDestroy() { ScriptLog.Add("OnDestroy"); }
}

public class MainAndStart : MonoBehaviour
{
    void Main() { ScriptLog.Add("Main"); }
    void Start() { ScriptLog.Add("Start"); }
}

public class ThrowsInUpdate : MonoBehaviour
{
    void Update() { throw new System.InvalidOperationException("update failed on purpose"); }
}

// Adds a component from a script at run time and destroys things.
public class ComponentAdder : MonoBehaviour
{
    public void AddRecorder()
    {
        Component added = gameObject.AddComponent(typeof(LifeCycleRecorder));
        ScriptLog.Add(added != null ? "added" : "not added");
    }

    public void FindSelf()
    {
        ComponentAdder self = gameObject.GetComponent<ComponentAdder>();
        ScriptLog.Add(self == this ? "found self" : "not found");
        Component[] all = gameObject.GetComponents(typeof(MonoBehaviour));
        ScriptLog.Add("components " + all.Length + " " + all.GetType().GetElementType().Name);
        ScriptLog.Add(gameObject.GetComponent("ComponentAdder") == this ? "by name" : "not by name");
    }

    public void DestroySelf()
    {
        Destroy(this);
        ScriptLog.Add(this == null ? "null at once" : "alive until later");
    }

    public void CountScripts()
    {
        Object[] found = FindObjectsOfType(typeof(ComponentAdder));
        ScriptLog.Add("found " + found.Length);
    }

    public void MakeScriptable()
    {
        ScriptableState state = new ScriptableState();
        ScriptLog.Add(state != null ? "scriptable alive" : "scriptable null");
    }
}

public class ScriptableState : ScriptableObject
{
    void OnEnable() { ScriptLog.Add("scriptable OnEnable"); }
    void Awake() { ScriptLog.Add("scriptable Awake"); }
}

// Destroys itself the first time it is disabled.
public class ScriptableSelfDestroyer : ScriptableObject
{
    static object held;
    public void Hold() { held = this; }
    bool destroying;
    void OnDisable()
    {
        ScriptLog.Add("OnDisable");
        if (destroying)
            return;
        destroying = true;
        DestroyImmediate(this);
    }
    void OnDestroy() { ScriptLog.Add("OnDestroy"); }
}

// Receives engine messages with each kind of parameter.
public class EngineMessageReceiver : MonoBehaviour
{
    void OnLevelWasLoaded(int level) { ScriptLog.Add("level " + level); }
    void OnApplicationPause(bool paused) { ScriptLog.Add("pause " + paused); }
    void OnBecameVisible() { ScriptLog.Add("visible"); }
    void OnWillRenderObject() { ScriptLog.Add("will render"); }
    void OnTriggerEnter(Component other) { ScriptLog.Add("trigger " + (other == null ? "null" : other.GetType().Name)); }
    IEnumerator OnApplicationQuit() { ScriptLog.Add("quit 0"); yield return null; ScriptLog.Add("quit 1"); }
}

public class ScriptableLifeCycle : ScriptableObject
{
    void OnEnable() { ScriptLog.Add("OnEnable"); }
    void Awake() { ScriptLog.Add("Awake"); }
    void OnDisable() { ScriptLog.Add("OnDisable"); }
    void OnDestroy() { ScriptLog.Add("OnDestroy"); }
}

// Takes part in the GUI and render passes.
public class PassRecorder : MonoBehaviour
{
    public bool fail;
    void OnGUI()
    {
        ScriptLog.Add("OnGUI");
        if (fail)
            throw new System.ArgumentException("gui failed on purpose");
    }
    void OnRenderObject() { ScriptLog.Add("OnRenderObject"); }
    void Start() { ScriptLog.Add("Start"); }
    public void Fail() { fail = true; }
    void TakesValue(int value) { }
}

// An image filter of its camera that writes down each call.
public class ImageFilterRecorder : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination) { ScriptLog.Add("OnRenderImage"); }
}

// Ends its own game object inside an engine call, then fails or hands back a coroutine to run.
public class DestroysItselfInCalls : MonoBehaviour
{
    public bool inUpdate;

    public void Arm() { inUpdate = true; }
    public void InvokeDestroy() { InvokeRepeating("DestroyAndThrow", 0.0F, 0.01F); }

    void Update()
    {
        if (!inUpdate)
            return;
        ScriptLog.Add("update destroys");
        DestroyImmediate(gameObject);
        throw new System.InvalidOperationException("failed after the destroy");
    }

    void DestroyAndThrow()
    {
        ScriptLog.Add("message destroys");
        DestroyImmediate(gameObject);
        throw new System.InvalidOperationException("failed after the destroy");
    }

    System.Collections.IEnumerator DestroyAndReturnRoutine()
    {
        ScriptLog.Add("routine destroys");
        DestroyImmediate(gameObject);
        return Never();
    }

    System.Collections.IEnumerator Never()
    {
        ScriptLog.Add("never");
        yield return null;
    }
}

// Ends its own game object in Start; its other event methods must not run afterwards.
public class DestroysItselfInStart : MonoBehaviour
{
    void Start()
    {
        ScriptLog.Add("start destroys");
        DestroyImmediate(gameObject);
    }

    void FixedUpdate() { ScriptLog.Add("never"); }
    void Update() { ScriptLog.Add("never"); }
    void LateUpdate() { ScriptLog.Add("never"); }
}

// Ends its own game object in Awake, while it is being added.
public class DestroysItselfInAwake : MonoBehaviour
{
    void Awake()
    {
        ScriptLog.Add("awake destroys");
        DestroyImmediate(gameObject);
    }

    void OnEnable() { ScriptLog.Add("never"); }
    void Update() { ScriptLog.Add("never"); }
}

// Ends its own game object when it is disabled.
public class DestroysItselfInOnDisable : MonoBehaviour
{
    public bool armed;

    public void Arm() { armed = true; }
    public void DisableSelf() { enabled = false; }

    void OnDisable()
    {
        if (!armed)
            return;
        armed = false;
        ScriptLog.Add("disable destroys");
        DestroyImmediate(gameObject);
    }

    void Update() { }
}

// Adds, during its first Update, a script that ends its own game object in Start: that Start runs from the same
// frame's later update passes.
public class SpawnsSelfDestroyer : MonoBehaviour
{
    bool spawned;

    void Update()
    {
        if (spawned)
            return;
        spawned = true;
        new GameObject("Spawned").AddComponent<DestroysItselfInStart>();
    }
}
