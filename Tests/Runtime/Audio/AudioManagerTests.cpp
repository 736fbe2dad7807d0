/*
 * Tests how the audio manager sets up the sound kit and schedules sources frame by frame. The
 * set-up tests configure the recording output, or the manager through StartAudio's callback, then
 * read back what the kit was asked for and what got logged. They cover a refused output, a refused
 * speaker mode, driver channel limits, buffer sizes, the session category and a machine without
 * drivers. The scheduling tests play sources, step audio frames and look for the first sounding
 * sample in the recording. Others cover suspend and resume, the master volume, group parenting,
 * and restarting the kit after a speaker-mode change.
 */
#include <gtest/gtest.h>

#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The kit counts as running when a system exists and hands out its master channel group; with no
// system the function returns false before calling into it.
bool KitIsRunning(AudioManager& manager)
{
    ChannelGroup* master = nullptr;
    return manager.GetSystem() && manager.GetSystem()->GetMasterChannelGroup(&master) == kSoundOK;
}
} // namespace

TEST_F(AudioTest, AFailingSetUpReportsTheKitsTextAndLeavesEverythingSilent)
{
    // The recording output refuses to open, so set-up fails. The test expects exactly one error
    // entry carrying the kit's text and the manager's source location, the output-init error code,
    // and the system still held.
    recording->SetRefusesOpen(true);
    LogCapture log;
    AudioManager& manager = StartAudio();
    EXPECT_TRUE(log.Contains("FMOD failed to initialize ... The sound output could not be opened.")) << log.Console();
    EXPECT_NE(log.Console().find("(Filename: Runtime/Audio/AudioManager Line: 427)"), std::string::npos)
        << log.Console();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].logType, kLogTypeError);
    EXPECT_EQ(manager.GetLastErrorCode(), kSoundErrOutputInit);
    EXPECT_NE(manager.GetSystem(), nullptr) << "the manager keeps the system it made";

    // Nothing of what follows fails loudly or crashes: the kit answers with failures.
    AudioSource& source = MakeSource(MakeConstantClip(0.5F, 1000));
    source.Play(0);
    source.PlayOneShot(*MakeConstantClip(0.5F, 1000), 1.0F);
    AudioFrame(2);
    audio->FixedUpdate();
    EXPECT_FALSE(source.IsPlaying());
    // After the failed set-up, later calls leave the kit's uninitialized error as the last one.
    EXPECT_EQ(manager.GetLastErrorCode(), kSoundErrUninitialized);
}

TEST_F(AudioTest, WithoutAKitSystemEveryOperationIsANoOp)
{
    // Produced but never loaded: no kit system at all.
    audio = static_cast<AudioManager*>(Produce(ClassID(AudioManager), 0, nullptr, kCreateObjectDefault));
    // The bare manager is registered in the context so the clip, source and listener made below
    // are made while it has no system.
    SetManagerPtrInContext(kAudioManagerSlot, audio);
    AudioClip* clip = MakeConstantClip(0.5F, 1000);
    EXPECT_EQ(clip->GetSound(), nullptr);
    AudioSource& source = MakeSource(clip);
    AudioListener& listener = MakeListener();
    source.Play(0);
    source.PlayOneShot(*clip, 0.5F);
    audio->Update();
    audio->FixedUpdate();
    audio->SetPauseState(2);
    audio->SetPauseState(0);
    audio->SetListenerAttributes(Vector3f(), Vector3f(), Vector3f(), Vector3f());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetWetGroup(), nullptr);
    EXPECT_EQ(listener.GetVelocityUpdateMode(), 0) << "listeners get no updates without a system";
}

TEST_F(AudioTest, ARefusedSpeakerModeOnlyWarns)
{
    LogCapture log;
    // The kit rejects -1 as an invalid parameter. Set-up logs exactly one warning-typed entry and
    // still finishes with the kit running.
    AudioManager& manager = StartAudio([](AudioManager& m) { m.SetDefaultSpeakerMode(-1); });
    ASSERT_EQ(log.Count(), 1u) << log.Console();
    EXPECT_EQ(log.Entries()[0].message,
              std::string("FMOD failed to set speaker mode ... ") + SoundErrorString(kSoundErrInvalidParam));
    EXPECT_EQ(log.Entries()[0].logType, LogTypeFromMode(kLogModeScriptWarning));
    EXPECT_NE(log.Console().find("Line: 364"), std::string::npos);
    EXPECT_TRUE(KitIsRunning(manager));
}

TEST_F(AudioTest, TheSpeakerModeIsLoweredToTheDriversExceptMatrixStereo)
{
    // Each case sets the driver's channel count and a configured mode. 5.1 on a 2-channel driver
    // requests stereo, quad on 1 channel requests mono, stereo on 6 channels stays stereo, and
    // matrix stereo passes unchanged. The manager still reports the configured mode.
    struct Case
    {
        int configured;
        int driverChannels;
        int requested;
    };
    const Case kCases[] = {
        {kSoundSpeakerMode5Point1, 2, kSoundSpeakerModeStereo},
        {kSoundSpeakerModeMatrixStereo, 2, kSoundSpeakerModeMatrixStereo},
        {kSoundSpeakerModeStereo, 6, kSoundSpeakerModeStereo},
        {kSoundSpeakerModeQuad, 1, kSoundSpeakerModeMono},
    };
    for (const Case& c : kCases)
    {
        recording->SetDriver(1, c.driverChannels);
        AudioManager& manager = StartAudio([&](AudioManager& m) { m.SetDefaultSpeakerMode(c.configured); });
        int requested = -1;
        manager.GetSystem()->GetSpeakerMode(&requested);
        EXPECT_EQ(requested, c.requested) << "configured " << c.configured;
        EXPECT_EQ(manager.GetActiveSpeakerMode(), c.configured) << "a complete set-up records the configured mode";
        EXPECT_TRUE(KitIsRunning(manager));
        // The manager is destroyed and its pointer cleared, so the next case's StartAudio makes a
        // fresh one.
        DestroySingleObject(audio);
        audio = nullptr;
    }
}

TEST_F(AudioTest, APhoneDSPBufferSizeReachesTheKitOnlyWhenTheKitCanTakeIt)
{
    struct Case
    {
        int stored;
        uint32_t length;
        bool warns;
    };
    // A stored 0 gives the 1024 length and 512 passes through unchanged. A negative or too large
    // value falls back to 1024 with a warning. In every case the kit reports 4 buffers.
    const Case kCases[] = {{0, 1024, false}, {512, 512, false}, {-5, 1024, true}, {100000, 1024, true}};
    for (const Case& c : kCases)
    {
        LogCapture log;
        AudioManager& manager = StartAudio([&](AudioManager& m) { m.SetPhoneDSPBufferSize(c.stored); });
        uint32_t length = 0;
        int count = 0;
        manager.GetSystem()->GetDSPBufferSize(&length, &count);
        EXPECT_EQ(length, c.length) << c.stored;
        EXPECT_EQ(count, 4) << c.stored;
        EXPECT_EQ(log.Contains("Phone DSP Buffer Size"), c.warns) << c.stored;
        EXPECT_TRUE(KitIsRunning(manager));
        DestroySingleObject(audio);
        audio = nullptr;
    }
}

TEST_F(AudioTest, OverridingOtherAudioAsksForTheSoloSessionWithoutMixing)
{
    // Overriding other audio asks for session category 2 without mixing; otherwise it asks for
    // category 1 with mixing. The speaker is not forced in either case.
    for (bool silencesOthers : {true, false})
    {
        settings->SetOverrideIPodMusic(silencesOthers);
        AudioManager& manager = StartAudio();
        SoundSessionSettings session;
        manager.GetSystem()->GetSessionSettings(&session);
        EXPECT_EQ(session.category, silencesOthers ? 2u : 1u);
        EXPECT_EQ(session.mixesWithOthers, silencesOthers ? 0 : 1);
        EXPECT_EQ(session.forcesSpeaker, 0);
        DestroySingleObject(audio);
        audio = nullptr;
    }
}

TEST_F(AudioTest, AMachineWithoutOutputDriversRunsSilently)
{
    // With zero drivers the manager picks the no-sound output without logging anything. Sources
    // still count as playing, but the recording gets no frames.
    recording->SetDriver(0, 2);
    LogCapture log;
    AudioManager& manager = StartAudio();
    EXPECT_EQ(log.Count(), 0u) << log.Console();
    int output = -1;
    manager.GetSystem()->GetOutput(&output);
    EXPECT_EQ(output, kSoundOutputNoSound);
    AudioSource& source = MakeSource(MakeConstantClip(0.5F, kRate));
    source.Play(0);
    AudioFrame();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(recording->GetFrameCount(), 0) << "nothing reaches the recording";
}

// Two frames put the DSP clock at 2 * kStep. Both plays start in the next frame: the first at that
// clock, the second 700 samples later, where the two 0.25 signals sum to 0.5.
TEST_F(AudioTest, SourcesScheduledInOneFrameStartAtThatFramesClockPlusTheirDelay)
{
    StartAudio();
    AudioSource& first = MakeSource(MakeConstantClip(0.25F, kRate));
    AudioSource& second = MakeSource(MakeConstantClip(0.25F, kRate));
    AudioFrame(2);
    uint64_t clock = 0;
    audio->GetSystem()->GetDSPClock(&clock);
    ASSERT_EQ(clock, uint64_t(2 * kStep));
    first.Play(0);
    second.Play(700);
    EXPECT_TRUE(first.IsPlaying()) << "scheduled counts as playing";
    EXPECT_EQ(FirstSoundingFrame(), -1);
    AudioFrame(3);

    int64_t start = static_cast<int64_t>(clock);
    EXPECT_EQ(FirstSoundingFrame(), start);
    EXPECT_NEAR(recording->GetSample(start + 699, 0), 0.25F, 1e-4F);
    EXPECT_NEAR(recording->GetSample(start + 700, 0), 0.5F, 1e-4F) << "the delayed one joins 700 samples later";
}

TEST_F(AudioTest, ScheduleListKeepsOneEntryPerSourceAndForgetsRemovedOnes)
{
    StartAudio();
    AudioSource& removed = MakeSource(MakeConstantClip(0.5F, kRate), "Removed");
    AudioSource& twice = MakeSource(MakeConstantClip(0.25F, kRate), "Twice");
    // Removing a source drops its pending entry, so it never sounds. Scheduling the same source
    // twice keeps one entry with the later delay, 300 over 200, and at sample 400 only that
    // source's 0.25 is heard.
    removed.Play(0);
    audio->RemoveSource(removed);
    twice.Play(200);
    audio->ScheduleSource(twice, 300);
    AudioFrame(2);
    EXPECT_EQ(FirstSoundingFrame(), 300) << "the later delay holds; the removed source never starts";
    EXPECT_NEAR(recording->GetSample(400, 0), 0.25F, 1e-4F);
}

TEST_F(AudioTest, ASuspensionPausesThePlayingSourcesAndTheReturnPlaysExactlyThoseAgain)
{
    StartAudio();
    AudioSource& playing = MakeSource(MakeConstantClip(0.25F, kRate), "Playing");
    AudioSource& ended = MakeSource(MakeConstantClip(0.5F, 100), "Ended");
    // The ended clip lasts only 100 samples, so it is over within the two frames and is not
    // playing when the suspension starts.
    playing.Play(0);
    ended.Play(0);
    AudioFrame(2);
    ASSERT_TRUE(playing.IsPlaying());
    ASSERT_FALSE(ended.IsPlaying()) << "its clip is over";

    // Pause state 2 suspends the playing sources and remembers only those; state 1 is a plain
    // pause; state 0 resumes the remembered ones. After 2 + 2 + 1 frames, resumed sound begins at
    // sample 5 * kStep.
    audio->SetPauseState(2);
    EXPECT_EQ(audio->GetPauseState(), 2);
    int64_t pausedAt = recording->GetFrameCount();
    AudioFrame(2);
    EXPECT_EQ(FirstSoundingFrame(pausedAt), -1) << "suspended sources are silent";
    audio->SetPauseState(1);
    AudioFrame(1);
    EXPECT_EQ(FirstSoundingFrame(pausedAt), -1) << "a plain pause changes nothing";

    audio->SetPauseState(0);
    AudioFrame(1);
    int64_t resumed = FirstSoundingFrame(pausedAt);
    EXPECT_EQ(resumed, 5 * kStep);
    EXPECT_NEAR(recording->GetSample(resumed + 10, 0), 0.25F, 1e-4F) << "only the playing source came back";
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(ended.IsPlaying());
}

TEST_F(AudioTest, TheVolumeOfTheMasterGroupComesFromTheStoredVolume)
{
    // A stored volume of 0.5 on the master group halves the 0.5 signal to 0.25.
    StartAudio([](AudioManager& m) { m.SetVolume(0.5F); });
    AudioSource& source = MakeSource(MakeConstantClip(0.5F, kRate));
    source.Play(0);
    AudioFrame(1);
    EXPECT_NEAR(recording->GetSample(100, 0), 0.25F, 1e-4F);
    // Each source's groups hang below the manager's parent groups.
    ChannelGroup* parent = nullptr;
    ASSERT_NE(source.GetWetGroup(), nullptr);
    source.GetWetGroup()->GetParent(&parent);
    EXPECT_EQ(parent, audio->GetWetParentGroup());
    source.GetDryGroup()->GetParent(&parent);
    EXPECT_EQ(parent, audio->GetDryParentGroup());
}

TEST_F(AudioTest, AChangedSpeakerModeRestartsTheKitAndRemakesEveryClipsSound)
{
    StartAudio();
    // Streamed from memory, the clip keeps its bytes (a clip decoded whole reads them from its file again).
    AudioClip* clip = MakeClip(SoundFixtures::Constant(0.5F, kRate, 1), 1, AudioClip::kCompressedInMemory, false,
                               SoundFileFormat::Wav, 16);
    AudioSource& source = MakeSource(clip);
    source.Play(0);
    AudioFrame(1);
    // The mono speaker mode plus DidLoad restarts the kit: sources stop and the clip's sound is
    // made again from its kept bytes. A fresh Play then comes out on one channel at the full 0.5.
    audio->SetDefaultSpeakerMode(kSoundSpeakerModeMono);
    audio->DidLoad(kDidLoadFromMainThread);
    int speakerMode = 0;
    audio->GetSystem()->GetSpeakerMode(&speakerMode);
    EXPECT_EQ(speakerMode, kSoundSpeakerModeMono);
    EXPECT_FALSE(source.IsPlaying()) << "sources are not restarted";
    EXPECT_NE(clip->GetSound(), nullptr) << "the clip's sound was made again";
    source.Play(0);
    AudioFrame(1);
    EXPECT_EQ(recording->GetChannels(), 1);
    EXPECT_NEAR(recording->GetSample(10, 0), 0.5F, 1e-4F);
}
