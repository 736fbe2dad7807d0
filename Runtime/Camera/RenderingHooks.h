#pragma once

// The rendering subsystem answers the player loop (the scene's frame sweep, the renderer queue) and primitive
// creation (built-in meshes and materials) through their hook interfaces. Installed at graphics start-up, removed
// at clean-up; tests may install recorders of their own instead. Main thread only.
void InstallRenderingHooks();
void UninstallRenderingHooks();
