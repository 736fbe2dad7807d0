/*
 * Holds the process's single keyboard view controller and delegate as statics and creates both
 * lazily. Controller() builds the controller when first needed, and CreateKeyboardDelegate builds
 * the delegate bound to it, so every entry point that uses the delegate calls it first and still
 * works before KeyboardInit. A record keeps the parameters a script opened with, so
 * SetKeyboardActive can show the keyboard again with them, and ControlOf picks the record's text
 * view or text field. The keyboard's text lives in the delegate and is synced with the chosen
 * control on reads and writes.
 */
#include "PlatformDependent/Player/Keyboard.h"

#include <memory>

#include "Platform/AppKit/AppWindow.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/KeyboardDelegate.h"
#include "PlatformDependent/Player/KeyboardRecord.h"
#include "PlatformDependent/Player/KeyboardViewController.h"

static std::unique_ptr<KeyboardViewController> gController;
static std::unique_ptr<KeyboardDelegate> gDelegate;

KeyboardDelegate* GetKeyboardDelegate()
{
    return gDelegate.get();
}
KeyboardViewController* GetKeyboardViewController()
{
    return gController.get();
}

static KeyboardViewController& Controller()
{
    if (!gController)
        gController = std::make_unique<KeyboardViewController>();
    return *gController;
}

void KeyboardInit()
{
    // Called for its side effect of creating the controller; its view joins the window only when a
    // main window exists.
    Controller();
    CreateKeyboardDelegate();
    if (AppWindow* window = GetMainWindow())
        window->AddSubview(&gController->GetView());
}

void KeyboardCleanup()
{
    // The delegate goes first because it holds a reference to the controller.
    gDelegate.reset();
    gController.reset();
}

void CreateKeyboardDelegate()
{
    if (!gDelegate)
        gDelegate = std::make_unique<KeyboardDelegate>(Controller());
}

void KeyboardOpen(KeyboardRecord& record, const std::string& text, int keyboardType, bool autocorrection,
                  bool multiline, bool secure, bool alert, const std::string& placeholder)
{
    record.keyboardType = keyboardType;
    record.placeholder = placeholder;
    record.autocorrection = autocorrection;
    record.multiline = multiline;
    record.secure = secure;
    record.alert = alert;
    CreateKeyboardDelegate();
    // Set before showing, because Show copies the delegate's text into the control it brings up.
    gDelegate->text = text;
    KeyboardShow(keyboardType, autocorrection, multiline, secure, alert, placeholder);
}

void SetKeyboardActive(KeyboardRecord& record, bool active)
{
    if (active)
        KeyboardShow(record.keyboardType, record.autocorrection, record.multiline, record.secure, record.alert,
                     record.placeholder);
    else
        KeyboardHide();
}

void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const std::string& placeholder)
{
    CreateKeyboardDelegate();
    gDelegate->Show(keyboardType, autocorrection, multiline, secure, alert, placeholder);
}

void KeyboardHide()
{
    CreateKeyboardDelegate();
    gDelegate->Hide();
}

// Requires gDelegate; each caller runs CreateKeyboardDelegate first.
static AppTextInput* ControlOf(const KeyboardRecord& record)
{
    return record.multiline ? gDelegate->textView.get() : gDelegate->textField.get();
}

std::string GetKeyboardText(KeyboardRecord& record)
{
    CreateKeyboardDelegate();
    // The shown control always wins; any other control wins only when it is non-empty. Example: a
    // multi-line record whose empty text view was never shown leaves the stored text as it is.
    AppTextInput* control = ControlOf(record);
    // A control that was never shown holds no text of its own: the keyboard's text stands.
    if (control && (control == gDelegate->inputView || !control->GetText().empty()))
        gDelegate->text = control->GetText();
    return gDelegate->text;
}

void SetKeyboardText(KeyboardRecord& record, const std::string& text)
{
    CreateKeyboardDelegate();
    // The control gets the text too, so a later GetKeyboardText does not replace it with the
    // control's older contents.
    if (AppTextInput* control = ControlOf(record))
        control->SetText(text);
    gDelegate->text = text;
}

bool IsKeyboardDone()
{
    // False before any delegate exists, just like IsKeyboardActive.
    return gDelegate && gDelegate->done;
}
bool IsKeyboardActive()
{
    return gDelegate && gDelegate->active;
}

void DestroyKeyboardRecord(KeyboardRecord& record)
{
    // shrink_to_fit asks the string to give back its capacity, beyond just emptying it.
    record.placeholder.clear();
    record.placeholder.shrink_to_fit();
}

void HideKeyboardIfOpen()
{
    if (gDelegate)
        KeyboardHide();
}

void DetachKeyboardView()
{
    // Does nothing until both objects exist; AttachKeyboardView also needs the main window.
    if (gDelegate && gController)
        gController->GetView().RemoveFromSuperview();
}

void AttachKeyboardView()
{
    AppWindow* window = GetMainWindow();
    if (window && gDelegate && gController)
        window->AddSubview(&gController->GetView());
}
