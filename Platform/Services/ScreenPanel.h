#pragma once
#include <string>
#include <vector>

#include "Platform/AppKit/AppModal.h"

// The desktop's face of a package's screen (the leaderboard): a panel with the screen's title, its lines and a
// hint that a tap closes it, drawn in the stroke font the game's fonts are made from. The window shows it over the game
// while the screen is up (AppModalView::picture).
namespace ScreenPanel
{
// Draws the panel into the view's picture; a line too wide for the panel is drawn smaller, lines past its foot
// are left out.
void Draw(AppModalView& view, const std::vector<std::string>& lines);
} // namespace ScreenPanel
