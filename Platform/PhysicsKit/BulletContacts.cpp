/*
 * Turns Bullet's collision manifolds into the kit's trigger and contact events, one simulation
 * step at a time. Update must run once per step after collision detection. It stamps a step
 * counter and records which actor pairs touch in m_Touches and which trigger shapes overlap other
 * shapes in m_Overlaps. It then compares each record's start and last-seen stamps with the current
 * step to queue enter, stay, leave or touch events. Deliver hands the queues to the reports and
 * empties them, while ForgetShape and ForgetActor scrub records and queued events that point at a
 * destroyed object.
 */
#include "Platform/PhysicsKit/BulletContacts.h"

#include <algorithm>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/BulletKit.h"

namespace
{
// Normals of one patch agree to within about 2.5 degrees.
const float kPatchNormalDot = 0.999F;

// Puts the point into the first patch whose normal is within kPatchNormalDot of the given one, or
// else starts a new patch. A patch keeps its first point's normal, so later points are compared
// only against that normal and never against an average.
void AddPoint(KitContactShapePair& shapePair, const Vector3f& normal, const Vector3f& point)
{
    for (KitContactPatch& patch : shapePair.patches)
    {
        if (Dot(patch.normal, normal) >= kPatchNormalDot)
        {
            patch.points.push_back(point);
            return;
        }
    }
    shapePair.patches.push_back(KitContactPatch{normal, {point}});
}

// Matches shapes in order, so (a, b) and (b, a) are separate entries; FillPair swaps shapes
// beforehand so that each entry follows the pair's actor order. A missing entry is appended with
// no patches.
KitContactShapePair& FindShapePair(KitContactPair& pair, KitShape* shape0, KitShape* shape1)
{
    for (KitContactShapePair& shapePair : pair.stream)
        if (shapePair.shapes[0] == shape0 && shapePair.shapes[1] == shape1)
            return shapePair;
    pair.stream.emplace_back();
    pair.stream.back().shapes[0] = shape0;
    pair.stream.back().shapes[1] = shape1;
    return pair.stream.back();
}

// True when any point of the manifold lies nearer than distance; a manifold with no points gives
// false.
bool IsClosest(const btPersistentManifold& manifold, float distance)
{
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() < distance)
            return true;
    return false;
}
} // namespace

void BulletContacts::Update(BulletScene& scene, btCollisionDispatcher& dispatcher, float elapsedTime)
{
    // Every record noted below is stamped with this counter. The queue passes tell new, continuing
    // and ended records apart by comparing those stamps with it.
    ++m_Step;
    // Points closer than the skin width touch; Bullet keeps points a little further apart until they break.
    m_TouchDistance = std::max(scene.GetSDK().GetParameter(kKitSkinWidth), 0.0F);
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // A manifold with no points neither starts nor renews a record, so a pair left with only
        // such manifolds ends in this step's queue pass.
        if (manifold.getNumContacts() == 0)
            continue;
        const BulletObjectInfo* info0 = InfoOf(manifold.getBody0());
        const BulletObjectInfo* info1 = InfoOf(manifold.getBody1());
        if (!info0 || !info1)
            continue;
        // Trigger manifolds never become touches. One between two triggers is dropped entirely, so
        // triggers never report each other.
        if (info0->triggerShape || info1->triggerShape)
        {
            if (!(info0->triggerShape && info1->triggerShape))
                NoteTriggerManifold(manifold, info0->triggerShape != nullptr);
            continue;
        }
        NoteManifold(scene, manifold);
    }
    // Both passes must follow all noting, since any record not stamped with this step is taken as
    // ended.
    QueueTriggerEvents();
    QueueContactEvents(scene, elapsedTime);
}

void BulletContacts::NoteManifold(BulletScene& scene, const btPersistentManifold& manifold)
{
    BulletActor* actor0 = InfoOf(manifold.getBody0())->actor;
    BulletActor* actor1 = InfoOf(manifold.getBody1())->actor;
    // Pairs whose groups have no flags are never tracked, so they produce neither start nor end
    // events.
    if (scene.GetActorGroupPairFlags(actor0->GetGroup(), actor1->GetGroup()) == 0)
        return; // nobody listens to this pair
    // The key orders the serials, so both body orders and every manifold between the same two
    // actors share one touch.
    PairKey key = std::minmax(actor0->serial, actor1->serial);
    auto found = m_Touches.find(key);
    if (found == m_Touches.end())
    {
        // A touch starts only once some point is nearer than the skin width. After that, any
        // manifold with points keeps it alive, so a pair drifting just past that distance does not
        // flicker between start and end.
        if (!IsClosest(manifold, m_TouchDistance))
            return; // near, not touching yet
        Touch touch;
        touch.actors[0] = actor0;
        touch.actors[1] = actor1;
        touch.startStep = m_Step;
        found = m_Touches.emplace(key, std::move(touch)).first;
    }
    Touch& touch = found->second;
    // The first manifold of this step drops the pointers kept from earlier steps, so FillPair
    // reads only this step's manifolds. Further manifolds of the same actors this step are
    // appended.
    if (touch.seenStep != m_Step)
        touch.manifolds.clear();
    touch.seenStep = m_Step;
    touch.manifolds.push_back(&manifold);
}

void BulletContacts::NoteTriggerManifold(const btPersistentManifold& manifold, bool triggerIsFirst)
{
    const btCollisionObject* triggerObject = triggerIsFirst ? manifold.getBody0() : manifold.getBody1();
    const btCollisionObject* otherObject = triggerIsFirst ? manifold.getBody1() : manifold.getBody0();
    BulletShape* trigger = InfoOf(triggerObject)->triggerShape;
    for (int i = 0; i < manifold.getNumContacts(); ++i)
    {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // Only penetrating points count as overlap; points at zero or positive distance are merely
        // near.
        if (point.getDistance() >= 0.0F)
            continue;
        BulletShape* other = FindKitShape(otherObject, triggerIsFirst ? point.m_index1 : point.m_index0);
        if (!other)
            continue;
        // Unlike a touch key, this key keeps trigger-first order. Several points between the same
        // trigger and shape share one record.
        PairKey key(trigger->serial, other->serial);
        Overlap& overlap = m_Overlaps[key];
        // A zero seenStep marks an entry just created by the lookup; noted entries carry the
        // current step instead.
        if (overlap.seenStep == 0)
        {
            overlap.trigger = trigger;
            overlap.other = other;
            overlap.startStep = m_Step;
        }
        overlap.seenStep = m_Step;
    }
}

void BulletContacts::QueueTriggerEvents()
{
    for (auto it = m_Overlaps.begin(); it != m_Overlaps.end();)
    {
        Overlap& overlap = it->second;
        uint32_t status = kKitTriggerStatusStay;
        // Leave wins over Enter. For example, an overlap first seen at step 5 gives Enter, seen
        // again at step 6 gives Stay, and unseen at step 7 gives Leave and is erased.
        if (overlap.seenStep != m_Step)
            status = kKitTriggerStatusLeave;
        else if (overlap.startStep == m_Step)
            status = kKitTriggerStatusEnter;
        // The trigger's own flags choose which statuses are reported; the overlap is tracked
        // either way.
        if (overlap.trigger->GetFlag(status))
            m_PendingTriggers.push_back(PendingTrigger{overlap.trigger, overlap.other, status});
        it = status == kKitTriggerStatusLeave ? m_Overlaps.erase(it) : std::next(it);
    }
}

void BulletContacts::QueueContactEvents(BulletScene& scene, float elapsedTime)
{
    for (auto it = m_Touches.begin(); it != m_Touches.end();)
    {
        Touch& touch = it->second;
        bool ended = touch.seenStep != m_Step;
        uint32_t events = kKitNotifyOnTouch;
        if (ended)
            events = kKitNotifyOnEndTouch;
        else if (touch.startStep == m_Step)
            events = kKitNotifyOnStartTouch;
        else if (!touch.actors[0]->IsAwake() && !touch.actors[1]->IsAwake())
            events = 0; // a resting pair that sleeps says nothing until it wakes
        // Masking by the group pair's flags drops events the pair did not ask for. The record is
        // still kept or erased below regardless.
        events &= scene.GetActorGroupPairFlags(touch.actors[0]->GetGroup(), touch.actors[1]->GetGroup());
        if (events)
        {
            m_PendingContacts.emplace_back();
            m_PendingContacts.back().events = events;
            // An ended touch has no manifolds from this step, so only its actors are reported.
            if (!ended)
                FillPair(touch, elapsedTime, m_PendingContacts.back().pair);
            else
            {
                m_PendingContacts.back().pair.actors[0] = touch.actors[0];
                m_PendingContacts.back().pair.actors[1] = touch.actors[1];
            }
        }
        it = ended ? m_Touches.erase(it) : std::next(it);
    }
}

void BulletContacts::FillPair(const Touch& touch, float elapsedTime, KitContactPair& pair) const
{
    pair.actors[0] = touch.actors[0];
    pair.actors[1] = touch.actors[1];
    // Dividing this step's impulses by its duration gives forces: with elapsedTime 0.02, each
    // impulse is scaled by 50. A zero or negative step yields zero forces rather than dividing by
    // zero.
    float toForce = elapsedTime > 0.0F ? 1.0F / elapsedTime : 0.0F;
    btVector3 normalForce(0, 0, 0);
    btVector3 frictionForce(0, 0, 0);
    for (const btPersistentManifold* manifold : touch.manifolds)
    {
        // Bullet's normal points from its second object to its first; the kit's from the pair's second to its first.
        bool swapped = InfoOf(manifold->getBody0())->actor != touch.actors[0];
        for (int i = 0; i < manifold->getNumContacts(); ++i)
        {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            KitShape* shape0 = FindKitShape(manifold->getBody0(), point.m_index0);
            KitShape* shape1 = FindKitShape(manifold->getBody1(), point.m_index1);
            btVector3 normal = point.m_normalWorldOnB;
            if (swapped)
            {
                std::swap(shape0, shape1);
                normal = -normal;
            }
            // The reported point lies midway between the two bodies' witness points; for example,
            // A at z = 0.01 and B at z = -0.01 give z = 0.
            btVector3 position = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5F;
            AddPoint(FindShapePair(pair, shape0, shape1), FromBullet(normal), FromBullet(position));
            // The applied impulse is a magnitude, so the already flipped normal alone gives this
            // force the pair's direction.
            normalForce += normal * point.getAppliedImpulse() * toForce;
            // The impulses along both friction directions add into one vector, which is flipped
            // like the normal for swapped manifolds.
            btVector3 friction = point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                 point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
            frictionForce += (swapped ? -friction : friction) * toForce;
        }
    }
    pair.sumNormalForce = FromBullet(normalForce);
    pair.sumFrictionForce = FromBullet(frictionForce);
}

// Every queued event is dropped after this call, whether or not a report was given to receive it.
void BulletContacts::Deliver(KitTriggerReport* triggerReport, KitContactReport* contactReport)
{
    // Reports may release nothing of the kit: they only record, so the queues stay valid while they run.
    if (triggerReport)
        for (const PendingTrigger& pending : m_PendingTriggers)
            triggerReport->OnTrigger(*pending.trigger, *pending.other, pending.status);
    if (contactReport)
        for (PendingContact& pending : m_PendingContacts)
            contactReport->OnContactNotify(pending.pair, pending.events);
    m_PendingTriggers.clear();
    m_PendingContacts.clear();
}

// Overlaps and queued trigger events naming the shape are removed outright. Queued contacts keep
// their shape pairs, with the pointer cleared and a deleted flag set, so the report still sees the
// contact.
void BulletContacts::ForgetShape(const BulletShape& shape)
{
    for (auto it = m_Overlaps.begin(); it != m_Overlaps.end();)
        it = it->second.trigger == &shape || it->second.other == &shape ? m_Overlaps.erase(it) : std::next(it);
    m_PendingTriggers.erase(std::remove_if(m_PendingTriggers.begin(), m_PendingTriggers.end(),
                                           [&](const PendingTrigger& pending)
                                           { return pending.trigger == &shape || pending.other == &shape; }),
                            m_PendingTriggers.end());
    for (PendingContact& pending : m_PendingContacts)
    {
        for (KitContactShapePair& shapePair : pending.pair.stream)
        {
            if (shapePair.shapes[0] == &shape)
            {
                shapePair.shapes[0] = nullptr;
                shapePair.flags |= kKitFirstShapeDeleted;
            }
            if (shapePair.shapes[1] == &shape)
            {
                shapePair.shapes[1] = nullptr;
                shapePair.flags |= kKitSecondShapeDeleted;
            }
        }
    }
}

// The actor's touches and queued contacts are dropped without any end event being queued for them.
void BulletContacts::ForgetActor(const BulletActor& actor)
{
    for (auto it = m_Touches.begin(); it != m_Touches.end();)
    {
        bool involved = it->second.actors[0] == &actor || it->second.actors[1] == &actor;
        it = involved ? m_Touches.erase(it) : std::next(it);
    }
    m_PendingContacts.erase(std::remove_if(m_PendingContacts.begin(), m_PendingContacts.end(),
                                           [&](const PendingContact& pending) {
                                               return pending.pair.actors[0] == &actor ||
                                                      pending.pair.actors[1] == &actor;
                                           }),
                            m_PendingContacts.end());
}
