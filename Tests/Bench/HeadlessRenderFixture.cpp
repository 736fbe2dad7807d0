/*
 * Builds a rendering environment without a window: a headless GL context, the device, the class
 * registry and the global managers that a camera needs. The constructor runs in a fixed order:
 * context, device, shader kit, class registration and per-class initialization, then the managers
 * placed into their slots, then the default textures. When the context fails it stops right after
 * printing, and everything later is skipped. DrawFrame advances the shared frame counter and
 * pushes a single camera through cull and render.
 */
#include "Tests/Bench/HeadlessRenderFixture.h"

#include <cstdio>
#include <string>

#include "External/shaderkit/Library/ShaderKitState.h"
#include "Platform/GLES/GLESContext.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

namespace
{
// Creates a manager of type T, resets it and places it in the given global slot. The fixture keeps
// only the pointers it needs and never destroys the managers.
template <class T> T* MakeManager(int slot)
{
    T* manager = static_cast<T*>(Produce(T::GetClassIDStatic(), 0, nullptr, kCreateObjectDefault));
    manager->Reset();
    SetManagerPtrInContext(slot, manager);
    return manager;
}
} // namespace

HeadlessRenderFixture::HeadlessRenderFixture(int width, int height) : m_Width(width), m_Height(height)
{
    std::string error;
    m_Context = GLESContext::CreateHeadless(width, height, &error);
    if (!m_Context)
    {
        fprintf(stderr, "no headless GL context: %s\n", error.c_str());
        // Leaves m_Device null, so IsReady reports false.
        return;
    }
    m_Device.reset(GfxDevice::Create());
    SetGfxDevice(m_Device.get());
    InitShaderKit();
    EnsureClassesRegistered();
    GameObject::InitializeMessageIdentifiers();
    Behaviour::InitializeClass();
    Renderer::InitializeClass();
    MeshRenderer::InitializeClass();
    MeshFilter::InitializeClass();
    Light::InitializeClass();
    RenderSettings::InitializeClass();
    GameObject::InitializeMessageHandlers();
    MakeManager<PlayerSettings>(kPlayerSettingsSlot);
    // The frame counter lives in this manager, which is why DrawFrame needs the pointer.
    m_Time = MakeManager<TimeManager>(kTimeManagerSlot);
    m_BuildSettings = MakeManager<BuildSettings>(kBuildSettingsSlot);
    MakeManager<Scene>(kSceneSlot);
    MakeManager<RenderSettings>(kRenderSettingsSlot);
    // The window rect matches the context's width and height, so the camera renders to the whole
    // target.
    MakeManager<RenderManager>(kRenderManagerSlot)->SetWindowRect(Rectf(0, 0, width, height));
    InitializeDefaultTextures();
}

HeadlessRenderFixture::~HeadlessRenderFixture() = default;

void HeadlessRenderFixture::DrawFrame(Camera& camera)
{
    Renderer::UpdateAllRenderers();
    // The scene's visibility sweep uses the current frame counter, narrowed to int16_t, before the
    // counter is advanced for this frame.
    GetScene().NotifyInvisible(static_cast<int16_t>(m_Time->GetSceneFrameCounter()));
    m_Time->IncrementSceneFrameCounter();
    camera.Cull();
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    unsigned char pixel[4];
    // The pixel at the center, for example (32, 32) on a 64x64 target, is read and then discarded.
    // The read itself is what matters.
    m_Device->ReadPixels(m_Width / 2, m_Height / 2, 1, 1, pixel);
}
