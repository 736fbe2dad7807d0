using OxbelEngine;

// Puts the screen's variant of a prefab (loaded by resource name) under its own object, at the origin.
public class LowResVariant : MonoBehaviour
{
    public string lowResName;
    public string normalName;

    void Start()
    {
        transform.position = Vector3.zero;
        string name = ScreenInfo.IsLowResolution() ? lowResName : normalName;
        Object prefab = Resources.Load(name);
        if (prefab == null)
        {
            Debug.LogError("LowResVariant: no resource \"" + name + "\" to instantiate");
            return;
        }
        GameObject variant = Instantiate(prefab, Vector3.zero, Quaternion.identity) as GameObject;
        if (variant != null)
            variant.transform.parent = transform;
    }
}
