#pragma once
#include <string>

struct KeyboardRecord;
class KeyboardDelegate;
class KeyboardViewController;

// The native side of the scripts' on-screen keyboard: one keyboard for the process, opened and read through
// the script keyboard objects' records. Main thread.

// Once at start-up (after the main window exists): the hidden keyboard view and its delegate.
void KeyboardInit();
// At shutdown: removes the keyboard's views and releases them.
void KeyboardCleanup();
void CreateKeyboardDelegate();
KeyboardDelegate* GetKeyboardDelegate();
KeyboardViewController* GetKeyboardViewController();

// Stores the parameters in the record, sets the keyboard's text and shows it.
void KeyboardOpen(KeyboardRecord& record, const std::string& text, int keyboardType, bool autocorrection,
                  bool multiline, bool secure, bool alert, const std::string& placeholder);
void SetKeyboardActive(KeyboardRecord& record, bool active);
void KeyboardShow(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const std::string& placeholder);
void KeyboardHide();
// The text of the record's control (it becomes the keyboard's text), or the keyboard's text.
std::string GetKeyboardText(KeyboardRecord& record);
void SetKeyboardText(KeyboardRecord& record, const std::string& text);
bool IsKeyboardDone();
bool IsKeyboardActive();
// Releases what the record holds; the keyboard stays open.
void DestroyKeyboardRecord(KeyboardRecord& record);
// Closes the keyboard when one exists (every level load does).
void HideKeyboardIfOpen();
// Around full-screen movies: take the keyboard's view out of the window and put it back.
void DetachKeyboardView();
void AttachKeyboardView();
