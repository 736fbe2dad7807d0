#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterGraphicsClasses()
{
    RegisterClassCallbacks(ClassID(Cubemap), &Cubemap::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(LightmapSettings), &LightmapSettings::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(RenderTexture), &RenderTexture::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Texture), &Texture::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Texture2D), &Texture2D::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Transform), &Transform::RegisterClassAndBase, nullptr, nullptr);
}
