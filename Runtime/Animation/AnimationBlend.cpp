// Blending of an Animation component's states into its bound values.
#include <algorithm>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
constexpr int kMaxTableStates = 32;

bool IsContributing(const AnimationState& state)
{
    return state.GetClip() && state.GetEnabled() && state.GetWeight() > kBlendWeightThreshold;
}

// Scratch for the general path, kept between frames so that blending does not allocate.
struct GeneralScratch
{
    std::vector<AnimationState*> states;
    std::vector<float> weights;
};
GeneralScratch& Scratch()
{
    static GeneralScratch scratch;
    return scratch;
}

// Each weight over their sum: one state alone counts fully whatever its weight.
void NormaliseWeights(AnimationState* const* states, float* weights, int count)
{
    float sum = 0.0F;
    for (int i = 0; i < count; ++i)
        sum += states[i]->GetWeight();
    for (int i = 0; i < count; ++i)
        weights[i] = states[i]->GetWeight() / sum;
}
float MixFloat(AnimationState* const* states, const float* weights, int count, int valueIndex)
{
    float sum = 0.0F;
    for (int s = 0; s < count; ++s)
        sum +=
            static_cast<AnimationCurve*>(states[s]->GetCurve(valueIndex))->SampleClamped(states[s]->GetWrappedTime()) *
            weights[s];
    return sum;
}
} // namespace

void Animation::SampleInternal()
{
    if (m_DirtyFlags & AnimationState::kRebindDirty)
        RebuildBindings();
    if (m_DirtyFlags & AnimationState::kResortDirty)
    {
        std::sort(m_AnimationStates.begin(), m_AnimationStates.end(),
                  [](const AnimationState* a, const AnimationState* b) { return a->GetName() > b->GetName(); });
        m_DirtyFlags &= ~AnimationState::kResortDirty;
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    const int instanceID = GetInstanceID();
    if (CollectActiveStates())
        BlendTable();
    else
        BlendGeneral();
    FinishComponentWrite(nullptr);
    // A component's reaction to its animated fields may have destroyed this one.
    if (InstanceIDToObject(instanceID) == this)
        SendTransformChanges();
}

// The table path: up to 32 active states, with one state mask per bound value that changes only when the set
// of active states does. False when more states are active (the general path then runs).
bool Animation::CollectActiveStates()
{
    AnimationState* active[kMaxTableStates];
    int count = 0;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!IsContributing(*state))
            continue;
        if (count == kMaxTableStates)
            return false;
        active[count++] = state;
    }
    if (count == m_ActiveStateCount && std::equal(active, active + count, m_ActiveStates))
        return true;
    std::copy(active, active + count, m_ActiveStates);
    m_ActiveStateCount = count;
    ComputeStateMasks();
    return true;
}

void Animation::ComputeStateMasks()
{
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        uint32_t mask = 0;
        for (int l = 0; l < m_ActiveStateCount; ++l)
            if (m_ActiveStates[l]->HasCurves() && m_ActiveStates[l]->GetCurve(static_cast<int>(i)))
                mask |= 1U << l;
        m_BoundCurves[i].stateMask = mask;
    }
}

void Animation::BlendTable()
{
    AnimationState* states[kMaxTableStates];
    float weights[kMaxTableStates];
    int count = 0;
    uint32_t previousMask = 0;
    // The size is read at every step: a component reacting to a written field may drop the bindings.
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        uint32_t mask = m_BoundCurves[i].stateMask;
        if (mask == 0)
            continue;
        if (mask != previousMask)
        {
            count = 0;
            for (int l = 0; l < m_ActiveStateCount; ++l)
                if (mask & (1U << l))
                    states[count++] = m_ActiveStates[l];
            NormaliseWeights(states, weights, count);
            previousMask = mask;
        }
        MixValue(m_BoundCurves[i], static_cast<int>(i), states, weights, count);
    }
}

// Past 32 active states: each value's contributors are found one by one, and the negligible ones left out.
void Animation::BlendGeneral()
{
    GeneralScratch& scratch = Scratch();
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        scratch.states.clear();
        for (AnimationState* state : m_AnimationStates)
            if (IsContributing(*state) && state->HasCurves() && state->GetCurve(static_cast<int>(i)))
                scratch.states.push_back(state);
        int count = static_cast<int>(scratch.states.size());
        if (count == 0)
            continue;
        scratch.weights.resize(scratch.states.size());
        NormaliseWeights(scratch.states.data(), scratch.weights.data(), count);
        int kept = 0;
        for (int s = 0; s < count; ++s)
            if (scratch.weights[s] > kBlendWeightThreshold)
            {
                scratch.states[kept] = scratch.states[s];
                scratch.weights[kept++] = scratch.weights[s];
            }
        MixValue(m_BoundCurves[i], static_cast<int>(i), scratch.states.data(), scratch.weights.data(), kept);
    }
}

void Animation::MixValue(BoundCurve& value, int valueIndex, AnimationState* const* states, const float* weights,
                         int count)
{
    auto curveOf = [&](int s) { return states[s]->GetCurve(valueIndex); };
    switch (value.type)
    {
    case kBoundRotation:
    {
        // Samples are brought into one hemisphere, so q and -q do not cancel out.
        Quaternionf sum(0.0F, 0.0F, 0.0F, 0.0F);
        for (int s = 0; s < count; ++s)
        {
            Quaternionf q =
                static_cast<AnimationCurveQuaternion*>(curveOf(s))->SampleClamped(states[s]->GetWrappedTime());
            sum = sum + (Dot(q, sum) < 0.0F ? -q : q) * weights[s];
        }
        *static_cast<Quaternionf*>(value.target) = NormalizeSafe(sum);
        break;
    }
    case kBoundPosition:
    case kBoundScale:
    {
        Vector3f sum(0.0F, 0.0F, 0.0F);
        for (int s = 0; s < count; ++s)
            sum += static_cast<AnimationCurveVector3*>(curveOf(s))->SampleClamped(states[s]->GetWrappedTime()) *
                   weights[s];
        *static_cast<Vector3f*>(value.target) = sum;
        if (value.type == kBoundScale)
            static_cast<Transform*>(value.object)->UpdateScaleKind();
        break;
    }
    case kBoundFloat:
    case kBoundBool:
    {
        float sum = MixFloat(states, weights, count, valueIndex);
        if (value.type == kBoundFloat)
            *static_cast<float*>(value.target) = sum;
        else
            *static_cast<uint8_t*>(value.target) = sum > 0.001F || sum < -0.001F ? 1 : 0;
        FinishComponentWrite(value.object);
        break;
    }
    default:
        if (IsMaterialValue(value.type))
            WriteMaterialTarget(value, MixFloat(states, weights, count, valueIndex));
        break;
    }
}

// A component whose fields were written hears of it once per run of its values (DidLoad 0), when the run ends.
void Animation::FinishComponentWrite(Object* component)
{
    Object* finished = m_LastWrittenComponent;
    m_LastWrittenComponent = component;
    if (finished && finished != component)
        finished->DidLoad(kDidLoadAttachedInactive);
}

void Animation::SendTransformChanges()
{
    int mask = m_TransformChangeMask | (m_AnimatePhysics ? 0x10 : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}
