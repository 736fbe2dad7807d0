#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "Platform/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector2f.h"

// Values a cache holds while GL's state is unknown, so the next request is sent whatever it is.
class DynamicGLESVBO;

constexpr int kInvalidState = -1;
constexpr float kInvalidFloat = -1.0F;
constexpr float kInvalidPolygonOffset = -1000.0F;
constexpr float kInvalidMipBias = 1000000.0F;
constexpr uint32_t kInvalidCombiner = 0xFFFFFFFFu;

// The shadow of one fixed-function texture unit.
// The texture units the fixed-function pipeline drives: the device's, at most 8.
int TextureUnitCount();

struct TextureUnitStateGLES
{
    int textureName = kInvalidState;
    uint32_t combColor = kInvalidCombiner;
    uint32_t combAlpha = kInvalidCombiner;
    int texGen = kTexGenDisabled;
    Matrix4x4f matrix = Matrix4x4f::identity;
    float bias = kInvalidMipBias;
    bool identityMatrix = true;
    bool identityLoaded = false;
    bool enabled = false;
    bool usesPosition = false;
    bool usesNormal = false;

    void Reset() { *this = TextureUnitStateGLES(); }
};

struct LightStateGLES
{
    int enabled = kInvalidState;
    float quadAtten = kInvalidFloat;
    float spotAngle = kInvalidPolygonOffset;
};

// One vertex of immediate mode; 92 bytes, the stride of the immediate arrays.
struct ImmediateVertexGLES
{
    Vector3f vertex;
    Vector3f normal;
    uint8_t color[4] = {255, 255, 255, 255};
    Vector2f texCoords[8];
};
static_assert(sizeof(ImmediateVertexGLES) == 92, "immediate arrays use a 92-byte stride");

struct ImmediateModeGLES
{
    enum
    {
        kQuadCount = 256
    };
    std::vector<ImmediateVertexGLES> vertices;
    ImmediateVertexGLES current;
    int kind = kPrimitiveTriangles;
    uint16_t quadIndices[kQuadCount * 6];
};

// Fills `indices` with `quadCount` groups 4k+1, 4k+2, 4k, 4k+2, 4k+3, 4k: two triangles per quad.
void BuildQuadIndices(uint16_t* indices, int quadCount);

// The GL shadow of the device; every cache starts invalid. Owned by GfxDevice.
struct GfxDeviceStateGLES
{
    GfxDeviceStateGLES();

    GLuint framebuffer = 0;
    std::atomic<int> textureIDCounter{0};

    int depthFunc = kInvalidState;
    int depthWrite = kInvalidState;
    int blending = kInvalidState;
    int srcBlend = kInvalidState, dstBlend = kInvalidState;
    int srcBlendAlpha = kInvalidState, dstBlendAlpha = kInvalidState; // shadowed only: ES 1.1 has one blend function
    int alphaFunc = kInvalidState;
    float alphaValue = kInvalidFloat;
    int culling = kInvalidState;
    bool invertWinding = false;
    int normalization = kInvalidState;
    int scissor = kInvalidState;
    int lighting = kInvalidState;
    ColorRGBAf matDiffuse, matAmbient, matSpecular, matEmissive, ambient;
    float matShininess = kInvalidFloat;
    int colorMaterial = kInvalidState;
    float offsetFactor = kInvalidPolygonOffset, offsetUnits = kInvalidPolygonOffset;
    int colorWriteMask = kInvalidState;
    ColorRGBAf color;

    TextureUnitStateGLES textures[8];
    int activeTextureUnit = kInvalidState;
    uint32_t positionTexGen = 0; // units fed with positions (generation modes 2 and 3)
    uint32_t normalTexGen = 0;   // units fed with normals (sphere map)

    LightStateGLES lights[8];

    const void* lastTexCombiners = nullptr;
    const void* lastTexSheet = nullptr;
    bool hasLastTexEnv = false;

    std::map<BlendStateDesc, DeviceBlendState> blendStates;
    std::map<DepthStateDesc, DeviceDepthState> depthStates;
    std::map<RasterStateDesc, DeviceRasterState> rasterStates;
    const DeviceBlendState* currentBlend = nullptr;
    const DeviceDepthState* currentDepth = nullptr;
    const DeviceRasterState* currentRaster = nullptr;

    ImmediateModeGLES immediate;
    DynamicGLESVBO* dynamicVBO = nullptr; // made on first use, owned

    Matrix4x4f viewMatrix = Matrix4x4f::identity;
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    Matrix4x4f projectionMatrix = Matrix4x4f::identity;

    // Client arrays currently enabled, in target bits (1 vertex, 2 colour, 3 normal, 5..12 texture units), shared
    // by every vertex buffer and immediate mode so arrays are switched only on change.
    uint32_t enabledArrays = 0;

    void InvalidateCaches();
};
