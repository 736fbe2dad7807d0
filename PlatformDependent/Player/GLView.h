#pragma once
#include <cstdint>
#include <vector>

class AppWindow;
class GLESContext;
struct WindowSurface;

// The player's one full-screen GL view: the application window, the OpenGL ES 1.1 context (a desktop window
// with a display, an off-screen surface headless) and the window surface over it. Main thread.

// Starts, at launch, what creating the view can do before the player settings are known: headless, the graphics
// driver's start on a helper thread (CreateWindowAndContext takes it). A window's context is made on the main
// thread by CreateWindowAndContext alone.
void PrepareGLView();
// A start-up that fails before CreateWindowAndContext waits for what PrepareGLView started and releases it.
void AbandonGLViewPreparation();

// Creates the window (screen bounds), the context and the surface. The surface has the screen's pixel size:
// the bounds times the screen scale when the target resolution (player settings) is 0 or 2, else the bounds.
// Outputs the window, the surface size in pixels and the GL API version. False (reported) when any step fails;
// nothing is left behind then.
bool CreateWindowAndContext(AppWindow*& window, int& width, int& height, int& apiVersion);
// The surface, window and context go (the application delegate's clean-up).
void DestroyGLView();
// Presents the finished frame (the graphics device's present calls it once a frame).
void PresentFrameToScreen();
WindowSurface* GetWindowSurface();
GLESContext* GetGLViewContext();

// The current screen image as RGBA bytes, bottom row first. A multisampled surface is switched to a plain one
// for the capture and back afterwards.
bool SnapshotForScreenshot(std::vector<uint8_t>& rgba, int& width, int& height);

// The player settings' target resolution (0 to 2 use the screen scale); installed by the player settings.
void SetTargetResolutionProvider(int (*provider)());
