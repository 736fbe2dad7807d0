/*
 * Holds a subshader's passes as reference-counted pointers, one reference per list entry, released
 * by the destructor. From those passes it derives the render paths served, whether the device can
 * draw it, and the merged vertex channels. m_PassCount is kept apart from the list size: Validate
 * leaves unsupported shadow passes in the list uncounted, and AppendPassesNamed adds passes
 * without counting them. ComputeLightModeMask rebuilds the mask from the current list, so it has
 * to run again after the list changes.
 */
#include "External/shaderkit/Library/SubShader.h"

#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "Runtime/GfxDevice/GfxCaps.h"

namespace ShaderKit
{
SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

void SubShader::AppendPass(Pass* pass)
{
    m_Passes.push_back(pass);
    ++m_PassCount;
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    // Unlike AppendPass, this takes a reference of its own, so the caller keeps its reference.
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_PassCount;
}

int SubShader::AppendPassesNamed(const std::string& passName, SubShader& target) const
{
    int appended = 0;
    for (Pass* pass : m_Passes)
    {
        if (pass->name != passName)
            continue;
        pass->Retain();
        target.m_Passes.push_back(pass);
        ++appended;
    }
    return appended;
}

SubShader* SubShader::Clone() const
{
    auto* copy = new SubShader();
    for (Pass* pass : m_Passes)
    {
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    // The clone counts every shared pass, including any that the source left uncounted.
    copy->m_PassCount = static_cast<int>(m_Passes.size());
    copy->tags = tags;
    copy->channels = channels;
    copy->lod = lod;
    return copy;
}

void SubShader::ComputeLightModeMask()
{
    m_LightModeMask = 0;
    bool hasAlwaysPass = false;
    for (Pass* pass : m_Passes)
    {
        switch (pass->ComputeLightMode())
        {
        case Pass::kLightModeAlways:
            hasAlwaysPass = true;
            break;
        case Pass::kLightModeVertex:
            m_LightModeMask |= kPathVertex;
            break;
        case Pass::kLightModeVertexLM:
        case Pass::kLightModeVertexLMRGBM:
            m_LightModeMask |= kPathVertexLightmapped;
            break;
        case Pass::kLightModeForwardBase:
            m_LightModeMask |= kPathForward;
            break;
        case Pass::kLightModeForwardAdd:
            // ForwardAdd sets no path bit. It only records that the pass exists and whether a
            // shadow-keyword program is needed.
            m_HasForwardAdd = true;
            if (pass->state.HasShadowKeywordProgram())
                m_ForwardAddNeedsShadows = true;
            break;
        case Pass::kLightModePrePassBase:
        case Pass::kLightModePrePassFinal:
            m_LightModeMask |= kPathPrePass;
            break;
        default:
            break;
        }
    }
    // Always passes count only when no path-specific pass exists. Example: Always plus ForwardAdd
    // leaves the mask at 0 before this line, and it becomes kPathVertex|kPathForward = 5.
    if (m_LightModeMask == 0 && hasAlwaysPass)
        m_LightModeMask = kPathVertex | kPathForward;
}

bool SubShader::IsShadowPass(const Pass& pass)
{
    // Tag IDs come from the shared case-insensitive registry, so any spelling of these names gives
    // the same ID. The registry never hands out -1.
    const int value = pass.GetTag(ShaderTag::GetID("LIGHTMODE"));
    return value != -1 && (value == ShaderTag::GetID("SHADOWCASTER") || value == ShaderTag::GetID("SHADOWCOLLECTOR"));
}

bool SubShader::Validate(const PropertySheet* sheet)
{
    const bool hasFixedFunction = GetGraphicsCaps().hasFixedFunction;
    bool removedAny = false;
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (IsShadowPass(*pass))
        {
            --m_PassCount;
            ++i;
            continue;
        }
        // On a fixed-function device, an unsupported pass that is neither a shadow pass nor a
        // VertexLMRGBM pass fails the whole subshader at once.
        if (hasFixedFunction && pass->GetTag(ShaderTag::GetID("LIGHTMODE")) != ShaderTag::GetID("VertexLMRGBM"))
            return false;
        // removedAny turns true only without fixed function. On a fixed-function device an
        // unsupported VertexLMRGBM pass is dropped and the result is still true.
        removedAny = removedAny || !hasFixedFunction;
        pass->Release();
        // i is not advanced after an erase, because the next pass has moved into index i.
        m_Passes.erase(m_Passes.begin() + static_cast<long>(i));
        --m_PassCount;
    }
    if (!removedAny)
        return true;
    // After passes are dropped, the subshader survives only if everything left is a shadow pass.
    // Example: an unsupported base pass plus a shadow caster leaves the caster and marks the
    // subshader shadow-only. An empty list fails.
    if (m_Passes.empty())
        return false;
    for (Pass* pass : m_Passes)
        if (!IsShadowPass(*pass))
            return false;
    m_HasOnlyShadowPasses = true;
    return true;
}

void SubShader::BindChannels(VertexChannelMap& out, const PropertySheet* sheet)
{
    // channels is rebuilt from scratch on each call, so bindings from earlier calls do not pile up
    // before the merge into out.
    channels = VertexChannelMap();
    for (Pass* pass : m_Passes)
        pass->BindChannels(channels, sheet);
    out.MergeFrom(channels);
}
} // namespace ShaderKit
