#pragma once

class Application;

// The desktop driver over SDL: the only file that includes SDL. Everything here runs on the main thread.
class SdlDriver
{
public:
    // Starts SDL video when a display exists; false otherwise (the run is headless then).
    static bool TryStart();
    static void Shutdown();

    // Turns pending SDL events into pointer, focus, typing and quit reports of the application; pointer positions
    // are mapped through the key window's picture (AppWindow::NativeToWindowPoint). F11 and Alt+Enter switch the
    // window in and out of full screen.
    static void PumpEvents(Application& application);
    static void SetTextInput(bool enabled);
    // Gives an SDL window an icon: width x height pixels of 4 bytes (A, R, G, B), rows top first.
    static void SetWindowIcon(void* window, const unsigned char* argb, int width, int height);
};
