/*
 * Turns a parsed shader tree into a runtime IntShader. CreateRuntimeShader parses the text for the
 * current renderer and calls ConvertShader. ConvertShader sets the fallback name, dependencies and
 * default properties, builds each subshader, and links fallback and dependencies last.
 * BuildSubShader walks the pass entries in source order: normal passes go through BuildPass, which
 * copies fixed state with BuildPassState and attaches one Program per filled program slot. Grab
 * passes carry only a name and tags, and UsePass entries borrow passes from another shader.
 */
#include "External/shaderkit/Library/ShaderConversion.h"

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/Program.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderParseContext.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/SubShader.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/Format.h"

namespace ShaderKit
{
namespace
{
// The renderer type whose program variants the parser keeps: this device's, or OpenGL ES 1.x without one.
const int kGLES1Renderer = 7;

// Registers each property name and stores its default. Colors and vectors take all four values,
// floats and ranges the first, and textures initialize their environment; other types add nothing.
void AddDefaultProperties(const std::vector<ParserProperty>& properties, PropertySheet& sheet)
{
    for (const ParserProperty& property : properties)
    {
        const int id = ShaderPropertyName::Init(property.name);
        const float* v = property.values;
        switch (property.type)
        {
        case ParserProperty::kColor:
        case ParserProperty::kVector:
            sheet.SetVector(id, v[0], v[1], v[2], v[3]);
            break;
        case ParserProperty::kFloat:
        case ParserProperty::kRange:
            sheet.SetFloat(id, v[0]);
            break;
        case ParserProperty::kTexture:
            sheet.GetOrCreateTexEnv(id).InitFromParsedProperty(property);
            break;
        default:
            break;
        }
    }
}

// Borrows the named passes of another shader's first subshader; how many were appended.
int AppendUsePass(const ParserUsePass& usePass, SubShader& target, IntShader& shader, ShaderErrors& errors)
{
    // The last slash splits shader from pass, so "A/B/PASS" names shader "A/B" and pass "PASS". A
    // name without a slash, or starting with one, is an error.
    const size_t slash = usePass.name.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + usePass.name + "'", -1, false);
        return 0;
    }
    int instanceID = 0;
    IntShader* other = ScriptMapper::FindShaderByName(usePass.name.substr(0, slash), &instanceID);
    // The dependency is recorded whenever the shader has an instance ID, even when it then offers
    // no passes.
    if (instanceID != 0)
        shader.AddDependentShader(instanceID);
    if (!other || other->GetSubShaderCount() == 0)
        return 0;
    return other->GetSubShader(0).AppendPassesNamed(usePass.name.substr(slash + 1), target);
}
} // namespace

IntShader* CreateRuntimeShader(const char* text, size_t length, std::unique_ptr<ParserShader>& outParsed,
                               ShaderErrors& errors)
{
    // Cleared first, so HasErrors below sees only this parse.
    errors.Clear();
    const int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGLES1Renderer;
    outParsed = ParseShaderText(text, length, renderer, errors);
    if (!outParsed || errors.HasErrors())
        return nullptr;
    IntShader* shader = ConvertShader(*outParsed, errors);
    if (shader->GetSubShaderCount() == 0)
    {
        if (!outParsed->fallbackOff)
            errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
        delete shader;
        return nullptr;
    }
    return shader;
}

IntShader* ConvertShader(const ParserShader& parsed, ShaderErrors& errors)
{
    auto* shader = new IntShader();
    // A fallback naming the shader itself is reported and left unset.
    if (!parsed.fallback.empty() && parsed.fallback == parsed.name)
        errors.AddShaderError(Format("can't fallback to the same shader name '%s'", parsed.name.c_str()), 0, true);
    else
        shader->SetFallbackName(parsed.fallback);
    shader->GetDependencies() = parsed.dependencies;
    AddDefaultProperties(parsed.properties, shader->GetDefaultProperties());
    // A subshader for which BuildSubShader returns null is skipped, and the rest are still added.
    for (const std::unique_ptr<ParserSubShader>& parsedSubShader : parsed.subShaders)
        if (std::unique_ptr<SubShader> subShader = BuildSubShader(*parsedSubShader, *shader, errors))
            shader->AppendSubShader(std::move(subShader));
    // Linking runs only after all subshaders are in place.
    shader->LinkFallback();
    shader->LinkDependencies();
    return shader;
}

std::unique_ptr<SubShader> BuildSubShader(const ParserSubShader& parsed, IntShader& shader, ShaderErrors& errors)
{
    auto subShader = std::make_unique<SubShader>();
    for (const std::unique_ptr<ParserBasePass>& node : parsed.passes)
    {
        switch (node->GetKind())
        {
        case ParserBasePass::kNormalPass:
            subShader->AppendPass(BuildPass(static_cast<const ParserPass&>(*node), errors));
            break;
        case ParserBasePass::kGrabPass:
            subShader->AppendPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*node)));
            break;
        case ParserBasePass::kUsePass:
        {
            const int appended = AppendUsePass(static_cast<const ParserUsePass&>(*node), *subShader, shader, errors);
            // One UsePass that borrows nothing discards the whole subshader, including passes
            // already appended to it.
            if (appended == 0)
                return nullptr;
            // The pass count is raised by the number AppendPassesNamed reports.
            subShader->SetPassCount(subShader->GetPassCount() + appended);
            break;
        }
        default:
            break;
        }
    }
    // Tags and LOD are set only on a subshader whose every entry was built.
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors)
{
    auto* pass = new Pass(Pass::kNormalPass);
    BuildPassState(parsed.state, pass->state);
    // A target whose source is -1 is left unbound.
    for (int target = 0; target < ParserChannelBindings::kTargetCount; ++target)
        if (parsed.state.channels.sourceForTarget[target] != -1)
            pass->channels.Bind(parsed.state.channels.sourceForTarget[target], target);
    pass->tags = parsed.state.tags;
    pass->name = parsed.state.name;
    // Channels are bound before this loop because SetProgram receives pass->channels.
    for (int slot = 0; slot < ParserPass::kProgramSlotCount; ++slot)
    {
        if (!parsed.programs[slot])
            continue;
        Program* program = BuildProgram(*parsed.programs[slot], errors);
        pass->state.SetProgram(slot, program, pass->channels);
        // BuildProgram handed over one reference. Releasing it leaves the program alive only
        // through references SetProgram took; with none, it is destroyed here.
        program->Release();
    }
    pass->stages = parsed.stages;
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    // A grab pass keeps only its name and tags; its state stays as the Pass constructor leaves it.
    auto* pass = new Pass(Pass::kGrabPass);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    return pass;
}

void BuildPassState(const ParserShaderState& parsed, PassState& state)
{
    state.alphaRef = parsed.alphaTestRef;
    state.shininess = parsed.shininess;
    state.lighting = parsed.lighting;
    state.alphaToMask = parsed.alphaToMask;
    state.color = parsed.color;
    state.diffuse = parsed.diffuse;
    state.ambient = parsed.ambient;
    state.specular = parsed.specular;
    state.emission = parsed.emission;
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = parsed.fogStart;
    state.fogEnd = parsed.fogEnd;
    state.fogDensity = parsed.fogDensity;
    state.fogColor = parsed.fogColor;
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;
    // The fixed-function values are copied even without a device. Blend, depth and raster state
    // objects are made only when a device exists.
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    BlendStateDesc blend;
    blend.srcBlend = parsed.srcBlend;
    blend.dstBlend = parsed.dstBlend;
    blend.srcBlendAlpha = parsed.srcBlendAlpha;
    blend.dstBlendAlpha = parsed.dstBlendAlpha;
    blend.renderTargetWriteMask = parsed.colorMask;
    blend.alphaTest = parsed.alphaTest;
    blend.alphaToMask = parsed.alphaToMask;
    state.blendState = device.CreateBlendState(blend);
    DepthStateDesc depth;
    depth.depthWrite = parsed.zWrite;
    depth.depthFunc = parsed.zTest;
    state.depthState = device.CreateDepthState(depth);
    RasterStateDesc raster;
    raster.cullMode = parsed.culling;
    raster.slopeScaledDepthBias = parsed.offsetFactor;
    // Offset units are truncated, so 1.7 gives a depth bias of 1.
    raster.depthBias = TruncateToInt(parsed.offsetUnits);
    state.rasterState = device.CreateRasterState(raster);
}
} // namespace ShaderKit
