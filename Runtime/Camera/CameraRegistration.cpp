/*
 * Registers each class of the camera module with the class registry by its class ID. Each entry
 * gives the class's register function and, where the class has them, an init callback third and a
 * cleanup callback fourth. A null pointer stands for no callback.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/FlareLayer.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GUI/GUIManager.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterCameraClasses()
{
    RegisterClassCallbacks(ClassID(Camera), &Camera::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(FlareLayer), &FlareLayer::RegisterClassAndBase, nullptr, nullptr);
    // The GUI manager is installed and removed through GUIElement's class callbacks, so its
    // lifetime follows that class's init and cleanup.
    RegisterClassCallbacks(ClassID(GUIElement), &GUIElement::RegisterClassAndBase, &InstallGUIManager,
                           &UninstallGUIManager);
    RegisterClassCallbacks(ClassID(GUIText), &GUIText::RegisterClassAndBase, nullptr, nullptr);
    // GUITexture needs only a cleanup callback. Renderer and Light register init callbacks, and
    // Renderer also registers a cleanup callback.
    RegisterClassCallbacks(ClassID(GUITexture), &GUITexture::RegisterClassAndBase, nullptr, &GUITexture::CleanupClass);
    RegisterClassCallbacks(ClassID(HaloManager), &HaloManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Light), &Light::RegisterClassAndBase, &Light::InitializeClass, nullptr);
    RegisterClassCallbacks(ClassID(RenderLayer), &RenderLayer::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(RenderManager), &RenderManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(RenderSettings), &RenderSettings::RegisterClassAndBase,
                           &RenderSettings::InitializeClass, nullptr);
    RegisterClassCallbacks(ClassID(Renderer), &Renderer::RegisterClassAndBase, &Renderer::InitializeClass,
                           &Renderer::CleanupClass);
    RegisterClassCallbacks(ClassID(Scene), &Scene::RegisterClassAndBase, nullptr, nullptr);
}
