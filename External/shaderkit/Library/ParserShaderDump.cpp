/*
 * Turns a parse tree and an error list into plain text, one node a line, so it can be compared
 * with expected text. DumpParserShader walks the shader, its properties, subshaders, passes,
 * texture stages, program slots and subprograms in order, each level printed with deeper
 * indentation. A pass state prints as " key=value" items gathered by StateDiff, which adds only
 * the fields that differ from a reference state. A value that names a shader property prints as
 * that name in brackets, and tag maps print sorted by name.
 */
#include "External/shaderkit/Library/ParserShaderDump.h"

#include <algorithm>
#include <vector>

#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Utilities/Format.h"

namespace
{
std::string FloatText(float value)
{
    return Format("%g", value);
}

// A value that refers to a shader property: its name in brackets.
std::string PropertyReferenceText(int nameID)
{
    std::string text = "[";
    text += ShaderPropertyName::GetName(nameID);
    return text + "]";
}

// A nameID of -1 marks a literal number; any other ID prints as a property reference such as
// "[name]".
std::string ValueText(const ShaderKit::FloatVal& value)
{
    return value.nameID == -1 ? FloatText(value.val) : PropertyReferenceText(value.nameID);
}

// A whole-vector reference replaces all four components. Otherwise each component prints on its
// own, so literals and references can mix, as in "(1, 0, [name], 1)".
std::string VectorText(const ShaderKit::VectorVal& vector)
{
    if (vector.nameID != -1)
        return PropertyReferenceText(vector.nameID);
    std::string text = "(";
    for (int i = 0; i < 4; ++i)
        text += (i ? ", " : "") + ValueText(vector.components[i]);
    return text + ")";
}

// Needs exact float equality and the same property ID, so a reference matches only a reference
// with the same name ID.
bool SameValue(const ShaderKit::FloatVal& a, const ShaderKit::FloatVal& b)
{
    return a.val == b.val && a.nameID == b.nameID;
}

// Compares the printed text rather than the fields, so vectors that are equal after %g rounding
// count as the same. For example, 0.1 and 0.1000001 both print "0.1" and produce no item.
bool SameVector(const ShaderKit::VectorVal& a, const ShaderKit::VectorVal& b)
{
    return VectorText(a) == VectorText(b);
}

// Tags by name, so the text does not depend on the order tag IDs were handed out in.
std::string TagsText(const std::map<int, int>& tags)
{
    // Sorting the "name=value" strings puts them in tag-name order, so tags printing as Z=1 and
    // A=2 come out as "{ A=2 Z=1 }". An empty map gives "{ }".
    std::vector<std::string> items;
    for (const auto& [name, value] : tags)
        items.push_back(ShaderTag::GetName(name) + "=" + ShaderTag::GetName(value));
    std::sort(items.begin(), items.end());
    std::string text = "{";
    for (const std::string& item : items)
        text += " " + item;
    return text + " }";
}

// Collects "key value" items of the fields that differ from the defaults.
class StateDiff
{
public:
    // Appends to the caller's string, which must outlive the diff. Every item starts with a space,
    // so a state with no differences adds nothing.
    explicit StateDiff(std::string& out) : m_Out(out) {}
    void Int(const char* key, int value, int fallback)
    {
        if (value != fallback)
            Item(key, Format("%d", value));
    }
    void Value(const char* key, const ShaderKit::FloatVal& value, const ShaderKit::FloatVal& fallback)
    {
        if (!SameValue(value, fallback))
            Item(key, ValueText(value));
    }
    void Vector(const char* key, const ShaderKit::VectorVal& value, const ShaderKit::VectorVal& fallback)
    {
        if (!SameVector(value, fallback))
            Item(key, VectorText(value));
    }
    // Appends with no comparison; used for fields that have no single default or that print as a
    // group.
    void Item(const char* key, const std::string& value) { m_Out += Format(" %s=", key) + value; }

private:
    std::string& m_Out;
};

// Lists each target whose bit is set in targetMask as "target<-source", comma separated, in target
// order. A mask of 0b101 with sources 3 and 0 gives "0<-3,2<-0"; an empty mask gives "".
std::string ChannelsText(const ParserChannelBindings& channels)
{
    std::string text;
    for (int target = 0; target < ParserChannelBindings::kTargetCount; ++target)
        if (channels.targetMask & (1u << target))
            text += Format("%s%d<-%d", text.empty() ? "" : ",", target, channels.sourceForTarget[target]);
    return text;
}

std::string StateText(const ParserShaderState& state)
{
    // The reference state is constructed from the IDs of the four fog property names (Init returns
    // a name's ID). The Int, Value and Vector items below compare against its fields.
    const ParserShaderState root(ShaderPropertyName::Init("oxbel_FogStart"), ShaderPropertyName::Init("oxbel_FogEnd"),
                                 ShaderPropertyName::Init("oxbel_FogDensity"),
                                 ShaderPropertyName::Init("oxbel_FogColor"));
    std::string text;
    StateDiff diff(text);
    // The name has no reference value and prints only when it is set.
    if (!state.name.empty())
        diff.Item("name", state.name);
    diff.Int("ztest", state.zTest, root.zTest);
    diff.Int("alphatest", state.alphaTest, root.alphaTest);
    diff.Value("alpharef", state.alphaTestRef, root.alphaTestRef);
    diff.Value("shininess", state.shininess, root.shininess);
    diff.Int("cull", state.culling, root.culling);
    diff.Int("zwrite", state.zWrite, root.zWrite);
    diff.Int("lighting", state.lighting, root.lighting);
    diff.Int("alphatomask", state.alphaToMask, root.alphaToMask);
    // Blend is compared against the fixed factors 1,0,1,0 rather than the reference state, and all
    // four print together when any one differs. Source 5 and destination 10 with the alpha factors
    // unchanged give " blend=5,10,1,0".
    if (state.srcBlend != 1 || state.dstBlend != 0 || state.srcBlendAlpha != 1 || state.dstBlendAlpha != 0)
        diff.Item("blend",
                  Format("%d,%d,%d,%d", state.srcBlend, state.dstBlend, state.srcBlendAlpha, state.dstBlendAlpha));
    diff.Int("colormask", state.colorMask, root.colorMask);
    diff.Vector("color", state.color, root.color);
    diff.Vector("diffuse", state.diffuse, root.diffuse);
    diff.Vector("ambient", state.ambient, root.ambient);
    diff.Vector("specular", state.specular, root.specular);
    diff.Vector("emission", state.emission, root.emission);
    diff.Int("separatespecular", state.separateSpecular, root.separateSpecular);
    diff.Value("fogstart", state.fogStart, root.fogStart);
    diff.Value("fogend", state.fogEnd, root.fogEnd);
    diff.Value("fogdensity", state.fogDensity, root.fogDensity);
    diff.Vector("fogcolor", state.fogColor, root.fogColor);
    diff.Int("fogmode", state.fogMode, root.fogMode);
    // Both offset values print when either is non-zero, for example " offset=0,-1".
    if (state.offsetFactor != 0 || state.offsetUnits != 0)
        diff.Item("offset", FloatText(state.offsetFactor) + "," + FloatText(state.offsetUnits));
    diff.Int("colormaterial", state.colorMaterial, root.colorMaterial);
    // Channels and tags have no reference value; each prints only when present.
    if (state.channels.targetMask != 0)
        diff.Item("channels", ChannelsText(state.channels));
    if (!state.tags.empty())
        diff.Item("tags", TagsText(state.tags));
    diff.Int("lod", state.lod, root.lod);
    return text;
}

std::string StageText(const ParserTextureStage& stage)
{
    // The combiner words print as eight hex digits. The matrix is added only when its ID is not
    // -1, and the constant colour only when hasConstantColor is set.
    std::string text = "SetTexture [" + ShaderPropertyName::GetName(stage.textureName) + "]" +
                       Format(" color=0x%08x alpha=0x%08x", stage.combColor, stage.combAlpha);
    if (stage.matrixName != -1)
        text += " matrix=[" + ShaderPropertyName::GetName(stage.matrixName) + "]";
    if (stage.hasConstantColor)
        text += " constant=" + VectorText(stage.constantColor);
    return text;
}

void DumpSubProgram(const ParserSubProgram& subProgram, std::string& out)
{
    // Keywords print as a hex bit mask, so keyword indices 0 and 3 give "keywords=0x9". The
    // program text is written between quotes as it stands.
    out += Format("      SubProgram keywords=0x%x text=\"", subProgram.keywords) + subProgram.text + "\"";
    if (subProgram.channels.targetMask != 0)
        out += " channels=" + ChannelsText(subProgram.channels);
    out += "\n";
    // Parameter lines follow in a fixed kind order: vectors, matrices, textures, constant buffers,
    // then buffer bindings, each kind in its stored order. A constant buffer prints only the
    // counts of its members.
    for (const ParserSubProgram::VectorParam& param : subProgram.vectorParams)
        out += Format("        Vector %s register=%d components=%d\n", param.name.c_str(), param.index,
                      param.componentCount);
    for (const ParserSubProgram::MatrixParam& param : subProgram.matrixParams)
        out += Format("        Matrix %s register=%d rows=%d\n", param.name.c_str(), param.index, param.rowCount);
    for (const ParserSubProgram::TextureParam& param : subProgram.textureParams)
        out += Format("        Texture %s unit=%d dimension=%d\n", param.name.c_str(), param.unit, param.dimension);
    for (const ParserSubProgram::ConstantBuffer& buffer : subProgram.constantBuffers)
        out += Format("        ConstBuffer %s size=%d vectors=%d matrices=%d\n", buffer.name.c_str(), buffer.size,
                      static_cast<int>(buffer.vectorParams.size()), static_cast<int>(buffer.matrixParams.size()));
    for (const ParserSubProgram::BufferBinding& binding : subProgram.bufferBindings)
        out += Format("        BindCB %s index=%d\n", binding.name.c_str(), binding.index);
}

void DumpPass(const ShaderKit::ParserBasePass& base, std::string& out)
{
    // GetKind selects the concrete type for the static_cast. A use pass or a grab pass prints one
    // line and has no state, stages or programs.
    if (base.GetKind() == ShaderKit::ParserBasePass::kUsePass)
    {
        out += "  UsePass \"" + static_cast<const ShaderKit::ParserUsePass&>(base).name + "\"\n";
        return;
    }
    if (base.GetKind() == ShaderKit::ParserBasePass::kGrabPass)
    {
        const auto& grab = static_cast<const ShaderKit::ParserGrabPass&>(base);
        out += "  GrabPass name=\"" + grab.name + "\" tags=" + TagsText(grab.tags) + "\n";
        return;
    }
    const auto& pass = static_cast<const ShaderKit::ParserPass&>(base);
    // StateText starts each item with a space, so a state equal to the defaults leaves the line as
    // "  Pass".
    out += "  Pass" + StateText(pass.state) + "\n";
    for (const ParserTextureStage& stage : pass.stages)
        out += "    " + StageText(stage) + "\n";
    // Slots print in index order with their number, and empty slots print nothing, so the numbers
    // show which slots were set.
    for (int slot = 0; slot < ShaderKit::ParserPass::kProgramSlotCount; ++slot)
    {
        if (!pass.programs[slot])
            continue;
        out += Format("    Program slot=%d\n", slot);
        for (const std::unique_ptr<ParserSubProgram>& subProgram : pass.programs[slot]->subPrograms)
            DumpSubProgram(*subProgram, out);
    }
}

void DumpProperty(const ParserProperty& property, std::string& out)
{
    // Indexed by type, so these names must stay in the order of ParserProperty::Type, from 0 for
    // Color to 4 for Texture.
    static const char* const kTypeNames[] = {"Color", "Vector", "Float", "Range", "Texture"};
    out += "Property " + property.name + " \"" + property.description + "\" " + kTypeNames[property.type];
    // A texture property prints its texture defaults. Every other type prints all four values,
    // unused ones included, so a Float with default 2 and untouched other slots shows "(2, 0, 0,
    // 0)".
    if (property.type == ParserProperty::kTexture)
        out += Format(" dimension=%d texgen=%d default=\"", property.dimension, property.texGenMode) +
               property.defaultTextureName + "\" matrix=\"" + property.matrixName + "\"\n";
    else
        out += " (" + FloatText(property.values[0]) + ", " + FloatText(property.values[1]) + ", " +
               FloatText(property.values[2]) + ", " + FloatText(property.values[3]) + ")\n";
}
} // namespace

std::string DumpParserShader(const ParserShader& shader)
{
    // The order is the header, properties, each subshader followed by its passes, then the
    // fallback lines and the dependencies.
    std::string out = "Shader \"" + shader.name + "\"\n";
    for (const ParserProperty& property : shader.properties)
        DumpProperty(property, out);
    for (const std::unique_ptr<ParserSubShader>& subShader : shader.subShaders)
    {
        out += Format("SubShader lod=%d", subShader->lod);
        if (!subShader->tags.empty())
            out += " tags=" + TagsText(subShader->tags);
        out += "\n";
        for (const std::unique_ptr<ShaderKit::ParserBasePass>& pass : subShader->passes)
            DumpPass(*pass, out);
    }
    // The fallback name and the off flag are checked separately, so both lines print when both are
    // set.
    if (!shader.fallback.empty())
        out += "Fallback \"" + shader.fallback + "\"\n";
    if (shader.fallbackOff)
        out += "Fallback Off\n";
    // Dependencies print in their stored order as quoted name and shader-name pairs.
    for (const auto& [name, shaderName] : shader.dependencies)
        out += "Dependency \"" + name + "\" = \"" + shaderName + "\"\n";
    return out;
}

std::string DumpShaderErrors(const ShaderErrors& errors)
{
    std::string out;
    for (const ShaderErrors::Entry& entry : errors.GetEntries())
        out += Format("%s %d: ", entry.isWarning ? "warning" : "error", entry.line) + entry.message + "\n";
    return out;
}
