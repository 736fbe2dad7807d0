// Turns the parsed parts of a shader into its runtime choices. `LinkFallback` appends clones of a
// named fallback shader's subshaders after the shader's own. `LinkDependencies` records the
// shaders it uses, drops subshaders that fail validation and binds vertex channels on the rest.
// `SelectSubShaders` picks a subshader per render path, then reads the render queue and the
// projector flag from the first subshader's tags. Path choices are stored as indices into the
// subshader list, so they hold only for the list as it stood when `SelectSubShaders` ran.
#define OXBEL_LOG_FILE "External/shaderkit/Library/intshader"
#include "External/shaderkit/Library/IntShader.h"

#include <cctype>
#include <climits>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace ShaderKit
{
namespace
{
// The signed decimal number at the start of text (blanks first, one sign); false when no digit was read.
bool ReadOffset(const std::string& text, int& offset)
{
    // Blanks are skipped first, so " +5" reads as 5.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool isNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        isNegative = text[i++] == '-';
    long long value = 0;
    size_t firstDigit = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value < INT_MAX ? value * 10 + (text[i] - '0') : value;
    if (i == firstDigit)
        return false;
    // Clamped after the loop: "99999999999" gives `INT_MAX`, and with a minus sign `-INT_MAX`.
    if (value > INT_MAX)
        value = INT_MAX;
    offset = static_cast<int>(isNegative ? -value : value);
    return true;
}
} // namespace

// A table name has to begin the upper-cased text. The first name whose rest is empty or starts
// with a number wins, and anything after that number is ignored. For example, "Transparent+1"
// gives 3001, "Geometry -1" gives 1999 and "Geometry+1abc" gives 2001. "GeometryX" matches no
// entry and returns false with `queue` unchanged.
bool ParseRenderQueue(const std::string& text, int& queue)
{
    static const struct
    {
        const char* name;
        int queue;
    } kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const std::string upper = ToUpperString(text);
    for (const auto& entry : kQueues)
    {
        if (!BeginsWith(upper, entry.name))
            continue;
        const std::string rest = upper.substr(std::string(entry.name).size());
        int offset = 0;
        if (rest.empty())
        {
            queue = entry.queue;
            return true;
        }
        if (ReadOffset(rest, offset))
        {
            // Held within int: an offset near the limits must not overflow.
            long long sum = static_cast<long long>(entry.queue) + offset;
            // Done in `long long` and then clamped: for example "Overlay" plus an offset of
            // `INT_MAX` gives 4000 + 2147483647, which clamps to `INT_MAX`.
            queue = static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
            return true;
        }
    }
    return false;
}

IntShader::IntShader() : m_DefaultProperties(std::make_unique<PropertySheet>())
{
    // -1 marks a render path with no subshader until `SelectSubShaders` runs.
    for (int& path : m_PathSubShaders)
        path = -1;
}

IntShader::~IntShader() = default;

void IntShader::AppendSubShader(std::unique_ptr<SubShader> subShader)
{
    m_SubShaders.push_back(std::move(subShader));
}

PropertySheet* IntShader::CreatePropertySheet() const
{
    // The caller owns the returned sheet and must delete it.
    auto* sheet = new PropertySheet();
    sheet->CopyFrom(*m_DefaultProperties);
    return sheet;
}

void IntShader::LinkFallback()
{
    if (m_FallbackName.empty())
        return;
    int instanceID = 0;
    // The instance ID can be set even when no runtime shader comes back, which is why it is
    // handled separately below.
    IntShader* fallback = ScriptMapper::FindShaderByName(m_FallbackName, &instanceID);
    if (fallback)
    {
        m_SubShaders.reserve(m_SubShaders.size() + fallback->m_SubShaders.size());
        // Clones are appended after the shader's own subshaders, so they come later in the order
        // that `SelectSubShaders` prefers.
        for (const std::unique_ptr<SubShader>& subShader : fallback->m_SubShaders)
            m_SubShaders.emplace_back(subShader->Clone());
    }
    else
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", GetParsedShaderName().c_str(),
                     m_FallbackName.c_str());
    // A nonzero ID is recorded even when no runtime shader was returned for it.
    if (instanceID != 0)
        m_DependentShaders.push_back(instanceID);
}

void IntShader::LinkDependencies()
{
    for (const auto& [dependency, shaderName] : m_Dependencies)
    {
        int instanceID = 0;
        if (ScriptMapper::FindShaderByName(shaderName, &instanceID))
            m_DependentShaders.push_back(instanceID);
        else
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetParsedShaderName().c_str(),
                         dependency.c_str(), shaderName.c_str());
    }
    // Walks backwards so that erasing index i does not shift the indices still to be visited; `i--
    // > 0` runs from size - 1 down to 0 and not at all on an empty list.
    for (size_t i = m_SubShaders.size(); i-- > 0;)
        if (!m_SubShaders[i]->Validate(m_DefaultProperties.get()))
            m_SubShaders.erase(m_SubShaders.begin() + static_cast<long>(i));
    for (const std::unique_ptr<SubShader>& subShader : m_SubShaders)
    {
        VertexChannelMap unused;
        // Binding is done for its effect on the subshader; the channel map it fills is thrown
        // away.
        subShader->BindChannels(unused, m_DefaultProperties.get());
    }
}

void IntShader::SelectSubShaders()
{
    // Masks are computed first because the path loop below reads them.
    for (const std::unique_ptr<SubShader>& subShader : m_SubShaders)
        subShader->ComputeLightModeMask();
    const int limit = m_MaximumLOD == -1 ? GetGlobalMaximumShaderLOD() : m_MaximumLOD;
    for (int path = 0; path < kRenderPathCount; ++path)
    {
        m_PathSubShaders[path] = -1;
        // The lowest-indexed subshader within the LOD limit whose mask has this path's bit wins.
        // For example, a mask of 0b0101 serves paths 0 and 2.
        for (int i = 0; i < GetSubShaderCount() && m_PathSubShaders[path] == -1; ++i)
            if (m_SubShaders[i]->lod <= limit && (m_SubShaders[i]->GetLightModeMask() & (1u << path)))
                m_PathSubShaders[path] = i;
        // Forward and pre-pass give way to an earlier path that found a better (lower) subshader.
        for (int earlier = 0; path >= 2 && earlier < path && m_PathSubShaders[path] != -1; ++earlier)
            if (m_PathSubShaders[earlier] != -1 && m_PathSubShaders[earlier] < m_PathSubShaders[path])
                m_PathSubShaders[path] = -1;
    }
    // 2000 is the default when the first subshader has no "QUEUE" tag.
    m_RenderQueue = 2000;
    const int queueTag = GetTag(ShaderTag::GetID("QUEUE"), true);
    // The tag is read with `firstOnly` set, so only subshader 0 decides the queue.
    if (queueTag != -1 && !ParseRenderQueue(ShaderTag::GetName(queueTag), m_RenderQueue))
    {
        // An unreadable queue name is logged and falls back to 2000.
        m_RenderQueue = 2000;
        ErrorString("Undefined Queue: '" + ShaderTag::GetName(queueTag) + "'");
    }
    const int projectorTag = GetTag(ShaderTag::GetID("IGNOREPROJECTOR"), true);
    m_IgnoresProjector = projectorTag != -1 && projectorTag == ShaderTag::GetID("true");
}

int IntShader::GetTag(int nameID, bool firstOnly) const
{
    // With `firstOnly` set, the loop breaks after subshader 0. An empty list gives -1.
    for (const std::unique_ptr<SubShader>& subShader : m_SubShaders)
    {
        auto found = subShader->tags.find(nameID);
        if (found != subShader->tags.end())
            return found->second;
        if (firstOnly)
            break;
    }
    return -1;
}
} // namespace ShaderKit
