#pragma once

// Fixed system answers of the player.

// The engine runs its work on one processor (the physics set-up asks).
int GetProcessorCount();
// The processors this process may run on at once (its affinity), at least 1: how much work pays to put on
// helper threads.
int GetUsableProcessorCount();
// The system-language number handed to scripts unchanged.
int GetSystemLanguage();
