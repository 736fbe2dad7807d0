#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterMiscClasses()
{
    RegisterClassCallbacks(ClassID(AssetBundle), &AssetBundle::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(BuildSettings), &BuildSettings::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(PlayerSettings), &PlayerSettings::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(PreloadData), &PreloadData::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(QualitySettings), &QualitySettings::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(ResourceManager), &ResourceManager::RegisterClassAndBase, nullptr, nullptr);
}
