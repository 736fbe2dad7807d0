#pragma once

// The platform time source: a monotonic clock in seconds since the first call in the process.
// 0 on every call when the clock cannot be read.
double GetTimeSinceStartup();

// The play-mode flag; always set in the player. Components use it to skip work only an editing tool wants.
bool IsPlayMode();
