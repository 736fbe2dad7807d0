#pragma once
#include "Platform/AppKit/AppView.h"

// The full-window container of the on-screen keyboard's views; it answers which interface orientations the
// keyboard may turn to. Created once by KeyboardInit. Main thread.
class KeyboardViewController
{
public:
    KeyboardViewController();
    AppView& GetView() { return m_View; }
    // The autorotation table's entry for the orientation (entry 0 for values outside 1 to 4).
    bool ShouldAutorotateToInterfaceOrientation(int orientation) const;

private:
    AppView m_View;
};

// Sets the autorotation table's entry for orientation 1 to 4 (others are ignored). All entries start true.
void SetKeyboardAutorotation(int orientation, bool allowed);
