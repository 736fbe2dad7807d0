#pragma once
#include <vector>

#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3f.h"

// One live particle, 48 bytes. Position and velocity are in world space when the emitter simulates in world space,
// else in the emitter's local space.
struct Particle
{
    Vector3f position;
    Vector3f velocity;            // units per second
    float size = 0.0F;            // edge of the drawn quad in world units
    float rotation = 0.0F;        // radians about the view axis
    float angularVelocity = 0.0F; // radians per second
    float energy = 0.0F;          // seconds of life left; dead once no longer above 0
    float startEnergy = 0.0F;     // seconds of life at birth
    ColorRGBA32 color;
};
static_assert(sizeof(Particle) == 48, "particles are plain 48-byte records");

// The live particles of an emitter; removal moves the last particle into the hole.
typedef std::vector<Particle> ParticleArray;

// The per-frame facts an emitter shares with its animator, world collider and renderer.
struct ParticleEmitterState
{
    MinMaxAABB bounds; // around the particle positions, in the particles' space
    float maxSize = 0.0F;
    float maxParticleSize = 0.0F; // largest size a particle may reach; pads the renderer's bounds
    float maxEnergy = 0.0F;
    bool useWorldSpace = true;
    bool hasEverEmitted = false;
    bool isEmitting = false;
};

// Moves the last particle into slot `index` and drops the last slot.
inline void KillParticle(ParticleArray& particles, size_t index)
{
    particles[index] = particles.back();
    particles.pop_back();
}
