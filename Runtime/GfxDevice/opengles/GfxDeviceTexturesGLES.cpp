// Drives the fixed-function texture units for GfxDevice through per-unit shadows in m_State,
// skipping GL calls whose result is already in place. SetTexture, DisableTextureUnit and
// SetTextureTransform keep the positionTexGen and normalTexGen bit masks in step with each unit.
// Texture matrices are only recorded until ApplyTextureMatrices loads them, using the current view
// and world matrices. Combiner setup goes through an optional global stage binder and an optional
// cache keyed on the combiner and property-sheet pointers. SetTextureCombiners always leaves unit
// 0 active.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/opengles/GfxDeviceGLES"
#include <algorithm>
#include <cmath>

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ParserTextureStage.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Optional hook that binds a stage's texture, reports its dimension and resolves its constant
// colour. Without it, stages count as 2D and use their literal colour.
TextureStageBinder* gStageBinder = nullptr;
// Off by default, so SetTextureCombiners reapplies every call until EnableTexEnvCaching.
bool gTexEnvCaching = false;

bool IsValidUnit(int unit)
{
    // Valid units run from 0 to TextureUnitCount() - 1, which always fits the 8-entry textures
    // array.
    return unit >= 0 && unit < TextureUnitCount();
}

void RefreshTexGenMasks(GfxDeviceStateGLES& state, int unit)
{
    const TextureUnitStateGLES& texture = state.textures[unit];
    const uint32_t bit = 1u << unit;
    // Sets or clears the unit's bit from its flags; unit 2 uses bit 4.
    state.positionTexGen = texture.usesPosition ? (state.positionTexGen | bit) : (state.positionTexGen & ~bit);
    state.normalTexGen = texture.usesNormal ? (state.normalTexGen | bit) : (state.normalTexGen & ~bit);
}
} // namespace

int TextureUnitCount()
{
    // Clamping keeps the count within the shadow arrays: a reported 0 gives 1 and a reported 16
    // gives 8.
    return std::clamp(GetGraphicsCaps().maxTexUnits, 1, 8);
}

void SetTextureStageBinder(TextureStageBinder* binder)
{
    gStageBinder = binder;
}
TextureStageBinder* GetTextureStageBinder()
{
    return gStageBinder;
}
void EnableTexEnvCaching()
{
    gTexEnvCaching = true;
}
void DisableTexEnvCaching()
{
    gTexEnvCaching = false;
}
bool IsTexEnvCachingEnabled()
{
    return gTexEnvCaching;
}

int GfxDevice::CreateTextureID()
{
    // fetch_add returns the old value, so the first ID is 1, and concurrent callers each get a
    // distinct ID.
    return m_State->textureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::SetActiveTextureUnit(int unit)
{
    // The shadow starts as kInvalidState, so the first call always reaches GL. The unit itself is
    // not range-checked here.
    if (m_State->activeTextureUnit == unit)
        return;
    GetGLES().ActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(unit));
    m_State->activeTextureUnit = unit;
}

void GfxDevice::SetTexture(int unit, int textureName, int /*dimension: every texture is 2D here*/)
{
    RETURN_VOID_IF(!IsValidUnit(unit), "texture unit %d must be between 0 and %d", unit, TextureUnitCount() - 1);
    // The unit is made active even when the bind turns out to be redundant, so callers can rely on
    // it being active afterwards.
    SetActiveTextureUnit(unit);
    TextureUnitStateGLES& texture = m_State->textures[unit];
    // A disabled unit that holds the same name is still enabled and rebound, because GL's enable
    // flag must be set again.
    if (texture.enabled && texture.textureName == textureName)
    {
        m_Stats.AddRedundantStateChange(GfxDeviceStats::kStateChangeTextures);
        return;
    }
    GLESFunctions& gl = GetGLES();
    gl.Enable(gl::TEXTURE_2D);
    gl.BindTexture(gl::TEXTURE_2D, static_cast<GLuint>(textureName));
    m_Stats.AddStateChange(GfxDeviceStats::kStateChangeTextures);
    texture.enabled = true;
    texture.textureName = textureName;
    // Re-enabling restores the unit's texgen bits from its usesPosition and usesNormal flags,
    // which DisableTextureUnit leaves untouched.
    RefreshTexGenMasks(*m_State, unit);
}

void GfxDevice::DisableTextureUnit(int unit)
{
    RETURN_VOID_IF(!IsValidUnit(unit), "texture unit %d must be between 0 and %d", unit, TextureUnitCount() - 1);
    TextureUnitStateGLES& texture = m_State->textures[unit];
    if (!texture.enabled)
    {
        m_Stats.AddRedundantStateChange(GfxDeviceStats::kStateChangeTextures);
        return;
    }
    SetActiveTextureUnit(unit);
    GetGLES().Disable(gl::TEXTURE_2D);
    m_Stats.AddStateChange(GfxDeviceStats::kStateChangeTextures);
    texture.enabled = false;
    const uint32_t bit = 1u << unit;
    // Only the masks are cleared; the unit's flags stay, so a later SetTexture brings the bits
    // back.
    m_State->positionTexGen &= ~bit;
    m_State->normalTexGen &= ~bit;
}

void GfxDevice::SetTextureParams(int textureName, int dimension, int filter, const GfxTextureParams& params)
{
    // Parameters apply to the bound texture, so the texture is bound through unit 0. Unit 0 is
    // left active and enabled with it.
    SetTexture(0, textureName, dimension);
    GLESFunctions& gl = GetGLES();
    const GfxCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter)
    {
        const int aniso = std::min(params.anisoLevel, caps.maxAnisoLevel);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAX_ANISOTROPY_EXT, aniso);
    }
    // Repeat maps to REPEAT. Every other mode uses CLAMP_TO_EDGE, and modes other than clamp also
    // log an error.
    GLenum wrap = gl::CLAMP_TO_EDGE;
    if (params.wrapMode == kTexWrapRepeat)
        wrap = gl::REPEAT;
    else if (params.wrapMode != kTexWrapClamp)
        ErrorString("Wrap mode not supported by OpenGLES!");
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    const bool isPoint = filter == kTexFilterNearest;
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<GLint>(isPoint ? gl::NEAREST : gl::LINEAR));
    GLenum minFilter = isPoint ? gl::NEAREST : gl::LINEAR;
    // With mip maps, point gives NEAREST_MIPMAP_NEAREST, trilinear gives LINEAR_MIPMAP_LINEAR and
    // any other filter gives LINEAR_MIPMAP_NEAREST.
    if (params.hasMipMaps)
        minFilter = isPoint                         ? gl::NEAREST_MIPMAP_NEAREST
                    : filter == kTexFilterTrilinear ? gl::LINEAR_MIPMAP_LINEAR
                                                    : gl::LINEAR_MIPMAP_NEAREST;
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
}

void GfxDevice::SetTextureBias(int unit, float bias)
{
    RETURN_VOID_IF(!IsValidUnit(unit), "texture unit %d must be between 0 and %d", unit, TextureUnitCount() - 1);
    TextureUnitStateGLES& texture = m_State->textures[unit];
    if (texture.bias == bias)
        return;
    if (GetGraphicsCaps().hasMipLevelBias)
    {
        SetActiveTextureUnit(unit);
        GetGLES().TexEnvf(gl::TEXTURE_FILTER_CONTROL_EXT, gl::TEXTURE_LOD_BIAS_EXT, bias);
    }
    // The shadow is updated even without LOD-bias support, so repeats of the same bias return
    // early.
    texture.bias = bias;
}

void GfxDevice::SetTextureTransform(int unit, int /*dimension*/, int texGen, bool identity, const float* matrix)
{
    RETURN_VOID_IF(!IsValidUnit(unit), "texture unit %d must be between 0 and %d", unit, TextureUnitCount() - 1);
    // Only records the transform; ApplyTextureMatrices loads it into GL later.
    TextureUnitStateGLES& texture = m_State->textures[unit];
    texture.usesPosition = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    texture.usesNormal = texGen == kTexGenSphereMap;
    texture.texGen = texGen;
    // A null matrix is treated like an identity request.
    if (identity || !matrix)
        texture.matrix.SetIdentity();
    else
        texture.matrix = Matrix4x4f(matrix);
    texture.identityMatrix = identity || !matrix;
    RefreshTexGenMasks(*m_State, unit);
}

void GfxDevice::DeleteTexture(int textureName)
{
    const GLuint name = static_cast<GLuint>(textureName);
    GetGLES().DeleteTextures(1, &name);
    // Any unit shadow still naming the deleted texture is reset, so a later SetTexture with a
    // reused name binds again.
    for (TextureUnitStateGLES& texture : m_State->textures)
        if (texture.textureName == textureName)
            texture.Reset();
}

bool GfxDevice::IsTexture(int textureName)
{
    return GetGLES().IsTexture(static_cast<GLuint>(textureName)) != 0;
}

void GfxDevice::UploadTexture2D(int textureName, int dimension, const uint8_t* data, size_t dataSize, int width,
                                int height, int format, int mipCount, int mipSkip)
{
    UploadTexture2DGLES(*this, textureName, dimension, data, dataSize, width, height, format, mipCount, mipSkip);
}

void GfxDevice::UploadTextureSubData2D(int textureName, const uint8_t* data, int mipLevel, int x, int y, int width,
                                       int height, int format)
{
    UploadTextureSubData2DGLES(*this, textureName, data, mipLevel, x, y, width, height, format);
}

void GfxDevice::UploadTexture3D()
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDevice::UploadTextureCube()
{
    ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDevice::ApplyTextureMatrices()
{
    GfxDeviceStateGLES& s = *m_State;
    GLESFunctions& gl = GetGLES();
    // The matrix mode switches to TEXTURE on the first load only, and MODELVIEW is restored only
    // if a switch happened.
    bool isTextureMode = false;
    auto load = [&](const Matrix4x4f& matrix)
    {
        if (!isTextureMode)
        {
            gl.MatrixMode(gl::TEXTURE);
            isTextureMode = true;
        }
        gl.LoadMatrixf(matrix.GetPtr());
    };
    const int unitCount = TextureUnitCount();
    for (int unit = 0; unit < unitCount; ++unit)
    {
        TextureUnitStateGLES& texture = s.textures[unit];
        if (!texture.enabled)
            continue;
        const int texGen = texture.texGen;
        // These modes need no per-draw matrix; identityLoaded records that GL already holds
        // identity for the unit, so it is not loaded again.
        if (texGen == kTexGenDisabled || texGen == kTexGenObject)
        {
            if (texture.identityMatrix && texture.identityLoaded)
                continue;
            SetActiveTextureUnit(unit);
            load(texture.identityMatrix ? Matrix4x4f::identity : texture.matrix);
            texture.identityLoaded = texture.identityMatrix;
            continue;
        }
        SetActiveTextureUnit(unit);
        if (texGen == kTexGenSphereMap)
        {
            // Normals arrive as texture coordinates: turn them into eye space and map x, y from -1..1 to 0..1.
            Matrix4x4f eye;
            MultiplyMatrices4x4(&eye, &s.viewMatrix, &s.worldMatrix);
            // Only the rotation and scale of view × world apply to normals, so the translation is
            // dropped.
            eye.SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
            const float length = Magnitude(eye.GetAxisX());
            // Dividing by the X axis length undoes a uniform scale. With length 2, scale is 0.25,
            // so an eye-space component of ±2 from a unit normal maps to 0.5 ± 0.5, which is 0 to
            // 1.
            const float scale = length > 0.0F ? 0.5F / length : 0.5F;
            Matrix4x4f bias;
            bias.SetScale(Vector3f(scale, scale, 0.0F));
            bias.SetPosition(Vector3f(0.5F, 0.5F, 0.0F));
            Matrix4x4f unitTimesBias, result;
            MultiplyMatrices4x4(&unitTimesBias, &texture.matrix, &bias);
            // The order is unit matrix × bias × eye: the normal goes to eye space first, then to
            // the 0 to 1 range, then through the unit's own matrix.
            MultiplyMatrices4x4(&result, &unitTimesBias, &eye);
            load(result);
        }
        else if (texGen == kTexGenEyeLinear)
        {
            Matrix4x4f eye, result;
            MultiplyMatrices4x4(&eye, &s.viewMatrix, &s.worldMatrix);
            MultiplyMatrices4x4(&result, &texture.matrix, &eye);
            load(result);
        }
        else
        {
            load(Matrix4x4f::identity);
            ErrorString("TexGen cube modes are not supported by OpenGLES!");
        }
        // These matrices are not identity, or are not tracked as such, so the next identity
        // request for the unit loads again.
        texture.identityLoaded = false;
    }
    if (isTextureMode)
        gl.MatrixMode(gl::MODELVIEW);
}

TextureCombiners* GfxDevice::CreateTextureCombiners(int count, const ParserTextureStage* stages,
                                                    const ShaderKit::PropertySheet* sheet)
{
    const GfxCaps& caps = GetGraphicsCaps();
    // Rejects negative counts, more stages than the device's units, and a null stage array with
    // stages to read.
    if (count < 0 || count > caps.maxTexUnits || (count > 0 && !stages))
        return nullptr;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t color = stages[i].combColor;
        // Multiply-and-add stages (operations 0xA0 to 0xFF) have no single GL_COMBINE equivalent.
        if ((color & 0x8000u) && (color & 0x6000u))
            return nullptr;
        // Combiners that need a 3D or cube texture the device lacks are refused at creation, not
        // at draw time.
        const int dimension = gStageBinder ? gStageBinder->GetTextureDimension(stages[i], sheet) : kTexDim2D;
        if ((dimension == kTexDim3D && !caps.has3DTexture) || (dimension == kTexDimCube && !caps.hasCubeMap))
            return nullptr;
    }
    auto* combiners = new TextureCombiners();
    combiners->count = count;
    combiners->stages = stages;
    return combiners;
}

void GfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    // Clears the caller's pointer so it cannot be deleted twice through the same variable.
    combiners = nullptr;
}

void GfxDevice::SetTextureCombiners(const TextureCombiners* combiners, const ShaderKit::PropertySheet* sheet)
{
    GfxDeviceStateGLES& s = *m_State;
    // The cache compares pointers only, so a combiner set or sheet changed in place is not noticed
    // until InvalidateTexEnvCache. A hit still makes unit 0 active to match the normal exit.
    if (IsTexEnvCachingEnabled() && s.hasLastTexEnv && s.lastTexCombiners == combiners && s.lastTexSheet == sheet)
    {
        SetActiveTextureUnit(0);
        return;
    }
    s.hasLastTexEnv = true;
    s.lastTexCombiners = combiners;
    s.lastTexSheet = sheet;

    // Null combiners give a count of 0, which disables every unit.
    const int count = combiners ? combiners->count : 0;
    const int unitCount = TextureUnitCount();
    for (int unit = 0; unit < unitCount; ++unit)
    {
        if (unit >= count)
        {
            // Units past the last stage are all disabled and the loop ends there.
            for (int rest = unit; rest < unitCount; ++rest)
                DisableTextureUnit(rest);
            break;
        }
        const ParserTextureStage& stage = combiners->stages[unit];
        if (gStageBinder)
            gStageBinder->ApplyStage(*this, unit, stage, sheet);
        // The binder may have switched units, so the unit is made active again before setting
        // environment state.
        SetActiveTextureUnit(unit);
        if (stage.hasConstantColor)
        {
            ColorRGBAf color;
            if (gStageBinder)
                color = gStageBinder->ResolveConstantColor(stage, sheet);
            else
                color = ColorRGBAf(stage.constantColor.components[0].val, stage.constantColor.components[1].val,
                                   stage.constantColor.components[2].val, stage.constantColor.components[3].val);
            GetGLES().TexEnvfv(gl::TEXTURE_ENV, gl::TEXTURE_ENV_COLOR, color.GetPtr());
        }
        TextureUnitStateGLES& texture = s.textures[unit];
        // Passes the unit's shadowed combiner values along with the stage's.
        ApplyCombiners(texture.combColor, texture.combAlpha, stage.combColor, stage.combAlpha);
    }
    SetActiveTextureUnit(0);
}

void GfxDevice::InvalidateTexEnvCache()
{
    // The next SetTextureCombiners applies in full, whatever pointers it gets.
    m_State->hasLastTexEnv = false;
    m_State->lastTexCombiners = nullptr;
    m_State->lastTexSheet = nullptr;
}
