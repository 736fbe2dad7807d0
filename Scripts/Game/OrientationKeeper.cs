using OxbelEngine;

// Lets the screen follow the device's orientation on pads: in landscape mode it turns to the two landscape
// orientations, otherwise to the two portrait ones. The first instance lives across scene loads; later ones
// remove themselves.
public class OrientationKeeper : MonoBehaviour
{
    public static bool landscapeMode = true;
    private static OrientationKeeper instance;

    void Awake()
    {
        if (instance != null)
        {
            DestroyImmediate(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject);
    }

    void Update()
    {
        FollowDeviceOrientation();
    }

    // The first pad generation, or a pad's screen.
    public static bool IsPadDevice()
    {
        return iPhoneSettings.generation == 7 || Screen.width == 1024 || Screen.width == 768;
    }

    public void FollowDeviceOrientation()
    {
        if (!IsPadDevice())
            return;
        int device = Input.deviceOrientation;
        if (iPhoneSettings.screenOrientation == device)
            return;
        bool isLandscape = device == 3 || device == 4;
        bool isPortrait = device == 1 || device == 2;
        if (landscapeMode ? isLandscape : isPortrait)
            iPhoneSettings.screenOrientation = device;
    }
}
