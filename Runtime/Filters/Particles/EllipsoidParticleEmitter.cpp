/*
 * Sets up each new particle of an ellipsoid emitter. It draws energy, a start position along the
 * emitter's path plus a random point in an ellipsoid shell, inherited and random velocity,
 * rotation, tangential speeds and size. ParticleEmitter calls InitParticles for the slots it has
 * just added. All draws come from one shared generator, so the order of calls fixes the results.
 */
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Rand.h"

OXBEL_IMPLEMENT_CLASS(EllipsoidParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

namespace
{
const float kTwoPi = 6.2831855F;
} // namespace

Rand& EllipsoidParticleEmitter::GetEllipsoidRandom()
{
    static Rand generator(3);
    return generator;
}

template <class TransferFunction> void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 0x800);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

void EllipsoidParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity,
                                             const Matrix3x3f& rotation, size_t first, float deltaTime)
{
    ParticleEmitterState& state = GetState();
    for (size_t i = first; i < particles.size(); ++i)
    {
        InitParticle(particles[i], velocity, rotation, deltaTime);
        // Only the new particles enter the bounds here; the animator rebuilds them from all
        // particles later in the same frame.
        state.bounds.Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitParticle(Particle& particle, const Vector3f& velocity, const Matrix3x3f& rotation,
                                            float deltaTime)
{
    Rand& random = GetEllipsoidRandom();
    InitParticleEnergy(random, particle, deltaTime);
    // A random part of one frame of travel, then spread along the emitter's path since the last spawn.
    particle.position = m_PreviousEmitterPosition + velocity * RangedRandom(random, 0.0F, deltaTime);
    particle.position += (m_EmitterPosition - m_PreviousEmitterPosition) * random.GetFloat();
    const Vector3f offset = RandomPointInEllipsoid();
    // The offset is in the emitter's axes; for local-space emitters the rotation is the identity.
    particle.position += rotation.MultiplyVector3(offset);

    particle.velocity = velocity;
    particle.velocity += rotation.MultiplyVector3(Scale(m_RndVelocity, RandomPointInsideUnitSphere(random)));
    particle.rotation = m_RndRotation ? RangedRandom(random, 0.0F, kTwoPi) : 0.0F;
    // Degrees per second become radians per second, 2π/360 per degree.
    particle.angularVelocity =
        (m_AngularVelocity + RangedRandom(random, -m_RndAngularVelocity, m_RndAngularVelocity)) * (kTwoPi / 360.0F);

    // Tangential speeds along directions derived from the spawn offset.
    const Vector3f a = NormalizeSafe(Vector3f(offset.z, 0.0F, -offset.x));
    const Vector3f b = NormalizeSafe(Vector3f(offset.x, 0.0F, -offset.y));
    const Vector3f c = NormalizeSafe(offset);
    // Each tangent component scales one of the three directions, which are turned into the
    // emitter's frame like the offset.
    particle.velocity += rotation.MultiplyVector3(m_TangentVelocity.x * a);
    particle.velocity += rotation.MultiplyVector3(m_TangentVelocity.y * b);
    particle.velocity += rotation.MultiplyVector3(m_TangentVelocity.z * c);

    particle.color = ColorRGBA32(255, 255, 255, 255);
    particle.size = RangedRandom(random, m_MinSize, m_MaxSize);
}

Vector3f EllipsoidParticleEmitter::RandomPointInEllipsoid()
{
    Rand& random = GetEllipsoidRandom();
    const Vector3f direction = RandomUnitVector(random);
    // The cube root spreads the points evenly through the volume.
    const float scale = std::pow(RangedRandom(random, m_MinEmitterRange, 1.0F), 0.33333334F);
    // With m_MinEmitterRange 0.125 the scale lies in 0.5..1, so along x a point falls between 0.5
    // and 1 times m_Ellipsoid.x from the centre.
    return Vector3f(direction.x * m_Ellipsoid.x * scale, direction.y * m_Ellipsoid.y * scale,
                    direction.z * m_Ellipsoid.z * scale);
}
