/*
 * Keeps the process-wide GUI drawing state, the clip texture and the three lazily made GUI
 * materials. SetGUIClipRect stores a rectangle in the shared state and writes the matching matrix
 * into the built-in shader parameters. The GUI shaders use that matrix to sample the clip texture
 * and cut drawing to the rectangle. Each material getter builds its material on first use from a
 * built-in shader and then makes sure the clip texture exists. As a result, the global texture is
 * published before any GUI material can be drawn with.
 */
#include "Runtime/GUI/GUIDrawingState.h"

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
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

// Returns the cached material if the slot still resolves. If the shader cannot be found, it
// returns null and leaves the slot empty, so the next call looks the shader up again.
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
} // namespace

GUIDrawingState& GetGUIDrawingState()
{
    static GUIDrawingState state;
    return state;
}

// Maps the rectangle's inside onto texture coordinates 1/16 to 15/16, which are the 14 inner
// opaque texels. For x = 10 and width = 100, scaleX is 0.00875 and the offset is -0.025. The left
// edge lands on 0.0625 and the right edge on 0.9375, where the transparent frame begins.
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
    // The third row is 0 for z plus a constant 1, so every drawn point gets texture z = 1 whatever
    // its depth.
    matrix.Get(2, 2) = 0;
    matrix.Get(2, 3) = 1;
    matrix.Get(3, 3) = 1;
    return matrix;
}

void SetGUIClipRect(const Rectf& rect)
{
    GetGUIDrawingState().clipRect = rect;
    int index = -1;
    // If the built-in parameter name is not registered, only the stored rectangle changes and the
    // shaders keep the previous matrix.
    if (BuiltinShaderParams::FindMatrix("_GUIClipTextureMatrix", &index))
        GetBuiltinShaderParams().matrices[index] = CalculateGUIClipTextureMatrix(rect);
}

void InitializeGUIClipTexture()
{
    // Built at most once while the object is alive; later calls return at once.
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
            // The one-texel border is alpha 0 and the inside is 255, so points mapped outside the
            // rectangle land on transparent texels.
            const bool frame = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
            texels[y * kClipTextureSize + x] = frame ? 0 : 255;
        }
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    texture->UploadTexture(true);
    gClipTexture = texture;
    // The GUI shaders sample it where each pixel lies in the GUI's clip space (the drawn positions through the
    // view matrix, as eye-linear coordinates), which the clip rectangle's matrix maps onto the texture.
    ShaderKit::PropertySheet& globals = ShaderKit::GetGlobalProperties();
    const int name = ShaderPropertyName::Init("_GUIClipTexture");
    globals.SetTexture(name, texture);
    ShaderKit::TexEnv& env = *globals.GetTexEnv(name);
    env.SetMatrixName(ShaderPropertyName::Init("_GUIClipTextureMatrix"));
    env.ClearIdentityFlag();
    env.SetTexGen(kTexGenEyeLinear);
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
