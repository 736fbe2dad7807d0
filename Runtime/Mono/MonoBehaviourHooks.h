#pragma once

// Connects the object model and the component utilities to script components: the script queries of adding and
// removing components, the script hooks of the game-object utilities and the script calls of the unused-asset pass.
// Installed by MonoBehaviour's class init.
void InstallScriptComponentHooks();
void UninstallScriptComponentHooks();

#include <vector>

// Assembly reloads: every script component's instance is released before the assemblies load (the answer lists
// the released components), and after the classes are set up again every script asset is rebuilt, the listed
// components get new instances (keeping their awake and start state) and the global GUI control-ID list gets a new
// managed object.
std::vector<int> ReleaseAllScriptInstances();
void RebuildScriptsAfterAssemblyLoad(const std::vector<int>& releasedBehaviours);
