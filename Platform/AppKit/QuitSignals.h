#pragma once

// Ctrl+C (SIGINT), kill (SIGTERM) and a closed terminal (SIGHUP) ask the application to end the way closing its
// window does: the handler only notes the request, and the main loop ends the run between two frames, so a frame,
// a level load or a write of the preferences in progress finishes first.
// One request often arrives as several signals: `timeout` signals the process and then its process group, and an
// impatient user presses Ctrl+C twice. Every quit signal within the grace time after the first is the same
// request; one after it ends the process at once (the signal's default action), for a player that did not manage
// to end.
// The player installs them before its libraries start (a pre-initialiser of the executable); the request is taken
// on the main thread.

// Seconds after the first quit signal during which further ones are copies of it.
constexpr double kQuitGraceSeconds = 3.0;

// Installs the handlers and unblocks the quit signals on the calling thread (a launcher may have left them
// blocked: a request sent before the handlers existed waits there and is taken now). A quit signal that the
// launcher set to be ignored (nohup, a background job of a shell script) stays ignored. Forgets an earlier
// request.
void CatchQuitSignals(double graceSeconds = kQuitGraceSeconds);
// True once after a quit request arrived.
bool TakeQuitSignal();
