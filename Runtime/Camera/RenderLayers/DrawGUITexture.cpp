// Draws a textured screen rectangle for the GUI, either as a single quad or as a nine-slice grid
// whose borders keep a fixed pixel size. The shared material is built lazily from a built-in
// shader and cached in a PPtr that ForgetGUITextureMaterial clears. DrawGUITexture builds the
// geometry on the stack, copies it into a chunk of the device's dynamic VBO and binds the texture
// through ApplyGUITexture, which rescales UVs for non-power-of-two 2D textures padded on the
// device. It then draws the chunk once for each pass the material sets up.
#define OXBEL_LOG_FILE "Runtime/Camera/RenderLayers/GUITexture"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"

#include <cmath>
#include <cstring>

#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Holds the material built on first use; once cleared, the next GetGUITextureMaterial builds it
// again.
PPtr<Material> gGUITextureMaterial;

float Round(float value)
{
    // Halves round up: 2.5 gives 3 and -2.5 gives -2; vertex positions land on whole pixels.
    return std::floor(value + 0.5F);
}

// Looked up per call: an engine restart forgets the names, so a kept ID would go stale.
int MainTexID()
{
    return ShaderPropertyName::Init("_MainTex");
}

// The texture's share of its padded device texture at the mip level drawn.
float PaddedScale(int dataSize, int glSize, int mipSkip)
{
    // For example, data 100, device size 128 and mip skip 1 give 50 / 64 = 0.78125. A padded size
    // of 0 gives 1.
    const int padded = glSize >> mipSkip;
    return padded > 0 ? static_cast<float>(dataSize >> mipSkip) / static_cast<float>(padded) : 1.0F;
}
} // namespace

Material* GetGUITextureMaterial()
{
    if (Material* material = gGUITextureMaterial.Get())
        return material;
    Shader* shader = DynamicCastByClassID<Shader>(
        GetBuiltinResourceManager().GetResource(ClassID(Shader), "Internal-GUITexture.shader"));
    // Nothing is cached when the shader is missing, so every later call looks it up again.
    if (!shader)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kHiddenEngineInternal);
    gGUITextureMaterial = material;
    return material;
}

void ForgetGUITextureMaterial()
{
    gGUITextureMaterial = nullptr;
}

void ApplyGUITexture(Material& material, Texture& texture)
{
    material.SetTexture(MainTexID(), &texture);
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    // Non-2D textures and 2D textures with power-of-two sides keep the plain texture binding.
    if (texture.GetDimension() != 2 ||
        (IsPowerOfTwo(static_cast<uint32_t>(width)) && IsPowerOfTwo(static_cast<uint32_t>(height))))
        return;
    ShaderKit::TexEnv* env = material.GetProperties().GetTexEnv(MainTexID());
    if (!env)
        return;
    // Mip skipping applies only to textures that have mipmaps.
    const int mipSkip = texture.HasMipMap() ? GetTextureQualityMipSkip() : 0;
    env->AssignTexture(texture.GetTextureID(), 2);
    // Scales UVs into the used part of the padded texture, multiplied by the texture's own UV
    // scale.
    env->SetUVScale(PaddedScale(width, texture.GetGLWidth(), mipSkip) * texture.GetUVScaleX(),
                    PaddedScale(height, texture.GetGLHeight(), mipSkip) * texture.GetUVScaleY());
}

int MakeGUITextureGeometry(const Rectf& screen, int textureWidth, int textureHeight, const Rectf& source, int left,
                           int right, int top, int bottom, const ColorRGBA32& color, GUITextureVertex* vertices,
                           uint16_t* indices)
{
    // Returns the triangle count. The caller's arrays must hold 4 vertices and 6 indices for a
    // plain quad, or 16 vertices and 54 indices for nine-slice. yBottom is the larger y, and
    // source.y maps to it.
    const float x0 = Round(screen.x), x1 = Round(screen.x + screen.width);
    const float yTop = Round(screen.y), yBottom = Round(screen.y + screen.height);
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        vertices[0] = {x0, yBottom, 0, color, source.x, source.y};
        vertices[1] = {x1, yBottom, 0, color, source.x + source.width, source.y};
        vertices[2] = {x0, yTop, 0, color, source.x, source.y + source.height};
        vertices[3] = {x1, yTop, 0, color, source.x + source.width, source.y + source.height};
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        memcpy(indices, quad, sizeof(quad));
        return 2;
    }
    // A texture without pixels has no texel size; its borders then take nothing of the source rectangle.
    const float texelU = textureWidth > 0 ? 1.0F / static_cast<float>(textureWidth) : 0.0F;
    const float texelV = textureHeight > 0 ? 1.0F / static_cast<float>(textureHeight) : 0.0F;
    // The grid lines sit at the edges and at the borders inset from them. For example, screen x
    // 10..110, borders of 8 and a texture 64 wide give xs {10,18,102,110} and us {0,0.125,0.875,1}
    // for the full source.
    const float xs[4] = {x0, x0 + static_cast<float>(left), x1 - static_cast<float>(right), x1};
    const float us[4] = {source.x, source.x + static_cast<float>(left) * texelU,
                         source.x + source.width - static_cast<float>(right) * texelU, source.x + source.width};
    const float ys[4] = {yBottom, yBottom - static_cast<float>(bottom), yTop + static_cast<float>(top), yTop};
    const float vs[4] = {source.y, source.y + static_cast<float>(bottom) * texelV,
                         source.y + source.height - static_cast<float>(top) * texelV, source.y + source.height};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = {xs[column], ys[row], 0, color, us[column], vs[row]};
    int index = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const uint16_t a = static_cast<uint16_t>(4 * row + column);
            // Each cell is two triangles over vertices a, a+1, a+4 and a+5. Cell 0 gives (0,4,1)
            // and (1,4,5), the same winding as the plain quad.
            const uint16_t cell[6] = {a,
                                      static_cast<uint16_t>(a + 4),
                                      static_cast<uint16_t>(a + 1),
                                      static_cast<uint16_t>(a + 1),
                                      static_cast<uint16_t>(a + 4),
                                      static_cast<uint16_t>(a + 5)};
            memcpy(indices + index, cell, sizeof(cell));
            index += 6;
        }
    return 18;
}

// The caller's colour is taken by value: GLES reads vertex colours in RGBA order, so nothing is swapped.
int DrawGUITexture(const Rectf& screen, Texture* texture, const Rectf& source, int left, int right, int top, int bottom,
                   const ColorRGBA32& color, Material* material)
{
    Material* shared = GetGUITextureMaterial();
    if (!texture)
    {
        ErrorString("DrawGUITexture: texture is null");
        return 0;
    }
    // A null material falls back to the shared one; the call draws nothing when neither exists.
    if (!material)
        material = shared;
    if (!material)
        return 0;
    GUITextureVertex vertices[16];
    uint16_t indices[54];
    const int triangles = MakeGUITextureGeometry(screen, texture->GetDataWidth(), texture->GetDataHeight(), source,
                                                 left, right, top, bottom, color, vertices, indices);
    const int vertexCount = triangles == 2 ? 4 : 16;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    // If no chunk is available, nothing is drawn and 0 is returned.
    if (!vbo.GetChunk(mask, vertexCount, triangles * 3, 0, &chunkVertices, &chunkIndices))
        return 0;
    memcpy(chunkVertices, vertices, sizeof(GUITextureVertex) * static_cast<size_t>(vertexCount));
    memcpy(chunkIndices, indices, sizeof(uint16_t) * static_cast<size_t>(triangles) * 3);
    // The chunk is released before the texture is bound and the passes are drawn. A pass whose
    // SetPass returns null is skipped.
    vbo.ReleaseChunk(vertexCount, triangles * 3);
    ApplyGUITexture(*material, *texture);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass))
            vbo.DrawChunk(ChannelAssigns::FromChannelMap(*channels), triangles);
    return triangles;
}

int DrawGUITexture(const Rectf& screen, Texture* texture, int left, int right, int top, int bottom,
                   const ColorRGBA32& color, Material* material)
{
    // The full texture is used as the source rectangle.
    return DrawGUITexture(screen, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}
