#pragma once
#include <string>
#include <vector>

class AppTextInput;

// What the keyboard notifications carry: the keyboard's final centre and size in window points. A
// notification may come without this information (hasUserInfo false).
struct KeyboardNotification
{
    bool hasUserInfo = true;
    float centerX = 0.0F;
    float centerY = 0.0F;
    float width = 0.0F;
    float height = 0.0F;
};

class KeyboardObserver
{
public:
    virtual ~KeyboardObserver() = default;
    virtual void KeyboardDidShow(const KeyboardNotification& notification) = 0;
    virtual void KeyboardWillHide(const KeyboardNotification& notification) = 0;
};

// The platform's on-screen keyboard: it appears when a text control becomes first responder, tells the
// observers when it has shown and before it hides, and sends what is typed (the desktop keyboard with a
// display, the event script or a test) to the first responder. It sits at the bottom of the portrait screen.
// Main thread.
class AppKeyboard
{
public:
    static AppKeyboard& Shared();

    void AddObserver(KeyboardObserver* observer);
    void RemoveObserver(KeyboardObserver* observer);

    AppTextInput* GetFirstResponder() const { return m_FirstResponder; }
    bool IsVisible() const { return m_FirstResponder != nullptr; }
    // The keyboard's size in points (default 320 x 216).
    void SetSize(float width, float height);
    KeyboardNotification MakeNotification() const;

    // Called by the text controls.
    void Attach(AppTextInput* input);
    void Detach(AppTextInput* input);

    // Typing into the first responder; without one the keys are lost.
    void TypeText(const std::string& text);
    void Backspace();
    void PressReturn();

private:
    std::vector<KeyboardObserver*> m_Observers;
    AppTextInput* m_FirstResponder = nullptr;
    float m_Width = 320.0F;
    float m_Height = 216.0F;
};
