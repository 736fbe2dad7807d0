#pragma once
#include <cstdint>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Rand;

// Moves a particle effect forward in time: ages and removes particles, animates their colour through five keys
// over their life, applies force, random force, damping and a rotation of the velocity, moves and grows them
// and rebuilds the emitter's bounds. Can destroy its game object when the effect is over. Called by the
// emitter of the same game object once a frame; owned by its game object; main thread only.
class ParticleAnimator : public Component
{
    OXBEL_DECLARE_CLASS(ParticleAnimator, Component)
    DECLARE_OBJECT_SERIALIZE(ParticleAnimator)
    ParticleAnimator(BaseAllocator* allocator, ObjectCreationMode mode);

    enum Autodestruct
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructHadParticles = 2
    };

    static constexpr int kColorKeys = 5;

    void Update(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);
    // Whether the armed autodestruct should destroy the game object now.
    bool WillAutodestruct(const ParticleEmitterState& state) const;
    int GetAutodestructState() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on ? (m_Autodestruct ? m_Autodestruct : kAutodestructArmed) : 0; }

    // The generator of the random force (seed 2), shared by all animators.
    static Rand& GetAnimatorRandom();

    // Settings, as stored.
    Vector3f m_WorldRotationAxis; // axis and speed (radians per second) in world axes
    Vector3f m_LocalRotationAxis; // the same in the emitter's axes
    Vector3f m_RndForce;
    Vector3f m_Force;
    float m_Damping = 1.0F;  // velocity factor per second
    float m_SizeGrow = 0.0F; // relative growth per second
    ColorRGBA32 m_ColorAnimation[kColorKeys];
    bool m_DoesAnimateColor = true;
    bool m_StopSimulation = false;

private:
    void UpdateParticles(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);

    int m_Autodestruct = kAutodestructOff;
};

// a + (b - a) x s / 256 per channel, s in 0..255, two channels per integer operation.
ColorRGBA32 ColorRGBA32Lerp(ColorRGBA32 a, ColorRGBA32 b, uint32_t s);
