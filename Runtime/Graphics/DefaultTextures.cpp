/*
 * Builds the engine's small built-in textures once and makes them the defaults of the built-in
 * shader texture properties. MakeTexture produces each texture object, sizes it, fills every pixel
 * of every image through a FillRule, then uploads it. Bind then hands the texture to each named
 * property, together with that property's _TexelSize vector when one exists. A process-wide
 * DefaultTextures record keeps IDs instead of pointers, so the getters resolve them on each call.
 */
#include "Runtime/Graphics/DefaultTextures.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
struct DefaultTextures
{
    int whiteID = 0; // instance IDs: the objects may be destroyed by a clean-up that frees everything
    int haloFalloffID = 0;
    // Filled from GetTextureID, the device texture ID, not an instance ID. GetBlackTextureID
    // returns it without looking up the object.
    int blackTextureID = 0;
};

DefaultTextures& GetState()
{
    static DefaultTextures state;
    return state;
}

// Fills one pixel: (x, y, width, height, destination bytes).
typedef void (*FillRule)(int x, int y, int width, int height, uint8_t* pixel);

// Ignores position and writes the template bytes as R, G, B, A, so every pixel of an RGBA32 image
// gets the same colour.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t A> void Solid(int, int, int, int, uint8_t* pixel)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

// Writes x into all four bytes, so in a 256-wide image every row runs from 0 at the left to 255 at
// the right.
void Ramp(int x, int, int, int, uint8_t* pixel)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = static_cast<uint8_t>(x);
}

void HaloFalloff(int x, int y, int width, int height, uint8_t* pixel)
{
    pixel[0] = HaloFalloffValue(x, y, width, height);
}

void FillImage(Texture2D& texture, int imageIndex, int width, int height, int bytesPerPixel, FillRule fill)
{
    // Rows are packed with no padding, so pixel (x, y) starts at (y * width + x) * bytesPerPixel:
    // (1, 2) of a 4 x 4 RGBA32 image starts at byte 36.
    uint8_t* data = texture.GetRawImageData(imageIndex);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fill(x, y, width, height, data + (y * width + x) * bytesPerPixel);
}

template <class T> T* MakeTexture(int width, int height, int format, int imageCount, FillRule fill, int wrapMode)
{
    T* texture = static_cast<T*>(Produce(T::GetClassIDStatic(), 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    texture->DidLoad(kDidLoadCreated);
    texture->SetHideFlags(kHiddenEngineInternal);
    texture->InitTexture(width, height, format, 0, imageCount);
    texture->GetSettingsForEditing().m_Aniso = 0;
    texture->GetSettingsForEditing().m_WrapMode = wrapMode;
    // Only Alpha8 is filled as one byte per pixel; every other format passed here is filled as
    // four.
    const int bytesPerPixel = format == kTexFormatAlpha8 ? 1 : 4;
    for (int image = 0; image < imageCount; ++image)
        FillImage(*texture, image, width, height, bytesPerPixel, fill);
    texture->UploadTexture(false);
    texture->ApplySettings();
    return texture;
}

Texture2D* Make2D(int width, int height, int format, FillRule fill, int wrapMode = kTexWrapRepeat)
{
    return MakeTexture<Texture2D>(width, height, format, 1, fill, wrapMode);
}

// Makes the texture the default of the built-in texture properties named.
void Bind(Texture2D& texture, std::initializer_list<const char*> propertyNames)
{
    BuiltinShaderParams& params = GetBuiltinShaderParams();
    for (const char* name : propertyNames)
    {
        int textureIndex = 0, texelSizeIndex = 0;
        if (!BuiltinShaderParams::FindTexture(name, &textureIndex))
            continue;
        Vector4f unused;
        // Without a matching name_TexelSize vector, a local Vector4f is passed so SetTexture still
        // gets a reference; whatever it receives is dropped at the end of the iteration.
        Vector4f& texelSize = BuiltinShaderParams::FindVector(std::string(name) + "_TexelSize", &texelSizeIndex)
                                  ? params.vectors[texelSizeIndex]
                                  : unused;
        params.textures[textureIndex].SetTexture(&texture, texelSize);
    }
}
} // namespace

unsigned char HaloFalloffValue(int x, int y, int width, int height)
{
    const int halfWidth = width / 2, halfHeight = height / 2;
    // u and v run from -1 at the left or bottom edge to 0 at the centre, and r is the squared
    // distance. For 64 x 64, pixel (32, 32) gives r = 0 and 255. Pixel (48, 32) gives u = 0.5, r =
    // 0.25 and 0.5 + 0.75 * 255 = 191. Pixel (0, 0) gives r = 2 and 0.
    const float u = static_cast<float>(x - halfWidth) / static_cast<float>(halfWidth);
    const float v = static_cast<float>(y - halfHeight) / static_cast<float>(halfHeight);
    const float r = u * u + v * v;
    return r > 1.0F ? 0 : static_cast<unsigned char>(0.5F + (1.0F - r) * 255.0F);
}

void InitializeDefaultTextures()
{
    // Once per process; again only when an engine clean-up has freed them.
    if (GetBuiltinDefaultTexture())
        return;
    DefaultTextures& state = GetState();

    Bind(*Make2D(4, 4, kTexFormatRGBA32, &Solid<127, 127, 255, 127>), {"bump"});
    Texture2D* white = Make2D(4, 4, kTexFormatRGBA32, &Solid<255, 255, 255, 255>);
    Bind(*white, {"white"});
    state.whiteID = white->GetInstanceID();
    Texture2D* black = Make2D(4, 4, kTexFormatRGBA32, &Solid<0, 0, 0, 0>);
    Bind(*black, {"black", "lightmap", "oxbel_Lightmap", "oxbel_LightmapInd"});
    state.blackTextureID = black->GetTextureID();
    Bind(*Make2D(4, 4, kTexFormatRGBA32, &Solid<255, 0, 0, 0>), {"red"});
    Bind(*Make2D(4, 4, kTexFormatRGBA32, &Solid<127, 127, 127, 127>), {"gray", "grey"});
    // 256 pixels wide so Ramp's x covers every byte value; clamped at the edges instead of
    // repeating.
    Bind(*Make2D(256, 2, kTexFormatRGBA32, &Ramp, kTexWrapClamp), {"grayscaleRamp", "greyscaleRamp"});
    state.haloFalloffID = Make2D(64, 64, kTexFormatAlpha8, &HaloFalloff, kTexWrapClamp)->GetInstanceID();

    const int neutral2D = Make2D(16, 16, kTexFormatRGBA32, &Solid<128, 128, 128, 128>)->GetTextureID();
    ShaderKit::SetBuiltinDefaultTexture(kTexDim2D, neutral2D);
    ShaderKit::SetBuiltinDefaultTexture(kTexDimAny, neutral2D);
    // The device has no 3D textures at all; cube maps only where the capability record says so.
    if (GetGraphicsCaps().hasCubeMap)
    {
        // A 1 x 1 cube passes Cubemap::InitTexture because 1 is square and a power of two; the
        // fill loop gives all six faces the same grey.
        Cubemap* cube = MakeTexture<Cubemap>(1, 1, kTexFormatRGBA32, 6, &Solid<128, 128, 128, 128>, kTexWrapClamp);
        ShaderKit::SetBuiltinDefaultTexture(kTexDimCube, cube->GetTextureID());
    }
}

Texture2D* GetBuiltinDefaultTexture()
{
    // Resolved anew on each call, so the result follows the object's lifetime instead of holding a
    // pointer that could dangle.
    return DynamicCastByClassID<Texture2D>(InstanceIDToObject(GetState().whiteID));
}

Texture2D* GetHaloFalloffTexture()
{
    return DynamicCastByClassID<Texture2D>(InstanceIDToObject(GetState().haloFalloffID));
}

int GetBlackTextureID()
{
    return GetState().blackTextureID;
}
