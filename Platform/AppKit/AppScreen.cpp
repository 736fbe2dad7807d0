/*
 * Holds the single main screen, created on first use.
 */
#include "Platform/AppKit/AppScreen.h"

AppScreen& AppScreen::Main()
{
    static AppScreen screen;
    return screen;
}
