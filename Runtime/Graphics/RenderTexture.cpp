// Implements render textures. Each one keeps its size and formats as plain fields until Create
// checks them, shrinks them to the device limit and asks the device for a colour and a depth
// surface; Release and the destructor give the surfaces back. A file-local pointer records the
// render texture that SetActive last made the target. DidLoad links each loaded render texture
// into a static list so that ReleaseAll can walk them. DidLoad also normalises the loaded fields
// before it links the node and updates the texel size. The setters refuse changes while surfaces
// exist, so a size or format change needs Release first.
#define OXBEL_LOG_FILE "Runtime/Graphics/RenderTexture"
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>

#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(RenderTexture)

namespace
{
// The render texture the device last drew into through SetActive; null means the screen. Release
// and the destructor clear it, so it does not point at a destroyed object.
RenderTexture* gActiveRenderTexture = nullptr;

// A function-local static, so the list head exists before the first DidLoad inserts into it,
// whatever the order of static initialisation.
ListHead& AllRenderTextures()
{
    static ListHead list;
    return list;
}

// The nearest power of two; a tie goes up.
int NearestPowerOfTwo(int value)
{
    // Values at or above 2^30 return 2^30, because the next power up would not fit in an int.
    if (value >= (1 << 30))
        return 1 << 30;
    const int upper = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(value)));
    const int lower = upper / 2;
    // Example: for 48, upper is 64 and lower is 32; 16 < 16 is false, so the result is 64 (the tie
    // goes up). For 40, 8 < 24 gives 32. An exact power such as 64 comes back as 64 whether
    // NextPowerOfTwo returns 64 or 128.
    return value - lower < upper - value ? lower : upper;
}

bool CanRenderToFormat(int format)
{
    const GfxCaps& caps = GetGraphicsCaps();
    // The code is bounds-checked before it indexes the capability table, so negative or
    // out-of-range codes count as unsupported.
    return format >= 0 && format < kRTFormatCount && caps.supportsRenderTextureFormat[format];
}

int ResolveColorFormat(int format)
{
    // kFormatDefault becomes the device's default when a device exists and ARGB32 otherwise; every
    // other code passes through unchanged.
    if (format == RenderTexture::kFormatDefault && IsGfxDevice())
        return GetGfxDevice().GetDefaultRenderTextureFormat();
    return format == RenderTexture::kFormatDefault ? RenderTexture::kFormatARGB32 : format;
}
} // namespace

RenderTexture::RenderTexture(BaseAllocator* allocator, ObjectCreationMode mode)
    : Texture(allocator, mode), m_RenderTexturesNode(this)
{
    // Render textures start with wrap mode 1. DidLoad also forces this value for depth formats and
    // for non-power-of-two textures that load with 0.
    m_TextureSettings.m_WrapMode = 1;
}

RenderTexture::~RenderTexture()
{
    // The device warns when the surfaces it draws into go, and turns to the screen.
    if (gActiveRenderTexture == this)
        gActiveRenderTexture = nullptr;
    // The surfaces are freed before the list node is unlinked. DestroySurfaces does nothing when
    // there is no device.
    DestroySurfaces();
    ListNode::RemoveFromList(m_RenderTexturesNode);
}

template <class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    // The Texture part has no fields of its own in files: only the name comes first.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_IsPowerOfTwo, "m_IsPowerOfTwo", kNotEditableMask);
    transfer.Transfer(m_IsCubemap, "m_IsCubemap");
    transfer.Transfer(m_MipMap, "m_MipMap");
    // Pads after the three bool fields so the settings block starts aligned. Reading and writing
    // share this order, which is the file layout.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

void RenderTexture::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Sizes below 1 become 1, so NearestPowerOfTwo and the texel-size division get positive input.
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    if (m_IsPowerOfTwo)
    {
        // Example: a loaded width of 300 becomes 256, and 384 becomes 512.
        m_Width = NearestPowerOfTwo(m_Width);
        m_Height = NearestPowerOfTwo(m_Height);
    }
    // Depth formats carry no mip chain.
    if (IsDepthRenderTextureFormat(m_ColorFormat))
        m_MipMap = false;
    // A cube map takes its width as the edge length, because Create requires width and height to
    // match.
    if (m_IsCubemap)
        m_Height = m_Width;
    // Wrap mode 0 is not kept for non-power-of-two sizes, and depth formats always take 1.
    if ((!m_IsPowerOfTwo && m_TextureSettings.m_WrapMode == 0) || IsDepthRenderTextureFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    // Unlinks the node first, so a second DidLoad does not insert it twice.
    ListNode::RemoveFromList(m_RenderTexturesNode);
    ListNode::InsertBefore(AllRenderTextures(), m_RenderTexturesNode);
    UpdateTexelSize();
}

void RenderTexture::UpdateTexelSize()
{
    // Render textures use the full UV range, so the scale is reset to 1 and SetUVScale tells the
    // users.
    SetUVScale(1.0F, 1.0F);
    // A zero size keeps the previous texel size instead of dividing by zero.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0F / static_cast<float>(m_Width), 1.0F / static_cast<float>(m_Height));
}

void RenderTexture::ApplySettings()
{
    // Anisotropy is forced to 0 for depth formats before the settings reach the device.
    if (IsDepthRenderTextureFormat(m_ColorFormat))
        m_TextureSettings.m_Aniso = 0;
    m_TextureSettings.Apply(GetTextureID(), GetDimension(), m_MipMap);
    NotifyMipBiasChanged();
}

bool RenderTexture::IsEnabled()
{
    // Needs both a device and its render-to-texture capability; Create and SetActive stop early
    // without them.
    return IsGfxDevice() && GetGraphicsCaps().hasRenderToTexture;
}

RenderTexture* RenderTexture::GetActive()
{
    return gActiveRenderTexture;
}

void RenderTexture::DestroySurfaces()
{
    // Without a device there is nothing to free, and the byte counts stay as they are.
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Each surface goes back together with the byte count recorded when it was created.
    device.DestroyRenderSurface(m_ColorSurface, m_ColorSurfaceBytes);
    device.DestroyRenderSurface(m_DepthSurface, m_DepthSurfaceBytes);
    m_ColorSurfaceBytes = m_DepthSurfaceBytes = 0;
}

void RenderTexture::Release()
{
    // Releasing the active target is reported and the record falls back to the screen. No
    // render-target call is made here.
    if (gActiveRenderTexture == this)
    {
        ErrorString("Releasing render texture that is set to be RenderTexture.active!");
        gActiveRenderTexture = nullptr;
    }
    DestroySurfaces();
}

// A texture is limited only when both sides are larger than the device allows: power-of-two ones are halved
// until one side fits. One side over the limit alone is created as asked.
bool RenderTexture::LimitSizeToDevice()
{
    const int limit = GetGraphicsCaps().maxRenderTextureSize;
    if (m_Width <= limit || m_Height <= limit)
        return true;
    if (!m_IsPowerOfTwo)
    {
        ErrorString("RenderTexture.Create failed: requested size is too large.");
        return false;
    }
    // Halving stops at 4, so with a limit below 4 both sides could stay over it and the loop would
    // not end.
    if (limit <= 3)
    {
        ErrorString("RenderTexture.Create failed: maxRenderTextureSize is too small");
        return false;
    }
    while (m_Width > limit && m_Height > limit)
    {
        // Example: 4096x2048 with a limit of 1024 halves once to 2048x1024; the height now fits
        // and the loop ends.
        m_Width = std::max(m_Width / 2, 4);
        m_Height = std::max(m_Height / 2, 4);
    }
    return true;
}

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    // Existing surfaces are dropped before any check, so a failed Create leaves the texture
    // without surfaces.
    DestroySurfaces();
    if (m_IsPowerOfTwo &&
        (!::IsPowerOfTwo(static_cast<uint32_t>(m_Width)) || !::IsPowerOfTwo(static_cast<uint32_t>(m_Height))))
    {
        ErrorString("RenderTexture.Create failed: width or height is not a power of two");
        return false;
    }
    if (m_Width <= 0 || m_Height <= 0)
    {
        ErrorString("RenderTexture.Create failed: width & height must be larger than 0");
        return false;
    }
    if (m_IsCubemap && (!m_IsPowerOfTwo || m_Width != m_Height))
    {
        ErrorString("RenderTexture.Create failed: cube maps must be power of two and width must match height");
        return false;
    }
    // May shrink power-of-two sizes in place, so after success m_Width and m_Height can be smaller
    // than requested.
    if (!LimitSizeToDevice())
        return false;
    // The resolved code is stored back, so kFormatDefault does not survive a Create.
    m_ColorFormat = ResolveColorFormat(m_ColorFormat);
    if (!CanRenderToFormat(m_ColorFormat))
    {
        ErrorString("RenderTexture.Create failed: format unsupported.");
        return false;
    }

    // Depth is a render buffer unless the device samples depth textures (then a depth format draws into the main
    // texture); this device renders no depth into textures otherwise.
    const bool depthOnMainTexture = m_ColorFormat == kFormatDepth && GetGraphicsCaps().hasNativeDepthTexture;
    // The texture ID goes to one surface only: the colour surface normally, or the depth surface
    // for a native depth texture. The other surface gets 0.
    const int colorID = depthOnMainTexture ? 0 : m_TexID;
    const int depthID = depthOnMainTexture ? m_TexID : 0;
    GfxDevice& device = GetGfxDevice();
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, m_IsPowerOfTwo, m_IsCubemap, m_MipMap,
                                                     m_ColorFormat, &m_ColorSurfaceBytes);
    m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, m_DepthFormat, m_IsPowerOfTwo,
                                                     &m_DepthSurfaceBytes);
    // Success needs at least one surface, matching IsCreated.
    if (!IsCreated())
    {
        ErrorString("RenderTexture.Create failed");
        return false;
    }
    // Settings are applied only once the surfaces exist, because they are sent for m_TexID.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

bool RenderTexture::SetActive(RenderTexture* rt, int face, int flags)
{
    (void)face; // this device has no cube targets
    if (!IsGfxDevice())
        return false;
    RenderSurfaceGLES* color = nullptr;
    RenderSurfaceGLES* depth = nullptr;
    // Without render-to-texture support any rt is treated as the screen.
    if (rt && IsEnabled())
    {
        // Create's result is not checked. A failed Create leaves both pointers null, and the
        // target falls through to the screen.
        if (!rt->IsCreated())
            rt->Create();
        color = rt->m_ColorSurface;
        depth = rt->m_DepthSurface;
    }
    if (!color && !depth)
        rt = nullptr;
    GfxDevice& device = GetGfxDevice();
    // When the same surfaces are already bound, returns false without touching the device, the
    // record or the viewport.
    if (device.GetActiveRenderColorSurface() == color && device.GetActiveRenderDepthSurface() == depth)
        return false;
    device.SetRenderTargets(color, depth, 0);
    gActiveRenderTexture = rt;
    // Flag bit 0 returns right after the switch and keeps the current viewport.
    if (flags & 1)
        return true;
    if (rt)
    {
        // The viewport covers the whole texture.
        device.SetViewport(0, 0, rt->m_Width, rt->m_Height);
        return true;
    }
    // Without a render manager the rectangle stays 0,0,0,0 before it is converted.
    int viewport[4] = {0, 0, 0, 0};
    if (RenderManager* manager = GetRenderManagerPtr())
        RoundToPixelRect(manager->GetWindowRect(), viewport);
    // Converts the window rectangle in place to the device's viewport convention.
    GfxViewportFromScreenRect(viewport);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}

void RenderTexture::ReleaseAll()
{
    // Switches to the screen first, so Release does not report the active texture.
    SetActive(nullptr);
    // Walks only the textures that went through DidLoad. Release leaves each node in the list, so
    // the walk can go on from it.
    for (ListNode* node = AllRenderTextures().GetNext(); node != &AllRenderTextures(); node = node->GetNext())
        static_cast<RenderTexture*>(node->GetData())->Release();
}

void RenderTexture::CopyFromScreen(int x, int y, int width, int height)
{
    // A depth-only texture is left alone. Otherwise Create is tried once and must produce a colour
    // surface.
    if (!m_ColorSurface)
    {
        if (m_DepthSurface || !Create() || !m_ColorSurface)
            return;
    }
    // Negative origins are clipped: x = -10 with width 100 copies 90 pixels starting at x 0.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Clamped to the texture size; a rectangle that ends up empty copies nothing.
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    if (width <= 0 || height <= 0)
        return;
    GetGfxDevice().CopyScreenToRenderTexture(m_ColorSurface, m_DepthSurface, x, y, width, height);
}

ShaderKit::TexEnv& RenderTexture::SetGlobalTexture(Texture* texture, int nameID)
{
    ShaderKit::PropertySheet& sheet = ShaderKit::GetGlobalProperties();
    sheet.SetTexture(nameID, texture);
    // The environment's placement is reset to identity after the texture is set, and the
    // environment is returned for the caller to adjust.
    ShaderKit::TexEnv& env = sheet.GetOrCreateTexEnv(nameID);
    env.SetIdentity();
    return env;
}

void RenderTexture::SetWidth(int width)
{
    if (IsCreated())
    {
        ErrorString("Resizing of render texture that is loaded not supported!");
        return;
    }
    m_Width = width;
    // The texel size follows the new width at once; the surfaces get the size at the next Create.
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        ErrorString("Resizing of render texture that is loaded not supported!");
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        ErrorString("Setting depth of render texture that is loaded not supported!");
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        ErrorString("Changing format of render texture that is loaded not supported!");
        return;
    }
    // The resolved code is stored, so this setter never leaves kFormatDefault in m_ColorFormat.
    m_ColorFormat = ResolveColorFormat(format);
    // Keeps anisotropy at 0 for depth formats, as ApplySettings does.
    if (IsDepthRenderTextureFormat(m_ColorFormat))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetCubemap(bool cube)
{
    if (IsCreated())
    {
        ErrorString("Setting cubemap mode of render texture that is loaded not supported!");
        return;
    }
    m_IsCubemap = cube;
}

void RenderTexture::SetIsPowerOfTwo(bool value)
{
    if (m_IsPowerOfTwo == value)
        return;
    m_IsPowerOfTwo = value;
    // Create checks again, so turning the flag on for a size that is not a power of two ends with
    // the error and no surfaces.
    if (IsCreated())
    {
        Release();
        Create();
    }
}
