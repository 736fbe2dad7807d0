/*
 * Checks AudioSource against the AudioTest fixture, which mixes into a recording at kStep frames
 * per audio update. Each test starts the audio manager with StartAudio, makes sources with
 * MakeSource (never playing on awake), and drives game time and mixing with AdvanceTime and
 * AudioFrame. The tests cover the rolloff gain of each mode, the custom curve and the mixer's
 * separate copy of it, range checks on loaded settings, spread and pan level from curves, gain
 * heard over distance, destruction while a mixer thread runs, and a write and read round trip.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
// Used to move sources relative to the listener. The result is dereferenced without a check, so
// the component's game object must carry a Transform.
Transform& SourceTransform(Component& component)
{
    return *FindComponentOfClass<Transform>(component.GetGameObject());
}

// Builds a two-argument keyframe and leaves the tangents to Keyframe's constructor. It is used
// alike for rolloff, spread and pan level curves.
Keyframe RolloffKey(float time, float value)
{
    return Keyframe(time, value);
}
} // namespace

// Worked cases, logarithmic with min 1: d 2 gives 1 / (1 + 2 × 1) = 1/3, and d 0.5 lies inside
// min, giving 1 / 0.5 = 2. At d 0 the expected gain is 1000000 rather than a division by zero.
// Linear with min 1 and max 11: d 6 gives (11 − 6) / 10 = 0.5 and d 21 gives −1. With min equal to
// max, the gain is 1 at any distance.
TEST_F(AudioTest, RolloffGainsByModeAndDistance)
{
    StartAudio([](AudioManager& m) { m.SetRolloffScale(2.0F); });
    AudioSource& source = MakeSource(nullptr);
    struct Case
    {
        int mode;
        float minDistance;
        float maxDistance;
        float distance;
        float gain;
    };
    const Case kCases[] = {
        // Logarithmic with the manager's rolloff scale 2: min / (min + 2 (d - min)) beyond min, min / d inside.
        {AudioSource::kRolloffLogarithmic, 1.0F, 500.0F, 2.0F, 1.0F / 3.0F},
        {AudioSource::kRolloffLogarithmic, 1.0F, 500.0F, 0.5F, 2.0F},
        {AudioSource::kRolloffLogarithmic, 1.0F, 500.0F, 0.0F, 1000000.0F},
        // Linear from min to max; below 0 beyond max.
        {AudioSource::kRolloffLinear, 1.0F, 11.0F, 6.0F, 0.5F},
        {AudioSource::kRolloffLinear, 1.0F, 11.0F, 21.0F, -1.0F},
        {AudioSource::kRolloffLinear, 4.0F, 4.0F, 40.0F, 1.0F},
        // Any other mode: no attenuation.
        {7, 1.0F, 11.0F, 100.0F, 1.0F},
    };
    // One source is reused for every case, so each case sets all three of mode, min and max.
    for (const Case& c : kCases)
    {
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        // The tolerance is relative plus a small absolute term. The 1000000 and −1 cases are
        // checked in proportion, and gains near zero still have room.
        EXPECT_NEAR(source.ComputeRolloffGain(c.distance), c.gain, std::fabs(c.gain) * 1e-5F + 1e-6F)
            << "mode " << c.mode << " at " << c.distance;
    }
}

// With the defaults (logarithmic, min 1), the scale-1 formula agrees with min / d on both sides of
// min: 1 / 2 = 0.5 and 1 / 0.5 = 2.
TEST_F(AudioTest, LogarithmicRolloffWithTheDefaultScale)
{
    StartAudio();
    AudioSource& source = MakeSource(nullptr);
    EXPECT_FLOAT_EQ(source.ComputeRolloffGain(2.0F), 0.5F);
    EXPECT_FLOAT_EQ(source.ComputeRolloffGain(0.5F), 2.0F);
}

// ComputeRolloffGain reads the mixer's copy of the curve, so keys set on the source count only
// after HandRolloffToMixer.
TEST_F(AudioTest, CustomRolloffFollowsItsCurveHeldAtTheEndsAndAnEmptyCurveSilences)
{
    StartAudio();
    AudioSource& source = MakeSource(nullptr);
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    EXPECT_EQ(source.ComputeRolloffGain(3.0F), 0.0F) << "no keys";
    Keyframe keys[] = {RolloffKey(0.0F, 1.0F), RolloffKey(10.0F, 0.2F)};
    source.GetRolloffCurve().SetKeys(keys, 2);
    source.HandRolloffToMixer();
    // Past the last key at 10 the gain holds at 0.2, and before the first key at 0 it holds at 1.
    // At 5 it lies between them, above the end value.
    EXPECT_FLOAT_EQ(source.ComputeRolloffGain(50.0F), 0.2F);
    EXPECT_FLOAT_EQ(source.ComputeRolloffGain(-5.0F), 1.0F);
    EXPECT_GT(source.ComputeRolloffGain(5.0F), 0.2F);
    // The mixer's copy is its own: changing the source's curve reaches it only when handed over.
    source.GetRolloffCurve().SetSingleKey(0.7F);
    EXPECT_FLOAT_EQ(source.ComputeRolloffGain(50.0F), 0.2F);
    source.HandRolloffToMixer();
    EXPECT_FLOAT_EQ(source.ComputeRolloffGain(50.0F), 0.7F);
}

// The setters clamp volume to 0..1 at once but leave pitch alone. CheckConsistency, the step run
// for loaded data, then brings the pitch to −3, gives the empty spread curve one key, and pulls
// the pan level key of 3 down to 1.
TEST_F(AudioTest, LoadedSettingsAreBroughtIntoRange)
{
    StartAudio();
    AudioSource& source = MakeSource(nullptr);
    source.SetPitch(-5.0F);
    EXPECT_EQ(source.GetPitch(), -5.0F) << "a script's pitch is not clamped";
    source.SetVolume(2.0F);
    EXPECT_EQ(source.GetVolume(), 1.0F);
    source.SetVolume(-1.0F);
    EXPECT_EQ(source.GetVolume(), 0.0F);
    source.GetSpreadCurve().SetKeys(nullptr, 0);
    Keyframe loud[] = {RolloffKey(0.0F, 3.0F)};
    source.GetPanLevelCurve().SetKeys(loud, 1);
    source.CheckConsistency();
    EXPECT_EQ(source.GetPitch(), -3.0F) << "a loaded pitch is";
    ASSERT_EQ(source.GetSpreadCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetSpreadCurve().GetKey(0).value, 1.0F) << "no spread keys: one key of 1";
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0F) << "a single key clamped to 1";
}

// The source is 5 units along x from the listener, so the pan level curve is read at 5. That is
// halfway between its keys (1 at 0, 0 at 10), giving 0.5. The flat spread curve of 0.5 is expected
// back from the channel as an angle of 180.
TEST_F(AudioTest, SpreadAndPanLevelComeFromTheirCurvesAtTheListenersDistance)
{
    StartAudio();
    MakeListener();
    AudioClip* clip = MakeClip(SoundFixtures::Constant(0.5F, kRate, 1), 1, 0, true);
    AudioSource& source = MakeSource(clip);
    Keyframe spread[] = {RolloffKey(0.0F, 0.5F)};
    source.GetSpreadCurve().SetKeys(spread, 1);
    Keyframe panLevels[] = {RolloffKey(0.0F, 1.0F), RolloffKey(10.0F, 0.0F)};
    source.GetPanLevelCurve().SetKeys(panLevels, 2);
    SourceTransform(source).SetPosition(Vector3f(5.0F, 0.0F, 0.0F));
    source.Play(0);
    // One audio frame lets the manager's update push the 3D settings to the channel before they
    // are read back.
    AudioFrame();
    float angle = 0.0F, level = 0.0F;
    source.GetChannel().Get3DSpread(&angle);
    source.GetChannel().Get3DPanLevel(&level);
    EXPECT_FLOAT_EQ(angle, 180.0F);
    EXPECT_NEAR(level, 0.5F, 1e-5F);
}

// Linear rolloff from min 1 to max 21 makes the gain (21 − d) / 20. Frame 5 puts the source at d =
// 11, so the last sample of that update should be 0.5 × 0.5 = 0.25. Frame 10 puts it at d = 21,
// where it should be silent.
TEST_F(AudioTest, AMovingSourceIsHeardQuieterWithDistance)
{
    StartAudio();
    MakeListener();
    AudioClip* clip = MakeClip(SoundFixtures::Constant(0.5F, kRate, 1), 1, 0, true);
    AudioSource& source = MakeSource(clip);
    source.SetLoop(true);
    source.SetRolloffMode(AudioSource::kRolloffLinear);
    source.SetMinDistance(1.0F);
    source.SetMaxDistance(21.0F);
    Transform& transform = SourceTransform(source);
    transform.SetPosition(Vector3f(0.0F, 0.0F, 1.0F)); // straight ahead: both speakers alike
    source.Play(0);
    for (int frame = 1; frame <= 10; ++frame)
    {
        // The position is set before the time step and the mix, so each update hears the new
        // distance.
        transform.SetPosition(Vector3f(0.0F, 0.0F, 1.0F + 2.0F * static_cast<float>(frame)));
        AdvanceTime(1.0 / 30.0);
        AudioFrame();
        float distance = 1.0F + 2.0F * static_cast<float>(frame);
        // The last sample of each update has the update's gain.
        EXPECT_NEAR(recording->GetSample(frame * kStep - 1, 0), 0.5F * (21.0F - distance) / 20.0F, 1e-4F)
            << "frame " << frame;
    }
}

// This test has no expectations. It passes if the mixer thread's updates and the main thread's
// play, one-shot and destroy calls run 50 rounds side by side without failing. The custom rolloff
// mode makes the mixer use the source's curve copy while the source is torn down.
TEST_F(AudioTest, StoppingHandsTheSourceOverBeforeTheMixerCouldSeeItAgain)
{
    // The mixer runs on another thread all along; sources and one-shots are stopped and destroyed under it.
    StartAudio();
    MakeListener();
    AudioClip* clip = MakeClip(SoundFixtures::Constant(0.5F, kRate, 1), 1, 0, true);
    std::atomic<bool> stop{false};
    std::thread mixer(
        [&]
        {
            while (!stop)
                audio->GetSystem()->Update();
        });
    for (int round = 0; round < 50; ++round)
    {
        AudioSource& source = MakeSource(clip);
        source.SetRolloffMode(AudioSource::kRolloffCustom);
        source.Play(0);
        source.PlayOneShot(*clip, 0.5F);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Destroyed and popped at once, so TearDown does not destroy the same game object a second
        // time.
        DestroyObjectImmediate(gameObjects.back(), true);
        gameObjects.pop_back();
    }
    // The mixer thread is stopped and joined before the test returns, because TearDown destroys
    // the audio manager whose system that thread updates.
    stop = true;
    mixer.join();
}

TEST_F(AudioTest, AStoredSourceReadsBackItsSettingsAndCurves)
{
    StartAudio();
    AudioSource& source = MakeSource(MakeConstantClip(0.5F, 100));
    source.SetVolume(0.25F);
    source.SetPitch(2.0F);
    source.SetLoop(true);
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    source.SetMinDistance(3.0F);
    source.SetMaxDistance(30.0F);
    Keyframe keys[] = {RolloffKey(0.0F, 1.0F), RolloffKey(30.0F, 0.0F)};
    source.GetRolloffCurve().SetKeys(keys, 2);
    std::vector<unsigned char> bytes = WriteObject(source);

    // The copy gets its own game object named "Copy" and is overwritten from the first source's
    // bytes.
    AudioSource& copy = MakeSource(nullptr, "Copy");
    ReadObject(copy, bytes);
    // The clip comes back as the same object, not a copy. Play on awake reads false because
    // MakeSource set it, and the untouched spread curve keeps its key of 0.
    EXPECT_EQ(copy.GetClip(), source.GetClip());
    EXPECT_EQ(copy.GetVolume(), 0.25F);
    EXPECT_EQ(copy.GetPitch(), 2.0F);
    EXPECT_TRUE(copy.GetLoop());
    EXPECT_FALSE(copy.GetPlayOnAwake());
    EXPECT_EQ(copy.GetRolloffMode(), AudioSource::kRolloffCustom);
    EXPECT_EQ(copy.GetMinDistance(), 3.0F);
    EXPECT_EQ(copy.GetMaxDistance(), 30.0F);
    EXPECT_TRUE(copy.GetRolloffCurve().HasSameKeysAndModes(source.GetRolloffCurve()));
    EXPECT_EQ(copy.GetSpreadCurve().GetKey(0).value, 0.0F);
}
