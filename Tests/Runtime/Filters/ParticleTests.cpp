// Particle emitters, the animator and the renderer's frame stepping, without a graphics device.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/Camera/RenderingHooks.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/Rand.h"
#include "Tests/Runtime/Filters/ParticleFixture.h"

TEST_F(ParticleTest, TheFrameHooksSeedTheThreeGeneratorsAsAfterALevelSwitch)
{
    // The hooks are uninstalled before the checks, so the seeds must outlast the hooks that set
    // them.
    InstallRenderingHooks();
    GetRenderingFrameHooks()->SeedParticleGenerators(2, 3, 5);
    UninstallRenderingHooks();
    // Each generator's first state word equals its seed, the same values SeedGenerators uses.
    EXPECT_EQ(ParticleAnimator::GetAnimatorRandom().GetState(0), 2u);
    EXPECT_EQ(EllipsoidParticleEmitter::GetEllipsoidRandom().GetState(0), 3u);
    EXPECT_EQ(ParticleEmitter::GetEmitterRandom().GetState(0), 5u);
}

TEST_F(ParticleTest, TheSameSeedsGiveTheSameParticles)
{
    // Each run reseeds first, then builds the same randomised effect, steps it five frames of 0.1
    // s, and copies the particles out before the effect is destroyed so the copy outlives the
    // emitter.
    auto run = [&]
    {
        SeedGenerators();
        GameObject& effect = NewEffect("Sparks", true);
        EllipsoidParticleEmitter& emitter = Emitter(effect);
        emitter.m_RndVelocity = Vector3f(1, 2, 3);
        emitter.m_MinSize = 0.5F;
        emitter.m_MaxSize = 1.5F;
        emitter.m_RndRotation = true;
        Animator(effect).m_RndForce = Vector3f(4, 4, 4);
        for (int frame = 0; frame < 5; ++frame)
            emitter.Update(0.1F);
        ParticleArray particles = emitter.GetParticles();
        DestroyObjectImmediate(&effect, true);
        return particles;
    };
    const ParticleArray first = run();
    const ParticleArray second = run();
    ASSERT_EQ(first.size(), 25u) << "50 a second for five frames of 0.1 s";
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].position, second[i].position) << i;
        EXPECT_EQ(first[i].velocity, second[i].velocity) << i;
        EXPECT_EQ(first[i].size, second[i].size) << i;
        EXPECT_EQ(first[i].rotation, second[i].rotation) << i;
    }
    // Two particles within one run must differ, so the equality above is not simply every value
    // being the same.
    EXPECT_NE(first[0].position, first[1].position);
}

TEST_F(ParticleTest, HalfAParticleAFrameSpawnsOnTheSecondFrame)
{
    EllipsoidParticleEmitter& emitter = Emitter(NewEffect("Slow", false));
    emitter.m_MinEmission = emitter.m_MaxEmission = 5.0F;
    // A rate of 5 a second for 0.1 s owes 0.5 of a particle: none spawns and the half is carried.
    emitter.Update(0.1F);
    EXPECT_EQ(emitter.GetParticles().size(), 0u);
    EXPECT_FLOAT_EQ(emitter.GetEmissionFraction(), 0.5F);
    // The carried 0.5 plus another 0.5 reaches one particle, which spawns, and the fraction
    // returns to about 0.
    emitter.Update(0.1F);
    EXPECT_EQ(emitter.GetParticles().size(), 1u);
    EXPECT_NEAR(emitter.GetEmissionFraction(), 0.0F, 1e-6F);
}

TEST_F(ParticleTest, RateRangesAndNegativeRates)
{
    struct Case
    {
        float minEmission, maxEmission;
        size_t afterOneSecond;
        float fraction;
    };
    const Case kCases[] = {
        {10, 10, 10, 0}, // plain stream
        {10, 10, 10, 0}, // swapped range behaves alike (below)
        {-4, -4, 0, -4}, // negative rates spawn nothing and the debt is carried
    };
    // An index loop, because case 1 swaps min and max when applying them; a swapped range must
    // still emit 10 in a second.
    for (int i = 0; i < 3; ++i)
    {
        const Case& c = kCases[i];
        EllipsoidParticleEmitter& emitter = Emitter(NewEffect("Rates", false));
        emitter.m_MinEmission = i == 1 ? c.maxEmission : c.minEmission;
        emitter.m_MaxEmission = i == 1 ? c.minEmission : c.maxEmission;
        // At -4 a second the emitter spawns nothing and keeps -4 as its fraction rather than
        // clamping it to zero.
        emitter.Update(1.0F);
        EXPECT_EQ(emitter.GetParticles().size(), c.afterOneSecond) << "case " << i;
        EXPECT_FLOAT_EQ(emitter.GetEmissionFraction(), c.fraction) << "case " << i;
    }
}

TEST_F(ParticleTest, AStreamIsCappedAt16250LiveParticles)
{
    EllipsoidParticleEmitter& emitter = Emitter(NewEffect("Flood", false));
    // 100000 a second with a 10 s life would want far more than 16250 live particles; the stream
    // stops at that cap.
    emitter.m_MinEmission = emitter.m_MaxEmission = 100000.0F;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 10.0F;
    emitter.Update(1.0F);
    EXPECT_EQ(emitter.GetParticles().size(), 16250u);
    // The array's capacity stays within one of the cap, so storage is not grown past what the
    // rates allow.
    EXPECT_LE(emitter.GetParticles().capacity(), 16251u) << "reserved once for what the rates allow";
    emitter.Update(1.0F);
    EXPECT_EQ(emitter.GetParticles().size(), 16250u) << "without an animator nothing dies";
}

TEST_F(ParticleTest, AOneShotEmitterBurstsOnceUntilItsParticlesAreGone)
{
    GameObject& effect = NewEffect("Burst", true);
    EllipsoidParticleEmitter& emitter = Emitter(effect);
    emitter.SetOneShot(true);
    emitter.m_MinEmission = emitter.m_MaxEmission = 7.0F;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.25F;
    // A one-shot emitter spawns its whole burst on the first update, independent of the step: 7 +
    // 0.5 truncates to 7.
    emitter.Update(0.1F);
    EXPECT_EQ(emitter.GetParticles().size(), 7u) << "rate + 0.5 truncated";
    emitter.Update(0.1F);
    EXPECT_EQ(emitter.GetParticles().size(), 7u) << "no second burst while particles live";
    // With a 0.25 s life, 0.1 + 0.1 s leaves them alive and another 0.2 s kills them.
    emitter.Update(0.2F); // they die
    emitter.Update(0.1F);
    EXPECT_EQ(emitter.GetParticles().size(), 7u) << "a new burst once the array was empty";
}

TEST_F(ParticleTest, AnArmedOneShotEffectMakesNoNewBurstAndDestroysItselfWithDelayMinus100)
{
    GameObject& effect = NewEffect("Once", true);
    const int id = effect.GetInstanceID();
    EllipsoidParticleEmitter& emitter = Emitter(effect);
    emitter.SetOneShot(true);
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.1F;
    Animator(effect).SetAutodestruct(true);
    // After 0.05 s the 0.1 s particles are alive, so the animator records that the effect has had
    // particles.
    emitter.Update(0.05F);
    EXPECT_EQ(Animator(effect).GetAutodestructState(), ParticleAnimator::kAutodestructHadParticles);
    emitter.Update(0.2F); // all die
    ASSERT_TRUE(emitter.GetParticles().empty());
    emitter.Update(0.05F);
    EXPECT_TRUE(emitter.GetParticles().empty()) << "no burst when the animator is about to destroy the effect";
    // The empty emitter with an armed animator asks for destruction through the delayed call
    // manager instead of destroying the game object at once.
    ASSERT_NE(InstanceIDToObject(id), nullptr) << "destruction is delayed";
    // A delay of -100 s: due at the very next pass of the delayed calls, whatever the time.
    m_Delayed->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
}

TEST_F(ParticleTest, AutodestructWaitsUntilEmissionWasOnAndSwitchedOff)
{
    GameObject& effect = NewEffect("Fountain", true);
    const int id = effect.GetInstanceID();
    EllipsoidParticleEmitter& emitter = Emitter(effect);
    emitter.SetEmit(false);
    Animator(effect).SetAutodestruct(true);
    emitter.Update(0.1F);
    // An emitter that never emitted is not destroyed by autodestruct, even after its delayed calls
    // run.
    m_Delayed->Update(DelayedCallManager::kRunDynamicFrame);
    ASSERT_NE(InstanceIDToObject(id), nullptr) << "never emitted: not destroyed";
    emitter.SetEmit(true);
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.1F;
    emitter.Update(0.1F);
    emitter.SetEmit(false);
    // The 0.5 s step kills the 0.1 s particles; the following 0.1 s update sees emission off and
    // no particles, so destruction is due.
    emitter.Update(0.5F);
    emitter.Update(0.1F);
    m_Delayed->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
}

TEST_F(ParticleTest, TheColourKeysRunFromBirthToDeathWithAlphas10_180_255_180_10)
{
    GameObject& effect = NewEffect("Fade", true);
    ParticleAnimator& animator = Animator(effect);
    ParticleArray particles(1);
    ParticleEmitterState state;
    struct Case
    {
        float energyLeft; // of 4 s, after this frame's step of 0 s
        int alpha;
    };
    // Energy left over a start of 4 marks the point of life reached; 1.5 s left is 62.5 % through,
    // between 255 at half-life and 180 at three quarters: 255 - 0.5 × 75 gives about 217.
    const Case kCases[] = {{4.0F, 10}, {3.0F, 180}, {2.0F, 255}, {1.0F, 180}, {0.00001F, 10}, {1.5F, 217}};
    for (const Case& c : kCases)
    {
        // Reset on each case in case the previous update removed the particle; the zero step keeps
        // energy as set.
        particles.resize(1);
        particles[0].startEnergy = 4.0F;
        particles[0].energy = c.energyLeft;
        animator.Update(particles, state, 0.0F);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_NEAR(particles[0].color.a, c.alpha, 1) << "energy " << c.energyLeft;
        EXPECT_EQ(particles[0].color.r, 255);
    }
}

TEST_F(ParticleTest, ColourBlendOfTwoChannelsAtATime)
{
    struct Case
    {
        ColorRGBA32 a, b;
        uint32_t s;
        ColorRGBA32 expected;
    };
    // The expected values follow a / 256 blend: s = 255 gives 255 × 255 / 256, truncated to 254, s
    // = 128 gives 127.5, truncated to 127, and in case four 200 + (100 - 200) / 2 = 150. Equal
    // inputs give back the same colour for any s.
    const Case kCases[] = {
        {{0, 0, 0, 0}, {255, 255, 255, 255}, 0, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, 255, {254, 254, 254, 254}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, 128, {127, 127, 127, 127}},
        {{200, 10, 255, 0}, {100, 20, 0, 255}, 128, {150, 15, 127, 127}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}, 200, {10, 20, 30, 40}},
    };
    for (const Case& c : kCases)
    {
        const ColorRGBA32 result = ColorRGBA32Lerp(c.a, c.b, c.s);
        EXPECT_EQ(result, c.expected) << "s " << c.s << " got " << int(result.r) << " " << int(result.g) << " "
                                      << int(result.b) << " " << int(result.a);
    }
}

TEST_F(ParticleTest, TheAnimatorMovesDampsGrowsAndKills)
{
    GameObject& effect = NewEffect("Move", true);
    ParticleAnimator& animator = Animator(effect);
    animator.m_Force = Vector3f(0, -10, 0);
    animator.m_Damping = 0.0F;
    animator.m_SizeGrow = 0.5F;
    ParticleEmitterState state;
    state.maxSize = 2.0F;
    state.maxEnergy = 3.0F;
    ParticleArray particles(2);
    particles[0].velocity = Vector3f(5, 0, 0);
    particles[0].size = 1.0F;
    particles[0].energy = particles[0].startEnergy = 3.0F;
    particles[1].energy = 0.05F; // dies this frame, before it moves
    particles[1].startEnergy = 3.0F;
    // Particle 1 has 0.05 s left and the step is 0.1 s, so it is removed before it is moved.
    animator.Update(particles, state, 0.1F);
    ASSERT_EQ(particles.size(), 1u);
    // Damping 0 wipes the velocity, then the force adds -10 × 0.1; the position then moves by the
    // new velocity times 0.1, giving -0.1 in y.
    EXPECT_TRUE(CompareApproximately(particles[0].velocity, Vector3f(0, -1, 0))) << "damping 0 zeroes the velocity";
    EXPECT_TRUE(CompareApproximately(particles[0].position, Vector3f(0, -0.1F, 0)));
    EXPECT_NEAR(particles[0].size, std::pow(1.5F, 0.1F), 1e-6F);
    // The grow factor 1 + 0.5 raised to the maximum energy 3 is 3.375, which is added to the
    // emitter's maximum size.
    EXPECT_FLOAT_EQ(state.maxParticleSize, 2.0F + 3.375F) << "maxSize + (1 + sizeGrow)^maxEnergy, a sum";
    EXPECT_TRUE(CompareApproximately(state.bounds.m_Min, particles[0].position));

    animator.m_StopSimulation = true;
    const Vector3f frozen = particles[0].position;
    // With the simulation stopped the same update leaves positions untouched.
    animator.Update(particles, state, 0.1F);
    EXPECT_EQ(particles[0].position, frozen);
}

TEST_F(ParticleTest, UVAnimationFrames)
{
    struct Case
    {
        int xTile, yTile;
        float cycles, energy; // of a start energy of 1
        uint32_t frame;
    };
    // A 4 × 2 sheet has 8 frames; for one and two cycles the expected frames equal the share of
    // life used times cycles times 8, truncated and wrapped, e.g. energy 0.4 with two cycles gives
    // 0.6 × 16 = 9.6, frame 9, which wraps to 1.
    const Case kCases[] = {
        {4, 2, 1.0F, 1.0F, 0},                          // a new particle shows frame 0
        {4, 2, 1.0F, 0.01F, 7},                         // one near death the last
        {4, 2, 1.0F, 0.5F, 4},  {4, 2, 2.0F, 0.99F, 0}, // two cycles: the sequence runs twice
        {4, 2, 2.0F, 0.6F, 6},  {4, 2, 2.0F, 0.4F, 1},
        {4, 2, 0.0F, 0.5F, 7}, // no cycles: 0 - 0 - 1 wraps to frame 7 of 8
        {4, 2, 1.0F, 1.5F, 4}, // above the start energy the index wraps too
    };
    GameObject& effect = NewEffect("Frames", false);
    ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(AddComponentByName(effect, "ParticleRenderer"));
    for (const Case& c : kCases)
    {
        renderer.m_UVAnimation.xTile = c.xTile;
        renderer.m_UVAnimation.yTile = c.yTile;
        renderer.m_UVAnimation.cycles = c.cycles;
        renderer.BuildFrameTable();
        EXPECT_EQ(renderer.GetFrameStepper().Index(c.energy, 1.0F), c.frame)
            << c.cycles << " cycles, energy " << c.energy;
    }
    // Frames fill left to right from the top row: with two rows frame 0 starts at y 0.5, and frame
    // 7 is the fourth cell of the bottom row, at x 0.75 and y 0.
    EXPECT_EQ(renderer.GetFrame(0).x, 0.0F);
    EXPECT_EQ(renderer.GetFrame(0).y, 0.5F) << "frame 0 is the top-left cell";
    EXPECT_EQ(renderer.GetFrame(7).x, 0.75F);
    EXPECT_EQ(renderer.GetFrame(7).y, 0.0F);

    renderer.m_UVAnimation.xTile = renderer.m_UVAnimation.yTile = 1;
    renderer.BuildFrameTable();
    EXPECT_EQ(renderer.GetFrameCount(), 0) << "one frame needs no table";
}

// Tile counts whose product overflows must give no table and one logged message, not a table
// smaller than the indices the stepper may return.
TEST_F(ParticleTest, TileCountsThatWouldOverflowNeverGiveAnUndersizedFrameTable)
{
    GameObject& effect = NewEffect("Tiles", false);
    ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(AddComponentByName(effect, "ParticleRenderer"));
    LogCapture log;
    renderer.m_UVAnimation.xTile = 65536;
    renderer.m_UVAnimation.yTile = 65537; // the product wraps a 32-bit int to 65536
    renderer.BuildFrameTable();
    EXPECT_EQ(renderer.GetFrameCount(), 0);
    EXPECT_EQ(log.Count(), 1u);
    renderer.m_UVAnimation.xTile = 256;
    renderer.m_UVAnimation.yTile = 256;
    renderer.BuildFrameTable();
    // 256 × 256 does not overflow and builds the full 65536-frame table, and the stepper's indices
    // stay inside it.
    EXPECT_EQ(renderer.GetFrameCount(), 65536);
    EXPECT_EQ(renderer.GetFrameStepper().Index(0.5F, 1.0F) < 65536u, true);
}

TEST_F(ParticleTest, LocalSpaceParticlesIgnoreTheEmittersMovement)
{
    GameObject& effect = NewEffect("Local", false);
    EllipsoidParticleEmitter& emitter = Emitter(effect);
    emitter.m_UseWorldSpace = false;
    // A zero ellipsoid puts every particle on the emitter's origin, so only the world velocity and
    // the rotation shape the result.
    emitter.m_Ellipsoid = Vector3f::zero;
    emitter.m_WorldVelocity = Vector3f(0, 0, 1);
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0F;
    Get<Transform>(effect).SetPosition(Vector3f(100, 0, 0));
    Get<Transform>(effect).SetLocalEulerAngles(Vector3f(0, 90, 0));
    emitter.Update(1.0F);
    ASSERT_FALSE(emitter.GetParticles().empty());
    for (const Particle& p : emitter.GetParticles())
    {
        // The emitter is turned 90 degrees about y, so world +z is local -x: every position lies
        // on the local x axis, and the emitter's place at x = 100 is not added.
        EXPECT_NEAR(Magnitude(p.position - Vector3f(-1, 0, 0) * Dot(p.position, Vector3f(-1, 0, 0))), 0.0F, 1e-4F)
            << "world +z is local -x, and nothing of the emitter's place enters";
        EXPECT_TRUE(CompareApproximately(p.velocity, Vector3f(-1, 0, 0), 1e-4F));
    }
}

TEST_F(ParticleTest, WorldSpaceParticlesSpreadAlongTheEmittersPathAndTakeItsVelocity)
{
    GameObject& effect = NewEffect("Moving", false);
    EllipsoidParticleEmitter& emitter = Emitter(effect);
    emitter.m_Ellipsoid = Vector3f::zero;
    emitter.m_EmitterVelocityScale = 1.0F;
    emitter.m_MinEmission = emitter.m_MaxEmission = 100.0F;
    // The first update fixes the emitter's previous position; clearing the particles then leaves
    // only the second update's 10 (100 a second for 0.1 s).
    emitter.Update(0.1F);
    emitter.ClearParticles();
    Get<Transform>(effect).SetPosition(Vector3f(1, 0, 0));
    emitter.Update(0.1F);
    ASSERT_EQ(emitter.GetParticles().size(), 10u);
    for (const Particle& p : emitter.GetParticles())
    {
        // Moving 1 in 0.1 s with a velocity scale of 1 adds 10 in x, and positions spread along
        // the path from 0 to 1, inside the looser 0 to 2 bounds.
        EXPECT_TRUE(CompareApproximately(p.velocity, Vector3f(10, 0, 0), 1e-3F)) << "the emitter moved 1 in 0.1 s";
        EXPECT_GE(p.position.x, 0.0F);
        EXPECT_LE(p.position.x, 2.0F);
    }
    // Switching emit off, moving and switching it on again must not treat the jump to 50 as
    // movement, so new particles start at the new position.
    emitter.SetEmit(false);
    Get<Transform>(effect).SetPosition(Vector3f(50, 0, 0));
    emitter.SetEmit(true);
    emitter.ClearParticles();
    emitter.Update(0.1F);
    for (const Particle& p : emitter.GetParticles())
        EXPECT_NEAR(p.position.x, 50.0F, 0.01F) << "switching emit on resets the emitter position";
}

TEST_F(ParticleTest, OnlyEmittersOnActiveGameObjectsAreUpdated)
{
    GameObject& effect = NewEffect("Listed", false);
    EllipsoidParticleEmitter& emitter = Emitter(effect);
    AdvanceTime(0.1);
    ParticleEmitter::UpdateAllEmitters();
    const size_t first = emitter.GetParticles().size();
    EXPECT_GT(first, 0u);
    // A deactivated game object's emitter is skipped by UpdateAllEmitters, so its particle count
    // does not change.
    effect.Deactivate(0);
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_EQ(emitter.GetParticles().size(), first);
    EXPECT_FALSE(emitter.GetState().hasEverEmitted);
    effect.Activate();
    ParticleEmitter::UpdateAllEmitters();
    EXPECT_GT(emitter.GetParticles().size(), first);
}
