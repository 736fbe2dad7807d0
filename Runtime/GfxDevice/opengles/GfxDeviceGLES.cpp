// Implements the device's state calls on fixed-function OpenGL ES 1.x, reached through the GLES
// function table. Almost every setter first compares the request with a shadow copy in the
// GfxDeviceStateGLES object that m_State points to, or in m_FogCache, and issues GL calls only
// when something differs. Blend, depth and raster descriptions are turned into cached device
// records once and later applied by pointer. Clear, the colour-material calls and ResetState bring
// that shadow back in line when GL state changes behind it or has to be reissued. Screen
// orientation is folded into the projection while the screen, not a render texture, is the target.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/opengles/GfxDeviceGLES"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/ScreenRotation.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Marks a blend code with no OpenGL ES 1.x factor; BlendFactor also returns it for out-of-range
// codes.
constexpr GLenum kNoBlendFactor = 0xFFFFFFFFu;

// Indexed by the engine compare-function code. Both ends of the table map to ALWAYS.
const GLenum kCompareFunctions[kFuncCount] = {gl::ALWAYS,  gl::NEVER,    gl::LESS,   gl::EQUAL, gl::LEQUAL,
                                              gl::GREATER, gl::NOTEQUAL, gl::GEQUAL, gl::ALWAYS};

// Source factors indexed by blend code. Codes holding kNoBlendFactor cannot be a source factor
// here, so SetBlendState reports them and turns blending off.
const GLenum kBlendSource[kBlendCount] = {gl::ZERO,
                                          gl::ONE,
                                          gl::DST_COLOR,
                                          kNoBlendFactor,
                                          gl::ONE_MINUS_DST_COLOR,
                                          gl::SRC_ALPHA,
                                          kNoBlendFactor,
                                          gl::DST_ALPHA,
                                          gl::ONE_MINUS_DST_ALPHA,
                                          gl::SRC_ALPHA_SATURATE,
                                          gl::ONE_MINUS_SRC_ALPHA,
                                          kNoBlendFactor,
                                          kNoBlendFactor,
                                          kNoBlendFactor,
                                          kNoBlendFactor};

// Destination factors by the same blend code. It differs from the source table wherever a factor
// is legal on only one side.
const GLenum kBlendDestination[kBlendCount] = {gl::ZERO,
                                               gl::ONE,
                                               kNoBlendFactor,
                                               gl::SRC_COLOR,
                                               kNoBlendFactor,
                                               gl::SRC_ALPHA,
                                               gl::ONE_MINUS_SRC_COLOR,
                                               gl::DST_ALPHA,
                                               gl::ONE_MINUS_DST_ALPHA,
                                               kNoBlendFactor,
                                               gl::ONE_MINUS_SRC_ALPHA,
                                               kNoBlendFactor,
                                               kNoBlendFactor,
                                               kNoBlendFactor,
                                               kNoBlendFactor};

// Indexed by the fog mode value. EnableFog reads it only after checking that the mode lies in
// kFogLinear..kFogExp2.
const GLenum kFogModes[4] = {0, gl::LINEAR, gl::EXP, gl::EXP2};

// Out-of-range codes fall back to ALWAYS, so a bad code passes every fragment instead of reading
// past the table.
GLenum CompareToGL(int func)
{
    return func >= 0 && func < kFuncCount ? kCompareFunctions[func] : gl::ALWAYS;
}

// Returns kNoBlendFactor both for codes outside the table and for codes the table marks as
// unsupported, so callers only need one test.
GLenum BlendFactor(const GLenum* table, int code)
{
    return code >= 0 && code < kBlendCount ? table[code] : kNoBlendFactor;
}

bool ActiveTargetHasColor()
{
    return ActiveTargetHasColorGLES();
}

// A hook, when installed, overrides the check for bound colour or depth surfaces.
bool IsRenderTextureActive()
{
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (hooks.isRenderTextureActive)
        return hooks.isRenderTextureActive();
    return GetActiveRenderColorSurfaceGLES() != nullptr || GetActiveRenderDepthSurfaceGLES() != nullptr;
}

// The GL surface keeps its portrait layout; other orientations are turned in the projection while the screen is
// the target.
int ScreenRotationDegrees()
{
    if (IsRenderTextureActive())
        return 0;
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    const int orientation = hooks.getScreenOrientation ? hooks.getScreenOrientation() : 1;
    // Orientation values map to angles: 4 to 90, 3 to -90, 2 to 180, and anything else to 0. When
    // no hook is set, 1 is assumed, which gives no rotation.
    return orientation == 4 ? 90 : orientation == 3 ? -90 : orientation == 2 ? 180 : 0;
}

// The device that GetGfxDevice returns. It stays null until SetGfxDevice is called.
GfxDevice* gDevice = nullptr;
} // namespace

// A function-local static, so all callers share one hooks object, built on the first call.
GfxDeviceHooks& GetGfxDeviceHooks()
{
    static GfxDeviceHooks hooks;
    return hooks;
}

// Dereferences without a check. A device must have been set first, and IsGfxDevice can test for
// that.
GfxDevice& GetGfxDevice()
{
    return *gDevice;
}
bool IsGfxDevice()
{
    return gDevice != nullptr;
}
void SetGfxDevice(GfxDevice* device)
{
    gDevice = device;
}

// m_State must exist before InvalidateState runs, because ResetState writes through it.
GfxDevice::GfxDevice()
{
    PrintConsole("Creating OpenGLES1.x graphics device\n");
    m_State = new GfxDeviceStateGLES();
    InvalidateState();
    m_Stats.ResetCounters();
}

GfxDevice::~GfxDevice()
{
    // The dynamic VBO is owned through the state object, so it is freed before the state that
    // holds the pointer.
    delete m_State->dynamicVBO;
    delete m_State;
}

// The rectangle is kept so that GetViewport never has to query GL.
void GfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    GetGLES().Viewport(x, y, width, height);
}

// outRect must have room for four ints: x, y, width, height.
void GfxDevice::GetViewport(int* outRect) const
{
    std::copy(m_Viewport, m_Viewport + 4, outRect);
}

void GfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    GetGLES().Scissor(x, y, width, height);
}

void GfxDevice::EnableScissor(bool enabled)
{
    // The shadow flag skips the GL call when scissoring is already in the requested state.
    if (m_State->scissor == static_cast<int>(enabled))
        return;
    if (enabled)
        GetGLES().Enable(gl::SCISSOR_TEST);
    else
        GetGLES().Disable(gl::SCISSOR_TEST);
    m_State->scissor = enabled;
}

void GfxDevice::Clear(int flags, const ColorRGBAf& color, float depth, int stencil)
{
    GLESFunctions& gl = GetGLES();
    GLbitfield mask = 0;
    // A colour clear is skipped when the active target has no colour buffer, even if the flag asks
    // for it.
    if ((flags & kGfxClearColor) && ActiveTargetHasColor())
    {
        if (m_State->colorWriteMask != kColorWriteAll)
        {
            gl.ColorMask(1, 1, 1, 1);
            m_State->colorWriteMask = kColorWriteAll;
            // Forgetting the current blend state makes the next SetBlendState apply its colour
            // mask again, even with the same pointer, since the clear has overwritten it.
            m_State->currentBlend = nullptr;
        }
        gl.ClearColor(color.r, color.g, color.b, color.a);
        mask |= gl::COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gl.DepthMask(1);
        m_State->depthWrite = 1;
        // Depth writes must be on for the depth clear to take effect. Nulling currentDepth makes
        // the next SetDepthState restore the requested depth mask.
        m_State->currentDepth = nullptr;
        gl.ClearDepthf(depth);
        mask |= gl::DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.ClearStencil(stencil);
        mask |= gl::STENCIL_BUFFER_BIT;
    }
    gl.Clear(mask);
}

// Records are cached by description, so an equal description always yields the same pointer.
// SetBlendState relies on that to skip unchanged state by pointer comparison alone.
const DeviceBlendState* GfxDevice::CreateBlendState(const BlendStateDesc& desc)
{
    auto found = m_State->blendStates.find(desc);
    if (found != m_State->blendStates.end())
        return &found->second;
    // The record is created on first use. Only the write mask and the GL alpha function are
    // derived; blend factors are mapped later, in SetBlendState.
    DeviceBlendState& record = m_State->blendStates[desc];
    record.sourceState = desc;
    record.renderTargetWriteMask = static_cast<unsigned char>(desc.renderTargetWriteMask);
    record.alphaFunc = CompareToGL(desc.alphaTest);
    return &record;
}

const DeviceDepthState* GfxDevice::CreateDepthState(const DepthStateDesc& desc)
{
    auto found = m_State->depthStates.find(desc);
    if (found != m_State->depthStates.end())
        return &found->second;
    DeviceDepthState& record = m_State->depthStates[desc];
    record.sourceState = desc;
    record.depthFunc = CompareToGL(desc.depthFunc);
    return &record;
}

const DeviceRasterState* GfxDevice::CreateRasterState(const RasterStateDesc& desc)
{
    auto found = m_State->rasterStates.find(desc);
    if (found != m_State->rasterStates.end())
        return &found->second;
    DeviceRasterState& record = m_State->rasterStates[desc];
    record.sourceState = desc;
    // appliedState starts as a copy of the description.
    record.appliedState = desc;
    return &record;
}

namespace
{
// Compares with the cached flag so GL_BLEND is toggled only on an actual change.
void SetBlending(GfxDeviceStateGLES& state, bool enabled)
{
    if (state.blending == static_cast<int>(enabled))
        return;
    if (enabled)
        GetGLES().Enable(gl::BLEND);
    else
        GetGLES().Disable(gl::BLEND);
    state.blending = enabled;
}
} // namespace

void GfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    GfxDeviceStateGLES& s = *m_State;
    // An unchanged record and alpha reference cost nothing. Passing null only clears currentBlend
    // and leaves GL as it was.
    if (state == s.currentBlend && alphaRef == s.alphaValue)
        return;
    s.currentBlend = state;
    if (!state)
        return;
    GLESFunctions& gl = GetGLES();

    // With no colour target the mask is forced to 0, so no colour channel is written whatever the
    // record asks for.
    const int mask = ActiveTargetHasColor() ? state->renderTargetWriteMask : 0;
    if (mask != s.colorWriteMask)
    {
        gl.ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                     (mask & kColorWriteA) != 0);
        s.colorWriteMask = mask;
    }

    const BlendStateDesc& desc = state->sourceState;
    const GLenum src = BlendFactor(kBlendSource, desc.srcBlend);
    const GLenum dst = BlendFactor(kBlendDestination, desc.dstBlend);
    const GLenum srcAlpha = BlendFactor(kBlendSource, desc.srcBlendAlpha);
    const GLenum dstAlpha = BlendFactor(kBlendDestination, desc.dstBlendAlpha);
    // Unsupported factors disable blending after logging which side is at fault. Codes above
    // kBlendOneMinusSrcAlpha are reported as constant-colour modes.
    if (src == kNoBlendFactor || dst == kNoBlendFactor)
    {
        if (desc.srcBlend > kBlendOneMinusSrcAlpha || desc.dstBlend > kBlendOneMinusSrcAlpha)
            ErrorString("Blend mode with constant color/alpha are not supported by OpenGLES!");
        else if (dst == kNoBlendFactor)
            ErrorString("Blend mode not supported by OpenGLES! Check destination factor");
        else
            ErrorString("Blend mode not supported by OpenGLES! Check source factor");
        SetBlending(s, false);
    }
    else if (src == gl::ONE && dst == gl::ZERO && srcAlpha == gl::ONE && dstAlpha == gl::ZERO)
    {
        // ONE/ZERO on both colour and alpha simply replaces the destination, so blending is
        // switched off rather than configured.
        SetBlending(s, false);
    }
    else
    {
        // The alpha factors are cached alongside the colour ones, but only the colour pair is
        // passed to BlendFunc.
        if (static_cast<int>(src) != s.srcBlend || static_cast<int>(dst) != s.dstBlend ||
            static_cast<int>(srcAlpha) != s.srcBlendAlpha || static_cast<int>(dstAlpha) != s.dstBlendAlpha)
        {
            gl.BlendFunc(src, dst);
            s.srcBlend = static_cast<int>(src);
            s.dstBlend = static_cast<int>(dst);
            s.srcBlendAlpha = static_cast<int>(srcAlpha);
            s.dstBlendAlpha = static_cast<int>(dstAlpha);
        }
        SetBlending(s, true);
    }

    int alphaTest = desc.alphaTest;
    // A "greater than almost nothing" test rejects no visible pixel, so it is cheaper to switch it off.
    if (alphaTest == kFuncGreater && alphaRef <= 0.01F)
        alphaTest = kFuncDisabled;
    // Example: kFuncGreater with alphaRef 0.005 becomes kFuncDisabled, so ALPHA_TEST is turned
    // off.
    ApplyAlphaTest(alphaTest, alphaRef);
}

void GfxDevice::ApplyAlphaTest(int func, float alphaRef)
{
    GfxDeviceStateGLES& s = *m_State;
    // Both the function and the reference are cached, so a new reference with the same function
    // still reaches AlphaFunc.
    if (func == s.alphaFunc && alphaRef == s.alphaValue)
        return;
    GLESFunctions& gl = GetGLES();
    if (func == kFuncDisabled)
        gl.Disable(gl::ALPHA_TEST);
    else
    {
        gl.AlphaFunc(CompareToGL(func), alphaRef);
        gl.Enable(gl::ALPHA_TEST);
    }
    s.alphaFunc = func;
    s.alphaValue = alphaRef;
}

void GfxDevice::SetDepthState(const DeviceDepthState* state)
{
    GfxDeviceStateGLES& s = *m_State;
    // The same record pointer is skipped. Null clears the current record without touching GL.
    if (state == s.currentDepth)
        return;
    s.currentDepth = state;
    if (!state)
        return;
    GLESFunctions& gl = GetGLES();
    const DepthStateDesc& desc = state->sourceState;
    // kFuncDisabled turns off DEPTH_TEST instead of being mapped to a compare function. Otherwise
    // the record's precomputed GL function is used.
    if (desc.depthFunc != s.depthFunc)
    {
        if (desc.depthFunc == kFuncDisabled)
            gl.Disable(gl::DEPTH_TEST);
        else
        {
            gl.DepthFunc(state->depthFunc);
            gl.Enable(gl::DEPTH_TEST);
        }
        s.depthFunc = desc.depthFunc;
    }
    if (static_cast<int>(desc.depthWrite) != s.depthWrite)
    {
        gl.DepthMask(desc.depthWrite);
        s.depthWrite = desc.depthWrite;
    }
}

void GfxDevice::SetRasterState(const DeviceRasterState* state)
{
    GfxDeviceStateGLES& s = *m_State;
    // Unlike the blend and depth setters, there is no early exit on the same pointer; every field
    // is compared against the shadow on each call.
    if (!state)
    {
        s.currentRaster = nullptr;
        return;
    }
    s.currentRaster = state;
    GLESFunctions& gl = GetGLES();
    const RasterStateDesc& desc = state->sourceState;
    if (desc.cullMode != s.culling)
    {
        // Only front or back culling enables CULL_FACE. Any other mode disables it.
        if (desc.cullMode == kCullFront || desc.cullMode == kCullBack)
        {
            gl.CullFace(desc.cullMode == kCullFront ? gl::FRONT : gl::BACK);
            gl.Enable(gl::CULL_FACE);
        }
        else
            gl.Disable(gl::CULL_FACE);
        s.culling = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    if (factor != s.offsetFactor || units != s.offsetUnits)
    {
        gl.PolygonOffset(factor, units);
        // The polygon offset is always uploaded when changed, but the fill offset is enabled only
        // when factor or units is non-zero.
        if (factor != 0.0F || units != 0.0F)
            gl.Enable(gl::POLYGON_OFFSET_FILL);
        else
            gl.Disable(gl::POLYGON_OFFSET_FILL);
        s.offsetFactor = factor;
        s.offsetUnits = units;
    }
}

void GfxDevice::SetNormalizeAndWinding(int normalMode, bool invertWinding)
{
    GfxDeviceStateGLES& s = *m_State;
    GLESFunctions& gl = GetGLES();
    if (normalMode != s.normalization)
    {
        // Full normalisation uses NORMALIZE alone, scale mode uses RESCALE_NORMAL alone, and any
        // other mode turns both off.
        if (normalMode == kNormalizationFull)
            gl.Enable(gl::NORMALIZE);
        else
            gl.Disable(gl::NORMALIZE);
        if (normalMode == kNormalizationScale)
            gl.Enable(gl::RESCALE_NORMAL);
        else
            gl.Disable(gl::RESCALE_NORMAL);
        s.normalization = normalMode;
    }
    if (invertWinding != s.invertWinding)
    {
        // Inverted winding makes counter-clockwise faces front-facing; the default set in
        // ResetState is clockwise.
        gl.FrontFace(invertWinding ? gl::CCW : gl::CW);
        s.invertWinding = invertWinding;
    }
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State->viewMatrix = matrix;
    // The world matrix is reset to identity, so the view matrix alone is loaded as model-view
    // until SetWorldMatrix is called. View must therefore be set before world.
    m_State->worldMatrix.SetIdentity();
    GetGLES().LoadMatrixf(matrix.GetPtr());
}

void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State->worldMatrix = matrix;
    Matrix4x4f modelView;
    // GL receives view × world as its model-view matrix. The matrix mode is assumed to be
    // MODELVIEW, which SetProjectionMatrix and ResetState leave in place.
    MultiplyMatrices4x4(&modelView, &m_State->viewMatrix, &matrix);
    GetGLES().LoadMatrixf(modelView.GetPtr());
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State->projectionMatrix = matrix;
    GLESFunctions& gl = GetGLES();
    gl.MatrixMode(gl::PROJECTION);
    // The stored projection stays unrotated. GL receives rotation × projection, so getters see the
    // caller's matrix, not what GL uses.
    const int angle = ScreenRotationDegrees();
    if (angle != 0)
    {
        gl.LoadIdentity();
        gl.Rotatef(static_cast<float>(angle), 0.0F, 0.0F, 1.0F);
        gl.MultMatrixf(matrix.GetPtr());
    }
    else
        gl.LoadMatrixf(matrix.GetPtr());
    // Switching back keeps the MODELVIEW mode that SetViewMatrix and SetWorldMatrix assume.
    gl.MatrixMode(gl::MODELVIEW);
}

// Builds on the CPU the same rotation × projection product that SetProjectionMatrix builds in GL.
Matrix4x4f RotateProjectionForScreen(const Matrix4x4f& projection)
{
    const int angle = ScreenRotationDegrees();
    if (angle == 0)
        return projection;
    // Quarter and half turns about the view axis, exact.
    const float cosine = angle == 180 ? -1.0F : 0.0F, sine = angle == 90 ? 1.0F : angle == -90 ? -1.0F : 0.0F;
    // For 90 degrees, cosine 0 and sine 1 give row 0 = (0, -1) and row 1 = (1, 0), a quarter turn
    // about z.
    Matrix4x4f rotation;
    rotation.SetIdentity();
    rotation.Get(0, 0) = cosine;
    rotation.Get(0, 1) = -sine;
    rotation.Get(1, 0) = sine;
    rotation.Get(1, 1) = cosine;
    Matrix4x4f rotated;
    MultiplyMatrices4x4(&rotated, &rotation, &projection);
    return rotated;
}

const Matrix4x4f& GfxDevice::GetViewMatrix() const
{
    return m_State->viewMatrix;
}
const Matrix4x4f& GfxDevice::GetWorldMatrix() const
{
    return m_State->worldMatrix;
}
const Matrix4x4f& GfxDevice::GetProjectionMatrix() const
{
    return m_State->projectionMatrix;
}

void GfxDevice::SetLightingAndColorMaterial(bool lighting, int colorMaterial)
{
    GfxDeviceStateGLES& s = *m_State;
    GLESFunctions& gl = GetGLES();
    if (static_cast<int>(lighting) != s.lighting)
    {
        if (lighting)
            gl.Enable(gl::LIGHTING);
        else
            gl.Disable(gl::LIGHTING);
        s.lighting = lighting;
    }
    if (colorMaterial == s.colorMaterial)
        return;
    // Unsupported modes are logged but still enable COLOR_MATERIAL.
    if (colorMaterial != kColorMatDisabled && colorMaterial != kColorMatAmbientAndDiffuse)
        ErrorString("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
    if (colorMaterial != kColorMatDisabled)
        gl.Enable(gl::COLOR_MATERIAL);
    else
    {
        gl.Disable(gl::COLOR_MATERIAL);
        // Ambient and diffuse caches are invalidated so the next SetMaterialColors uploads them
        // again; while colour material was on, GL held values the cache did not track.
        const ColorRGBAf invalid(kInvalidFloat, kInvalidFloat, kInvalidFloat, kInvalidFloat);
        s.matAmbient = invalid;
        s.matDiffuse = invalid;
    }
    s.colorMaterial = colorMaterial;
}

void GfxDevice::SetMaterialColors(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                                  const ColorRGBAf& emission, float shininess)
{
    GfxDeviceStateGLES& s = *m_State;
    GLESFunctions& gl = GetGLES();
    struct Entry
    {
        GLenum pname;
        const ColorRGBAf& value;
        ColorRGBAf& cache;
    };
    // Each entry holds a reference to its cache field in m_State, so writing entry.cache updates
    // the shadow directly.
    const Entry entries[] = {{gl::AMBIENT, ambient, s.matAmbient},
                             {gl::DIFFUSE, diffuse, s.matDiffuse},
                             {gl::SPECULAR, specular, s.matSpecular},
                             {gl::EMISSION, emission, s.matEmissive}};
    for (const Entry& entry : entries)
    {
        if (entry.value == entry.cache)
            continue;
        gl.Materialfv(gl::FRONT_AND_BACK, entry.pname, entry.value.GetPtr());
        entry.cache = entry.value;
    }
    if (shininess != s.matShininess)
    {
        // The cache keeps the unclamped value, while GL gets it clamped to 0..1 and scaled.
        // Example: 0.5 becomes 64, and 2.0 becomes 128.
        gl.Materialf(gl::FRONT_AND_BACK, gl::SHININESS, std::clamp(shininess, 0.0F, 1.0F) * 128.0F);
        s.matShininess = shininess;
    }
    // Colour material overrides the material colours it tracks, so what GL holds for them is unknown.
    const ColorRGBAf invalid(kInvalidFloat, kInvalidFloat, kInvalidFloat, kInvalidFloat);
    // Invalidation after the uploads forces these colours to be resent on the next call.
    if (s.colorMaterial == kColorMatEmission)
        s.matEmissive = invalid;
    else if (s.colorMaterial == kColorMatDisabled || s.colorMaterial == kColorMatAmbientAndDiffuse)
    {
        s.matAmbient = invalid;
        s.matDiffuse = invalid;
    }
}

void GfxDevice::SetLight(int index, const GfxLight& light)
{
    // Eight is the size of the lights cache, which caps the index independently of the hardware
    // light count.
    RETURN_VOID_IF(index < 0 || index >= 8, "light index %d must be between 0 and 7", index);
    GfxDeviceStateGLES& s = *m_State;
    LightStateGLES& cache = s.lights[index];
    GLESFunctions& gl = GetGLES();
    const GLenum glLight = gl::LIGHT0 + static_cast<GLenum>(index);
    if (cache.enabled != 1)
    {
        gl.Enable(glLight);
        cache.enabled = 1;
    }
    Vector4f position = light.position;
    // A w of 0 gives a direction rather than a point. Its xyz is negated before it goes to GL.
    if (position.w == 0.0F)
        position = Vector4f(-position.x, -position.y, -position.z, 0.0F);
    gl.Lightfv(glLight, gl::POSITION, position.GetPtr());
    // A spotAngle of -1 means no spot, so no direction is sent.
    if (light.spotAngle != -1.0F)
        gl.Lightfv(glLight, gl::SPOT_DIRECTION, light.spotDirection.GetPtr());
    gl.Lightfv(glLight, gl::DIFFUSE, light.color.GetPtr());
    gl.Lightfv(glLight, gl::SPECULAR, light.color.GetPtr());
    const float black[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    gl.Lightfv(glLight, gl::AMBIENT, black);
    // Only quadratic falloff is used; the constant term is held at 1 and is written only together
    // with it.
    if (light.quadAtten != cache.quadAtten)
    {
        gl.Lightf(glLight, gl::CONSTANT_ATTENUATION, 1.0F);
        gl.Lightf(glLight, gl::QUADRATIC_ATTENUATION, light.quadAtten);
        cache.quadAtten = light.quadAtten;
    }
    if (light.spotAngle != cache.spotAngle)
    {
        // A cutoff of 180 makes GL treat the light as non-spot.
        if (light.spotAngle == -1.0F)
            gl.Lightf(glLight, gl::SPOT_CUTOFF, 180.0F);
        else
        {
            // GL refuses a cutoff above 90 or an exponent outside 0..128 and would keep the old cone.
            gl.Lightf(glLight, gl::SPOT_CUTOFF, std::clamp(light.spotAngle * 0.5F, 0.0F, 90.0F));
            // Example: a 60° angle gives cutoff 30 and exponent 18 - 6 = 12. A 200° angle gives
            // cutoff 90 and exponent 0.
            gl.Lightf(glLight, gl::SPOT_EXPONENT, std::clamp(18.0F - 0.1F * light.spotAngle, 0.0F, 128.0F));
        }
        cache.spotAngle = light.spotAngle;
    }
}

void GfxDevice::DisableLightsFrom(int firstIndex)
{
    // Lights are walked up to the smaller of the hardware count and the cache size. A negative
    // firstIndex starts at 0.
    const int end = std::min(GetGraphicsCaps().maxLights, 8);
    const float black[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    for (int i = std::max(firstIndex, 0); i < end; ++i)
    {
        LightStateGLES& cache = m_State->lights[i];
        if (cache.enabled == 0)
            continue;
        const GLenum glLight = gl::LIGHT0 + static_cast<GLenum>(i);
        // Diffuse is blacked out before disabling. SetLight re-enables the light because its cache
        // flag drops to 0.
        GetGLES().Lightfv(glLight, gl::DIFFUSE, black);
        GetGLES().Disable(glLight);
        cache.enabled = 0;
    }
}

void GfxDevice::SetAmbient(const ColorRGBAf& color)
{
    if (color == m_State->ambient)
        return;
    GetGLES().LightModelfv(gl::LIGHT_MODEL_AMBIENT, color.GetPtr());
    m_State->ambient = color;
}

void GfxDevice::SetColor(const ColorRGBAf& color)
{
    if (color != m_State->color)
    {
        GetGLES().Color4f(color.r, color.g, color.b, color.a);
        m_State->color = color;
    }
    // The colour also becomes the immediate-mode current colour, so later ImmediateVertex calls
    // pick it up.
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDevice::EnableFog(const GfxFogParams& fog)
{
    // Only the three GL fog modes can be enabled; anything else means no fog.
    if (fog.fogMode < kFogLinear || fog.fogMode > kFogExp2)
    {
        DisableFog();
        return;
    }
    GLESFunctions& gl = GetGLES();
    // Enable(FOG) is issued only when the mode changes. DisableFog sets the cache to kFogDisabled,
    // so the next EnableFog re-enables fog.
    if (fog.fogMode != m_FogCache.fogMode)
    {
        gl.Fogf(gl::FOG_MODE, static_cast<GLfloat>(kFogModes[fog.fogMode]));
        gl.Enable(gl::FOG);
        m_FogCache.fogMode = fog.fogMode;
    }
    if (fog.start != m_FogCache.start)
    {
        gl.Fogf(gl::FOG_START, fog.start);
        m_FogCache.start = fog.start;
    }
    if (fog.end != m_FogCache.end)
    {
        gl.Fogf(gl::FOG_END, fog.end);
        m_FogCache.end = fog.end;
    }
    if (fog.density != m_FogCache.density)
    {
        gl.Fogf(gl::FOG_DENSITY, fog.density);
        m_FogCache.density = fog.density;
    }
    if (fog.color != m_FogCache.color)
    {
        gl.Fogfv(gl::FOG_COLOR, fog.color.GetPtr());
        m_FogCache.color = fog.color;
    }
}

void GfxDevice::DisableFog()
{
    if (m_FogCache.fogMode == kFogDisabled)
        return;
    GetGLES().Fogf(gl::FOG_DENSITY, 0.0F);
    GetGLES().Disable(gl::FOG);
    // Density is cached as 0 to match the value just sent.
    m_FogCache.fogMode = kFogDisabled;
    m_FogCache.density = 0.0F;
}

bool GfxDevice::ReadPixels(int x, int y, int width, int height, void* destination)
{
    // Pixels are read as RGBA bytes, so destination needs width × height × 4 bytes.
    if (width <= 0 || height <= 0 || !destination)
        return false;
    GLESFunctions& gl = GetGLES();
    // Errors left by earlier calls must not be taken for this read's.
    for (int i = 0; i < 16 && gl.GetError() != gl::NO_ERROR; ++i)
    {
    }
    // Success is judged only by the error state right after the read.
    gl.ReadPixels(x, y, width, height, gl::RGBA, gl::UNSIGNED_BYTE, destination);
    return gl.GetError() == gl::NO_ERROR;
}

void GfxDevice::InvalidateState()
{
    const ColorRGBAf invalidColor(kInvalidFloat, kInvalidFloat, kInvalidFloat, kInvalidFloat);
    // ResetState later sets fogMode to kFogDisabled, but colour, start, end and density stay
    // invalid, so EnableFog uploads all of them.
    m_FogCache.fogMode = kInvalidState;
    m_FogCache.color = invalidColor;
    m_FogCache.start = m_FogCache.end = m_FogCache.density = kInvalidFloat;
    ResetState();
}

void GfxDevice::ResetState()
{
    GfxDeviceStateGLES& s = *m_State;
    GLESFunctions& gl = GetGLES();
    s.InvalidateCaches();

    // Unit count is clamped to 1..8. Example: a maxTexUnits of 2 resets units 0 and 1.
    const int unitCount = std::clamp(GetGraphicsCaps().maxTexUnits, 1, 8);
    for (int unit = 0; unit < unitCount; ++unit)
    {
        gl.ActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(unit));
        gl.Disable(gl::TEXTURE_2D);
        s.textures[unit].Reset();
    }
    // Unit 0 is left active, yet activeTextureUnit is marked invalid so the next unit selection is
    // always sent to GL.
    gl.ActiveTexture(gl::TEXTURE0);
    s.positionTexGen = 0;
    s.normalTexGen = 0;

    for (int i = 0; i < 8; ++i)
    {
        gl.Disable(gl::LIGHT0 + static_cast<GLenum>(i));
        s.lights[i] = LightStateGLES();
    }
    gl.Disable(gl::LIGHTING);
    s.activeTextureUnit = kInvalidState;

    gl.Hint(gl::PERSPECTIVE_CORRECTION_HINT, gl::NICEST);
    gl.LightModelf(gl::LIGHT_MODEL_TWO_SIDE, 0.0F);
    s.invertWinding = false;
    gl.FrontFace(gl::CW);

    s.hasLastTexEnv = false;
    s.lastTexCombiners = nullptr;
    s.lastTexSheet = nullptr;
    s.viewMatrix.SetIdentity();
    s.worldMatrix.SetIdentity();
    s.projectionMatrix.SetIdentity();
    // Leaves MODELVIEW current, as the matrix setters expect.
    gl.MatrixMode(gl::MODELVIEW);
    ResetVertexArrayStateGLES(s);

    gl.Fogf(gl::FOG_DENSITY, 0.0F);
    gl.Disable(gl::FOG);
    // Matches the fog calls above, so DisableFog is a no-op until fog is enabled again.
    m_FogCache.fogMode = kFogDisabled;
    m_FogCache.density = 0.0F;
}

void GfxDevice::PresentFrame()
{
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // Presenting is left entirely to the hook. Without one, nothing happens.
    if (hooks.presentFrame)
        hooks.presentFrame();
}

void GfxDevice::BeginStatsTimer()
{
    m_Stats.timer.running = true;
    m_Stats.timer.startTime = GetDeviceClockSeconds();
}

void GfxDevice::EndStatsTimer()
{
    // An end without a matching begin is ignored. Time accumulates in seconds across begin/end
    // pairs until the counters are reset.
    if (!m_Stats.timer.running)
        return;
    m_Stats.timer.running = false;
    m_Stats.timer.seconds += static_cast<float>(GetDeviceClockSeconds() - m_Stats.timer.startTime);
}
