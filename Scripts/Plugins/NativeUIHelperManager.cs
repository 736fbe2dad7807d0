using System;
using System.Collections;
using OxbelEngine;

// Receives the native UI package's answers on the object named "NativeUIHelperManager", which this component
// names its object at awake; a scene must carry it.
public class NativeUIHelperManager : MonoBehaviour
{
    public static event Action<string> alertViewClickedButtonEvent;
    public static event Action alertPromptCancelledEvent;
    public static event Action<string> alertPromptEnteredTextEvent;
    public static event Action<string, string> alertPromptEnteredTwoTextsEvent;
    public static event Action<string> mailComposerFinishedWithResultEvent;
    public static event Action<string> smsComposerFinishedWithResultEvent;
    public static event Action imagePickerDidCancelEvent;
    public static event Action<string> imageSavedToDocumentsEvent;
    public static event Action<string> remoteRegistrationDidSucceedEvent;
    public static event Action<string> remoteRegistrationFailedEvent;
    public static event Action pushServiceRegistrationDidSucceedEvent;
    public static event Action<string> pushServiceRegistrationDidFailEvent;

    void Awake()
    {
        gameObject.name = GetType().Name;
    }

    // A coroutine that downloads an image: onError gets the request's error text, onTexture the texture (which
    // after an error is the request's error picture). Disposing the routine while it waits abandons it: the
    // request is disposed and neither callback is called. No script of the game starts it.
    public static IEnumerator LoadTextureFromUrl(string url, Action<Texture2D> onTexture, Action<string> onError)
    {
        WWW request = new WWW(url);
        try
        {
            yield return request;
            if (request.error != null && onError != null)
                onError(request.error);
            Texture2D texture = request.texture;
            if (texture != null && onTexture != null)
                onTexture(texture);
        }
        finally
        {
            request.Dispose();
        }
    }

    public void alertViewClickedButton(string text)
    {
        if (alertViewClickedButtonEvent != null)
            alertViewClickedButtonEvent(text);
    }

    public void alertPromptCancelled(string empty)
    {
        if (alertPromptCancelledEvent != null)
            alertPromptCancelledEvent();
    }

    // One text, or two joined by "|||"; any other number of parts raises nothing.
    public void alertPromptEnteredText(string text)
    {
        string[] parts = text.Split(new string[] { "|||" }, StringSplitOptions.None);
        if (parts.Length == 1 && alertPromptEnteredTextEvent != null)
            alertPromptEnteredTextEvent(parts[0]);
        else if (parts.Length == 2 && alertPromptEnteredTwoTextsEvent != null)
            alertPromptEnteredTwoTextsEvent(parts[0], parts[1]);
    }

    public void mailComposerFinishedWithResult(string text)
    {
        if (mailComposerFinishedWithResultEvent != null)
            mailComposerFinishedWithResultEvent(text);
    }

    public void smsComposerFinishedWithResult(string text)
    {
        if (smsComposerFinishedWithResultEvent != null)
            smsComposerFinishedWithResultEvent(text);
    }

    public void imagePickerDidCancel(string empty)
    {
        if (imagePickerDidCancelEvent != null)
            imagePickerDidCancelEvent();
    }

    public void imageSavedToDocuments(string text)
    {
        if (imageSavedToDocumentsEvent != null)
            imageSavedToDocumentsEvent(text);
    }

    public void remoteRegistrationDidSucceed(string text)
    {
        if (remoteRegistrationDidSucceedEvent != null)
            remoteRegistrationDidSucceedEvent(text);
    }

    public void remoteRegistrationFailed(string text)
    {
        if (remoteRegistrationFailedEvent != null)
            remoteRegistrationFailedEvent(text);
    }

    public void pushServiceRegistrationDidSucceed(string empty)
    {
        if (pushServiceRegistrationDidSucceedEvent != null)
            pushServiceRegistrationDidSucceedEvent();
    }

    public void pushServiceRegistrationDidFail(string text)
    {
        if (pushServiceRegistrationDidFailEvent != null)
            pushServiceRegistrationDidFailEvent(text);
    }
}
