#pragma once
#include <memory>
#include <string>

#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppTextInput.h"
#include "Platform/AppKit/AppToolbar.h"

class KeyboardViewController;

// Owns the on-screen keyboard's text and its input controls: a single-line text field in a toolbar beside a
// Done button, or a multi-line text view above a toolbar holding only a Done button. It follows the platform
// keyboard's notifications to place the controls above the keyboard. One per process. Main thread.
class KeyboardDelegate : public KeyboardObserver, public TextInputDelegate
{
public:
    explicit KeyboardDelegate(KeyboardViewController& controller);
    ~KeyboardDelegate() override;

    void Show(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& placeholder);
    void Hide();

    // Done buttons and the return key: keep the control's text, then hide.
    void TextFieldDone();
    void TextViewDone();
    bool TextInputShouldReturn(AppTextInput* input) override;

    void KeyboardDidShow(const KeyboardNotification& notification) override;
    void KeyboardWillHide(const KeyboardNotification& notification) override;

    std::string text;
    std::unique_ptr<AppTextInput> textView;
    std::unique_ptr<AppTextInput> textField;
    AppTextInput* inputView = nullptr;
    std::unique_ptr<AppToolbar> viewToolbar;
    std::unique_ptr<AppToolbar> fieldToolbar;
    AppToolbar* toolbar = nullptr;
    bool multiline = false;
    bool active = false;
    bool done = false;
    bool visible = false;

private:
    KeyboardViewController& m_Controller;
};
