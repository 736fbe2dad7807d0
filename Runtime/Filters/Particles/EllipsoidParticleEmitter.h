#pragma once
#include "Runtime/Filters/Particles/ParticleEmitter.h"

// The particle emitter that places new particles inside an ellipsoid around its game object. Every random value
// of a new particle comes from one generator (seed 3) shared by all ellipsoid emitters, so the same inputs give
// the same particles on every run. Owned by its game object; main thread only.
class EllipsoidParticleEmitter : public ParticleEmitter
{
    OXBEL_DECLARE_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
    DECLARE_OBJECT_SERIALIZE(EllipsoidParticleEmitter)
    EllipsoidParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode) : ParticleEmitter(allocator, mode) {}

    static Rand& GetEllipsoidRandom();

    Vector3f m_Ellipsoid{1.0F, 1.0F, 1.0F}; // half-axes in the emitter's local units
    float m_MinEmitterRange = 0.0F;         // empty inner part, as a share of the size (0..1)

protected:
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, size_t first,
                       float deltaTime) override;

private:
    void InitParticle(Particle& particle, const Vector3f& velocity, const Matrix3x3f& rotation, float deltaTime);
    Vector3f RandomPointInEllipsoid();
};
