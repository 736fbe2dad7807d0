#pragma once
#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Matrix4x4f;
class VBO;
class GLESVBO;
class DynamicGLESVBO;
struct GfxDeviceStateGLES;
struct RenderSurfaceGLES;
struct ParserTextureStage;
struct TextureCombiners;
namespace ShaderKit
{
class PropertySheet;
}

// The one object through which the engine talks to OpenGL ES 1.1; created at start-up by GfxDevice::Create and
// reachable through GetGfxDevice() for the whole run. It keeps a shadow copy of the fixed-function state and sends
// a GL call only when a request differs from it, interns state combinations as records compared by pointer, and
// emulates what ES 1.1 lacks (quads, sphere-map generation, the screen rotation). Main thread only, except
// CreateTextureID. Unsupported requests are reported as errors and degrade to the nearest supported behaviour.
class GfxDevice
{
public:
    // Fills GetGraphicsCaps() from the current GL context and constructs the device. Needs a current context.
    static GfxDevice* Create();

    GfxDevice();
    ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Viewport and scissor are sent every time (no cache).
    void SetViewport(int x, int y, int width, int height);
    void GetViewport(int* outRect) const;
    void SetScissorRect(int x, int y, int width, int height);
    void EnableScissor(bool enabled);
    // flags: ClearFlags bits. The colour bit is dropped when the active target has no colour buffer.
    void Clear(int flags, const ColorRGBAf& color, float depth, int stencil);

    // Interning: equal descriptors give the same record.
    const DeviceBlendState* CreateBlendState(const BlendStateDesc& desc);
    const DeviceDepthState* CreateDepthState(const DepthStateDesc& desc);
    const DeviceRasterState* CreateRasterState(const RasterStateDesc& desc);
    void SetBlendState(const DeviceBlendState* state, float alphaRef);
    void SetDepthState(const DeviceDepthState* state);
    void SetRasterState(const DeviceRasterState* state);
    void SetNormalizeAndWinding(int normalMode, bool invertWinding);

    // Matrices are column-major, as GL loads them.
    void SetViewMatrix(const Matrix4x4f& matrix);
    void SetWorldMatrix(const Matrix4x4f& matrix);
    // Loaded with the screen rotation of the orientation when the screen is the target; stored without it.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    const Matrix4x4f& GetViewMatrix() const;
    const Matrix4x4f& GetWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;

    void SetLightingAndColorMaterial(bool lighting, int colorMaterial);
    // shininess 0..1 (sent as 0..128).
    void SetMaterialColors(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                           const ColorRGBAf& emission, float shininess);
    // index 0..7.
    void SetLight(int index, const GfxLight& light);
    void DisableLightsFrom(int firstIndex);
    void SetAmbient(const ColorRGBAf& color);
    void SetColor(const ColorRGBAf& color);
    void EnableFog(const GfxFogParams& fog);
    void DisableFog();

    // Texture units (0..7) and texture IDs.
    // Thread-safe: textures take their IDs in their constructors, also on the loading thread. First ID 1.
    int CreateTextureID();
    void SetTexture(int unit, int textureName, int dimension);
    void DisableTextureUnit(int unit);
    void SetTextureParams(int textureName, int dimension, int filter, const GfxTextureParams& params);
    void SetTextureBias(int unit, float bias);
    // matrix: 16 floats, used unless `identity` is set.
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float* matrix);
    void DeleteTexture(int textureName);
    bool IsTexture(int textureName);
    // Uploads the mip levels of one 2D image (data: dataSize bytes, levels from the largest), converting or
    // decompressing what the GPU cannot take; the top mipSkip levels are left out (TexturesGLES.h).
    void UploadTexture2D(int textureName, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, int mipSkip);
    // Replaces a rectangle of one level of an uncompressed texture.
    void UploadTextureSubData2D(int textureName, const uint8_t* data, int mipLevel, int x, int y, int width, int height,
                                int format);
    // ES 1.1 has neither: both report and upload nothing.
    void UploadTexture3D();
    void UploadTextureCube();
    void ApplyTextureMatrices();

    // Texture stages and combiners. Null when the stages cannot run here (too many, multiply-add, texture kind).
    TextureCombiners* CreateTextureCombiners(int count, const ParserTextureStage* stages,
                                             const ShaderKit::PropertySheet* sheet);
    void DeleteTextureCombiners(TextureCombiners*& combiners);
    void SetTextureCombiners(const TextureCombiners* combiners, const ShaderKit::PropertySheet* sheet);
    void InvalidateTexEnvCache();

    // Immediate mode: vertices collected and drawn in batches of at least 252; kind is GfxPrimitiveType.
    void ImmediateBegin(int kind);
    void ImmediateVertex(float x, float y, float z);
    void ImmediateTexCoordAll(float u, float v);
    void ImmediateColor(float r, float g, float b, float a);
    void ImmediateEnd();

    // RGBA bytes, bottom row first. False for an empty rectangle or when GL reports an error.
    bool ReadPixels(int x, int y, int width, int height, void* destination);

    // Whether some texture unit generates its coordinates from vertex positions (object or eye linear).
    bool IsTexGenFromPositionActive() const;
    GLESVBO* CreateVBO();
    DynamicGLESVBO& GetDynamicVBO();
    void DeleteVBO(VBO* vbo);

    // Render targets: null surfaces mean the screen.
    void SetRenderTargets(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int mipLevel);
    RenderSurfaceGLES* GetActiveRenderColorSurface() const;
    RenderSurfaceGLES* GetActiveRenderDepthSurface() const;
    RenderSurfaceGLES* CreateRenderColorSurface(unsigned int textureName, int width, int height, bool isPowerOfTwo,
                                                bool isCube, bool hasMipMaps, int format, int* outBytes);
    RenderSurfaceGLES* CreateRenderDepthSurface(unsigned int textureName, int width, int height, int depthFormat,
                                                bool isPowerOfTwo, int* outBytes);
    void DestroyRenderSurface(RenderSurfaceGLES*& surface, int bytes);
    unsigned int GetFramebufferObject();
    void CopyScreenToRenderTexture(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int x, int y, int width,
                                   int height);
    int GetDefaultRenderTextureFormat() const;

    // Forgets every cached value so the next requests are all sent (after foreign GL use or a lost surface).
    void InvalidateState();
    void PresentFrame();
    void BeginFrame() {}
    void EndFrame() {}
    bool IsValidState() const { return true; }
    bool QueryFalseFlag() const { return false; }
    void AfterRenderTargetChange() {}

    GfxDeviceStats& GetStats() { return m_Stats; }
    void BeginStatsTimer();
    void EndStatsTimer();
    int GetRenderTextureMemory() const { return m_RenderTextureBytes; }
    // The shader parser picks program variants by this number; 7 is the OpenGL ES 1.x renderer.
    int GetRenderer() const { return 7; }
    bool UsesTexelFlip() const { return true; }
    bool UsesHalfTexelOffset() const { return false; }

    // The GL shadow, for the vertex buffers and combiners of this device.
    GfxDeviceStateGLES& GetState() { return *m_State; }

private:
    void ResetState();
    void ApplyAlphaTest(int func, float alphaRef);
    void SetActiveTextureUnit(int unit);

    GfxDeviceStateGLES* m_State;
    GfxFogParams m_FogCache;
    GfxDeviceStats m_Stats;
    int m_RenderTextureBytes = 0;
    int m_Viewport[4] = {};
    int m_ScissorRect[4] = {};
};

GfxDevice& GetGfxDevice();
bool IsGfxDevice();
// The device takes no ownership transfer: whoever created it deletes it after clearing the pointer.
void SetGfxDevice(GfxDevice* device);

// Creates the GL surface and the device (the player's start-up; returns null without an ES 1.x context).
GfxDevice* CreateScreenAndGfxDevice();
// Calls CreateScreenAndGfxDevice and installs the result; false when no device could be made.
bool InitializeGfxDevice();
