/*
 * All controllers share one table of five autorotation flags. Index 0 answers for any orientation
 * outside 1 to 4, and since the setter writes only 1 to 4, entry 0 stays true.
 */
#include "PlatformDependent/Player/KeyboardViewController.h"

#include "Platform/AppKit/AppScreen.h"

static bool gAutorotation[5] = {true, true, true, true, true};

KeyboardViewController::KeyboardViewController() : m_View(AppScreen::Main().GetBounds())
{
    m_View.SetHidden(true);
    m_View.SetAutoresizesSubviews(true);
}

bool KeyboardViewController::ShouldAutorotateToInterfaceOrientation(int orientation) const
{
    // Example: orientation 7 reads entry 0, which gives true.
    return gAutorotation[orientation >= 1 && orientation <= 4 ? orientation : 0];
}

void SetKeyboardAutorotation(int orientation, bool allowed)
{
    if (orientation >= 1 && orientation <= 4)
        gAutorotation[orientation] = allowed;
}
