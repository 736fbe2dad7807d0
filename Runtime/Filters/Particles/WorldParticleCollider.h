#pragma once
#include <cstdint>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class ParticleEmitter;

// Bounces the particles of the emitter on its game object off the physics world: one ray per moving particle
// and frame through its last step; a hit reflects and damps the velocity, puts the particle just off the surface,
// takes energy from it and may tell both game objects "OnParticleCollision". Called by the emitter after its
// animator; owned by its game object; main thread only.
class WorldParticleCollider : public Component
{
    OXBEL_DECLARE_CLASS(WorldParticleCollider, Component)
    DECLARE_OBJECT_SERIALIZE(WorldParticleCollider)
    WorldParticleCollider(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

    void Reset() override;
    // The collision step over the emitter's particles. False when a collision script destroyed the emitter or
    // this collider: the caller must then touch neither again.
    bool Update(ParticleEmitter& emitter, float deltaTime);

    // Settings, as stored.
    float m_BounceFactor = 0.5F;           // share of the velocity a bounce keeps
    float m_CollisionEnergyLoss = 0.0F;    // seconds of life a bounce takes
    float m_MinKillVelocity = 0.0F;        // slower after a bounce: the particle dies
    uint32_t m_CollidesWith = 0xFFFFFFFFu; // layer mask of the rays
    bool m_SendCollisionMessage = false;

private:
    // Sends "OnParticleCollision" both ways; false when the emitter or this collider did not survive it.
    bool SendCollisionMessages(int emitterID, int hitColliderID);
};
