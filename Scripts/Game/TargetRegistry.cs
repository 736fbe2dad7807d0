using System.Collections;
using OxbelEngine;

// The level's live targets: the level is won when the last one leaves, which the level controller hears once.
// While targets remain, one of the ambient sounds plays every 5 to 10 seconds. The first registry of a scene
// serves the class-level calls; each registry's wake-up starts an empty list.
public class TargetRegistry : MonoBehaviour
{
    private const float kMinAmbientWait = 5;
    private const float kMaxAmbientWait = 10;

    private static TargetRegistry s_Instance;
    private static ArrayList s_LiveTargets = new ArrayList();
    private static bool s_Running = true;

    public GameObject[] ambientSources = new GameObject[0];

    void Awake()
    {
        if (s_Instance == null)
            s_Instance = this;
        s_LiveTargets = new ArrayList();
    }

    // The level's targets go with it (see LevelController.OnDestroy).
    void OnDestroy()
    {
        if (!ReferenceEquals(s_Instance, this))
            return;
        s_Instance = null;
        s_LiveTargets = new ArrayList();
    }

    IEnumerator Start()
    {
        s_Running = true;
        while (s_Running)
        {
            yield return new WaitForSeconds(Random.Range(kMinAmbientWait, kMaxAmbientWait));
            if (Count() > 0 && ambientSources.Length > 0)
                SoundSettings.PlayEffect(ambientSources[Random.Range(0, ambientSources.Length)]);
        }
    }

    public static void Register(GameObject target)
    {
        s_LiveTargets.Add(target);
    }

    // Takes a target off the list; when that empties the list the ambient sounds stop and the level is won.
    public static void Unregister(GameObject target)
    {
        if (!s_LiveTargets.Contains(target))
            return;
        s_LiveTargets.Remove(target);
        if (s_LiveTargets.Count > 0)
            return;
        s_Running = false;
        StopAmbientSounds();
        if (LevelController.Instance != null)
            LevelController.Instance.OnAllTargetsDown();
    }

    public static int Count()
    {
        return s_LiveTargets.Count;
    }

    public static void StopAmbientSounds()
    {
        if (s_Instance == null)
            return;
        foreach (GameObject source in s_Instance.ambientSources)
            SoundSettings.StopEffect(source);
    }
}
