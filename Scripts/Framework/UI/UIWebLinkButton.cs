using OxbelEngine;

// A button that opens a web address when it fires (after its delay), when the device reaches a network.
public class UIWebLinkButton : UIButton
{
    // Found by the engine's delayed call by name.
    private const string kOpenOperation = "OpenLink";
    private const int kNotReachable = 0;

    public string url;

    public override void OnInput(ref POINTER_INFO pointer)
    {
        base.OnInput(ref pointer);
        if (inputEnabled && !hidden && pointer.eventKind == invokeOn)
            Invoke(kOpenOperation, invokeDelay);
    }

    // Without a network nothing happens.
    public void OpenLink()
    {
        if (iPhoneSettings.internetReachability != kNotReachable)
            Application.OpenURL(url);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIWebLinkButton source = s as UIWebLinkButton;
        if (source != null && (flags & ControlCopyFlags.ClassSettings) != 0)
            url = source.url;
    }

    public static new UIWebLinkButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIWebLinkButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIWebLinkButton)AddToNewObject(typeof(UIWebLinkButton), name, position, rotation);
    }
}
