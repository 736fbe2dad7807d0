using OxbelEngine;

// Diagnostics: while enabled, writes every event of NativeUIHelperManager to the log.
public class NativeUIHelperEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        NativeUIHelperManager.alertViewClickedButtonEvent += alertViewClickedButton;
        NativeUIHelperManager.alertPromptCancelledEvent += alertPromptCancelled;
        NativeUIHelperManager.alertPromptEnteredTextEvent += alertPromptEnteredText;
        NativeUIHelperManager.alertPromptEnteredTwoTextsEvent += alertPromptEnteredTwoTexts;
        NativeUIHelperManager.mailComposerFinishedWithResultEvent += mailComposerFinishedWithResult;
        NativeUIHelperManager.smsComposerFinishedWithResultEvent += smsComposerFinishedWithResult;
        NativeUIHelperManager.imagePickerDidCancelEvent += imagePickerDidCancel;
        NativeUIHelperManager.imageSavedToDocumentsEvent += imageSavedToDocuments;
        NativeUIHelperManager.remoteRegistrationDidSucceedEvent += remoteRegistrationDidSucceed;
        NativeUIHelperManager.remoteRegistrationFailedEvent += remoteRegistrationFailed;
        NativeUIHelperManager.pushServiceRegistrationDidSucceedEvent += pushServiceRegistrationDidSucceed;
        NativeUIHelperManager.pushServiceRegistrationDidFailEvent += pushServiceRegistrationDidFail;
    }

    void OnDisable()
    {
        NativeUIHelperManager.alertViewClickedButtonEvent -= alertViewClickedButton;
        NativeUIHelperManager.alertPromptCancelledEvent -= alertPromptCancelled;
        NativeUIHelperManager.alertPromptEnteredTextEvent -= alertPromptEnteredText;
        NativeUIHelperManager.alertPromptEnteredTwoTextsEvent -= alertPromptEnteredTwoTexts;
        NativeUIHelperManager.mailComposerFinishedWithResultEvent -= mailComposerFinishedWithResult;
        NativeUIHelperManager.smsComposerFinishedWithResultEvent -= smsComposerFinishedWithResult;
        NativeUIHelperManager.imagePickerDidCancelEvent -= imagePickerDidCancel;
        NativeUIHelperManager.imageSavedToDocumentsEvent -= imageSavedToDocuments;
        NativeUIHelperManager.remoteRegistrationDidSucceedEvent -= remoteRegistrationDidSucceed;
        NativeUIHelperManager.remoteRegistrationFailedEvent -= remoteRegistrationFailed;
        NativeUIHelperManager.pushServiceRegistrationDidSucceedEvent -= pushServiceRegistrationDidSucceed;
        NativeUIHelperManager.pushServiceRegistrationDidFailEvent -= pushServiceRegistrationDidFail;
    }

    void alertViewClickedButton(string text)
    {
        Debug.Log("alertViewClickedButton: " + text);
    }

    void alertPromptCancelled()
    {
        Debug.Log("alertPromptCancelled");
    }

    void alertPromptEnteredText(string text)
    {
        Debug.Log("alertPromptEnteredText: " + text);
    }

    void alertPromptEnteredTwoTexts(string first, string second)
    {
        Debug.Log("alertPromptEnteredTwoTexts: " + first + ", second text: " + second);
    }

    void mailComposerFinishedWithResult(string text)
    {
        Debug.Log("mailComposerFinishedWithResult: " + text);
    }

    void smsComposerFinishedWithResult(string text)
    {
        Debug.Log("smsComposerFinishedWithResult: " + text);
    }

    void imagePickerDidCancel()
    {
        Debug.Log("imagePickerDidCancel");
    }

    void imageSavedToDocuments(string text)
    {
        Debug.Log("imageSavedToDocuments: " + text);
    }

    void remoteRegistrationDidSucceed(string text)
    {
        Debug.Log("remoteRegistrationDidSucceed: " + text);
    }

    void remoteRegistrationFailed(string text)
    {
        Debug.Log("remoteRegistrationFailed: " + text);
    }

    void pushServiceRegistrationDidSucceed()
    {
        Debug.Log("pushServiceRegistrationDidSucceed");
    }

    void pushServiceRegistrationDidFail(string text)
    {
        Debug.Log("pushServiceRegistrationDidFail: " + text);
    }
}
