/*
 * Prepares particle tests in a physics world whose time is driven by the test: the time manager
 * reads gClock through TestClock, and AdvanceTime moves gClock and updates the manager so the next
 * delta equals the seconds given. The suite set-up registers, once per process, a collision
 * callback that makes PhysicsListener record "name: OnParticleCollision other" and then run its
 * onMessage hook. SetUp also creates a delayed call manager and places it in the manager context,
 * and TearDown removes it from the context before destroying it.
 */
#include "Tests/Runtime/Filters/ParticleFixture.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/Rand.h"

namespace
{
// Reset to 0 in SetUp before the time is reset, so every test starts from the same clock.
double gClock = 0.0;

double TestClock()
{
    return gClock;
}

void HeardParticleCollision(Object* receiver, int, MessageData& data)
{
    PhysicsListener& listener = *static_cast<PhysicsListener*>(receiver);
    // The other game object comes with the message; a null one is recorded as "?".
    GameObject* other = static_cast<GameObject*>(data.GetObject());
    PhysicsListener::Heard().push_back(std::string(listener.GetGameObject().GetName()) + ": OnParticleCollision " +
                                       (other ? other->GetName() : "?"));
    // The hook runs after the line is recorded, so a hook that destroys the listener's game object
    // still leaves its message in Heard.
    if (listener.onMessage)
        listener.onMessage(listener);
}
} // namespace

void ParticleTest::SetUpTestSuite()
{
    PhysicsTest::SetUpTestSuite();
    static bool done = false;
    // SetUpTestSuite runs once per suite, but registering the callback and initialising handlers
    // must happen once per process; the physics suite set-up above still runs each time.
    if (done)
        return;
    done = true;
    RegisterMessageCallback(PhysicsListener::kClassID, kOnParticleCollision, &HeardParticleCollision,
                            ClassID(GameObject));
    GameObject::InitializeMessageHandlers();
}

void ParticleTest::SetUp()
{
    StartPhysics(false);
    // The clock is swapped in and zeroed before ResetTime so the reset starts from this test's
    // clock.
    m_Time->SetClock(&TestClock);
    m_Time->SetMaximumDeltaTime(10.0F);
    gClock = 0.0;
    m_Time->ResetTime();
    // The two frames after a reset advance by a fixed resync step; then the clock rules.
    m_Time->Update();
    m_Time->Update();
    // Produced directly and slotted into the context so delayed destruction, as used by
    // autodestructing animators, has a manager that tests can run by hand.
    m_Delayed =
        static_cast<DelayedCallManager*>(Produce(ClassID(DelayedCallManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kDelayedCallManagerSlot, m_Delayed);
    SeedGenerators();
}

void ParticleTest::TearDown()
{
    PhysicsTest::TearDown();
    // The slot is cleared before the manager is freed so the context never points at a destroyed
    // object.
    SetManagerPtrInContext(kDelayedCallManagerSlot, nullptr);
    DestroySingleObject(m_Delayed);
    m_Delayed = nullptr;
}

GameObject& ParticleTest::NewEffect(const char* name, bool withAnimator, const Vector3f& position)
{
    if (withAnimator)
        return NewObject(name, {"EllipsoidParticleEmitter", "ParticleAnimator"}, position);
    return NewObject(name, {"EllipsoidParticleEmitter"}, position);
}

EllipsoidParticleEmitter& ParticleTest::Emitter(GameObject& gameObject)
{
    return Get<EllipsoidParticleEmitter>(gameObject);
}

ParticleAnimator& ParticleTest::Animator(GameObject& gameObject)
{
    return Get<ParticleAnimator>(gameObject);
}

void ParticleTest::SeedGenerators()
{
    ParticleAnimator::GetAnimatorRandom().SetSeed(2);
    EllipsoidParticleEmitter::GetEllipsoidRandom().SetSeed(3);
    ParticleEmitter::GetEmitterRandom().SetSeed(5);
}

void ParticleTest::AdvanceTime(double seconds)
{
    // For example, AdvanceTime(0.1) right after SetUp gives a delta time of 0.1 s.
    gClock += seconds;
    m_Time->Update();
}
