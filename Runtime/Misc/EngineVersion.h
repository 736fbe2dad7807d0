#pragma once

// The engine's version text: written into every asset file's metadata, answered to scripts, printed by the player.
inline constexpr const char* kEngineVersion = "3.3.0f4";
