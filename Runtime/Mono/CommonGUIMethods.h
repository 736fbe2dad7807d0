#pragma once

// Calls a static GUI method of the engine assembly by its common-method ID (the Tab search, the keyboard
// control) with one int argument, or none for null; nothing when the method is missing. Main thread only.
void CallCommonGUIMethod(int commonMethodID, int* argument);

struct InputEvent;
// The in-game windows' share of an event: the managed GUI hands it to the window under the pointer or the
// focused one, within a GUI call of its own on the in-game windows' control IDs. True when a window used it.
bool DoGUIWindowsPass(const InputEvent& event);
