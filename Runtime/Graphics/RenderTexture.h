#pragma once
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/ListNode.h"

struct RenderSurfaceGLES;
namespace ShaderKit
{
class TexEnv;
}

// A texture that cameras and the device draw into. It owns a colour and a depth surface, made on demand by
// Create (or by SetActive / CopyFromScreen) and freed by Release; while it has none its size and formats may be
// changed. One render texture at a time is the active target (none = the screen). Owned by its asset file or by
// the temporary pool. Main thread only.
class RenderTexture : public Texture
{
    OXBEL_DECLARE_CLASS(RenderTexture, Texture)
    DECLARE_OBJECT_SERIALIZE(RenderTexture)
    RenderTexture(BaseAllocator* allocator, ObjectCreationMode mode);
    ~RenderTexture() override;

    // Colour format codes; 7 stands for the format of the current target and is replaced when assigned.
    enum
    {
        kFormatARGB32 = 0,
        kFormatDepth = 1,
        kFormatShadowMap = 3,
        kFormatDefault = 7,
    };

    // Normalises the size (powers of two, square cube maps), the wrap mode, and joins the list of all render
    // textures.
    void DidLoad(int mode) override;

    int GetDimension() const override { return m_IsCubemap ? 4 : 2; }
    bool ExtractImage(const ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_Width; }
    int GetGLHeight() const override { return m_Height; }
    void ApplySettings() override;
    bool HasMipMap() const override { return m_MipMap; }
    void ReloadToGfxDevice() override {}

    // True when the device can render into textures.
    static bool IsEnabled();
    static RenderTexture* GetActive();
    // Makes rt (created first when it has no surfaces) or, for null or a render texture that cannot be created,
    // the screen the target. flags bit 0: leave the viewport alone. False when the target did not change.
    static bool SetActive(RenderTexture* rt, int face = -1, int flags = 0);
    // Makes the screen the target and releases every render texture (after a level load).
    static void ReleaseAll();

    // Creates the surfaces; false (reported) when the size, format or device does not allow it.
    bool Create();
    // Destroys the surfaces (reported when it is the active target, which then becomes the screen).
    void Release();
    bool IsCreated() const { return m_ColorSurface || m_DepthSurface; }
    // Copies a rectangle of the current target into the colour texture at (0, 0) (creating it first).
    void CopyFromScreen(int x, int y, int width, int height);
    // Binds a texture to a name of the global property sheet with an identity placement (screen grabs); its
    // environment there.
    static ShaderKit::TexEnv& SetGlobalTexture(Texture* texture, int nameID);

    // Each is refused (reported) once the surfaces exist.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetCubemap(bool cube);
    // Recreates created surfaces when the flag changes.
    void SetIsPowerOfTwo(bool value);

    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }
    bool IsCubemap() const { return m_IsCubemap; }
    void SetMipMap(bool mipMap) { m_MipMap = mipMap; }
    RenderSurfaceGLES* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceGLES* GetDepthSurface() const { return m_DepthSurface; }

private:
    void DestroySurfaces();
    void UpdateTexelSize();
    bool LimitSizeToDevice();

    int m_Width = 256;
    int m_Height = 256;
    int m_ColorFormat = kFormatARGB32;
    int m_DepthFormat = 2; // 0 none, 1 16-bit, 2 24-bit
    bool m_IsPowerOfTwo = false;
    bool m_IsCubemap = false;
    bool m_MipMap = false;
    RenderSurfaceGLES* m_ColorSurface = nullptr;
    RenderSurfaceGLES* m_DepthSurface = nullptr;
    int m_ColorSurfaceBytes = 0;
    int m_DepthSurfaceBytes = 0;
    ListNode m_RenderTexturesNode;
};
