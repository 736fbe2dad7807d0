/*
 * Tests audio listeners, clips and sources against the sound kit through the AudioTest fixture,
 * which starts the manager, steps audio frames and records the mixed output for inspection. The
 * listener tests read back the 3D attributes the manager pushes to the kit. The clip tests check
 * the mode word and decoded format a clip reports, and how a streamed clip makes one sound per
 * concurrent play. The source tests cover play-on-awake through delayed calls, replaying before
 * and after a frame, one-shots, and clips decoded on another thread while the main thread plays.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
// The component's game object must have a Transform, because the found pointer is dereferenced
// directly.
Transform& TransformOf(Component& component)
{
    return *FindComponentOfClass<Transform>(component.GetGameObject());
}

// Reads the velocity the kit holds for listener 0; the null pointers skip position, forward and
// up.
SoundVector KitListenerVelocity(AudioManager& audio)
{
    SoundVector velocity;
    audio.GetSystem()->Get3DListenerAttributes(0, nullptr, &velocity, nullptr, nullptr);
    return velocity;
}
} // namespace

// ---- Listener ----

TEST_F(AudioTest, AListenerReportsItsVelocityInUnitsPerSecond)
{
    StartAudio();
    AudioListener& listener = MakeListener();
    AudioFrame();
    EXPECT_EQ(listener.GetVelocityUpdateMode(), AudioManager::kVelocityEveryFrame);
    EXPECT_EQ(KitListenerVelocity(*audio).x, 0.0F) << "standing still";

    // Moving 1 unit along x in 1/30 s gives a velocity of 1 / (1/30) = 30 units per second.
    TransformOf(listener).SetPosition(Vector3f(1.0F, 0.0F, 0.0F));
    AdvanceTime(1.0 / 30.0);
    AudioFrame();
    SoundVector velocity = KitListenerVelocity(*audio);
    EXPECT_NEAR(velocity.x, 30.0F, 1e-3F);
    EXPECT_EQ(velocity.y, 0.0F);

    // The kit gets forward and up of the rotated transform: turned 90 degrees about y, forward is +x.
    TransformOf(listener).SetRotation(Quaternionf(0.0F, 0.70710678F, 0.0F, 0.70710678F));
    AudioFrame();
    SoundVector forward, up;
    audio->GetSystem()->Get3DListenerAttributes(0, nullptr, nullptr, &forward, &up);
    EXPECT_NEAR(forward.x, 1.0F, 1e-5F);
    EXPECT_NEAR(up.y, 1.0F, 1e-5F);
}

TEST_F(AudioTest, TheCurrentListenerIsTheOneEnabledLast)
{
    StartAudio();
    EXPECT_EQ(audio->GetCurrentListener(), nullptr);
    // Enabling makes a listener current. Disabling the current one falls back to the other enabled
    // one, and enabling it again makes it current again.
    AudioListener& first = MakeListener("First");
    AudioListener& second = MakeListener("Second");
    EXPECT_EQ(audio->GetCurrentListener(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(audio->GetCurrentListener(), &first);
    second.SetEnabled(true);
    EXPECT_EQ(audio->GetCurrentListener(), &second);
}

TEST_F(AudioTest, AListenerBelowARigidBodyMovesOnlyInFixedSteps)
{
    StartAudio();
    GameObject& body = CreateGameObject("Body", {"Rigidbody"});
    gameObjects.push_back(&body);
    AudioListener& listener = MakeListener();
    // Under a rigidbody the listener switches to fixed-step velocity updates, so its velocity
    // changes only when FixedUpdate runs after a fixed step has been taken.
    TransformOf(listener).SetParent(FindComponentOfClass<Transform>(body));
    AudioFrame();
    EXPECT_EQ(listener.GetVelocityUpdateMode(), AudioManager::kVelocityInFixedStep);
    TransformOf(listener).SetPosition(Vector3f(0.0F, 2.0F, 0.0F));
    AudioFrame();
    EXPECT_EQ(KitListenerVelocity(*audio).y, 0.0F) << "a frame without a fixed step changes nothing";
    ASSERT_TRUE(time->StepFixedTime());
    audio->FixedUpdate();
    // The expected velocity is the 2-unit move over one fixed step; for a 0.02 s step that would
    // be 2 / 0.02 = 100.
    EXPECT_NEAR(KitListenerVelocity(*audio).y, 2.0F / time->GetFixedDeltaTime(), 1e-2F);
    // Steps through the remaining fixed steps until StepFixedTime reports none are left.
    while (time->StepFixedTime())
    {
    }
}

// ---- Clips ----

TEST_F(AudioTest, AClipsModeWordFollowsHowItIsHeld)
{
    StartAudio();
    // Each row pairs a storage kind, a sound type and a 3D flag with the exact mode word the clip
    // must report; the second row uses the raw type value 16.
    struct Case
    {
        int stream;
        int type;
        bool is3D;
        uint32_t mode;
    };
    const Case kCases[] = {
        {AudioClip::kCompressedInMemory, kSoundTypeMpeg, true, 0x04008A52},
        {AudioClip::kCompressedInMemory, 16, true, 0x040088D2},
        {AudioClip::kDecompressOnLoad, kSoundTypeWav, true, 0x04008852},
        {AudioClip::kDecompressOnLoad, kSoundTypeWav, false, 0x0400884A},
        {AudioClip::kStreamFromResourceImage, kSoundTypeWav, false, 0x0400884A},
    };
    for (const Case& c : kCases)
    {
        // Each case gets a fresh clip that is destroyed right after its check, so no case sees
        // another's settings.
        AudioClip* clip = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
        clip->SetStorage(c.stream, c.type, c.is3D, false);
        EXPECT_EQ(clip->GetMode(), c.mode) << c.stream << " " << c.type << " " << c.is3D;
        DestroySingleObject(clip);
    }
}

TEST_F(AudioTest, ADecodedClipDropsItsBytesAndKnowsItsFormat)
{
    StartAudio();
    AudioClip* clip = MakeClip(SoundFixtures::Sine(440.0F, 12000, kRate, 2), 2);
    ASSERT_NE(clip->GetSound(), nullptr);
    EXPECT_TRUE(clip->GetAudioData().empty());
    EXPECT_EQ(clip->GetFrequency(), kRate);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_EQ(clip->GetBitsPerSample(), 16);
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.25F);

    // A clip whose data no decoder takes has no sound and no length; its sources stay silent.
    AudioClip* broken = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
    clips.push_back(broken);
    broken->SetAudioData({'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
    EXPECT_FALSE(broken->LoadSound());
    EXPECT_EQ(broken->GetLength(), 0.0F);
    // The failure is visible as the manager's last error code as well as through the false return.
    EXPECT_EQ(audio->GetLastErrorCode(), kSoundErrFormat);
    EXPECT_FALSE(broken->CreateChannel());
}

TEST_F(AudioTest, AStreamedClipHoldsOneSoundPerPlayAtTheSameTime)
{
    StartAudio();
    // Kept compressed in memory as 16-bit WAV, the clip plays as a stream and keeps its bytes.
    // Each concurrent play gets its own stream instance, so three sources give three.
    AudioClip* clip = MakeClip(SoundFixtures::Constant(0.2F, 4 * kStep, 1), 1, AudioClip::kCompressedInMemory, false,
                               SoundFileFormat::Wav, 16);
    EXPECT_FALSE(clip->GetAudioData().empty()) << "a stream from memory keeps its bytes";
    AudioSource& a = MakeSource(clip, "A");
    AudioSource& b = MakeSource(clip, "B");
    AudioSource& c = MakeSource(clip, "C");
    for (AudioSource* source : {&a, &b, &c})
        source->Play(0);
    int firstSlot = a.GetChannel().GetIndex();
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3u);
    AudioFrame(1);
    // Three sources of 0.2 each sum to 0.6 at sample 100.
    EXPECT_NEAR(recording->GetSample(100, 0), 0.6F, 1e-3F) << "three plays at once";

    // When the plays have ended, the next play takes the first instance's channel handle again.
    AudioFrame(5);
    SoundChannel before = clip->CreateChannel();
    // The count staying at 3 shows that the channel reuses an instance instead of making a fourth.
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3u);
    EXPECT_TRUE(before);
    EXPECT_EQ(before.GetIndex(), firstSlot);
    before.Stop();
}

TEST_F(AudioTest, A2DClipGivesChannelsIn2D)
{
    StartAudio();
    // Both clips hold the same constant data, one flat and one spatial. Each channel's mode must
    // carry exactly one of the 2D and 3D bits, matching its clip.
    AudioClip* flat = MakeClip(SoundFixtures::Constant(0.5F, 100, 1), 1, 0, false);
    AudioClip* spatial = MakeClip(SoundFixtures::Constant(0.5F, 100, 1), 1, 0, true);
    uint32_t mode = 0;
    SoundChannel channel = flat->CreateChannel();
    channel.GetMode(&mode);
    EXPECT_EQ(mode & (kSound2D | kSound3D), uint32_t(kSound2D));
    channel = spatial->CreateChannel();
    channel.GetMode(&mode);
    EXPECT_EQ(mode & (kSound2D | kSound3D), uint32_t(kSound3D));
}

// ---- Sources ----

TEST_F(AudioTest, PlayOnAwakeStartsTheSourceAtTheNextDelayedCalls)
{
    StartAudio();
    AudioClip* clip = MakeConstantClip(0.5F, kRate);
    // Play-on-awake is deferred: the source is not playing until the delayed-call manager runs its
    // startup-frame calls, and then it sounds from frame 0.
    GameObject& gameObject = CreateGameObject("Awake", {"AudioSource"});
    gameObjects.push_back(&gameObject);
    AudioSource& source = *FindComponentOfClass<AudioSource>(gameObject);
    source.SetClip(clip);
    EXPECT_FALSE(source.IsPlaying());
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_TRUE(source.IsPlaying());
    AudioFrame();
    EXPECT_EQ(FirstSoundingFrame(), 0);

    // Cleared before the call runs, it does not play; disabling stops the source.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    // Play-on-awake is cleared before the next delayed-call run, so re-enabling leaves nothing
    // queued that starts playing.
    source.SetPlayOnAwake(false);
    source.SetEnabled(true);
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayBeforeTheNextUpdateResumesTheScheduledChannel)
{
    StartAudio();
    AudioSource& source = MakeSource(MakeConstantClip(0.5F, kRate));
    // The first Play only schedules the channel. A second Play before any audio frame unpauses
    // that same channel instead of making a new one.
    source.Play(0);
    SoundChannel scheduled = source.GetChannel();
    source.Play(0);
    EXPECT_EQ(source.GetChannel(), scheduled) << "unpaused at once, not made anew";
    AudioFrame();
    // Once started, a new Play starts a new channel from the beginning.
    source.Play(0);
    EXPECT_FALSE(source.GetChannel() == scheduled);
    bool playing = false;
    // The old handle now answers with an invalid-handle error, so the earlier channel was
    // released.
    EXPECT_EQ(scheduled.IsPlaying(&playing), kSoundErrInvalidHandle);
}

TEST_F(AudioTest, OneShotsPlayAtOnceAtTheirOwnVolumeAndLeaveWhenTheyEnd)
{
    StartAudio();
    // The clip is kStep / 2 samples long, shorter than one frame step, so the shot is over after
    // the first frame.
    AudioClip* clip = MakeConstantClip(0.5F, kStep / 2);
    AudioSource& source = MakeSource(clip);
    source.SetVolume(0.8F);
    source.SetLoop(true);
    // The shot's volume is the source volume times the shot's scale: 0.8 * 0.5 = 0.4. After
    // SetVolume(1.0) it follows to 1.0 * 0.5 = 0.5.
    source.PlayOneShot(*clip, 0.5F);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    SoundChannel shot = source.GetOneShots()[0]->channel;
    float volume = 0.0F;
    shot.GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.4F);
    uint32_t mode = 0;
    shot.GetMode(&mode);
    // Looping set on the source does not carry over to the shot.
    EXPECT_TRUE(mode & kSoundLoopOff) << "one-shots never loop";
    source.SetVolume(1.0F);
    shot.GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5F);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots alone are not playing";

    AudioFrame(1);
    EXPECT_EQ(FirstSoundingFrame(), 0) << "no scheduling for one-shots";
    // The shot ended during the first frame, and the second update removes it from the list.
    AudioFrame(1);
    EXPECT_TRUE(source.GetOneShots().empty()) << "an ended one-shot is dropped at the next update";
}

TEST_F(AudioTest, ClipsLoadedOnAnotherThreadMakeTheirSoundsThereWhileTheMainThreadPlays)
{
    StartAudio();
    // Even indices get a valid WAV and odd ones eight bytes no decoder takes. Each clip decodes on
    // the loader thread through DidLoadThreaded while the main loop plays and records failures of
    // its own.
    std::vector<unsigned char> good =
        SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.1F, 2000, 1), 1, kRate);
    std::vector<AudioClip*> loaded(8);
    for (AudioClip*& clip : loaded)
        clip = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
    // Half of them fail, so that the loading thread records failures while the main thread does too.
    std::thread loader(
        [&]
        {
            for (size_t i = 0; i < loaded.size(); ++i)
            {
                if (i % 2 == 0)
                    loaded[i]->SetAudioData(std::vector<uint8_t>(good.begin(), good.end()));
                else
                    loaded[i]->SetAudioData({1, 2, 3, 4, 5, 6, 7, 8});
                loaded[i]->DidLoadThreaded();
            }
        });
    AudioClip* mine = MakeConstantClip(0.5F, kRate);
    AudioSource& source = MakeSource(mine);
    for (int frame = 0; frame < 20; ++frame)
    {
        source.Play(0);
        // PlaySound with no sound fails, which records an error on the main thread while the
        // loader may be recording its own.
        EXPECT_FALSE(audio->PlaySound(nullptr, true)) << "a failure the main thread records";
        AudioFrame();
    }
    // After the join, exactly the even-indexed clips must have a sound. They are added to clips
    // only now, once the loader no longer touches them.
    loader.join();
    for (size_t i = 0; i < loaded.size(); ++i)
    {
        EXPECT_EQ(loaded[i]->GetSound() != nullptr, i % 2 == 0) << i;
        clips.push_back(loaded[i]);
    }
}
