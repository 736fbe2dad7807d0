// Draws a texture through a material onto a render texture with a unit orthographic quad, and runs
// a camera's ordered chain of image filters. Prepare takes a temporary texture with depth for the
// camera to render into. DoRender passes the image from filter to filter, alternating between that
// texture and one spare temporary, writes the last filter's result to the final target, then
// releases both temporaries.
#define OXBEL_LOG_FILE "Runtime/Camera/ImageFilters"
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool CanRenderToTextures()
{
    return RenderTexture::IsEnabled() && GetGraphicsCaps().hasRenderToTexture;
}

// The unit quad over the target; flipped for sources stored upside down.
void DrawBlitQuad(bool flip)
{
    GfxDevice& device = GetGfxDevice();
    // Texture coordinates are swapped vertically when the source's texel height is negative.
    const float bottom = flip ? 1.0F : 0.0F, top = flip ? 0.0F : 1.0F;
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1, 1, 1, 1);
    device.ImmediateTexCoordAll(0, bottom);
    // z 0.1 lies inside the -1 to 100 depth range of the blit projection.
    device.ImmediateVertex(0, 0, 0.1F);
    device.ImmediateTexCoordAll(0, top);
    device.ImmediateVertex(0, 1, 0.1F);
    device.ImmediateTexCoordAll(1, top);
    device.ImmediateVertex(1, 1, 0.1F);
    device.ImmediateTexCoordAll(1, bottom);
    device.ImmediateVertex(1, 0, 0.1F);
    device.ImmediateEnd();
}

Material* GetBlitCopyMaterial()
{
    // Kept as a persistent pointer, so if the material object is destroyed, Get returns null and a
    // new one is made.
    static PPtr<Material> material;
    if (Material* existing = material.Get())
        return existing;
    Shader* shader =
        static_cast<Shader*>(GetBuiltinResourceManager().GetResource(ClassID(Shader), "Internal-BlitCopy.shader"));
    if (!shader)
        return nullptr;
    Material* created = Material::CreateMaterial(*shader, kHiddenEngineInternal);
    material = created;
    return created;
}
} // namespace

void Graphics::Blit(Texture* source, RenderTexture* destination, Material& material, int pass)
{
    RenderTexture::SetActive(destination);
    bool flip = false;
    if (source)
    {
        static const int mainTex = ShaderPropertyName::Init("_MainTex");
        // _MainTex is set only on materials that declare it.
        if (material.HasProperty(mainTex))
            material.SetTexture(mainTex, source);
        flip = source->GetTexelSizeY() < 0.0F;
    }
    GfxDevice& device = GetGfxDevice();
    // The three matrices are restored at the end, so callers keep their transform state.
    const Matrix4x4f savedWorld = device.GetWorldMatrix(), savedView = device.GetViewMatrix(),
                     savedProjection = device.GetProjectionMatrix();
    Matrix4x4f ortho;
    // Matches the quad's 0 to 1 coordinates, so the quad covers the whole target.
    ortho.SetOrtho(0, 1, 0, 1, -1, 100);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    const int passCount = material.GetPassCount();
    // Pass -1 draws every pass whose SetPass succeeds.
    if (pass == -1)
    {
        for (int i = 0; i < passCount; ++i)
            if (material.SetPass(i))
                DrawBlitQuad(flip);
    }
    else if (pass < 0 || pass >= passCount)
        ErrorString("Invalid pass number for Graphics.Blit");
    else if (material.SetPass(pass))
        DrawBlitQuad(flip);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void Graphics::BlitCopy(Texture* source, RenderTexture* destination)
{
    if (Material* material = GetBlitCopyMaterial())
        Blit(source, destination, *material, -1);
}

RenderTexture* GetTemporaryFilterTexture(bool withDepth)
{
    RenderBufferManager* pool = RenderBufferManager::Get();
    // Null when there is no buffer manager.
    return pool ? pool->GetTempBuffer(-1, -1, withDepth ? 2 : 0, RenderTexture::kFormatARGB32) : nullptr;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    // Scans back from the end past filters with a larger order, so equal orders keep insertion
    // order. With orders [1, 3, 3], a new 2 goes after the 1 and a new 3 after the last 3.
    const int order = filter.order(filter.component);
    auto place = m_Filters.end();
    while (place != m_Filters.begin() && (place - 1)->order((place - 1)->component) > order)
        --place;
    m_Filters.insert(place, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    // Removes every entry equal to the filter.
    std::erase(m_Filters, filter);
}

void ImageFilters::Prepare(bool force)
{
    // The temporary with depth is taken only when there are filters or force is set.
    if (CanRenderToTextures() && (!m_Filters.empty() || force))
        m_FirstTemporary = GetTemporaryFilterTexture(true);
}

void ImageFilters::DoRender(RenderTexture* finalTarget, bool force)
{
    if (!CanRenderToTextures())
        return;
    RenderTexture* source = m_FirstTemporary;
    RenderTexture* spare = nullptr;
    // A filter may remove filters (its component destroys itself): the list is walked from a copy.
    const std::vector<ImageFilter> filters = m_Filters;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        // The last filter writes to the final target, the others to the spare. With two filters,
        // filter 0 draws from the first temporary into the spare, and filter 1 draws from the
        // spare into the target.
        RenderTexture* destination = finalTarget;
        if (i + 1 < filters.size())
        {
            if (!spare)
                spare = GetTemporaryFilterTexture(false);
            destination = spare;
        }
        // A filter removed by an earlier one (its component destroyed) is skipped.
        if (std::find(m_Filters.begin(), m_Filters.end(), filters[i]) != m_Filters.end())
            filters[i].render(filters[i].component, source, destination);
        // The swap happens even for a skipped filter, so the next filter reads the skipped
        // filter's destination.
        std::swap(source, spare);
    }
    // With force and no filters, the camera's image is just copied to the final target.
    if (force && filters.empty())
        Graphics::BlitCopy(source, finalTarget);
    if (RenderBufferManager* pool = RenderBufferManager::Get())
    {
        // Both temporaries are released whichever ends up in source.
        pool->ReleaseTempBuffer(source);
        pool->ReleaseTempBuffer(spare);
    }
    // Cleared so the next frame has to call Prepare again.
    m_FirstTemporary = nullptr;
}
