#pragma once
#include <tuple>

#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"

// Value types of the graphics device's interface: state descriptors and their interned records, lights, fog,
// texture sampling and the codes they use. The codes are stored in shaders and passes, so their numbers are fixed.

// Depth and alpha test comparisons.
enum CompareFunction
{
    kFuncDisabled = 0, // test off (GL_ALWAYS)
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
    kFuncCount
};

// Blend factors; 11 to 14 (constant colour and alpha) have no OpenGL ES 1.1 equivalent.
enum BlendMode
{
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendConstantColor,
    kBlendOneMinusConstantColor,
    kBlendConstantAlpha,
    kBlendOneMinusConstantAlpha,
    kBlendCount
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2
};

enum NormalizationMode
{
    kNormalizationDisabled = 0,
    kNormalizationFull = 1,  // GL_NORMALIZE
    kNormalizationScale = 2, // GL_RESCALE_NORMAL
};

enum FogMode
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3
};

enum ColorMaterialMode
{
    kColorMatDisabled = 0,
    kColorMatEmission = 1,
    kColorMatAmbientAndDiffuse = 2
};

enum ClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7
};

enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5
};

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1
};

// Texture-coordinate generation, emulated through texture matrices fed with normals or positions.
enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

// Primitive kinds of immediate mode and of dynamic-buffer chunks.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3
};

// Colour write mask bits.
enum ColorWriteMask
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15
};

struct BlendStateDesc
{
    int srcBlend = kBlendOne;
    int dstBlend = kBlendZero;
    int srcBlendAlpha = kBlendOne;
    int dstBlendAlpha = kBlendZero;
    int renderTargetWriteMask = kColorWriteAll;
    int alphaTest = kFuncDisabled;
    bool alphaToMask = false; // part of the key only; OpenGL ES 1.1 has no alpha to coverage here

    auto Key() const
    {
        return std::tie(srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha, renderTargetWriteMask, alphaTest,
                        alphaToMask);
    }
    bool operator<(const BlendStateDesc& other) const { return Key() < other.Key(); }
};

struct DepthStateDesc
{
    bool depthWrite = true;
    int depthFunc = kFuncLEqual;

    auto Key() const { return std::tie(depthWrite, depthFunc); }
    bool operator<(const DepthStateDesc& other) const { return Key() < other.Key(); }
};

struct RasterStateDesc
{
    int cullMode = kCullBack;
    int depthBias = 0;
    float slopeScaledDepthBias = 0.0F;

    auto Key() const { return std::tie(cullMode, depthBias, slopeScaledDepthBias); }
    bool operator<(const RasterStateDesc& other) const { return Key() < other.Key(); }
};

// Interned state records: made by GfxDevice::Create*State, never freed while the device lives, compared by pointer.
struct DeviceBlendState
{
    BlendStateDesc sourceState;
    unsigned char renderTargetWriteMask = kColorWriteAll;
    unsigned int alphaFunc = 0; // GL function of the alpha test
};

struct DeviceDepthState
{
    DepthStateDesc sourceState;
    unsigned int depthFunc = 0; // GL function of the depth test
};

struct DeviceRasterState
{
    RasterStateDesc sourceState;
    RasterStateDesc appliedState;
};

// A light as the device sends it. position.w 0 makes `position` a direction towards the scene (directional light).
struct GfxLight
{
    Vector4f position;
    Vector3f spotDirection;
    ColorRGBAf color;
    float quadAtten = 0.0F;
    float spotAngle = -1.0F; // full cone angle in degrees; -1 = not a spot light
};

struct GfxFogParams
{
    int fogMode = kFogDisabled;
    ColorRGBAf color;
    float start = 0.0F;
    float end = 0.0F;
    float density = 0.0F;
};

struct GfxTextureParams
{
    int wrapMode = kTexWrapRepeat;
    int anisoLevel = 1;
    bool hasMipMaps = false;
};
