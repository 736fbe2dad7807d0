// Pools temporary render textures. GetTempBuffer hands out a matching free texture or creates a
// new one and records it as lent by instance ID. ReleaseTempBuffer puts a texture back into the
// free list, stamped with the current frame. GarbageCollect advances the frame counter and
// destroys free textures unused for more than kMaxFreeFrames frames, and Cleanup destroys every
// lent and free texture. The single pool lives in gRenderBufferManager between
// InitializeRenderBufferManager and CleanupRenderBufferManager.
#define OXBEL_LOG_FILE "Runtime/Graphics/RenderBufferManager"
#include "Runtime/Graphics/RenderBufferManager.h"

#include <memory>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::unique_ptr<RenderBufferManager> gRenderBufferManager;

const int kMaxFreeFrames = 15;
} // namespace

RenderBufferManager* RenderBufferManager::Get()
{
    return gRenderBufferManager.get();
}

void InitializeRenderBufferManager()
{
    // Calling it again keeps the existing pool.
    if (!gRenderBufferManager)
        gRenderBufferManager = std::make_unique<RenderBufferManager>();
}

void CleanupRenderBufferManager()
{
    if (!gRenderBufferManager)
        return;
    // The textures are destroyed before the pool itself is released.
    gRenderBufferManager->Cleanup();
    gRenderBufferManager.reset();
}

bool RenderBufferManager::Matches(const RenderTexture& texture, int width, int height, int depthFormat, int colorFormat,
                                  bool cube, bool powerOfTwo) const
{
    // All six properties must agree for a free texture to be reused.
    return texture.GetDepthFormat() == depthFormat && texture.GetColorFormat() == colorFormat &&
           texture.IsCubemap() == cube && texture.IsPowerOfTwo() == powerOfTwo && texture.GetDataWidth() == width &&
           texture.GetDataHeight() == height;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cube,
                                                  bool powerOfTwo)
{
    if (colorFormat == RenderTexture::kFormatDefault)
        colorFormat = IsGfxDevice() ? GetGfxDevice().GetDefaultRenderTextureFormat() : RenderTexture::kFormatARGB32;
    if (width > 0 && height > 0)
    {
        // An explicit cubemap must be square with a power-of-two side: 256x256 passes, while
        // 256x128 and 100x100 give null.
        if (cube && (width != height || (width & (width - 1)) != 0))
            return nullptr;
    }
    else
    {
        // A non-positive side is taken from the current camera's viewport, so a camera is
        // required; cubemaps cannot be sized this way.
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
        if (cube || !camera)
            return nullptr;
        const Rectf viewport = camera->GetScreenViewportRect();
        if (width == -1)
            width = static_cast<int>(static_cast<unsigned>(viewport.width + 0.5F));
        if (height == -1)
            height = static_cast<int>(static_cast<unsigned>(viewport.height + 0.5F));
    }

    // The list is ordered oldest first, so the first match is the texture that has waited longest.
    for (auto entry = m_FreeTextures.begin(); entry != m_FreeTextures.end(); ++entry)
    {
        RenderTexture* texture = entry->texture.Get();
        if (!texture || !Matches(*texture, width, height, depthFormat, colorFormat, cube, powerOfTwo))
            continue;
        m_TakenTextures.insert(texture->GetInstanceID());
        // Erasing invalidates entry, which does not matter because the method returns right after.
        m_FreeTextures.erase(entry);
        // A reused texture is reset to default settings with wrap mode 1, so it does not keep the
        // previous borrower's settings.
        texture->GetSettingsForEditing().Reset();
        texture->GetSettingsForEditing().m_WrapMode = 1;
        texture->ApplySettings();
        return texture;
    }
    RenderTexture* texture = CreateTempBuffer(width, height, depthFormat, colorFormat, cube, powerOfTwo);
    m_TakenTextures.insert(texture->GetInstanceID());
    return texture;
}

RenderTexture* RenderBufferManager::CreateTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cube,
                                                     bool powerOfTwo)
{
    ++m_CreatedCount;
    RenderTexture* texture =
        static_cast<RenderTexture*>(Produce(ClassID(RenderTexture), 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    texture->SetIsPowerOfTwo(powerOfTwo);
    // This hide flag keeps unused-asset unloading from destroying a pooled texture.
    texture->SetHideFlags(kDontUnloadUnusedAsset);
    texture->SetName(Format("TempBuffer %d", m_CreatedCount).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetCubemap(cube);
    // Called after every property is set, as for a freshly created object.
    texture->DidLoad(kDidLoadCreated);
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (!texture)
        return;
    // Erasing returns 0 both for a texture that was never lent and for a second release of the
    // same texture.
    if (m_TakenTextures.erase(texture->GetInstanceID()) == 0)
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture);
        return;
    }
    // The stamp is the frame of release, which is where GarbageCollect measures the texture's age
    // from.
    m_FreeTextures.push_back(FreeEntry{m_FrameNumber, PPtr<RenderTexture>(texture)});
}

void RenderBufferManager::GarbageCollect()
{
    ++m_FrameNumber;
    for (auto entry = m_FreeTextures.begin(); entry != m_FreeTextures.end();)
    {
        // An entry is kept when it was released at most 15 frames ago: a texture released at frame
        // 10 survives counters 11 to 25 and is destroyed at 26. An entry stamped ahead of the
        // counter is destroyed as well.
        if (m_FrameNumber - entry->frame <= kMaxFreeFrames && entry->frame <= m_FrameNumber)
        {
            ++entry;
            continue;
        }
        if (RenderTexture* texture = entry->texture.Get())
            DestroySingleObject(texture);
        entry = m_FreeTextures.erase(entry);
    }
}

void RenderBufferManager::Cleanup()
{
    // Lent textures are known only by instance ID, so each is looked up before it is destroyed.
    for (int instanceID : m_TakenTextures)
        if (Object* texture = InstanceIDToObject(instanceID))
            DestroySingleObject(texture);
    for (FreeEntry& entry : m_FreeTextures)
        if (RenderTexture* texture = entry.texture.Get())
            DestroySingleObject(texture);
    m_TakenTextures.clear();
    m_FreeTextures.clear();
}
