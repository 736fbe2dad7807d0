using System.Runtime.InteropServices;

// The native UI package's script side: alerts and prompts, activity indicators, a web page view, mail and SMS,
// the review prompt, photos and images, push notifications and the badge, unzipping, screenshots, language and
// localized strings, and the status-bar orientation. Each call reaches the native package only on the device;
// elsewhere it returns its default and does nothing. Answers arrive later as messages to NativeUIHelperManager.
public class NativeUIHelperBinding
{
    // The language reported off the device.
    public const string DefaultLanguage = "en";

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _nativeUIHelperTakeScreenShot(string fileName);

    // Writes the game view as a PNG file of that name (which must end in ".png") into the documents folder.
    public static bool TakeScreenShot(string fileName)
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperTakeScreenShot(fileName);
        return false;
    }

    [DllImport("__Internal")]
    private static extern string _nativeUIHelperGetCurrentLanguage();

    public static string GetCurrentLanguage()
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperGetCurrentLanguage();
        return DefaultLanguage;
    }

    [DllImport("__Internal")]
    private static extern string _nativeUIHelperGetLocalizedString(string key, string defaultValue);

    public static string GetLocalizedString(string key, string defaultValue)
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperGetLocalizedString(key, defaultValue);
        return string.Empty;
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowAlertWithTitleMessageAndButton(string title, string message,
                                                                                 string buttonTitle);

    public static void ShowAlertWithTitleMessageAndButton(string title, string message, string buttonTitle)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowAlertWithTitleMessageAndButton(title, message, buttonTitle);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowAlertWithTitleMessageAndButtons(string title, string message,
                                                                                  string cancelButtonTitle,
                                                                                  string otherButtonTitle);

    public static void ShowAlertWithTitleMessageAndButtons(string title, string message, string cancelButtonTitle,
                                                           string otherButtonTitle)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowAlertWithTitleMessageAndButtons(title, message, cancelButtonTitle, otherButtonTitle);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperSetPromptColors(uint borderColor, uint gradientStopOne,
                                                              uint gradientStopTwo);

    // Colours as 0xRRGGBBAA.
    public static void SetPromptColors(uint borderColor, uint gradientStopOne, uint gradientStopTwo)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperSetPromptColors(borderColor, gradientStopOne, gradientStopTwo);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowPromptWithOneField(string title, string message,
                                                                     string placeHolder);

    public static void ShowPromptWithOneField(string title, string message, string placeHolder)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowPromptWithOneField(title, message, placeHolder);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowPromptWithTwoFields(string title, string message,
                                                                      string placeHolder1, string placeHolder2);

    // The second field hides what is typed when its placeholder begins with "password".
    public static void ShowPromptWithTwoFields(string title, string message, string placeHolder1, string placeHolder2)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowPromptWithTwoFields(title, message, placeHolder1, placeHolder2);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowWebPage(string url);

    public static void ShowWebPage(string url)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowWebPage(url);
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _nativeUIHelperIsEmailAvailable();

    public static bool IsEmailAvailable()
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperIsEmailAvailable();
        return false;
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _nativeUIHelperIsSMSAvailable();

    public static bool IsSMSAvailable()
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperIsSMSAvailable();
        return false;
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowMailComposer(string toAddress, string subject, string body,
                                                               [MarshalAs(UnmanagedType.I1)] bool isHTML);

    public static void ShowMailComposer(string toAddress, string subject, string body, bool isHTML)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowMailComposer(toAddress, subject, body, isHTML);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowMailComposerWithScreenshot(string toAddress, string subject,
                                                                             string body,
                                                                             [MarshalAs(UnmanagedType.I1)] bool isHTML);

    public static void ShowMailComposerWithScreenshot(string toAddress, string subject, string body, bool isHTML)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowMailComposerWithScreenshot(toAddress, subject, body, isHTML);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowMailComposerWithAttachment(
        string filePath, string mimeType, string attachmentFileName, string toAddress, string subject, string body,
        [MarshalAs(UnmanagedType.I1)] bool isHTML);

    public static void ShowMailComposerWithAttachment(string filePath, string mimeType, string attachmentFileName,
                                                      string toAddress, string subject, string body, bool isHTML)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowMailComposerWithAttachment(filePath, mimeType, attachmentFileName, toAddress, subject,
                                                          body, isHTML);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowSMSComposer(string body);

    public static void ShowSMSComposer(string body)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowSMSComposer(body);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowActivityView();

    public static void ShowActivityView()
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowActivityView();
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperHideActivityView();

    public static void HideActivityView()
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperHideActivityView();
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowBezelActivityViewWithLabel(string label);

    public static void ShowBezelActivityViewWithLabel(string label)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowBezelActivityViewWithLabel(label);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperShowBezelActivityViewWithImage(string label, string imagePath);

    public static void ShowBezelActivityViewWithImage(string label, string imagePath)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperShowBezelActivityViewWithImage(label, imagePath);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperAskForReview(int launchCount, int hoursBetweenPrompts, string title,
                                                           string message, string reviewUrl);

    // Shows the review alert when the package's rule allows it: after launchCount calls, not before
    // hoursBetweenPrompts hours have passed, never again once reviewed or declined for good.
    public static void AskForReview(int launchCount, int hoursBetweenPrompts, string title, string message,
                                    string reviewUrl)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperAskForReview(launchCount, hoursBetweenPrompts, title, message, reviewUrl);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperAskForReviewImmediately(string title, string message, string reviewUrl);

    public static void AskForReviewImmediately(string title, string message, string reviewUrl)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperAskForReviewImmediately(title, message, reviewUrl);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperPromptForPhoto(float scale);

    public static void PromptForPhoto(float scale)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperPromptForPhoto(scale);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperResizeImageAtPath(string path, float width, float height);

    public static void ResizeImageAtPath(string path, float width, float height)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperResizeImageAtPath(path, width, height);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperSaveImageToPhotoAlbum(string path);

    public static void SaveImageToPhotoAlbum(string path)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperSaveImageToPhotoAlbum(path);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperSetPushServiceCredentials(string appKey, string appSecret);

    public static void SetPushServiceCredentials(string appKey, string appSecret)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperSetPushServiceCredentials(appKey, appSecret);
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperRegisterForRemoteNotifications(int types);

    public static void RegisterForRemoteNotifications(int types)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperRegisterForRemoteNotifications(types);
    }

    [DllImport("__Internal")]
    private static extern int _nativeUIHelperGetEnabledRemoteNotificationTypes();

    public static int GetEnabledRemoteNotificationTypes()
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperGetEnabledRemoteNotificationTypes();
        return 0;
    }

    [DllImport("__Internal")]
    private static extern int _nativeUIHelperGetBadgeCount();

    public static int GetBadgeCount()
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperGetBadgeCount();
        return 0;
    }

    [DllImport("__Internal")]
    private static extern void _nativeUIHelperSetBadgeCount(int count);

    public static void SetBadgeCount(int count)
    {
        if (PluginPayload.IsOnDevice())
            _nativeUIHelperSetBadgeCount(count);
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _nativeUIHelperUnzipFile(string zipPath, string destinationFolder);

    // Unpacks the archive into the folder of that name inside the documents folder.
    public static bool UnzipFile(string zipPath, string destinationFolder)
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperUnzipFile(zipPath, destinationFolder);
        return false;
    }

    [DllImport("__Internal")]
    private static extern int _nativeUIHelperGetStatusBarOrientation();

    // 1 is upright portrait.
    public static int GetStatusBarOrientation()
    {
        if (PluginPayload.IsOnDevice())
            return _nativeUIHelperGetStatusBarOrientation();
        return 1;
    }
}
