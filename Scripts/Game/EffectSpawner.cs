using OxbelEngine;

// Puts an effect from the resources where it stands, beside itself, at start: the second of its names.
public class EffectSpawner : MonoBehaviour
{
    public string resourceName1 = "";
    public string resourceName2 = "";
    public string resourceName3 = "";

    void Start()
    {
        Spawn(resourceName2);
    }

    public void Spawn(string resourceName)
    {
        if (string.IsNullOrEmpty(resourceName))
            return;
        Object found = Resources.Load(resourceName);
        if (found == null)
        {
            Debug.LogError("Effect spawner " + name + ": \"" + resourceName + "\" is not among the resources");
            return;
        }
        GameObject effect = (GameObject)Instantiate(found, transform.position, transform.rotation);
        effect.transform.parent = transform.parent;
    }
}
