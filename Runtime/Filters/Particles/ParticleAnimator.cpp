/*
 * Advances particles by one frame. It ages and removes them, maps each one's remaining life to a
 * colour between two of five keys, and updates velocity, position, size and rotation. It also
 * rebuilds the emitter's bounds. The emitter calls Update once a frame with its array and state.
 * Update also moves autodestruct from Armed to HadParticles and destroys the game object once the
 * effect is over.
 */
#include "Runtime/Filters/Particles/ParticleAnimator.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Rand.h"

OXBEL_IMPLEMENT_CLASS(ParticleAnimator)
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

ColorRGBA32 ColorRGBA32Lerp(ColorRGBA32 a, ColorRGBA32 b, uint32_t s)
{
    // Channels 0 and 2 sit in the low lanes and 1 and 3 in the high lanes, so one multiply
    // interpolates two channels and the masks cut the results apart. On one channel, a 100, b 200
    // and s 128 give 100 + (128 x 100 >> 8) = 150.
    const uint32_t wordA = a.GetPacked(), wordB = b.GetPacked();
    const uint32_t low = wordA & 0x00FF00FFu;
    const uint32_t lowDelta = (wordB & 0x00FF00FFu) - low;
    const uint32_t resultLow = (low + ((s * lowDelta) >> 8)) & 0x00FF00FFu;
    const uint32_t high = wordA & 0xFF00FF00u;
    const uint32_t highDelta = ((wordB >> 8) & 0x00FF00FFu) - (high >> 8);
    const uint32_t resultHigh = (high + s * highDelta) & 0xFF00FF00u;
    ColorRGBA32 result;
    result.SetPacked(resultLow | resultHigh);
    return result;
}

ParticleAnimator::ParticleAnimator(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode)
{
    // Alpha rises from 10 to 255 and falls back to 10, so particles fade in after spawning and
    // fade out before dying.
    const uint8_t alphas[kColorKeys] = {10, 180, 255, 180, 10};
    for (int i = 0; i < kColorKeys; ++i)
        m_ColorAnimation[i] = ColorRGBA32(255, 255, 255, alphas[i]);
}

Rand& ParticleAnimator::GetAnimatorRandom()
{
    static Rand generator(2);
    return generator;
}

template <class TransferFunction> void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kKeyNames[kColorKeys] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                      "colorAnimation[3]", "colorAnimation[4]"};
    for (int i = 0; i < kColorKeys; ++i)
        transfer.Transfer(m_ColorAnimation[i], kKeyNames[i], 0x800);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", 0x800);
    transfer.Transfer(m_RndForce, "rndForce", 0x800);
    transfer.Transfer(m_Force, "force", 0x800);
    transfer.Transfer(m_Damping, "damping", 0x800);
    transfer.Transfer(m_StopSimulation, "stopSimulation", 0x1);
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    // Stored as a bool; true keeps a nonzero state, so HadParticles is not set back to Armed by a
    // re-read.
    SetAutodestruct(autodestruct);
}

bool ParticleAnimator::WillAutodestruct(const ParticleEmitterState& state) const
{
    // Outside play mode nothing is ever destroyed.
    if (m_Autodestruct == kAutodestructOff || !IsPlayMode())
        return false;
    if (m_Autodestruct == kAutodestructHadParticles)
        return true;
    // Still Armed: only an emitter that has emitted and has since stopped counts as finished.
    return state.hasEverEmitted && !state.isEmitting;
}

void ParticleAnimator::Update(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    // This check comes before m_StopSimulation, so a stopped effect can still autodestruct once
    // empty.
    if (particles.empty())
    {
        if (WillAutodestruct(state))
            DestroyObjectDelayed(&GetGameObject(), -100.0F);
        return;
    }
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructHadParticles;
    // Stopping leaves particles and bounds untouched; nothing ages.
    if (m_StopSimulation)
        return;
    state.bounds.Init();
    UpdateParticles(particles, state, deltaTime);
    // The sum, not the product: the renderer pads the bounds with it.
    state.maxParticleSize = state.maxSize + std::pow(1.0F + m_SizeGrow, state.maxEnergy);
}

void ParticleAnimator::UpdateParticles(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    const Vector3f force = m_Force * deltaTime;
    Vector3f axis;
    Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    // The axis is expressed in the space the particles live in. World-space particles get the
    // local axis turned into world axes; local-space ones get the world axis turned into local
    // axes.
    if (!transform)
        axis = m_WorldRotationAxis + m_LocalRotationAxis;
    else if (state.useWorldSpace)
        axis = transform->TransformDirection(m_LocalRotationAxis) + m_WorldRotationAxis;
    else
        axis = transform->InverseTransformDirection(m_WorldRotationAxis) + m_LocalRotationAxis;
    axis *= deltaTime;
    // Per-second factors become per-frame ones: damping 0.5 at dt 0.1 gives 0.5^0.1 ≈ 0.933, and
    // m_SizeGrow 1 doubles the size each second.
    const float damping = std::pow(m_Damping, deltaTime);
    const Vector3f randomForce = m_RndForce * deltaTime;
    const float grow = std::pow(1.0F + m_SizeGrow, deltaTime);
    // Keeps t below 4 so that key is at most 3 and index 3 - key never goes negative.
    const float lastColorPosition = 4.0F - 0.00001F;
    Rand& random = GetAnimatorRandom();

    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= deltaTime;
        // Written as a negation so that NaN energies are removed too.
        if (!(p.energy > 0.0F))
        {
            // i is not advanced, so whatever KillParticle leaves at index i is visited next.
            KillParticle(particles, i);
            continue;
        }
        if (m_DoesAnimateColor)
        {
            // Key 0 at full life, key 4 about to die; a start energy of 0 gives +inf, clamped to key 0.
            const float t = std::min(4.0F * p.energy / p.startEnergy, lastColorPosition);
            const int key = static_cast<int>(t);
            // At 60% of the start energy, t is 2.4, key 2 and s 102, giving a colour 102/256 of
            // the way from key 2 toward key 1.
            const uint32_t s = static_cast<uint32_t>((t - static_cast<float>(key)) * 255.0F + 0.5F);
            p.color = ColorRGBA32Lerp(m_ColorAnimation[4 - key], m_ColorAnimation[3 - key], s);
        }
        p.velocity = p.velocity * damping + force;
        p.velocity.x += RangedRandom(random, -randomForce.x, randomForce.x);
        p.velocity.y += RangedRandom(random, -randomForce.y, randomForce.y);
        p.velocity.z += RangedRandom(random, -randomForce.z, randomForce.z);
        // A first-order step of turning the velocity about axis by its length in radians this
        // frame.
        p.velocity += Cross(axis, p.velocity);
        p.position += p.velocity * deltaTime;
        p.size *= grow;
        state.bounds.Encapsulate(p.position);
        p.rotation += p.angularVelocity * deltaTime;
        ++i;
    }
}
