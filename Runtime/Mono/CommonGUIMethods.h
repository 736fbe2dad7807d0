#pragma once

// Calls a static GUI method of the engine assembly by its common-method ID (the Tab search, the keyboard
// control) with one int argument, or none for null; nothing when the method is missing. Main thread only.
void CallCommonGUIMethod(int commonMethodID, int* argument);
