/*
 * Casts one physics ray per moving particle along the distance it covered this frame. On a hit it
 * reflects and damps the velocity, sets the particle just off the surface and takes energy from
 * it. It kills particles left too weak or too slow and adds each survivor's new position to the
 * emitter's bounds. Local-space particles go to world space through the object's position and
 * rotation for the cast and are brought back after. With collision messages on, scripts run
 * mid-loop, so everything is looked up again by ID afterwards and the loop ends as soon as the
 * emitter or the collider is gone.
 */
#include "Runtime/Filters/Particles/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"

OXBEL_IMPLEMENT_CLASS(WorldParticleCollider)
IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

namespace
{
Vector3f Reflect(const Vector3f& v, const Vector3f& n)
{
    return v - n * (2.0F * Dot(v, n));
}

// The rotation part of a rigid matrix, and its transpose.
Vector3f Rotate(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}
Vector3f InverseRotate(const Matrix4x4f& m, const Vector3f& v)
{
    // Multiplying by the transpose of the 3 x 3 rotation part undoes Rotate, as the matrix carries
    // no scale.
    return Vector3f(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                    m[8] * v.x + m[9] * v.y + m[10] * v.z);
}
} // namespace

template <class TransferFunction> void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    // The mask is stored through a BitField and read back, so a loaded value reaches
    // m_CollidesWith.
    BitField collidesWith{m_CollidesWith};
    transfer.Transfer(collidesWith, "m_CollidesWith");
    m_CollidesWith = collidesWith.m_Bits;
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    // Realigns the stream after the one-byte bool, before the next float.
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_MinKillVelocity = 0.0F;
    m_BounceFactor = 0.5F;
    m_CollisionEnergyLoss = 0.0F;
    m_CollidesWith = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
}

bool WorldParticleCollider::Update(ParticleEmitter& emitter, float deltaTime)
{
    PhysicsManager* physics = GetPhysicsManagerPtr();
    Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    // With no physics or no transform nothing happens, and true tells the caller the emitter is
    // still usable.
    if (!physics || !transform)
        return true;
    ParticleArray& particles = emitter.GetParticles();
    ParticleEmitterState& state = emitter.GetState();
    // The ID is kept rather than the pointer, so survival can be checked after scripts have run.
    const int emitterID = emitter.GetInstanceID();
    const float killSpeed2 = m_MinKillVelocity * m_MinKillVelocity;
    // Local-space particles are cast in world space through position and rotation only (no scale).
    const bool local = !state.useWorldSpace;
    const Matrix4x4f toWorld = local ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f::identity;

    for (size_t i = 0; i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        const Vector3f step = (local ? Rotate(toWorld, p.velocity) : p.velocity) * deltaTime;
        const float length = Magnitude(step);
        // Still particles cast no ray.
        if (length < 0.00001F)
            continue;
        const Vector3f position = local ? toWorld.MultiplyPoint3(p.position) : p.position;
        RaycastHit hit;
        // The ray starts where the particle was one step ago and runs over the step plus half the
        // particle's size, so a surface within that half size of the new position also counts as a
        // hit.
        if (!physics->Raycast(Ray(position - step, step / length), length + p.size * 0.5F, hit, m_CollidesWith))
            continue;
        const Vector3f velocity =
            Reflect((local ? Rotate(toWorld, p.velocity) : p.velocity) * m_BounceFactor, hit.normal);
        // 0.51 x size is just over half the size, so the particle ends outside the surface and
        // next frame's ray starts clear of it.
        const Vector3f placed = hit.point + hit.normal * (0.51F * p.size);
        p.velocity = local ? InverseRotate(toWorld, velocity) : velocity;
        // For local particles the translation is removed before the inverse rotation; world-space
        // points are used as they are.
        p.position = local ? InverseRotate(toWorld, placed - toWorld.GetPosition()) : placed;

        if (m_SendCollisionMessage)
        {
            // Scripts run here: they may destroy this emitter, this collider or the object hit.
            if (!SendCollisionMessages(emitterID, hit.collider ? hit.collider->GetInstanceID() : 0))
                return false;
            // Scripts may have removed particles; if slot i no longer exists, the loop ends.
            if (i >= particles.size())
                break;
        }
        // Taken again because the scripts may have changed the array, which would leave p stale.
        Particle& bounced = particles[i];
        bounced.energy -= m_CollisionEnergyLoss;
        // The negated test also kills at energy 0 or NaN; a kill speed of 0 means particles die of
        // energy loss only.
        if (!(bounced.energy > 0.0F) || SqrMagnitude(bounced.velocity) < killSpeed2)
        {
            KillParticle(particles, i);
            // At i = 0 the unsigned index wraps, and the loop's ++i brings it back to 0.
            --i; // the particle moved into this slot is processed next
        }
        else
            state.bounds.Encapsulate(bounced.position);
    }
    return true;
}

bool WorldParticleCollider::SendCollisionMessages(int emitterID, int hitColliderID)
{
    const int selfID = GetInstanceID();
    auto survived = [&]
    { return InstanceIDToObject(selfID) == this && InstanceIDToObject(emitterID) != nullptr && IsActive(); };
    Collider* hitCollider = DynamicCastByClassID<Collider>(InstanceIDToObject(hitColliderID));
    GameObject* hitObject = hitCollider ? hitCollider->GetGameObjectPtr() : nullptr;
    MessageData toSelf = MessageData::FromObject(hitObject, ClassID(GameObject));
    SendMessageToGameObject(kOnParticleCollision, toSelf);
    if (!survived())
        return false;
    hitCollider = DynamicCastByClassID<Collider>(InstanceIDToObject(hitColliderID));
    if (hitCollider)
    {
        MessageData toHit = MessageData::FromObject(GetGameObjectPtr(), ClassID(GameObject));
        hitCollider->SendMessageToGameObject(kOnParticleCollision, toHit);
    }
    return survived();
}
