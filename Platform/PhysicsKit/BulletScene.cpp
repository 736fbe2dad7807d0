/*
 * Runs one Bullet dynamics world per kit scene and owns the scene's materials, actors and joints.
 * A broadphase filter reads each object's info and the scene's 32 group collision bitmasks before
 * any pair reaches the narrow phase. Changing a group flag calls InvalidatePairs, and while
 * m_PairsInvalid is set the next Simulate first rebuilds every actor's collision. Simulate then
 * updates solver settings, lets actors and joints prepare, steps once by the given time, reads
 * actors back and collects broken joints, then gathers contacts. FetchResults hands contacts and
 * trigger events to the reports and offers each broken joint to the notify callback.
 */
#include <algorithm>
#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// Contact manifolds and collision algorithms kept ready per scene.
const int kContactPoolSize = 256;

// Objects without kit info give null, and the filter then drops the pair.
const BulletObjectInfo* InfoOf(const btBroadphaseProxy* proxy)
{
    const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const BulletObjectInfo*>(object->getUserPointer()) : nullptr;
}

// Which pairs of collision objects may touch: never two parts of one actor, never two triggers, never two things
// that forces do not move (unless one is a trigger and the other kinematic), and only when some of their
// collision groups collide.
class PairFilter final : public btOverlapFilterCallback
{
public:
    explicit PairFilter(const BulletScene& scene) : m_Scene(scene) {}

    // Example: a trigger on a static actor against a kinematic body passes the movement test, but
    // against another static actor it fails. Two dynamic bodies pass it and then depend only on
    // their groups.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const BulletObjectInfo* info0 = InfoOf(proxy0);
        const BulletObjectInfo* info1 = InfoOf(proxy1);
        if (!info0 || !info1 || info0->actor == info1->actor)
            return false;
        bool trigger0 = info0->triggerShape != nullptr;
        bool trigger1 = info1->triggerShape != nullptr;
        if (trigger0 && trigger1)
            return false;
        if (!info0->actor->IsMovedByForces() && !info1->actor->IsMovedByForces())
        {
            bool kinematic = info0->actor->IsKinematic() || info1->actor->IsKinematic();
            if (!(trigger0 || trigger1) || !kinematic)
                return false;
        }
        return m_Scene.GroupsCollide(info0->groupBits, info1->groupBits);
    }

private:
    const BulletScene& m_Scene;
};
} // namespace

BulletScene::BulletScene(BulletSDK& sdk, const KitSceneDesc& desc) : m_SDK(sdk), m_Gravity(desc.gravity)
{
    // Bullet's default pools hold 4096 contact manifolds and collision algorithms, several megabytes written at
    // creation (tens of milliseconds at every start-up); contacts beyond a pool are allocated one by one.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    m_Configuration = std::make_unique<btDefaultCollisionConfiguration>(construction);
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Configuration.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                        m_Configuration.get());
    // The filter is set on the pair cache before any object exists, so every pair is filtered from
    // the start.
    m_PairFilter = std::make_unique<PairFilter>(*this);
    m_World->getPairCache()->setOverlapFilterCallback(m_PairFilter.get());
    // Objects that rest are not re-bounded every step; the kit updates the bounds of what it moves itself.
    m_World->setForceUpdateAllAabbs(false);
    m_World->setGravity(ToBullet(m_Gravity));
    // All bits set: each of the 32 groups collides with every group until SetGroupCollisionFlag
    // clears one. Pair report flags start at none.
    std::fill(std::begin(m_GroupCollision), std::end(m_GroupCollision), 0xFFFFFFFFu);
    std::memset(m_PairFlags, 0, sizeof(m_PairFlags));
    // Slot 0 is the default material. CreateMaterial never reuses it and ReleaseMaterial refuses
    // it, so GetMaterialDesc can always fall back to it.
    m_Materials.push_back(std::make_unique<BulletMaterial>(*this, 0, KitMaterialDesc()));
}

BulletScene::~BulletScene()
{
    // Joints, then actors, leave the world before it goes.
    m_Joints.clear();
    m_Actors.clear();
}

void BulletScene::SetGravity(const Vector3f& gravity)
{
    if (!IsFinite(gravity))
    {
        m_SDK.ReportInvalidParameter("SetGravity: the gravity is not finite", __LINE__);
        return;
    }
    m_Gravity = gravity;
    // Bodies copy the world's gravity when they enter it; those with gravity switched off keep none.
    m_World->setGravity(ToBullet(gravity));
}

void BulletScene::SetTiming(float, uint32_t, int)
{
    // Every Simulate advances by exactly the time it is given: the only timing this kit has.
}

void BulletScene::SetActorGroupPairFlags(uint16_t group0, uint16_t group1, uint32_t flags)
{
    if (group0 >= 32 || group1 >= 32)
    {
        m_SDK.ReportInvalidParameter("SetActorGroupPairFlags: groups above 31 carry no reports", __LINE__);
        return;
    }
    // Stored for both orders, so Get gives the same answer for (3, 5) and (5, 3).
    m_PairFlags[group0][group1] = flags;
    m_PairFlags[group1][group0] = flags;
}

uint32_t BulletScene::GetActorGroupPairFlags(uint16_t group0, uint16_t group1) const
{
    return group0 < 32 && group1 < 32 ? m_PairFlags[group0][group1] : 0;
}

void BulletScene::SetGroupCollisionFlag(uint16_t group0, uint16_t group1, bool enable)
{
    if (group0 >= 32 || group1 >= 32)
    {
        m_SDK.ReportInvalidParameter("SetGroupCollisionFlag: collision groups are 0 to 31", __LINE__);
        return;
    }
    // An unchanged flag returns before InvalidatePairs, so repeated calls cause no refilter.
    if (GetGroupCollisionFlag(group0, group1) == enable)
        return;
    if (enable)
    {
        // Both rows change so the table stays symmetric: enabling groups 2 and 7 sets bit 7 of row
        // 2 and bit 2 of row 7.
        m_GroupCollision[group0] |= 1u << group1;
        m_GroupCollision[group1] |= 1u << group0;
    }
    else
    {
        m_GroupCollision[group0] &= ~(1u << group1);
        m_GroupCollision[group1] &= ~(1u << group0);
    }
    InvalidatePairs();
}

bool BulletScene::GetGroupCollisionFlag(uint16_t group0, uint16_t group1) const
{
    return group0 < 32 && group1 < 32 && (m_GroupCollision[group0] >> group1) & 1u;
}

// Each set bit of bits0 names a group whose row is tested against all of bits1. Example: bits0
// 0b101 with bits1 0b1000 tests rows 0 and 2 for bit 3. The loop ends once bits0 has shifted to
// zero, so group stays below 32.
bool BulletScene::GroupsCollide(uint32_t bits0, uint32_t bits1) const
{
    for (uint32_t group = 0; bits0 != 0; ++group, bits0 >>= 1)
        if ((bits0 & 1u) && (m_GroupCollision[group] & bits1))
            return true;
    return false;
}

void BulletScene::RefilterPairs()
{
    // The flag is cleared first, then each actor rebuilds its collision under the current group
    // table.
    m_PairsInvalid = false;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        actor->RebuildCollision();
}

// ---- Materials -----------------------------------------------------------------------------------------------

KitMaterial* BulletScene::CreateMaterial(const KitMaterialDesc& desc)
{
    if (!desc.IsValid())
    {
        m_SDK.ReportInvalidParameter("CreateMaterial: the material description is not valid", __LINE__);
        return nullptr;
    }
    // The search starts after slot 0. With slots [default, A, empty, B], index 2 is reused. With
    // no empty slot the index equals the current size and a new slot is appended.
    auto freeSlot = std::find(m_Materials.begin() + 1, m_Materials.end(), nullptr);
    size_t index = static_cast<size_t>(freeSlot - m_Materials.begin());
    // Material indices are 16-bit, so index 65536 and above cannot be handed out.
    if (index > 0xFFFF)
    {
        m_SDK.ReportInvalidParameter("CreateMaterial: all 65536 material indices are in use", __LINE__);
        return nullptr;
    }
    if (freeSlot == m_Materials.end())
        m_Materials.emplace_back();
    m_Materials[index] = std::make_unique<BulletMaterial>(*this, static_cast<uint16_t>(index), desc);
    return m_Materials[index].get();
}

void BulletScene::ReleaseMaterial(KitMaterial& material)
{
    uint16_t index = material.GetMaterialIndex();
    // The address must match the slot too, so a material of another scene with the same index is
    // refused.
    if (index == 0 || index >= m_Materials.size() || m_Materials[index].get() != &material)
    {
        m_SDK.ReportInvalidParameter("ReleaseMaterial: not a material of this scene, or the default one", __LINE__);
        return;
    }
    // The slot becomes empty and the vector never shrinks; CreateMaterial fills the lowest empty
    // slot first.
    m_Materials[index].reset();
}

KitMaterial* BulletScene::GetMaterialFromIndex(uint16_t index)
{
    return index < m_Materials.size() ? m_Materials[index].get() : nullptr;
}

const KitMaterialDesc& BulletScene::GetMaterialDesc(uint16_t index) const
{
    const BulletMaterial* material = index < m_Materials.size() ? m_Materials[index].get() : nullptr;
    // A released or unknown index reads as the default material, so shapes still naming it get
    // valid values.
    return material ? material->GetDesc() : m_Materials[0]->GetDesc();
}

void BulletMaterial::LoadFromDesc(const KitMaterialDesc& desc)
{
    if (!desc.IsValid())
    {
        m_Scene.GetSDK().ReportInvalidParameter("LoadFromDesc: the material description is not valid", __LINE__);
        return;
    }
    m_Desc = desc;
}

void BulletMaterial::SetDirOfAnisotropy(const Vector3f& direction)
{
    if (IsFinite(direction))
        m_Desc.dirOfAnisotropy = direction;
}

void BulletMaterial::SetFlags(uint32_t flags)
{
    m_Desc.flags = flags;
}

// ---- Actors --------------------------------------------------------------------------------------------------

KitActor* BulletScene::CreateActor(const KitActorDesc& desc)
{
    if (!desc.IsValid())
    {
        m_SDK.ReportInvalidParameter("CreateActor: the actor description is not valid", __LINE__);
        return nullptr;
    }
    m_Actors.push_back(std::make_unique<BulletActor>(*this, desc));
    // The actor's position in m_Actors, kept so ReleaseActor finds it without a search.
    m_Actors.back()->sceneIndex = m_Actors.size() - 1;
    return m_Actors.back().get();
}

void BulletScene::ReleaseActor(KitActor& actor)
{
    BulletActor& own = static_cast<BulletActor&>(actor);
    size_t index = own.sceneIndex;
    // The scene check comes first; the stored index must then point at this very actor.
    if (&own.GetBulletScene() != this || index >= m_Actors.size() || m_Actors[index].get() != &own)
    {
        m_SDK.ReportInvalidParameter("ReleaseActor: not an actor of this scene", __LINE__);
        return;
    }
    // Joints involving the actor are unbound, not released; they stay in the scene.
    for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
        if (joint->Involves(own))
            joint->Unbind();
    // Swap with the last actor and pop, so the moved actor takes over the index. When the released
    // actor is the last one it swaps with itself, and the pop still removes it because it follows
    // the index update.
    std::swap(m_Actors[index], m_Actors.back());
    m_Actors[index]->sceneIndex = index;
    m_Actors.pop_back();
}

KitJoint* BulletScene::CreateJoint(const KitRevoluteJointDesc& desc)
{
    if (!desc.IsValid())
    {
        m_SDK.ReportInvalidParameter("CreateJoint: the joint description is not valid", __LINE__);
        return nullptr;
    }
    for (KitActor* actor : desc.actors)
    {
        if (actor && &actor->GetScene() != this)
        {
            m_SDK.ReportInvalidParameter("CreateJoint: an actor of another scene", __LINE__);
            return nullptr;
        }
    }
    m_Joints.push_back(std::make_unique<BulletJoint>(*this, desc));
    return m_Joints.back().get();
}

void BulletScene::ReleaseJoint(KitJoint& joint)
{
    auto found = std::find_if(m_Joints.begin(), m_Joints.end(),
                              [&](const std::unique_ptr<BulletJoint>& own) { return own.get() == &joint; });
    if (found == m_Joints.end())
    {
        m_SDK.ReportInvalidParameter("ReleaseJoint: not a joint of this scene", __LINE__);
        return;
    }
    // A broken joint still waiting for FetchResults is dropped from that list too, so the list
    // never holds the freed joint.
    m_BrokenJoints.erase(std::remove(m_BrokenJoints.begin(), m_BrokenJoints.end(), found->get()), m_BrokenJoints.end());
    m_Joints.erase(found);
}

uint32_t BulletScene::GetNbStaticShapes() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        if (!actor->IsDynamic())
            count += actor->GetNbShapes();
    return count;
}

uint32_t BulletScene::GetNbDynamicShapes() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        if (actor->IsDynamic())
            count += actor->GetNbShapes();
    return count;
}

// ---- Stepping ------------------------------------------------------------------------------------------------

void BulletScene::UpdateSolverSettings()
{
    // Bullet has one iteration count per world, so the highest count among force-driven actors is
    // used, or 1 when there are none.
    btContactSolverInfo& info = m_World->getSolverInfo();
    uint32_t iterations = 0;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        if (actor->IsMovedByForces())
            iterations = std::max(iterations, actor->GetSolverIterationCount());
    info.m_numIterations = static_cast<int>(std::max(iterations, 1u));
    float bounceThreshold = m_SDK.GetParameter(kKitBounceThreshold);
    // The kit stores this threshold as a negative number: the default -2 becomes a threshold of 2,
    // and any value of 0 or more gives 0.
    info.m_restitutionVelocityThreshold = bounceThreshold < 0.0F ? -bounceThreshold : 0.0F;
}

void BulletScene::Simulate(float elapsedTime)
{
    if (m_PairsInvalid)
        RefilterPairs();
    // A time of zero or less skips the step and only runs collision detection, so contacts refresh
    // while nothing moves.
    if (elapsedTime > 0.0F)
    {
        UpdateSolverSettings();
        for (const std::unique_ptr<BulletActor>& actor : m_Actors)
            actor->BeforeStep(elapsedTime);
        for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
            joint->BeforeStep(elapsedTime);
        // No substeps and no interpolation: one step of exactly the given time.
        m_World->stepSimulation(elapsedTime, 0);
        for (const std::unique_ptr<BulletActor>& actor : m_Actors)
            actor->AfterStep();
        for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
            if (joint->CheckBroken())
                m_BrokenJoints.push_back(joint.get());
    }
    else
    {
        m_World->performDiscreteCollisionDetection();
    }
    // Contacts are read from the dispatcher after the step or the detection pass, with negative
    // time clamped to 0.
    m_Contacts.Update(*this, *m_Dispatcher, std::max(elapsedTime, 0.0F));
}

bool BulletScene::FetchResults(bool)
{
    m_Contacts.Deliver(m_TriggerReport, m_ContactReport);
    std::vector<BulletJoint*> broken;
    // The list is moved out first because ReleaseJoint below erases from m_BrokenJoints, which
    // would otherwise change under this loop.
    broken.swap(m_BrokenJoints);
    // A joint whose break the user accepts is released by the kit.
    for (BulletJoint* joint : broken)
        if (m_Notify && m_Notify->OnJointBreak(joint->GetBreakingImpulse(), *joint))
            ReleaseJoint(*joint);
    return true;
}

bool BulletScene::GetWorldBounds(btVector3& minimum, btVector3& maximum) const
{
    bool found = false;
    // The root volume of each non-empty broadphase tree covers all its leaves. The first non-empty
    // tree seeds the bounds, and false means no object is present.
    for (const btDbvt& set : m_Broadphase->m_sets)
    {
        if (set.empty())
            continue;
        const btDbvtVolume& volume = set.m_root->volume;
        if (!found)
        {
            minimum = volume.Mins();
            maximum = volume.Maxs();
        }
        minimum.setMin(volume.Mins());
        maximum.setMax(volume.Maxs());
        found = true;
    }
    return found;
}
