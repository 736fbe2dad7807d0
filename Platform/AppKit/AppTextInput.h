#pragma once
#include <string>

#include "Platform/AppKit/AppView.h"

class AppTextInput;

// Told when the user presses the return key of a single-line input; answering true accepts it.
class TextInputDelegate
{
public:
    virtual ~TextInputDelegate() = default;
    virtual bool TextInputShouldReturn(AppTextInput* input) = 0;
};

// A text control edited with the on-screen keyboard: a single-line field or a multi-line text view. It
// brings the keyboard up when it becomes first responder (only while it sits in a window) and takes the
// keys typed on it. Main thread.
class AppTextInput : public AppView
{
public:
    // How the keyboard and the control look and behave; the numbers are the platform's own.
    struct Traits
    {
        int keyboardType = 0;       // 0 default ... 7 e-mail address
        int autocorrectionType = 0; // 0 default, 1 none
        bool isSecure = false;
        int keyboardAppearance = 0; // 0 default, 1 alert
        int returnKeyType = 0;
        float fontSize = 17.0F;
        int borderStyle = 0;     // 3 rounded rectangle
        int clearButtonMode = 0; // 1 while editing
    };

    AppTextInput(const AppRect& frame, bool isMultiline);
    ~AppTextInput() override;

    bool IsMultiline() const { return m_IsMultiline; }
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    void SetPlaceholder(const std::string& text) { m_Placeholder = text; }
    Traits& GetTraits() { return m_Traits; }
    const Traits& GetTraits() const { return m_Traits; }
    void SetDelegate(TextInputDelegate* delegate) { m_Delegate = delegate; }

    // False (nothing shown) when the control is in no window.
    bool BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;

    // Keys typed on the keyboard (UTF-8 text; a backspace removes one whole character).
    void InsertText(const std::string& text);
    void DeleteBackward();
    // Return: a new line in a multi-line control; in a single-line field the delegate decides.
    void PressReturn();

private:
    bool m_IsMultiline;
    std::string m_Text;
    std::string m_Placeholder;
    Traits m_Traits;
    TextInputDelegate* m_Delegate = nullptr;
};
