// The world particle collider on Bullet: bounces, kills, layer masks and collision messages, also from scripts
// that destroy effects while the particles are being processed.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Filters/ParticleFixture.h"

namespace
{
class ParticleColliderTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        // A floor whose top is at y = 0.5.
        m_Floor = &NewObject("Floor", {"BoxCollider"});
        Get<BoxCollider>(*m_Floor).SetSize(Vector3f(10, 1, 10));
        Step(1);
    }
    // An effect whose emitter does not spawn, with a collider and the given particles.
    GameObject& NewCollidingEffect(const char* name, const std::vector<Particle>& particles)
    {
        GameObject& effect = NewObject(name, {"EllipsoidParticleEmitter", "WorldParticleCollider"});
        Emitter(effect).SetEmit(false);
        Emitter(effect).GetParticles() = particles;
        return effect;
    }
    static Particle Falling(const Vector3f& position, float speed, float energy = 5.0F)
    {
        Particle p;
        p.position = position;
        p.velocity = Vector3f(0, -speed, 0);
        p.size = 0.2F;
        p.energy = p.startEnergy = energy;
        return p;
    }

    GameObject* m_Floor = nullptr;
};
} // namespace

TEST_F(ParticleColliderTest, AParticleCrossingTheFloorBouncesOffIt)
{
    GameObject& effect = NewCollidingEffect("Rain", {Falling(Vector3f(0, 0, 0), 10)});
    WorldParticleCollider& collider = Get<WorldParticleCollider>(effect);
    ASSERT_TRUE(collider.Update(Emitter(effect), 0.1F));
    const Particle& p = Emitter(effect).GetParticles().at(0);
    EXPECT_TRUE(CompareApproximately(p.velocity, Vector3f(0, 5, 0), 1e-4F)) << "reflected and halved";
    EXPECT_TRUE(CompareApproximately(p.position, Vector3f(0, 0.5F + 0.51F * 0.2F, 0), 1e-4F));
    EXPECT_TRUE(CompareApproximately(Emitter(effect).GetState().bounds.m_Max, p.position, 1e-4F));
}

TEST_F(ParticleColliderTest, BouncesKillOrSpare)
{
    struct Case
    {
        float bounce, energyLoss, minKill;
        uint32_t mask;
        float speed;
        size_t survivors;
        bool moved;
    };
    const Case kCases[] = {
        {0.5F, 0.0F, 0.0F, 0xFFFFFFFFu, 10, 1, true}, // a plain bounce
        {0.0F, 0.0F, 1.0F, 0xFFFFFFFFu, 10, 0, true}, // stopped on the surface, then too slow
        {0.5F, 6.0F, 0.0F, 0xFFFFFFFFu, 10, 0, true}, // the energy loss exceeds the life left
        {0.5F, 0.0F, 0.0F, 0u, 10, 1, false},         // no layer: every ray misses
        {0.5F, 0.0F, 0.0F, 0xFFFFFFFFu, 0, 1, false}, // at rest: never tested
    };
    for (const Case& c : kCases)
    {
        const Particle start = Falling(Vector3f(0, 0, 0), c.speed);
        GameObject& effect = NewCollidingEffect("Case", {start});
        WorldParticleCollider& collider = Get<WorldParticleCollider>(effect);
        collider.m_BounceFactor = c.bounce;
        collider.m_CollisionEnergyLoss = c.energyLoss;
        collider.m_MinKillVelocity = c.minKill;
        collider.m_CollidesWith = c.mask;
        ASSERT_TRUE(collider.Update(Emitter(effect), 0.1F));
        ASSERT_EQ(Emitter(effect).GetParticles().size(), c.survivors) << "bounce " << c.bounce;
        if (c.survivors)
        {
            EXPECT_EQ(Emitter(effect).GetParticles()[0].position != start.position, c.moved);
        }
        DestroyObjectImmediate(&effect, true);
    }
}

TEST_F(ParticleColliderTest, BothGameObjectsHearEachBounceOnce)
{
    GameObject& effect = NewCollidingEffect("Hail", {Falling(Vector3f(0, 0, 0), 10), Falling(Vector3f(0, 3, 0), 1)});
    Get<WorldParticleCollider>(effect).m_SendCollisionMessage = true;
    Listen(effect);
    Listen(*m_Floor);
    ASSERT_TRUE(Get<WorldParticleCollider>(effect).Update(Emitter(effect), 0.1F));
    EXPECT_EQ(PhysicsListener::Heard(),
              std::vector<std::string>({"Hail: OnParticleCollision Floor", "Floor: OnParticleCollision Hail"}));
}

TEST_F(ParticleColliderTest, InLocalSpaceTheRayIgnoresTheEmittersScale)
{
    GameObject& effect = NewCollidingEffect("Local", {Falling(Vector3f(0, 0, 0), 10)});
    Emitter(effect).m_UseWorldSpace = false;
    Emitter(effect).GetState().useWorldSpace = false;
    Transform& transform = Get<Transform>(effect);
    transform.SetPosition(Vector3f(0, 1, 0));
    transform.SetLocalScale(Vector3f(5, 5, 5));
    // The particle sits at world y = 1 and fell 1 in the step: the ray from y = 2 to y = 1 misses the floor.
    ASSERT_TRUE(Get<WorldParticleCollider>(effect).Update(Emitter(effect), 0.1F));
    EXPECT_EQ(Emitter(effect).GetParticles()[0].position, Vector3f(0, 0, 0));
    // Placed 0.7 below the emitter it crosses the top at 0.5 and comes back in local coordinates.
    Emitter(effect).GetParticles()[0].position = Vector3f(0, -0.7F, 0);
    ASSERT_TRUE(Get<WorldParticleCollider>(effect).Update(Emitter(effect), 0.1F));
    EXPECT_NEAR(Emitter(effect).GetParticles()[0].position.y, 0.5F + 0.102F - 1.0F, 1e-4F);
}

// A collision script that destroys the emitter being processed must not leave the collider's loop on freed
// memory; the remaining particles are simply not processed.
TEST_F(ParticleColliderTest, AScriptDestroyingItsOwnEffectStopsTheLoop)
{
    std::vector<Particle> rain;
    for (int i = 0; i < 8; ++i)
        rain.push_back(Falling(Vector3f(static_cast<float>(i) * 0.3F, 0, 0), 10));
    GameObject& effect = NewCollidingEffect("Doomed", rain);
    const int id = effect.GetInstanceID();
    Get<WorldParticleCollider>(effect).m_SendCollisionMessage = true;
    Listen(effect).onMessage = [](PhysicsListener& listener)
    { DestroyObjectImmediate(&listener.GetGameObject(), true); };
    Emitter(effect).SetEmit(false);
    AdvanceTime(0.1);
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
    EXPECT_EQ(PhysicsListener::Heard().size(), 1u);
}

TEST_F(ParticleColliderTest, AScriptDestroyingTheNextEmitterIsSafe)
{
    GameObject& first = NewCollidingEffect("First", {Falling(Vector3f(0, 0, 0), 10)});
    GameObject& second = NewObject("Second", {"EllipsoidParticleEmitter"});
    const int secondID = second.GetInstanceID();
    Get<WorldParticleCollider>(first).m_SendCollisionMessage = true;
    Listen(first).onMessage = [secondID](PhysicsListener&)
    {
        Object* next = InstanceIDToObject(secondID);
        if (next)
            DestroyObjectImmediate(next, true);
    };
    AdvanceTime(0.1);
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_EQ(InstanceIDToObject(secondID), nullptr);
    EXPECT_EQ(Emitter(first).GetParticles().size(), 1u);
}
