/*
 * A text control that claims the shared keyboard when it becomes first responder and edits its own
 * UTF-8 text from the keys the keyboard forwards.
 */
#include "Platform/AppKit/AppTextInput.h"

#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppWindow.h"

AppTextInput::AppTextInput(const AppRect& frame, bool isMultiline) : AppView(frame), m_IsMultiline(isMultiline) {}

AppTextInput::~AppTextInput()
{
    // Detaching here keeps the keyboard from holding a pointer to a destroyed control.
    ResignFirstResponder();
}

static bool IsInWindow(const AppView* view)
{
    const AppView* root = view;
    // Walks up to the root of the view tree; only a tree whose root is a window counts.
    while (root->GetSuperview())
        root = root->GetSuperview();
    return dynamic_cast<const AppWindow*>(root) != nullptr;
}

bool AppTextInput::BecomeFirstResponder()
{
    if (!IsInWindow(this))
        return false;
    AppKeyboard::Shared().Attach(this);
    return true;
}

void AppTextInput::ResignFirstResponder()
{
    if (IsFirstResponder())
        AppKeyboard::Shared().Detach(this);
}

bool AppTextInput::IsFirstResponder() const
{
    return AppKeyboard::Shared().GetFirstResponder() == this;
}

void AppTextInput::InsertText(const std::string& text)
{
    m_Text += text;
}

void AppTextInput::DeleteBackward()
{
    // Drop UTF-8 continuation bytes, then the lead byte, so a character is never cut in half.
    while (!m_Text.empty() && (static_cast<unsigned char>(m_Text.back()) & 0xC0) == 0x80)
        m_Text.pop_back();
    if (!m_Text.empty())
        m_Text.pop_back();
}

void AppTextInput::PressReturn()
{
    // Single-line fields never gain a newline, and the delegate's answer is not used here.
    if (m_IsMultiline)
        m_Text += '\n';
    else if (m_Delegate)
        m_Delegate->TextInputShouldReturn(this);
}
