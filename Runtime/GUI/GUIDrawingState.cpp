#include "Runtime/GUI/GUIDrawingState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GUI/GUIClipState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const int kClipTextureSize = 16;

PPtr<Texture2D> gClipTexture;
PPtr<Material> gClipMaterial;
PPtr<Material> gTextMaterial;
PPtr<Material> gBlitMaterial;

Material* GetGUIMaterial(PPtr<Material>& slot, const char* shaderName)
{
    if (Material* material = slot.Get())
        return material;
    Shader* shader = DynamicCastByClassID<Shader>(GetBuiltinResourceManager().GetResource(ClassID(Shader), shaderName));
    if (!shader)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kHiddenEngineInternal);
    slot = material;
    InitializeGUIClipTexture();
    return material;
}

// A rectangle of screen pixels (y up, as the screen is held) in the GL surface's pixels: the surface keeps its
// portrait layout and the device turns the other orientations in the projection, so the scissor turns with it.
void ScreenRectToSurface(int& x, int& y, int& width, int& height)
{
    if (IsRenderTextureActive())
        return;
    const int screenWidth = GetScreenManager().GetWidth(), screenHeight = GetScreenManager().GetHeight();
    const int right = x + width, top = y + height;
    switch (GetScreenManager().GetScreenOrientation())
    {
    case 2:
        x = screenWidth - right;
        y = screenHeight - top;
        break;
    case 3:
        x = y;
        y = screenWidth - right;
        std::swap(width, height);
        break;
    case 4:
        y = x;
        x = screenHeight - top;
        std::swap(width, height);
        break;
    default:
        break;
    }
}

// Drawing is cut to the rectangle on the screen as well: the clip rectangle of the innermost clip space moved
// to the screen and kept inside that space's own rectangle and the screen.
void SetScissor(const Rectf& rect)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const GUIClipState& clips = GetGUIClipState();
    if (clips.GetDepth() == 0)
    {
        device.EnableScissor(false);
        return;
    }
    Rectf screen = clips.Unclip(rect);
    screen.Clamp(clips.GetTop().rect);
    const int screenHeight = GetScreenManager().GetHeight();
    screen.Clamp(Rectf(0, 0, static_cast<float>(GetScreenManager().GetWidth()), static_cast<float>(screenHeight)));
    const int left = static_cast<int>(std::floor(screen.x + 0.5F)), top = static_cast<int>(std::floor(screen.y + 0.5F));
    const int right = static_cast<int>(std::floor(screen.x + screen.width + 0.5F));
    const int bottom = static_cast<int>(std::floor(screen.y + screen.height + 0.5F));
    int x = left, y = screenHeight - bottom, width = std::max(right - left, 0), height = std::max(bottom - top, 0);
    ScreenRectToSurface(x, y, width, height);
    device.SetScissorRect(x, y, width, height);
    device.EnableScissor(true);
}
} // namespace

GUIDrawingState& GetGUIDrawingState()
{
    static GUIDrawingState state;
    return state;
}

Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // A rectangle without width or height maps every pixel onto the transparent frame texel 0.
    const float scaleX = rect.width > 0 ? 0.875F / rect.width : 0.0F;
    const float scaleY = rect.height > 0 ? 0.875F / rect.height : 0.0F;
    matrix.Get(0, 0) = scaleX;
    matrix.Get(1, 1) = scaleY;
    matrix.Get(0, 3) = scaleX != 0 ? 0.0625F - rect.x * scaleX : 0.0F;
    matrix.Get(1, 3) = scaleY != 0 ? 0.0625F - rect.y * scaleY : 0.0F;
    matrix.Get(2, 2) = 0;
    matrix.Get(2, 3) = 1;
    matrix.Get(3, 3) = 1;
    return matrix;
}

void SetGUIClipRect(const Rectf& rect)
{
    GetGUIDrawingState().clipRect = rect;
    int index = -1;
    if (BuiltinShaderParams::FindMatrix("_GUIClipTextureMatrix", &index))
        GetBuiltinShaderParams().matrices[index] = CalculateGUIClipTextureMatrix(rect);
    SetScissor(rect);
}

void InitializeGUIClipTexture()
{
    if (gClipTexture.Get())
        return;
    auto* texture = static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    texture->SetHideFlags(kHiddenEngineInternal);
    texture->InitTexture(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1);
    uint8_t* texels = texture->GetRawImageData();
    for (int y = 0; y < kClipTextureSize; ++y)
        for (int x = 0; x < kClipTextureSize; ++x)
        {
            const bool frame = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
            texels[y * kClipTextureSize + x] = frame ? 0 : 255;
        }
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    texture->UploadTexture(true);
    gClipTexture = texture;
    ShaderKit::GetGlobalProperties().SetTexture(ShaderPropertyName::Init("_GUIClipTexture"), texture);
}

Material* GetGUIClipMaterial()
{
    return GetGUIMaterial(gClipMaterial, "Internal-GUITextureClip.shader");
}
Material* GetGUITextMaterial()
{
    return GetGUIMaterial(gTextMaterial, "Internal-GUITextureClipText.shader");
}
Material* GetGUIBlitMaterial()
{
    return GetGUIMaterial(gBlitMaterial, "Internal-GUITextureBlit.shader");
}
