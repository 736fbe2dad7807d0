/*
 * Gathers the three packages' lists into one vector, in game-center, multiplayer, native UI order,
 * and registers each name and address with the Mono runtime.
 */
#include "Platform/Services/PluginEntryPoints.h"

#include "Runtime/Mono/MonoRuntimeExtensions.h"

std::vector<PluginEntryPoint> GetPluginEntryPoints()
{
    std::vector<PluginEntryPoint> entries;
    AppendGameCenterEntryPoints(entries);
    AppendMultiplayerEntryPoints(entries);
    AppendNativeUIEntryPoints(entries);
    return entries;
}

void RegisterPluginEntryPoints()
{
    for (const PluginEntryPoint& entry : GetPluginEntryPoints())
        mono_dl_register_static_symbol(entry.name, entry.address);
}
