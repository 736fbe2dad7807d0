#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"

class BulletActor;
class BulletScene;
class BulletShape;
class btCollisionDispatcher;
class btPersistentManifold;

// Turns Bullet's contact manifolds into the kit's reports: which actor pairs started, kept or ended touching and
// which shapes entered, stayed in or left a trigger, compared with the previous step. Events are queued by
// Update and handed to the report objects by Deliver (the scene's FetchResults). Owned by its scene.
class BulletContacts
{
public:
    // Call after each step; elapsedTime turns the solver's impulses into forces (0: no forces).
    void Update(BulletScene& scene, btCollisionDispatcher& dispatcher, float elapsedTime);
    void Deliver(KitTriggerReport* triggerReport, KitContactReport* contactReport);
    // A released shape leaves every remembered pair; in queued contact streams it shows as deleted.
    void ForgetShape(const BulletShape& shape);
    void ForgetActor(const BulletActor& actor);

private:
    typedef std::pair<uint64_t, uint64_t> PairKey;
    struct Touch
    {
        BulletActor* actors[2];
        uint32_t seenStep = 0;
        uint32_t startStep = 0;
        std::vector<const btPersistentManifold*> manifolds; // of the latest step
    };
    struct Overlap
    {
        BulletShape* trigger;
        BulletShape* other;
        uint32_t seenStep = 0;
        uint32_t startStep = 0;
    };
    struct PendingContact
    {
        KitContactPair pair;
        uint32_t events = 0;
    };
    struct PendingTrigger
    {
        BulletShape* trigger;
        BulletShape* other;
        uint32_t status;
    };

    void NoteManifold(BulletScene& scene, const btPersistentManifold& manifold);
    void NoteTriggerManifold(const btPersistentManifold& manifold, bool triggerIsFirst);
    void QueueContactEvents(BulletScene& scene, float elapsedTime);
    void QueueTriggerEvents();
    void FillPair(const Touch& touch, float elapsedTime, KitContactPair& pair) const;

    uint32_t m_Step = 0;
    float m_TouchDistance = 0.0F;
    std::map<PairKey, Touch> m_Touches;
    std::map<PairKey, Overlap> m_Overlaps;
    std::vector<PendingContact> m_PendingContacts;
    std::vector<PendingTrigger> m_PendingTriggers;
};
