// Turns a shader asset's text into a runtime shader, falling back to one shared default runtime
// shader, built on first use, whenever the text fails to parse or yields no subshader. Parse swaps
// the runtime shader and its ownership flag and clears the cached shadow passes, which point into
// the old runtime shader, so FindShadowPasses must run after every Parse; DidLoad and SetScript
// call them in that order. A new Shader starts on the default runtime shader. GetDefault wraps a
// hidden Shader object around it, and CleanupClass frees the shared runtime shader at shutdown.
#define OXBEL_LOG_FILE "Runtime/Shaders/Shader"
#include "Runtime/Shaders/Shader.h"

#include <memory>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderConversion.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtilities.h"

OXBEL_IMPLEMENT_CLASS(Shader)

const char* const kDefaultShaderSource =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] { "
    "constantColor (1,0,1,1) combine constant }}}\t \n}";

namespace
{
// Shared by every unsupported shader and never deleted by one, since their m_OwnsRuntimeShader
// stays false for it; only CleanupClass frees it.
ShaderKit::IntShader* gDefaultRuntimeShader = nullptr;
Shader* gDefaultShader = nullptr;

ShaderKit::IntShader* GetDefaultRuntimeShader()
{
    // Only a successful build is cached: a null result leaves the pointer null, so the next call
    // runs the whole build again.
    if (gDefaultRuntimeShader)
        return gDefaultRuntimeShader;
    InitShaderKit();
    ShaderErrors errors;
    std::unique_ptr<ParserShader> parsed;
    const std::string source = kDefaultShaderSource;
    gDefaultRuntimeShader = ShaderKit::CreateRuntimeShader(source.data(), source.size(), parsed, errors);
    // The error is only logged; the pointer is returned even when it is null or came with errors.
    if (!errors.IsEmpty() || !gDefaultRuntimeShader)
        ErrorString("Default Shader has errors! Something is wrong.");
    return gDefaultRuntimeShader;
}

// The first pass, over the subshaders and their passes in order, whose light mode tag is the value.
ShaderKit::Pass* FindPassWithLightMode(const ShaderKit::IntShader& shader, const char* lightMode)
{
    // GetTag gives -1 for a pass without the tag, otherwise a value ID whose name is compared
    // case-insensitively, so a tag written "ShadowCaster" matches "SHADOWCASTER".
    const int tagID = ShaderTag::GetID("LIGHTMODE");
    for (int s = 0; s < shader.GetSubShaderCount(); ++s)
    {
        const ShaderKit::SubShader& subShader = shader.GetSubShader(s);
        for (int p = 0; p < subShader.GetTotalPassCount(); ++p)
        {
            const int value = subShader.GetPass(p).GetTag(tagID);
            if (value != -1 && StrICmp(ShaderTag::GetName(value).c_str(), lightMode) == 0)
                return &subShader.GetPass(p);
        }
    }
    return nullptr;
}
} // namespace

Shader::Shader(BaseAllocator* allocator, ObjectCreationMode mode)
    : TextAsset(allocator, mode), m_RuntimeShader(GetDefaultRuntimeShader())
{
    // Objects created off the main thread skip the pass search, which also selects subshaders.
    if (mode != kCreateObjectFromNonMainThread)
        FindShadowPasses();
}

Shader::~Shader()
{
    // Every material node linked through AddUser is unlinked first, so none keeps a link into this
    // object once it is freed.
    ListNode::ClearList(m_Users);
    // Only a runtime shader parsed from this text is deleted; the shared default is left alone.
    if (m_OwnsRuntimeShader)
        delete m_RuntimeShader;
    if (gDefaultShader == this)
        gDefaultShader = nullptr;
    // Only shaders that are not persistent are taken out of the script mapper.
    if (!IsPersistent())
        if (ScriptMapper* mapper = ScriptMapper::Find())
            mapper->RemoveShader(*this);
}

void Shader::DidLoad(int mode)
{
    TextAsset::DidLoad(mode);
    Parse();
    FindShadowPasses();
}

bool Shader::SetScript(const std::string& text, bool skipValidation)
{
    TextAsset::SetScript(text, skipValidation);
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    Parse();
    FindShadowPasses();
    return IsSupported();
}

bool Shader::IsSupported() const
{
    // Parse clears the flag in every fallback case, so true means a parsed runtime shader with at
    // least one subshader.
    return m_OwnsRuntimeShader;
}

void Shader::Parse()
{
    // The previous runtime shader goes first; the cached shadow passes point into it, which is why
    // they are cleared just below.
    if (m_OwnsRuntimeShader)
        delete m_RuntimeShader;
    ShaderErrors errors;
    std::unique_ptr<ParserShader> parsed;
    m_RuntimeShader = ShaderKit::CreateRuntimeShader(m_Script.data(), m_Script.size(), parsed, errors);
    m_OwnsRuntimeShader = m_RuntimeShader != nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    m_ShaderName = GetParsedShaderName();
    // A text that parses but has no subshader is thrown away: for a shader named Foo the log reads
    // "No valid subshaders in 'Foo'.shader", cut to 254 characters.
    if (m_RuntimeShader && m_RuntimeShader->GetSubShaderCount() == 0)
    {
        const std::string message = "No valid subshaders in '" + m_ShaderName + "'.shader";
        ErrorStringObject(message.substr(0, 254), this);
        delete m_RuntimeShader;
        m_RuntimeShader = nullptr;
        m_OwnsRuntimeShader = false;
    }
    // Still null here if the default runtime shader could not be built either.
    if (!m_RuntimeShader)
        m_RuntimeShader = GetDefaultRuntimeShader();
}

void Shader::FindShadowPasses()
{
    // Null only when even the default runtime shader failed to build.
    if (!m_RuntimeShader)
        return;
    // Subshaders are selected first; each pointer is then the first pass carrying that light mode,
    // or null when no pass does.
    m_RuntimeShader->SelectSubShaders();
    m_ShadowCasterPass = FindPassWithLightMode(*m_RuntimeShader, "SHADOWCASTER");
    m_ShadowCollectorPass = FindPassWithLightMode(*m_RuntimeShader, "SHADOWCOLLECTOR");
}

const VertexChannelMap* Shader::SetPass(int subShaderIndex, int passIndex, const ShaderKit::PropertySheet* sheet)
{
    // Works the same on the default runtime shader, whose subshader and pass counts then bound the
    // indices.
    return m_RuntimeShader->GetSubShader(subShaderIndex).GetPass(passIndex).ApplyPass(sheet);
}

ShaderKit::PropertySheet* Shader::CreatePropertySheet() const
{
    return m_RuntimeShader->CreatePropertySheet();
}

int Shader::FindSubShaderWithTag(int tagID, int valueID) const
{
    // A subshader lacking the tag, or holding it with another value, is skipped.
    for (int i = 0; i < m_RuntimeShader->GetSubShaderCount(); ++i)
    {
        const auto& tags = m_RuntimeShader->GetSubShader(i).tags;
        auto found = tags.find(tagID);
        if (found != tags.end() && found->second == valueID)
            return i;
    }
    return -1;
}

Shader* Shader::GetDefault()
{
    if (gDefaultShader)
        return gDefaultShader;
    // Built once; the pointer is dropped by this shader's destructor or by CleanupClass.
    gDefaultShader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
    gDefaultShader->Reset();
    gDefaultShader->FindShadowPasses();
    gDefaultShader->SetHideFlags(kHiddenEngineInternal);
    return gDefaultShader;
}

void Shader::CleanupClass()
{
    // Shaders still on the default keep pointing at this freed runtime shader.
    delete gDefaultRuntimeShader;
    gDefaultRuntimeShader = nullptr;
    // The default Shader object is only forgotten here, not destroyed.
    gDefaultShader = nullptr;
    CleanupShaderKit();
}

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only remapping transfers add the borrowed shaders; other transfers handle the base class
    // data alone.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Dependency collection also follows the shaders this one borrows from.
        if (m_RuntimeShader)
        {
            // Each dependent instance ID becomes a shader reference, and the fallback is looked up
            // by name, staying null when no script mapper exists.
            std::vector<PPtr<Shader>> usedShaders;
            for (int instanceID : m_RuntimeShader->GetDependentShaders())
                usedShaders.emplace_back().SetInstanceID(instanceID);
            transfer.Transfer(usedShaders, "usedScriptsPPtrHack");
            if (!m_RuntimeShader->GetFallbackName().empty())
            {
                PPtr<Shader> fallback;
                if (ScriptMapper* mapper = ScriptMapper::Find())
                    fallback = mapper->FindShader(m_RuntimeShader->GetFallbackName());
                transfer.Transfer(fallback, "m_Fallback");
            }
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)
