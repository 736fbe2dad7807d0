#pragma once
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Support/LogCapture.h"

class DelayedCallManager;
class EllipsoidParticleEmitter;
class ParticleAnimator;

// Particle effects in a physics world on Bullet, with a time manager, the delayed calls and freshly seeded
// particle generators. Physics listeners also write down "OnParticleCollision <other game object>".
class ParticleTest : public PhysicsTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A game object with an ellipsoid emitter (default settings: 50 a second, energy 3 s, world space) and, when
    // asked, an animator.
    GameObject& NewEffect(const char* name, bool withAnimator, const Vector3f& position = Vector3f::zero);
    EllipsoidParticleEmitter& Emitter(GameObject& gameObject);
    ParticleAnimator& Animator(GameObject& gameObject);
    // Seeds 2, 3 and 5, as after a level switch.
    static void SeedGenerators();
    // Advances the time manager's clock by the seconds and updates it: the next delta time.
    void AdvanceTime(double seconds);

    DelayedCallManager* m_Delayed = nullptr;
};
