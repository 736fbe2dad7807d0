#pragma once

// Fixed system answers of the player.

// The engine runs its work on one processor (the physics set-up asks).
int GetProcessorCount();
// The system-language number handed to scripts unchanged.
int GetSystemLanguage();
