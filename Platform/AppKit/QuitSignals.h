#pragma once

// Ctrl+C (SIGINT) and kill (SIGTERM) ask the application to end the way closing its window does: the handler only
// notes the request, and the main loop ends the run between two frames, so a frame, a level load or a write of
// the preferences in progress finishes first. The handler lets go after the first signal, so a second one ends the
// process at once (the system's default), for a player that no longer reaches its main loop.
// Installed from main before anything else starts; the request is taken on the main thread.
void CatchQuitSignals();
// True once after a quit signal arrived.
bool TakeQuitSignal();
