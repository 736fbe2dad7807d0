/*
 * Builds a shader tree from the grammar's actions, which arrive in document order. Each Begin puts
 * a fresh block (subshader, pass, grab pass, stage, program, variant) in a member. Later items
 * fill that block, and the matching End moves it into its parent; the finished shader waits in
 * m_Shader until TakeShader. Subshaders and passes push a copy of the current state level on Begin
 * and pop it on End, so each End must read the level before popping. Program variants are filtered
 * by renderer type: a skipped variant leaves m_SubProgram null, and its items change nothing.
 * Numbers from the text pass through TruncateToInt before they become indices or sizes.
 */
#include "External/shaderkit/Library/ShaderParseContext.h"

#include <new>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/ShaderScanner.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Whether a "SubProgram "type"" variant is kept for the renderer: its type must contain the renderer's text.
bool PassesRendererFilter(const std::string& type, int rendererType)
{
    // Indexed by renderer type; a null entry means the filter keeps every variant for that type.
    static const char* const kRendererTexts[] = {"opengl", "d3d9",    "d3d11", "ps3", nullptr,
                                                 nullptr,  "xbox360", nullptr, "gles"};
    // Type 5 keeps no typed variant at all, and it is tested before the table, so its null entry
    // is never reached.
    if (rendererType == 5)
        return false;
    // Types outside 0..8 or without a text keep every variant. Example: type 2 keeps "d3d11" and
    // skips "opengl", since the match is a substring search.
    if (rendererType < 0 || rendererType > 8 || !kRendererTexts[rendererType])
        return true;
    return type.find(kRendererTexts[rendererType]) != std::string::npos;
}
} // namespace

// NaN compares unequal to itself and gives 0. Values past either end are held at INT_MAX or
// INT_MIN, and everything else drops its fraction, so -7.9 gives -7. The upper test is needed
// because 2147483647.0F rounds to 2147483648.0F, which would overflow the cast.
int TruncateToInt(float number)
{
    if (!(number == number))
        return 0;
    if (number >= 2147483647.0F)
        return 2147483647;
    if (number <= -2147483648.0F)
        return -2147483647 - 1;
    return static_cast<int>(number);
}

ShaderKit::FloatVal ToFloatVal(const ParsedValue& value)
{
    return ShaderKit::FloatVal(value.val, value.nameID);
}

// Copies each component's literal and property name, then the whole vector's name, so a color may
// refer to one property or to one per component.
ShaderKit::VectorVal ToVectorVal(const ParsedColor& color)
{
    ShaderKit::VectorVal vector;
    for (int i = 0; i < 4; ++i)
        vector.components[i] = ToFloatVal(color.components[i]);
    vector.nameID = color.nameID;
    return vector;
}

ShaderParseContext::ShaderParseContext(ShaderScanner& scanner, ShaderErrors& errors, int rendererType)
    : m_Scanner(scanner), m_Errors(errors), m_RendererType(rendererType), m_Shader(std::make_unique<ParserShader>())
{
    // The base level, which PopLevel never removes, starts from four fog property IDs registered
    // here.
    m_Levels.emplace_back(ShaderPropertyName::Init("oxbel_FogStart"), ShaderPropertyName::Init("oxbel_FogEnd"),
                          ShaderPropertyName::Init("oxbel_FogDensity"), ShaderPropertyName::Init("oxbel_FogColor"));
}

ShaderParseContext::~ShaderParseContext() = default;

void* ShaderParseContext::AllocateParserStack(size_t bytes)
{
    // Nothrow new returns null to the generated parser on failure instead of throwing. Every block
    // stays in m_ParserStacks until the context is destroyed, even after the parser asks for a
    // bigger one.
    std::unique_ptr<char[]> block(new (std::nothrow) char[bytes]);
    if (!block)
        return nullptr;
    m_ParserStacks.push_back(std::move(block));
    return m_ParserStacks.back().get();
}

int ShaderParseContext::PropertyID(const std::string& name)
{
    return ShaderPropertyName::Init(name);
}

void ShaderParseContext::SetShaderName(const std::string& name)
{
    m_Shader->name = name;
    SetParsedShaderName(name);
}

void ShaderParseContext::AddProperty(const std::string& name, const std::string& description, int type,
                                     const ParsedVector& values)
{
    // The order of calls is the order of properties in the shader, and only the first four values
    // are copied.
    ParserProperty& property = m_Properties.emplace_back();
    property.name = name;
    property.description = description;
    property.type = type;
    for (int i = 0; i < 4; ++i)
        property.values[i] = values.values[i];
}

void ShaderParseContext::AddTextureProperty(const std::string& name, const std::string& description, int dimension,
                                            const std::string& defaultName)
{
    ParserProperty& property = m_Properties.emplace_back();
    property.name = name;
    property.description = description;
    property.type = ParserProperty::kTexture;
    property.dimension = dimension;
    property.defaultTextureName = defaultName;
}

void ShaderParseContext::SetTexturePropertyTexGen(int mode)
{
    // Applies to the most recently added property, so a property must have been added first.
    m_Properties.back().texGenMode = mode;
}

void ShaderParseContext::SetTexturePropertyMatrix(const std::string& name)
{
    m_Properties.back().matrixName = name;
}

void ShaderParseContext::FinishProperties()
{
    // Moves the collected properties into the shader; call once, after the last property.
    m_Shader->properties = std::move(m_Properties);
}

void ShaderParseContext::SetFallback(const std::string& name)
{
    m_Shader->fallback = name;
}

void ShaderParseContext::SetFallbackOff()
{
    m_Shader->fallbackOff = true;
}

void ShaderParseContext::AddDependency(const std::string& name, const std::string& shaderName)
{
    m_Shader->dependencies.emplace_back(name, shaderName);
}

void ShaderParseContext::PushLevel()
{
    // Copying the enclosing level makes nested blocks inherit its state, while their own changes
    // vanish at PopLevel.
    ParserShaderState copy = m_Levels.back();
    m_Levels.push_back(std::move(copy));
}

void ShaderParseContext::PopLevel()
{
    // The base level stays, so an unmatched pop cannot empty the stack that Level() reads.
    if (m_Levels.size() > 1)
        m_Levels.pop_back();
}

void ShaderParseContext::BeginSubShader()
{
    PushLevel();
    m_SubShader = std::make_unique<ParserSubShader>();
}

void ShaderParseContext::EndSubShader()
{
    // Tags and LOD are taken before PopLevel, while the subshader's own level is still on top.
    m_SubShader->tags = Level().tags;
    m_SubShader->lod = Level().lod;
    m_Shader->subShaders.push_back(std::move(m_SubShader));
    PopLevel();
}

void ShaderParseContext::BeginPass()
{
    PushLevel();
    // Clears the program slots and stages so nothing from the previous pass carries over.
    for (std::unique_ptr<ParserProgram>& slot : m_ProgramSlots)
        slot.reset();
    m_Stages.clear();
}

void ShaderParseContext::EndPass()
{
    auto pass = std::make_unique<ShaderKit::ParserPass>();
    // The pass keeps a copy of the level as it stands at the closing brace, before the pop.
    pass->state = Level();
    pass->stages = std::move(m_Stages);
    // Leaves m_Stages in a known empty state after the move.
    m_Stages.clear();
    for (int slot = 0; slot < ShaderKit::ParserPass::kProgramSlotCount; ++slot)
        pass->programs[slot] = std::move(m_ProgramSlots[slot]);
    m_SubShader->passes.push_back(std::move(pass));
    PopLevel();
}

void ShaderParseContext::BeginGrabPass()
{
    // Grab passes push no level; their tags come only from MergeTagsIntoGrabPass.
    m_GrabPass = std::make_unique<ShaderKit::ParserGrabPass>();
}

void ShaderParseContext::EndGrabPass()
{
    m_SubShader->passes.push_back(std::move(m_GrabPass));
}

void ShaderParseContext::SetGrabPassName(const std::string& name)
{
    // Upper-casing makes "grab" and "GRAB" the same name.
    m_GrabPass->name = ToUpperString(name);
}

void ShaderParseContext::AddUsePass(const std::string& text)
{
    m_SubShader->passes.push_back(std::make_unique<ShaderKit::ParserUsePass>(text));
}

void ShaderParseContext::AddTag(const std::string& name, const std::string& value)
{
    // Both the tag name and its value are interned as tag IDs; a name repeated within one block
    // keeps the last value.
    m_TagBlock[ShaderTag::GetID(name)] = ShaderTag::GetID(value);
}

void ShaderParseContext::MergeTagsIntoGrabPass()
{
    // Range insert keeps existing keys, so a tag the grab pass already holds is not overwritten.
    m_GrabPass->tags.insert(m_TagBlock.begin(), m_TagBlock.end());
}

void ShaderParseContext::BindChannel(const std::string& source, int target)
{
    ShaderKit::BindChannel(Level().channels, ShaderChannelFromName(source), target, true, &m_Errors);
}

void ShaderParseContext::BeginStage(const std::string& textureName)
{
    // Resets to a default stage so settings of the previous stage do not carry over.
    m_Stage = ParserTextureStage();
    m_Stage.textureName = PropertyID(textureName);
}

void ShaderParseContext::EndStage()
{
    m_Stages.push_back(m_Stage);
}

void ShaderParseContext::BeginProgram()
{
    m_Program = std::make_unique<ParserProgram>();
}

void ShaderParseContext::EndProgram(const std::string& kind)
{
    // Maps "vp" to slot 1 and "fp" to slot 2; any other kind gives 0, which is reported and the
    // program discarded.
    int slot = kind == "vp" ? 1 : kind == "fp" ? 2 : 0;
    if (slot == 0)
    {
        m_Errors.AddShaderError("Shader program had errors", m_Scanner.GetLine(), false);
        m_Program.reset();
        return;
    }
    // A duplicate is reported but still replaces the earlier program of the same kind.
    if (m_ProgramSlots[slot])
        m_Errors.AddShaderError(Format("Shader program of type '%s' already exists", kind.c_str()), m_Scanner.GetLine(),
                                false);
    m_ProgramSlots[slot] = std::move(m_Program);
}

void ShaderParseContext::BeginSubProgram(const std::string* type)
{
    // A variant without a type (null) is always kept.
    bool isSkipped = type && !PassesRendererFilter(*type, m_RendererType);
    m_SubProgram = isSkipped ? nullptr : std::make_unique<ParserSubProgram>();
}

void ShaderParseContext::EndSubProgram()
{
    if (m_SubProgram)
        m_Program->subPrograms.push_back(std::move(m_SubProgram));
}

void ShaderParseContext::SetKeywords(const std::vector<const std::string*>& names)
{
    if (!m_SubProgram)
        return;
    uint32_t mask = 0;
    for (const std::string* name : names)
        mask |= 1u << ShaderKeyword::Create(*name); // indices never pass 31
    m_SubProgram->keywords = mask;
}

void ShaderParseContext::AddSubProgramVector(const std::string& name, float index, int componentCount)
{
    if (!m_SubProgram)
        return;
    ParserSubProgram::VectorParam param{name, TruncateToInt(index), componentCount};
    // Once a constant buffer has been added, every later vector goes into the newest buffer;
    // before that, into the program-level list. The index is truncated, so 3.9 gives 3.
    if (m_SubProgram->constantBuffers.empty())
        m_SubProgram->vectorParams.push_back(std::move(param));
    else
        m_SubProgram->constantBuffers.back().vectorParams.push_back(std::move(param));
}

void ShaderParseContext::AddSubProgramMatrix(const std::string& name, float index, int rowCount)
{
    if (!m_SubProgram)
        return;
    ParserSubProgram::MatrixParam param{name, TruncateToInt(index), rowCount};
    if (m_SubProgram->constantBuffers.empty())
        m_SubProgram->matrixParams.push_back(std::move(param));
    else
        m_SubProgram->constantBuffers.back().matrixParams.push_back(std::move(param));
}

void ShaderParseContext::AddSubProgramTexture(const std::string& name, int unit, int dimension)
{
    if (!m_SubProgram)
        return;
    // A negative unit takes the next position: with two textures already listed, unit becomes 2.
    if (unit < 0)
        unit = static_cast<int>(m_SubProgram->textureParams.size());
    m_SubProgram->textureParams.push_back({name, unit, dimension});
}

void ShaderParseContext::AddConstantBuffer(const std::string& name, float size)
{
    // The new buffer starts with no parameters and collects the vectors and matrices added after
    // it.
    if (m_SubProgram)
        m_SubProgram->constantBuffers.push_back({name, {}, {}, TruncateToInt(size)});
}
