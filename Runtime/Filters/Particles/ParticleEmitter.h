#pragma once
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class Matrix3x3f;
class Rand;
class Transform;

// Owns the particle array of a particle effect and spawns particles into it. Once a frame UpdateAllEmitters
// advances every emitter on an active game object: it spawns, lets the animator and the world collider of the
// same game object process the array, and queues the particle renderer for its scene update. Abstract; the
// ellipsoid emitter places the new particles. Owned by its game object; main thread only.
class ParticleEmitter : public Component
{
    OXBEL_DECLARE_CLASS(ParticleEmitter, Component)
    DECLARE_OBJECT_SERIALIZE(ParticleEmitter)
    ParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    static constexpr int kMaxParticles = 16250;

    void DidLoad(int mode) override;
    // Forgets that it ever emitted and leaves the emitter list.
    void Deactivate(int mode) override;

    // Advances every listed emitter by the time manager's delta time, first linked first. An emitter destroyed
    // or unlisted by another one's update (a collision script) is skipped.
    static void UpdateAllEmitters();
    // The per-frame step: spawn, animate, collide, queue the renderer. Nothing unless active and enabled.
    void Update(float deltaTime);

    bool IsEmitting() const { return m_Emit; }
    void SetEmit(bool emit);
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsOneShot() const { return m_OneShot; }
    void SetOneShot(bool oneShot) { m_OneShot = oneShot; }
    void ClearParticles();
    void ResetEmitterPosition();
    void UpdateManagerState(bool active);

    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleArray& GetParticles() const { return m_Particles; }
    ParticleEmitterState& GetState() { return m_State; }
    const ParticleEmitterState& GetState() const { return m_State; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    float GetEmissionFraction() const { return m_EmissionFraction; }

    // Settings, as stored.
    float m_MinSize = 0.1F, m_MaxSize = 0.1F;
    float m_MinEnergy = 3.0F, m_MaxEnergy = 3.0F;
    float m_MinEmission = 50.0F, m_MaxEmission = 50.0F;
    float m_EmitterVelocityScale = 0.05F;
    Vector3f m_WorldVelocity, m_LocalVelocity, m_TangentVelocity, m_RndVelocity;
    bool m_UseWorldSpace = true;
    bool m_RndRotation = false;
    float m_RndAngularVelocity = 0.0F; // degrees per second
    float m_AngularVelocity = 0.0F;    // degrees per second

    // The generator of the spawn rates (seed 5), shared by all emitters.
    static Rand& GetEmitterRandom();

protected:
    // Initialises the particles from `first` to the end of the array: spawn velocity v and rotation R of the
    // frame, dt the frame's delta time.
    virtual void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                               size_t first, float deltaTime) = 0;
    // Energy of a new particle from the energy range; its first animator step leaves it the full life.
    void InitParticleEnergy(Rand& generator, Particle& particle, float deltaTime) const;

    Vector3f m_EmitterPosition;         // world space; zero in local space
    Vector3f m_PreviousEmitterPosition; // at the previous spawn

private:
    void SpawnForFrame(Transform& transform, float deltaTime);
    void SpawnParticles(Transform& transform, unsigned count, float deltaTime);
    void ComputeSpawnFrame(Transform& transform, float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation);

    ParticleArray m_Particles;
    ParticleEmitterState m_State;
    float m_EmissionFraction = 0.0F;
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;
    bool m_FirstFrame = true;
    ListNode m_EmittersListNode;
};
