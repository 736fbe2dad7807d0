using OxbelEngine;

// Removes its object at start on one device model, when turned on.
public class RemoveOnModel : MonoBehaviour
{
    public const string Model = "iPod touch";
    public bool isRemovalEnabled = false;

    void Start()
    {
        if (isRemovalEnabled && iPhoneSettings.model == Model)
            Destroy(gameObject);
    }
}
