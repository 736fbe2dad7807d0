/*
 * Tracks which text control holds the on-screen keyboard and tells the registered observers when
 * the keyboard appears or is about to disappear. Text controls call Attach and Detach, and typed
 * keys reach the first responder through TypeText, Backspace and PressReturn. The keyboard is
 * visible exactly when there is a first responder. Each notification carries the keyboard's size,
 * with its centre at the bottom middle of the main screen's bounds.
 */
#include "Platform/AppKit/AppKeyboard.h"

#include <algorithm>

#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/AppTextInput.h"
#include "Platform/AppKit/Application.h"

AppKeyboard& AppKeyboard::Shared()
{
    // Never destroyed: observers that are statics themselves unregister during exit, in any order.
    static AppKeyboard* keyboard = new AppKeyboard;
    return *keyboard;
}

void AppKeyboard::AddObserver(KeyboardObserver* observer)
{
    // Null and already registered observers are ignored, so each observer is told once per event.
    if (observer && std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void AppKeyboard::RemoveObserver(KeyboardObserver* observer)
{
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}

void AppKeyboard::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

KeyboardNotification AppKeyboard::MakeNotification() const
{
    AppRect screen = AppScreen::Main().GetBounds();
    KeyboardNotification notification;
    notification.centerX = screen.width * 0.5F;
    // The keyboard rests on the screen's bottom edge: with the default 320 x 480 bounds and a
    // 216-point height, centerX is 160 and centerY is 480 - 108 = 372.
    notification.centerY = screen.height - m_Height * 0.5F;
    notification.width = m_Width;
    notification.height = m_Height;
    return notification;
}

void AppKeyboard::Attach(AppTextInput* input)
{
    if (m_FirstResponder == input)
        return;
    // Moving the focus between controls keeps the keyboard up: no notifications for the change.
    bool wasVisible = m_FirstResponder != nullptr;
    m_FirstResponder = input;
    if (wasVisible)
        return;
    Application::Shared().SetTextInputEnabled(true);
    KeyboardNotification notification = MakeNotification();
    std::vector<KeyboardObserver*> observers = m_Observers; // an observer may remove itself
    for (KeyboardObserver* observer : observers)
        observer->KeyboardDidShow(notification);
}

void AppKeyboard::Detach(AppTextInput* input)
{
    if (m_FirstResponder != input)
        return;
    // Observers are told before the first responder is cleared, so during KeyboardWillHide the
    // keyboard still reports itself visible.
    KeyboardNotification notification = MakeNotification();
    std::vector<KeyboardObserver*> observers = m_Observers;
    for (KeyboardObserver* observer : observers)
        observer->KeyboardWillHide(notification);
    m_FirstResponder = nullptr;
    Application::Shared().SetTextInputEnabled(false);
}

void AppKeyboard::TypeText(const std::string& text)
{
    if (m_FirstResponder)
        m_FirstResponder->InsertText(text);
}

void AppKeyboard::Backspace()
{
    if (m_FirstResponder)
        m_FirstResponder->DeleteBackward();
}

void AppKeyboard::PressReturn()
{
    if (m_FirstResponder)
        m_FirstResponder->PressReturn();
}
