#pragma once
#include <string>

class AppWindow;

// Small platform services of the player: device generation and model, the user's documents and caches
// folders, the window the keyboard views attach to, and opening a URL. Main thread.

// The device generation from the machine identifier (1 "iPhone1,1" ... 9 "iPod4,1"), or 0 after printing
// "UNRECOGNIZED device generation: %s\n". Asked of the platform once; later calls answer the cached value.
int GetDeviceGeneration();
// The table behind GetDeviceGeneration; prints the line above for an unknown identifier.
int DeviceGenerationFromMachineIdentifier(const std::string& identifier);
// The platform's model text, asked of the platform only while the cached text is empty.
std::string GetDeviceModel();
// Forgets the cached generation and model (the device settings changed).
void ForgetCachedDeviceInfo();

// The user's documents and caches folders (not created here).
std::string GetDocumentsPath();
std::string GetCachesPath();

void SetMainWindow(AppWindow* window);
AppWindow* GetMainWindow();

// Hands the URL to the platform; the outcome is not reported to the caller.
void OpenURL(const std::string& url);
