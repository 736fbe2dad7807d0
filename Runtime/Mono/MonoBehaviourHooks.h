#pragma once

// Connects the object model and the component utilities to script components: the script queries of adding and
// removing components and the script hooks of the game-object utilities. Installed by MonoBehaviour's class init.
void InstallScriptComponentHooks();
void UninstallScriptComponentHooks();
