#pragma once

// Delivers the native plug-ins' queued messages to scripts: finds the active game object by name or path and
// calls the method on its script components with the message's value as a managed object. Installed with the
// script component hooks.
void InstallScriptPluginMessageReceiver();
void UninstallScriptPluginMessageReceiver();
