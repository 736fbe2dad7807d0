#pragma once
#include <vector>

// A native entry point of a plug-in package, as scripts import it from "__Internal".
struct PluginEntryPoint
{
    const char* name;
    void* address;
};

// The entry points of the three packages: 21 of the game-center package, 20 of the multiplayer package and 31
// of the native UI package.
std::vector<PluginEntryPoint> GetPluginEntryPoints();
// Adds each to the runtime's registry of native entries; before the runtime starts.
void RegisterPluginEntryPoints();

// Each package's part of the list.
void AppendGameCenterEntryPoints(std::vector<PluginEntryPoint>& entries);
void AppendMultiplayerEntryPoints(std::vector<PluginEntryPoint>& entries);
void AppendNativeUIEntryPoints(std::vector<PluginEntryPoint>& entries);

// An entry of a list: the function's name and address.
#define OXBEL_PLUGIN_ENTRY(function)                                                                                   \
    PluginEntryPoint                                                                                                   \
    {                                                                                                                  \
#function, reinterpret_cast < void*>(&function)                                                                \
    }
