/*
 * Steps every particle emitter once a frame. Each emitter whose component is active is linked in
 * gEmitters, and UpdateAllEmitters visits them in list order. An emitter's Update refreshes the
 * shared ParticleEmitterState and spawns this frame's particles. It then hands the array to the
 * animator, the world collider and the particle renderer of the same game object. Spawning derives
 * a capacity and a count from the emission range and carries fractions between frames. It tracks
 * the emitter's position for inherited velocity and lets the subclass initialise the new slots.
 */
#include "Runtime/Filters/Particles/ParticleEmitter.h"

#include <algorithm>
#include <climits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Rand.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(ParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

namespace
{
// Intrusive list of active emitters; inserting before the head appends at the end, so the oldest
// link is updated first.
ListHead gEmitters;

// A float count as an unsigned count: negative values and NaN give 0.
unsigned ToCount(float value)
{
    if (!(value > 0.0F))
        return 0;
    // Values at or above this bound saturate to UINT_MAX; others truncate, so 2.7 gives 2.
    return value >= 4294967040.0F ? UINT_MAX : static_cast<unsigned>(value);
}
} // namespace

ParticleEmitter::ParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode)
    : Component(allocator, mode), m_EmittersListNode(this)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // Unlinks so the list never holds the node of a destroyed emitter.
    ListNode::RemoveFromList(m_EmittersListNode);
}

Rand& ParticleEmitter::GetEmitterRandom()
{
    static Rand generator(5);
    return generator;
}

template <class TransferFunction> void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x1);
    transfer.Transfer(m_Emit, "m_Emit", 0x800);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", 0x800);
    transfer.Transfer(m_MaxSize, "maxSize", 0x800);
    transfer.Transfer(m_MinEnergy, "minEnergy", 0x800);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", 0x800);
    transfer.Transfer(m_MinEmission, "minEmission", 0x800);
    transfer.Transfer(m_MaxEmission, "maxEmission", 0x800);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", 0x800);
    transfer.Transfer(m_LocalVelocity, "localVelocity", 0x800);
    transfer.Transfer(m_RndVelocity, "rndVelocity", 0x800);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity", 0x800);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", 0x800);
    transfer.Transfer(m_RndRotation, "rndRotation", 0x800);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}

void ParticleEmitter::DidLoad(int mode)
{
    Super::DidLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // The reset keeps the gap between the stored position and the current one from counting as
    // motion.
    if (gameObject && gameObject->IsActive())
        ResetEmitterPosition();
    // A one-shot effect starts empty after loading, so its burst fires again.
    if (m_OneShot)
        ClearParticles();
    UpdateManagerState(IsActive());
}

void ParticleEmitter::Deactivate(int mode)
{
    Super::Deactivate(mode);
    m_State.hasEverEmitted = false;
    UpdateManagerState(false);
}

void ParticleEmitter::UpdateManagerState(bool active)
{
    // Links or unlinks only on a change of state, so repeated calls leave the list as it is.
    if (active && !m_EmittersListNode.IsInList())
        ListNode::InsertBefore(gEmitters, m_EmittersListNode);
    else if (!active && m_EmittersListNode.IsInList())
        ListNode::RemoveFromList(m_EmittersListNode);
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateManagerState(IsActive());
    // Starting again snaps both positions to the current one, so distance moved while idle adds no
    // velocity.
    if (emit)
        ResetEmitterPosition();
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateManagerState(IsActive());
}

void ParticleEmitter::ResetEmitterPosition()
{
    Transform* transform = GetGameObjectPtr() ? FindComponentOfClass<Transform>(GetGameObject()) : nullptr;
    // Local-space emitters keep both positions at zero.
    m_EmitterPosition = m_UseWorldSpace && transform ? transform->GetPosition() : Vector3f::zero;
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::UpdateAllEmitters()
{
    TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time ? time->GetDeltaTime() : 0.0F;
    // Collision scripts run inside an update and may destroy or deactivate any emitter, so the list is taken as
    // instance IDs first and each emitter is looked up again before its turn.
    std::vector<int> emitters;
    for (ListNode* node = gEmitters.GetNext(); node != &gEmitters; node = node->GetNext())
        emitters.push_back(static_cast<ParticleEmitter*>(node->GetData())->GetInstanceID());
    for (int instanceID : emitters)
    {
        ParticleEmitter* emitter = DynamicCastByClassID<ParticleEmitter>(InstanceIDToObject(instanceID));
        if (emitter && emitter->m_EmittersListNode.IsInList())
            emitter->Update(deltaTime);
    }
}

void ParticleEmitter::Update(float deltaTime)
{
    if (!IsActive() || !m_Enabled)
        return;
    m_State.maxSize = m_State.maxParticleSize = m_MaxSize;
    // Bounded so that a negative or huge setting cannot give a negative or infinite capacity
    // below.
    m_State.maxEnergy = std::clamp(m_MaxEnergy, 0.0F, 1e20F);
    m_State.useWorldSpace = m_UseWorldSpace;
    // hasEverEmitted stays set until Deactivate, which lets WillAutodestruct tell a finished
    // effect from one never started.
    if (m_Emit)
        m_State.hasEverEmitted = true;
    m_State.isEmitting = m_Emit;

    GameObject& gameObject = GetGameObject();
    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    if (!transform)
        return; // damaged data: a game object without a Transform has no place to emit from
    ParticleAnimator* animator = FindComponentOfClass<ParticleAnimator>(gameObject);
    // A finished one-shot effect whose animator is about to destroy it makes no new burst.
    const bool lastBurstOver = animator && m_OneShot && m_Particles.empty() && animator->WillAutodestruct(m_State);
    if (m_Emit && !lastBurstOver)
        SpawnForFrame(*transform, deltaTime);
    if (animator)
        animator->Update(m_Particles, m_State, deltaTime);
    if (WorldParticleCollider* collider = FindComponentOfClass<WorldParticleCollider>(gameObject))
        if (!collider->Update(*this, deltaTime))
            return; // a collision script destroyed this emitter or its collider
    if (ParticleRenderer* renderer = FindComponentOfClass<ParticleRenderer>(gameObject))
        renderer->SetPendingUpdate(true);
}

void ParticleEmitter::SpawnForFrame(Transform& transform, float deltaTime)
{
    const float limit = static_cast<float>(kMaxParticles);
    // A one-shot burst needs at most the max emission, rounded. A continuous emitter holds about
    // rate x lifetime, e.g. 10 per second at 2.55 s gives 25.5 + 0.99999994, so 26. Both are
    // capped at kMaxParticles.
    const float capacityValue = m_OneShot ? std::min(m_MaxEmission, limit) + 0.5F
                                          : std::min(m_MaxEmission * m_State.maxEnergy, limit) + 0.99999994F;
    const unsigned capacity = ToCount(capacityValue);
    if (m_Particles.capacity() < capacity)
        m_Particles.reserve(capacity);

    float rate = RangedRandom(GetEmitterRandom(), m_MinEmission, m_MaxEmission);
    rate = std::min(rate, static_cast<float>(capacity));
    unsigned count = 0;
    if (!m_OneShot)
    {
        // A negative product is carried too, and later frames make it up before spawning resumes.
        const float value = m_EmissionFraction + rate * deltaTime;
        // Rate 50 at dt 0.016 gives 0.8 on the first frame: no particle, fraction 0.8. The next
        // frame gives 1.6: one particle, fraction 0.6.
        count = ToCount(value);
        m_EmissionFraction = value - static_cast<float>(count);
    }
    else if (m_Particles.empty())
        count = ToCount(rate + 0.5F);
    const long room = static_cast<long>(capacity) - static_cast<long>(m_Particles.size());
    // Clamped to the free room, and to zero when the array already holds more than the capacity.
    count = static_cast<unsigned>(std::max(0L, std::min(static_cast<long>(count), room)));

    if (m_UseWorldSpace)
    {
        // Both positions move once per frame, so their difference is this frame's travel.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform.GetPosition();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f::zero;
    if (count > 0)
        SpawnParticles(transform, count, deltaTime);
}

void ParticleEmitter::SpawnParticles(Transform& transform, unsigned count, float deltaTime)
{
    if (count == 0)
        return;
    if (m_FirstFrame)
    {
        // The first spawn after loading must not inherit a jump of the emitter.
        ResetEmitterPosition();
        m_FirstFrame = false;
    }
    const size_t oldCount = m_Particles.size();
    // kMaxParticles is the hard limit whatever count arrives.
    const size_t newCount = std::min(oldCount + count, static_cast<size_t>(kMaxParticles));
    if (newCount == oldCount)
        return;
    m_Particles.resize(newCount);
    Vector3f velocity;
    Matrix3x3f rotation;
    // A delta time under 0.00001 uses 1 as its inverse, so a zero step does not divide by zero.
    ComputeSpawnFrame(transform, deltaTime > 0.00001F ? 1.0F / deltaTime : 1.0F, velocity, rotation);
    // Only slots from oldCount on are filled; existing particles are left alone.
    InitParticles(m_Particles, velocity, rotation, oldCount, deltaTime);
}

void ParticleEmitter::ComputeSpawnFrame(Transform& transform, float inverseDeltaTime, Vector3f& velocity,
                                        Matrix3x3f& rotation)
{
    if (m_UseWorldSpace)
    {
        m_EmitterPosition = transform.GetPosition();
        QuaternionToMatrix(transform.GetRotation(), rotation);
        // Inherited velocity is the emitter's travel per second times m_EmitterVelocityScale: 2
        // units in 0.1 s at 0.05 adds 1 unit per second.
        velocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                   (m_EmitterPosition - m_PreviousEmitterPosition) * inverseDeltaTime * m_EmitterVelocityScale;
    }
    else
    {
        // Local-space particles move with the object, so no rotation applies and the world
        // velocity is turned into local axes.
        rotation.SetIdentity();
        velocity = m_LocalVelocity + transform.InverseTransformDirection(m_WorldVelocity);
    }
}

void ParticleEmitter::InitParticleEnergy(Rand& generator, Particle& particle, float deltaTime) const
{
    const float energy = std::clamp(RangedRandom(generator, m_MinEnergy, m_MaxEnergy), 0.0F, 1e20F);
    particle.startEnergy = energy;
    // The animator subtracts dt in the same frame as the spawn, leaving startEnergy + 0.001, so
    // colour animation starts at key 0.
    particle.energy = energy + deltaTime + 0.001F;
}
