// The native UI package's native entry points on the desktop. Alerts, prompts and screens are modal views that
// pause the player; web pages are logged, never fetched; mail is written to an .eml file only when a test turned
// the stand-in on; there is no SMS, camera, photo library or push service. Scripts call on the main thread;
// every answer is sent from the packages' worker.
#define OXBEL_LOG_FILE "Platform/Services/NativeUIPlugin"
#include <string>
#include <unistd.h>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Services/ImageFiles.h"
#include "Platform/Services/MailMessage.h"
#include "Platform/Services/NativeUIService.h"
#include "Platform/Services/PluginEntryPoints.h"
#include "Platform/Services/PluginHost.h"
#include "Platform/Services/ServiceFiles.h"
#include "Platform/Services/ZipExtractor.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The scripts' object that every answer in this file is posted to; each PostAnswer names one of
// its methods.
const char kNativeUIReceiver[] = "NativeUIHelperManager";
// Joins the two fields of a two-field prompt into one answer text, so entering "ann" and "secret"
// posts "ann|||secret" for the scripts to split.
const char kPromptSeparator[] = "|||";
// EndsWith compares case by case, so "shot.PNG" is refused.
const char kPngExtension[] = ".png";

NativeUIService& Service()
{
    return NativeUIService::Shared();
}

// The size check comes first, so the compare never starts before the text. EndsWith("a.png",
// ".png") compares the last 4 of 5 characters, while EndsWith("png", ".png") is false without
// comparing.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The buttons are captured by value because the view is answered after this call returns. The
// answer's button index picks the posted title from that copy.
void ShowAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons)
{
    AppModalView view;
    view.title = title;
    view.message = message;
    view.buttons = buttons;
    PresentPackageView(
        view, true,
        [buttons](const AppModalAnswer& answer)
        { PostAnswer(kNativeUIReceiver, "alertViewClickedButton", buttons[static_cast<size_t>(answer.button)]); });
}

// The texts passed in become the fields; the callers pass the script's placeholders. The Cancel
// and OK buttons are fixed, so index 0 is always Cancel.
void ShowPrompt(const std::string& title, const std::string& message, std::vector<std::string> fields)
{
    AppModalView view;
    view.title = title;
    view.message = message;
    // rfind at position 0 matches only a prefix, so "password" or "passwordAgain" hides the second
    // field but "Your password" does not. A one-field prompt never hides its text. This must run
    // before fields is moved away below.
    view.isLastFieldSecure = fields.size() == 2 && fields[1].rfind("password", 0) == 0;
    view.fields = std::move(fields);
    view.buttons = {"Cancel", "OK"};
    PresentPackageView(view, true,
                       [](const AppModalAnswer& answer)
                       {
                           // Cancel posts empty text and drops whatever was typed.
                           if (answer.button == 0)
                           {
                               PostAnswer(kNativeUIReceiver, "alertPromptCancelled", "");
                               return;
                           }
                           // With one field its text alone is posted; with two, the texts are
                           // joined by the separator.
                           std::string text = answer.fields[0];
                           if (answer.fields.size() == 2)
                               text += kPromptSeparator + answer.fields[1];
                           PostAnswer(kNativeUIReceiver, "alertPromptEnteredText", text);
                       });
}

// The review alert does not pause the player, and any of its buttons resumes it.
void ShowReviewAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons)
{
    AppModalView view;
    view.title = title;
    view.message = message;
    view.buttons = std::move(buttons);
    // The button index goes to the service, not the scripts, so this alert posts no answer itself.
    // The order of the callers' buttons decides what each index means there.
    PresentPackageView(view, false, [](const AppModalAnswer& answer) { Service().AnswerReviewAlert(answer.button); });
}

void ShowMailComposer(MailMessage message)
{
    if (!Service().IsMailStandInEnabled())
        return;
    // A recipient is filled in only when it looks like an address.
    if (message.to.find('@') == std::string::npos)
        message.to.clear();
    // The preview shows only the recipient and subject; the body and attachments travel in the
    // copy of message captured below.
    AppModalView view;
    view.title = "New Message";
    view.message = "To: " + message.to + "\nSubject: " + message.subject;
    view.buttons = {"Cancel", "Send"};
    PresentPackageView(view, true,
                       [message](const AppModalAnswer& answer)
                       {
                           std::string path;
                           // WriteMailFile runs only for Send, so Cancel never touches the disk.
                           // Send posts "Sent" or "Failed" by whether the file was written into
                           // the documents' "Mail" folder.
                           const char* result = answer.button == 0 ? "Cancelled"
                                                : WriteMailFile(message, AppPaths::GetDocumentsPath() + "/Mail", path)
                                                    ? "Sent"
                                                    : "Failed";
                           PostAnswer(kNativeUIReceiver, "mailComposerFinishedWithResult", result);
                       });
}

// Fills only the text fields and the HTML flag; callers add any attachments afterwards.
MailMessage MakeMail(const char* toAddress, const char* subject, const char* body, bool isHTML)
{
    MailMessage message;
    message.to = ArgumentText(toAddress);
    message.subject = ArgumentText(subject);
    message.body = ArgumentText(body);
    message.isHTML = isHTML;
    return message;
}

// An attachment is read only from the documents and caches folders: a script must not mail any file it names.
bool ReadAttachment(const std::string& path, std::string& bytes)
{
    // Existence is checked first, so a missing file gets its own message before the folder rule is
    // tried.
    if (access(path.c_str(), F_OK) != 0)
    {
        PrintConsole("Cannot file attachment at path: %s\n", path.c_str());
        return false;
    }
    RETURN_IF(!IsFileInsideFolders(path, {AppPaths::GetDocumentsPath(), AppPaths::GetCachesPath()}), false,
              "The mail attachment %s is outside the documents and caches folders; no mail is shown", path.c_str());
    // Only a complete read counts; any other result of ReadServiceFile means no mail is shown.
    return ReadServiceFile(path, bytes) == ServiceFileRead::kRead;
}

bool WritePng(const std::string& path, const std::string& png)
{
    // The documents folder is created first because the file goes straight into it; the write is
    // skipped if that fails.
    return AppPaths::CreateFolders(AppPaths::GetDocumentsPath()) && WriteFileAtomically(path, png);
}
} // namespace

// C linkage keeps these names unmangled, as the entry-point table below lists them by name.
extern "C"
{
    // The checks run in order: extension, plain name, snapshot. "shots/a.png" passes the first and
    // fails the second, so the file can only land directly in the documents folder. Returns false
    // on any failure, else the write's result.
    bool _nativeUIHelperTakeScreenShot(const char* fileName)
    {
        std::string name = ArgumentText(fileName);
        if (!EndsWith(name, kPngExtension))
        {
            PrintConsole("file must have .png extension\n");
            return false;
        }
        RETURN_IF(!IsPlainFileName(name), false, "The screenshot name %s must be a file name without folders",
                  name.c_str());
        std::string png;
        RETURN_IF(!TakeSnapshotPng(png), false, "The screenshot %s cannot be taken: the game view has no image",
                  name.c_str());
        return WritePng(AppPaths::GetDocumentsPath() + "/" + name, png);
    }

    char* _nativeUIHelperGetCurrentLanguage()
    {
        return CopyResultText(NativeUIService::GetCurrentLanguage());
    }

    // The desktop bundle has no string tables: the default value, or the key when there is none.
    char* _nativeUIHelperGetLocalizedString(const char* key, const char* defaultValue)
    {
        std::string value = ArgumentText(defaultValue);
        // An empty default counts as none: ("title", "") gives "title" and ("title", "Title")
        // gives "Title".
        return CopyResultText(value.empty() ? ArgumentText(key) : value);
    }

    void _nativeUIHelperShowAlertWithTitleMessageAndButton(const char* title, const char* message,
                                                           const char* buttonTitle)
    {
        // One button, so whatever is clicked, its title is posted.
        ShowAlert(ArgumentText(title), ArgumentText(message), {ArgumentText(buttonTitle)});
    }

    void _nativeUIHelperShowAlertWithTitleMessageAndButtons(const char* title, const char* message,
                                                            const char* cancelButtonTitle, const char* otherButtonTitle)
    {
        // The cancel title comes first, making it index 0 of the answer.
        ShowAlert(ArgumentText(title), ArgumentText(message),
                  {ArgumentText(cancelButtonTitle), ArgumentText(otherButtonTitle)});
    }

    void _nativeUIHelperSetPromptColors(unsigned int borderColor, unsigned int gradientStopOne,
                                        unsigned int gradientStopTwo)
    {
        // Only stored, converted by the service; the prompt views built in this file do not read
        // them.
        Service().SetPromptColors(borderColor, gradientStopOne, gradientStopTwo);
    }

    void _nativeUIHelperShowPromptWithOneField(const char* title, const char* message, const char* placeHolder)
    {
        // The single text becomes the field's placeholder and is never treated as secure.
        ShowPrompt(ArgumentText(title), ArgumentText(message), {ArgumentText(placeHolder)});
    }

    void _nativeUIHelperShowPromptWithTwoFields(const char* title, const char* message, const char* placeHolder1,
                                                const char* placeHolder2)
    {
        // A second placeholder starting with "password" makes that field secure (see ShowPrompt).
        ShowPrompt(ArgumentText(title), ArgumentText(message),
                   {ArgumentText(placeHolder1), ArgumentText(placeHolder2)});
    }

    void _nativeUIHelperShowWebPage(const char* url)
    {
        std::string address = ArgumentText(url);
        PrintConsole("web page (not fetched): %s\n", address.c_str());
        AppModalView view;
        view.title = "Web Page";
        view.message = address;
        view.buttons = {"Done"};
        // A null callback: closing the view posts nothing to the scripts.
        PresentPackageView(view, true, nullptr);
    }

    bool _nativeUIHelperIsEmailAvailable()
    {
        return Service().IsMailStandInEnabled();
    }

    bool _nativeUIHelperIsSMSAvailable()
    {
        return false;
    }

    void _nativeUIHelperShowMailComposer(const char* toAddress, const char* subject, const char* body, bool isHTML)
    {
        ShowMailComposer(MakeMail(toAddress, subject, body, isHTML));
    }

    void _nativeUIHelperShowMailComposerWithScreenshot(const char* toAddress, const char* subject, const char* body,
                                                       bool isHTML)
    {
        // Checked here as well, so no snapshot is taken when no view will be shown.
        if (!Service().IsMailStandInEnabled())
            return;
        MailMessage message = MakeMail(toAddress, subject, body, isHTML);
        MailMessage::Attachment screenshot{"image.png", "image/png", std::string()};
        // If the snapshot fails, the mail is still shown, just without "image.png".
        if (TakeSnapshotPng(screenshot.bytes))
            message.attachments.push_back(std::move(screenshot));
        ShowMailComposer(std::move(message));
    }

    void _nativeUIHelperShowMailComposerWithAttachment(const char* filePath, const char* mimeType,
                                                       const char* attachmentFileName, const char* toAddress,
                                                       const char* subject, const char* body, bool isHTML)
    {
        if (!Service().IsMailStandInEnabled())
            return;
        MailMessage::Attachment attachment{ArgumentText(attachmentFileName), ArgumentText(mimeType), std::string()};
        // A missing file, or one outside the documents and caches folders, ends the call with no
        // view and no answer. The attachment keeps the script's file name and MIME type.
        if (!ReadAttachment(ArgumentText(filePath), attachment.bytes))
            return;
        MailMessage message = MakeMail(toAddress, subject, body, isHTML);
        message.attachments.push_back(std::move(attachment));
        ShowMailComposer(std::move(message));
    }

    // Does nothing and posts nothing, in line with IsSMSAvailable returning false.
    void _nativeUIHelperShowSMSComposer(const char*) {}

    void _nativeUIHelperShowActivityView()
    {
        // No indicator is drawn on the desktop; the state is kept in the service and logged.
        Service().SetActivity(NativeUIService::Activity::kFullScreen, std::string());
        PrintConsole("activity indicator shown\n");
    }

    void _nativeUIHelperHideActivityView()
    {
        Service().SetActivity(NativeUIService::Activity::kNone, std::string());
        PrintConsole("activity indicator hidden\n");
    }

    void _nativeUIHelperShowBezelActivityViewWithLabel(const char* label)
    {
        Service().SetActivity(NativeUIService::Activity::kBezelWithLabel, ArgumentText(label));
        PrintConsole("activity indicator shown: %s\n", ArgumentText(label).c_str());
    }

    void _nativeUIHelperShowBezelActivityViewWithImage(const char* label, const char*)
    {
        // The image argument is ignored; only the label is kept.
        Service().SetActivity(NativeUIService::Activity::kBezelWithImage, ArgumentText(label));
        PrintConsole("activity indicator shown: %s\n", ArgumentText(label).c_str());
    }

    void _nativeUIHelperAskForReview(int launchCount, int hoursBetweenPrompts, const char* title, const char* message,
                                     const char* reviewUrl)
    {
        // The service's rule decides whether to show. The buttons' order matches its indexes: 0
        // reminds later, 1 rates, 2 never asks again.
        if (Service().RecordReviewRequest(launchCount, hoursBetweenPrompts, ArgumentText(reviewUrl)))
            ShowReviewAlert(ArgumentText(title), ArgumentText(message),
                            {"Remind me later", "Yes, rate it!", "Don't ask again"});
    }

    void _nativeUIHelperAskForReviewImmediately(const char* title, const char* message, const char* reviewUrl)
    {
        // Skips the rule and only sets the URL. "Cancel" is index 0 (ask again later) and "OK!"
        // index 1 (marks this version reviewed and opens the URL).
        Service().SetReviewUrl(ArgumentText(reviewUrl));
        ShowReviewAlert(ArgumentText(title), ArgumentText(message), {"Cancel", "OK!"});
    }

    // There is no camera: the photo library comes up at once, and the desktop's holds no photos.
    void _nativeUIHelperPromptForPhoto(float scale)
    {
        // The scale is stored for later use. The view's only button posts imagePickerDidCancel, so
        // the scripts always see a cancel.
        Service().SetPhotoScale(scale);
        AppModalView view;
        view.title = "Photos";
        view.message = "No photos.";
        view.buttons = {"Cancel"};
        PresentPackageView(view, true,
                           [](const AppModalAnswer&) { PostAnswer(kNativeUIReceiver, "imagePickerDidCancel", ""); });
    }

    void _nativeUIHelperResizeImageAtPath(const char* path, float width, float height)
    {
        // Posts no answer; the result stays with ResizeImageFile.
        ResizeImageFile(ArgumentText(path), width, height);
    }

    // The desktop's photo album is the "Photos" folder inside the application's home.
    void _nativeUIHelperSaveImageToPhotoAlbum(const char* path)
    {
        std::string source = ArgumentText(path);
        std::string bytes;
        if (!IsImageFile(source) || ReadServiceFile(source, bytes) != ServiceFileRead::kRead)
            return;
        // The part after the last slash: "/a/b/c.png" gives "c.png". With no slash, rfind's npos
        // plus one wraps to 0, so the whole path is the name.
        std::string name = source.substr(source.rfind('/') + 1);
        WriteFileAtomically(AppPaths::GetHomePath() + "/Photos/" + name, bytes);
    }

    void _nativeUIHelperSetPushServiceCredentials(const char* appKey, const char* appSecret)
    {
        // Kept in memory in the service.
        Service().SetPushCredentials(ArgumentText(appKey), ArgumentText(appSecret));
    }

    void _nativeUIHelperRegisterForRemoteNotifications(int)
    {
        // Registration fails at once, posted to the scripts like any other answer.
        PostAnswer(kNativeUIReceiver, "remoteRegistrationFailed", "not supported");
    }

    int _nativeUIHelperGetEnabledRemoteNotificationTypes()
    {
        // No notification types are ever enabled.
        return 0;
    }

    int _nativeUIHelperGetBadgeCount()
    {
        return Service().GetBadgeCount();
    }

    void _nativeUIHelperSetBadgeCount(int count)
    {
        // Kept only in the service; no icon badge is set.
        Service().SetBadgeCount(count);
    }

    // The destination is one folder directly inside the documents folder.
    bool _nativeUIHelperUnzipFile(const char* zipPath, const char* destinationFolder)
    {
        std::string name = ArgumentText(destinationFolder);
        // A name with folders, such as "a/b", is refused before any folder is made.
        RETURN_IF(!IsPlainFileName(name), false,
                  "Cannot unzip into \"%s\": the destination must be one folder name inside the documents folder",
                  name.c_str());
        std::string destination = AppPaths::GetDocumentsPath() + "/" + name;
        // The folder must exist before extraction; UnzipArchive's result is returned as is.
        RETURN_IF(!AppPaths::CreateFolders(destination), false, "Cannot unzip: the folder %s cannot be created",
                  destination.c_str());
        return UnzipArchive(ArgumentText(zipPath), destination);
    }

    int _nativeUIHelperGetStatusBarOrientation()
    {
        return Application::Shared().GetInterfaceOrientation();
    }
}

// Appends every extern "C" function above, in the same order, so a new entry point must also be
// listed here.
void AppendNativeUIEntryPoints(std::vector<PluginEntryPoint>& entries)
{
    entries.insert(entries.end(), {
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperTakeScreenShot),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperGetCurrentLanguage),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperGetLocalizedString),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowAlertWithTitleMessageAndButton),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowAlertWithTitleMessageAndButtons),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperSetPromptColors),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowPromptWithOneField),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowPromptWithTwoFields),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowWebPage),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperIsEmailAvailable),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperIsSMSAvailable),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowMailComposer),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowMailComposerWithScreenshot),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowMailComposerWithAttachment),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowSMSComposer),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowActivityView),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperHideActivityView),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowBezelActivityViewWithLabel),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperShowBezelActivityViewWithImage),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperAskForReview),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperAskForReviewImmediately),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperPromptForPhoto),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperResizeImageAtPath),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperSaveImageToPhotoAlbum),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperSetPushServiceCredentials),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperRegisterForRemoteNotifications),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperGetEnabledRemoteNotificationTypes),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperGetBadgeCount),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperSetBadgeCount),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperUnzipFile),
                                      OXBEL_PLUGIN_ENTRY(_nativeUIHelperGetStatusBarOrientation),
                                  });
}
