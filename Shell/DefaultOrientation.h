#pragma once

// The player settings' default orientation (0 to 3) to the interface orientation the player starts in:
// 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 3, anything else -> 0.
int InterfaceOrientationFromDefault(int defaultOrientation);
// The player settings' default orientation; installed by the player settings (until then 0, portrait).
void SetDefaultOrientationProvider(int (*provider)());
int GetDefaultOrientation();
