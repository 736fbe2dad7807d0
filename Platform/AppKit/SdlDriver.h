#pragma once

class Application;

// The desktop driver over SDL: the only file that includes SDL. Everything here runs on the main thread.
class SdlDriver
{
public:
    // Starts SDL video when a display exists; false otherwise (the run is headless then).
    static bool TryStart();
    static void Shutdown();

    static void ShowNativeWindow(void* window);

    // Turns pending SDL events into pointer, focus, typing and quit reports of the application.
    static void PumpEvents(Application& application);
    static void SetTextInput(bool enabled);
};
