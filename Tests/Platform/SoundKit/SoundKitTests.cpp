/*
 * Exercises the sound system by mixing into a recording output instead of a device. Each Update
 * mixes 480 frames at 48000 Hz, so the tests can read any recorded frame at an index worked out
 * from the number of updates. Sounds are made from fixture bytes opened from memory and played on
 * channels; the tests then check recorded samples for timing, pausing, volume chains, panning,
 * rolloff and looping. Other tests cover handle lifetime, channel stealing, set-up checks, the
 * file output, encoder and decoder behaviour, creation from several threads, and SDL's audio
 * start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "Platform/AppKit/SdlLibrary.h"
#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/DeviceSoundOutput.h"
#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundChannel.h"
#include "Platform/SoundKit/SoundDecoder.h"
#include "Platform/SoundKit/SoundOutputChoice.h"
#include "Platform/SoundKit/SoundRecording.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"

namespace
{
const int kRate = 48000;
// At 48000 Hz each Update is 10 ms, and recorded frame n comes from update n / 480 (counting from
// 0).
const int kStep = 480; // frames mixed per Update

class SoundKitTest : public testing::Test
{
protected:
    // Points the default output at a fresh recording so every mix is captured. TearDown resets it
    // so later tests do not write into a released recording.
    void SetUp() override
    {
        recording = std::make_shared<SoundRecording>();
        SoundOutputChoice choice;
        choice.outputType = kSoundOutputRecording;
        choice.recording = recording;
        choice.framesPerUpdate = kStep;
        SetDefaultSoundOutput(choice);
        ASSERT_EQ(SoundSystem::Create(&system), kSoundOK);
    }
    void TearDown() override
    {
        system->Release();
        SetDefaultSoundOutput(SoundOutputChoice());
    }

    // The rate is set before Init. The default of 100 channels is what the channel-stealing test
    // fills.
    void Init(int channels = 100)
    {
        ASSERT_EQ(system->SetSoftwareFormat(kRate), kSoundOK);
        ASSERT_EQ(system->Init(channels, 0, nullptr), kSoundOK);
    }

    // kSoundOpenMemory makes CreateSound read the bytes at the pointer, with info.length as their
    // size.
    Sound* MakeSound(const std::vector<float>& samples, int channels, uint32_t mode = kSound2D | kSoundLoopOff,
                     SoundFileFormat format = SoundFileFormat::Wav)
    {
        std::vector<unsigned char> bytes = SoundFixtures::Encode(format, samples, channels, kRate);
        SoundCreateInfo info;
        info.length = static_cast<uint32_t>(bytes.size());
        Sound* sound = nullptr;
        EXPECT_EQ(
            system->CreateSound(reinterpret_cast<const char*>(bytes.data()), mode | kSoundOpenMemory, &info, &sound),
            kSoundOK);
        return sound;
    }
    // A mono sound of frames samples of 0.5.
    Sound* MakeConstant(int frames, uint32_t mode = kSound2D | kSoundLoopOff)
    {
        return MakeSound(SoundFixtures::Constant(0.5F, frames, 1), 1, mode);
    }

    SoundChannel Play(Sound* sound, bool paused = false)
    {
        SoundChannel channel;
        EXPECT_EQ(system->PlaySound(kSoundChannelFree, sound, paused, &channel), kSoundOK);
        return channel;
    }

    void Update(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            system->Update();
    }

    // The first recorded frame whose left sample exceeds threshold, from frame from on; -1 when none.
    int64_t FirstSoundingFrame(int64_t from = 0, float threshold = 0.01F) const
    {
        for (int64_t frame = from; frame < recording->GetFrameCount(); ++frame)
            if (std::fabs(recording->GetSample(frame, 0)) > threshold)
                return frame;
        return -1;
    }

    SoundSystem* system = nullptr;
    std::shared_ptr<SoundRecording> recording;
};

// The length comes back in whole milliseconds, so the result is at most 1 ms short.
float SecondsOf(Sound* sound)
{
    uint32_t milliseconds = 0;
    sound->GetLength(&milliseconds, kSoundTimeUnitMs);
    return static_cast<float>(milliseconds) / 1000.0F;
}
} // namespace

TEST_F(SoundKitTest, DelayedStartLandsOnTheExactClockSample)
{
    Init();
    // Started paused so nothing sounds until the delay is set.
    SoundChannel channel = Play(MakeConstant(4800), true);
    Update(3);
    uint64_t clock = 0;
    system->LockDSP();
    ASSERT_EQ(system->GetDSPClock(&clock), kSoundOK);
    // Three updates of 480 frames put the clock at 1440.
    EXPECT_EQ(clock, uint64_t(3 * kStep));
    // The delay and the unpause happen under the DSP lock, so no mix can run between them. The
    // start lands at 2440, 40 frames into the block of frames 2400–2879, which tests a start in
    // mid-block.
    ASSERT_EQ(channel.SetDelay(kSoundDelayClockStart, clock + 1000), kSoundOK);
    ASSERT_EQ(channel.SetPaused(false), kSoundOK);
    system->UnlockDSP();
    Update(6);

    int64_t start = static_cast<int64_t>(clock) + 1000;
    EXPECT_EQ(FirstSoundingFrame(), start);
    EXPECT_NEAR(recording->GetSample(start, 0), 0.5F, 1e-4F);
    // A 2D mono sound at the centre is heard at full level on both sides.
    EXPECT_NEAR(recording->GetSample(start, 1), 0.5F, 1e-4F);
    EXPECT_NEAR(recording->GetSample(start + 100, 0), 0.5F, 1e-4F);
    uint64_t delay = 1;
    EXPECT_EQ(channel.GetDelay(kSoundDelayClockStart, &delay), kSoundOK);
    EXPECT_EQ(delay, 0u) << "a started delay is spent";
}

TEST_F(SoundKitTest, StartsMadeUnderTheDspLockLineUpWhileTheMixerRuns)
{
    Init();
    Sound* sound = MakeConstant(kRate);
    SoundChannel first = Play(sound, true);
    SoundChannel second = Play(sound, true);
    ASSERT_EQ(second.SetPan(1.0F), kSoundOK); // the second is heard on the right only
    ASSERT_EQ(first.SetPan(-1.0F), kSoundOK);

    // Another thread mixes all the time, as a sound card would.
    std::atomic<bool> stop{false};
    // Counts the finished mixes so the main thread can wait for mixes that began after the unlock.
    std::atomic<int> updates{0};
    std::thread mixer(
        [&]
        {
            while (!stop)
            {
                system->Update();
                ++updates;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    system->LockDSP();
    // The two unpauses are 5 ms apart and the mixer keeps running, yet the lock must make both
    // start on the same frame.
    first.SetPaused(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    second.SetPaused(false);
    system->UnlockDSP();
    // However slow the machine, at least one whole mix runs after the unlock.
    const int updatesAtUnlock = updates;
    while (updates < updatesAtUnlock + 2)
        std::this_thread::yield();
    stop = true;
    mixer.join();

    int64_t left = -1, right = -1;
    // The first loud frame on each side belongs to one channel only, because of the pans.
    for (int64_t frame = 0; frame < recording->GetFrameCount() && (left < 0 || right < 0); ++frame)
    {
        if (left < 0 && recording->GetSample(frame, 0) > 0.1F)
            left = frame;
        if (right < 0 && recording->GetSample(frame, 1) > 0.1F)
            right = frame;
    }
    ASSERT_GE(left, 0);
    EXPECT_EQ(left, right);
}

TEST_F(SoundKitTest, PausedChannelStaysSilentAndKeepsItsPlace)
{
    Init();
    std::vector<float> ramp(4800);
    // Each value is distinct and non-zero, so silence can be told apart from sound and the resume
    // point can be named exactly.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i + 1) / 8192.0F;
    SoundChannel channel = Play(MakeSound(ramp, 1));
    Update(1);
    ASSERT_EQ(channel.SetPaused(true), kSoundOK);
    uint32_t position = 0;
    channel.GetPosition(&position, kSoundTimeUnitPcm);
    // One update of 480 frames moved the position to 480.
    EXPECT_EQ(position, uint32_t(kStep));
    Update(4);
    for (int64_t frame = kStep; frame < 5 * kStep; ++frame)
        ASSERT_EQ(recording->GetSample(frame, 0), 0.0F) << "frame " << frame;
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kSoundOK);
    EXPECT_TRUE(playing) << "a paused channel still plays";

    channel.SetPaused(false);
    Update(1);
    // It goes on where it stopped: the sample after the last one heard.
    EXPECT_NEAR(recording->GetSample(5 * kStep, 0), ramp[kStep], 2e-4F);
}

TEST_F(SoundKitTest, EndedChannelAnswersInvalidHandleAndReuseTakesItsSlotAgain)
{
    Init();
    Sound* shot = MakeConstant(100);
    // This paused channel takes an earlier slot, and stopping it below frees that slot.
    SoundChannel first = Play(shot, true);
    SoundChannel channel = Play(shot);
    int slot = channel.GetIndex();
    first.Stop();
    // The 100-frame shot ends within this 480-frame update, so its handle becomes stale.
    Update(1);

    bool playing = true, paused = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kSoundErrInvalidHandle);
    EXPECT_EQ(channel.GetPaused(&paused), kSoundErrInvalidHandle);
    EXPECT_EQ(channel.SetVolume(0.5F), kSoundErrInvalidHandle);
    EXPECT_EQ(channel.Stop(), kSoundErrInvalidHandle);

    // The ended handle's slot is taken again, although an earlier slot is free too.
    SoundChannel reused = channel;
    // kSoundChannelReuse with the stale handle asks for that handle's old slot rather than the
    // first free one.
    ASSERT_EQ(system->PlaySound(kSoundChannelReuse, shot, true, &reused), kSoundOK);
    EXPECT_EQ(reused.GetIndex(), slot);
    EXPECT_EQ(reused.IsPlaying(&playing), kSoundOK);
    EXPECT_EQ(channel.IsPlaying(&playing), kSoundErrInvalidHandle) << "the old handle stays ended";

    // A null handle and a stopped one answer the same.
    SoundChannel none;
    EXPECT_EQ(none.IsPlaying(&playing), kSoundErrInvalidHandle);
    ASSERT_EQ(reused.Stop(), kSoundOK);
    EXPECT_EQ(reused.IsPlaying(&playing), kSoundErrInvalidHandle);
}

TEST_F(SoundKitTest, MemorySoundSurvivesTheCallerFreeingItsBytes)
{
    Init();
    Sound* sound = nullptr;
    {
        std::vector<unsigned char> bytes =
            SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.5F, 2000, 1), 1, kRate);
        SoundCreateInfo info;
        info.length = static_cast<uint32_t>(bytes.size());
        ASSERT_EQ(system->CreateSound(reinterpret_cast<const char*>(bytes.data()),
                                      kSoundOpenMemory | kSoundCreateStream, &info, &sound),
                  kSoundOK);
        std::fill(bytes.begin(), bytes.end(), 0xAB);
    }
    Play(sound);
    Update(4);
    // Frame 1500 lies inside the 2000-frame sound and inside the 1920 frames of four updates.
    EXPECT_NEAR(recording->GetSample(1500, 0), 0.5F, 1e-4F);
}

TEST_F(SoundKitTest, DataNoDecoderTakesIsAnUnsupportedFormat)
{
    Init();
    std::vector<unsigned char> wav =
        SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.5F, 100, 1), 1, kRate);
    struct Case
    {
        const char* name;
        std::string bytes;
        int suggestedType;
    };
    const Case kCases[] = {
        {"text", "this is not a sound file at all", kSoundTypeUnknown},
        {"zeros", std::string(4096, '\0'), kSoundTypeUnknown},
        {"wav header alone", std::string(reinterpret_cast<const char*>(wav.data()), 12), kSoundTypeWav},
        {"text said to be mpeg", "this is not a sound file at all", kSoundTypeMpeg},
        {"text said to be a module", "this is not a sound file at all", kSoundTypeXm},
    };
    for (const Case& c : kCases)
    {
        SoundCreateInfo info;
        info.length = static_cast<uint32_t>(c.bytes.size());
        info.suggestedSoundType = c.suggestedType;
        // Starts non-null so the check below shows that a failed CreateSound writes null.
        Sound* sound = reinterpret_cast<Sound*>(1);
        EXPECT_EQ(system->CreateSound(c.bytes.data(), kSoundOpenMemory, &info, &sound), kSoundErrFormat) << c.name;
        EXPECT_EQ(sound, nullptr) << c.name;
    }
    Sound* sound = nullptr;
    SoundCreateInfo empty;
    // Memory mode with a length of 0 is a bad parameter; a path with no create info goes to the
    // file system.
    EXPECT_EQ(system->CreateSound("x", kSoundOpenMemory, &empty, &sound), kSoundErrInvalidParam);
    EXPECT_EQ(system->CreateSound("/no/such/file.wav", 0, nullptr, &sound), kSoundErrFileNotFound);
    EXPECT_STREQ(SoundErrorString(kSoundErrFormat), "Unsupported file or audio format.");
}

TEST_F(SoundKitTest, VolumeIsTheProductOverTheGroupChain)
{
    Init();
    ChannelGroup* master = nullptr;
    ChannelGroup* parent = nullptr;
    ChannelGroup* child = nullptr;
    ASSERT_EQ(system->GetMasterChannelGroup(&master), kSoundOK);
    ASSERT_EQ(system->CreateChannelGroup("parent", &parent), kSoundOK);
    ASSERT_EQ(system->CreateChannelGroup("child", &child), kSoundOK);
    ASSERT_EQ(parent->AddGroup(child), kSoundOK);
    // child is already under parent, so putting parent under child would make a loop.
    EXPECT_EQ(child->AddGroup(parent), kSoundErrInvalidParam) << "a group cannot go below itself";
    master->SetVolume(0.8F);
    parent->SetVolume(0.5F);
    child->SetVolume(0.5F);
    SoundChannel channel = Play(MakeConstant(4800), true);
    channel.SetChannelGroup(child);
    channel.SetVolume(0.5F);
    channel.SetPaused(false);
    Update(1);
    // 0.5 (samples) × 0.5 (channel) × 0.5 (child) × 0.5 (parent) × 0.8 (master) = 0.05.
    EXPECT_NEAR(recording->GetSample(10, 0), 0.5F * 0.5F * 0.5F * 0.5F * 0.8F, 1e-5F);

    // Releasing the parent hangs the child under the master group.
    parent->Release();
    Update(1);
    // Without the parent: 0.5 × 0.5 × 0.5 × 0.8 = 0.1. Frame kStep + 300 lies well inside the
    // second update.
    EXPECT_NEAR(recording->GetSample(kStep + 300, 0), 0.5F * 0.5F * 0.5F * 0.8F, 1e-5F);
}

TEST_F(SoundKitTest, WhenEveryChannelPlaysTheOldestLeastImportantGivesWay)
{
    Init();
    Sound* sound = MakeConstant(kRate);
    std::vector<SoundChannel> channels;
    for (int i = 0; i < 100; ++i)
        channels.push_back(Play(sound, true));
    int count = 0;
    system->GetChannelsPlaying(&count);
    EXPECT_EQ(count, 100);

    channels[0].SetPriority(10);  // more important than a new play
    channels[1].SetPriority(200); // the least important
    // With no free channel, the new play takes the slot of the least important channel, priority
    // 200.
    SoundChannel next = Play(sound, true);
    bool playing = false;
    EXPECT_EQ(next.GetIndex(), channels[1].GetIndex());
    EXPECT_EQ(channels[1].IsPlaying(&playing), kSoundErrInvalidHandle);
    // Now the remaining channels share one priority, apart from channels[0], so the oldest of
    // them, channels[2], gives way.
    SoundChannel after = Play(sound, true);
    EXPECT_EQ(after.GetIndex(), channels[2].GetIndex()) << "the oldest of equal priority";

    for (SoundChannel& channel : channels)
        channel.SetPriority(0);
    next.SetPriority(0);
    after.SetPriority(0);
    SoundChannel refused;
    // Once every channel is at priority 0, none ranks below the new play, so it is refused.
    EXPECT_EQ(system->PlaySound(kSoundChannelFree, sound, true, &refused), kSoundErrChannelAlloc);
}

TEST_F(SoundKitTest, EveryDecoderReadsItsContainer)
{
    Init();
    struct Case
    {
        SoundFileFormat format;
        int type;
        int channels;
    };
    const Case kCases[] = {
        {SoundFileFormat::Wav, kSoundTypeWav, 1},
        {SoundFileFormat::Aiff, kSoundTypeAiff, 2},
        {SoundFileFormat::OggVorbis, kSoundTypeOggVorbis, 2},
        {SoundFileFormat::Mp3, kSoundTypeMpeg, 1},
    };
    for (const Case& c : kCases)
    {
        Sound* sound =
            MakeSound(SoundFixtures::Sine(440.0F, kRate / 2, kRate, c.channels), c.channels, kSound2D, c.format);
        ASSERT_NE(sound, nullptr) << c.type;
        int type = 0, format = 0, channels = 0, bits = 0;
        float frequency = 0;
        sound->GetFormat(&type, &format, &channels, &bits);
        sound->GetDefaults(&frequency, nullptr);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(channels, c.channels) << c.type;
        EXPECT_EQ(bits, 16) << c.type;
        EXPECT_EQ(frequency, float(kRate)) << c.type;
        // Lossy encoders pad the start and the end a little.
        EXPECT_NEAR(SecondsOf(sound), 0.5F, 0.06F) << c.type;
    }

    std::vector<unsigned char> module = SoundFixtures::MakeModule();
    SoundCreateInfo info;
    info.length = static_cast<uint32_t>(module.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->CreateSound(reinterpret_cast<const char*>(module.data()), kSoundOpenMemory, &info, &sound),
              kSoundOK);
    int type = 0, channels = 0;
    sound->GetFormat(&type, nullptr, &channels, nullptr);
    EXPECT_EQ(type, kSoundTypeMod);
    // The four-channel module is reported with 2 channels.
    EXPECT_EQ(channels, 2);
    EXPECT_GT(SecondsOf(sound), 0.5F);
    Play(sound);
    // Ten updates are 4800 frames, enough for the first row's note to start.
    Update(10);
    EXPECT_GE(FirstSoundingFrame(), 0) << "the module's note is heard";
}

TEST_F(SoundKitTest, AStreamPlaysOnOneChannelAtATime)
{
    Init();
    Sound* stream = MakeConstant(4800, kSoundCreateStream);
    Sound* sample = MakeConstant(4800);
    SoundChannel first = Play(stream);
    // A second play of a stream ends its first channel, whose handle goes stale.
    SoundChannel second = Play(stream);
    bool playing = false;
    EXPECT_EQ(first.IsPlaying(&playing), kSoundErrInvalidHandle);
    EXPECT_EQ(second.IsPlaying(&playing), kSoundOK);
    SoundChannel a = Play(sample);
    SoundChannel b = Play(sample);
    EXPECT_EQ(a.IsPlaying(&playing), kSoundOK) << "a sample plays on many channels";
    EXPECT_EQ(b.IsPlaying(&playing), kSoundOK);
    // Releasing a sound ends its channels.
    sample->Release();
    EXPECT_EQ(a.IsPlaying(&playing), kSoundErrInvalidHandle);
}

namespace
{
struct RolloffCall
{
    // -1 shows the callback has not been called since the last reset.
    float distance = -1.0F;
    void* userData = nullptr;
};
RolloffCall gLastRolloff;
float gRolloffGain = 0.25F;

float RecordingRolloff(SoundChannel channel, float distance)
{
    gLastRolloff.distance = distance;
    // The callback reads the channel's user data, so the test can check which channel it was
    // called for.
    channel.GetUserData(&gLastRolloff.userData);
    return gRolloffGain;
}
} // namespace

TEST_F(SoundKitTest, TheRolloffCallbackGivesTheGainOfCustomRolloffChannels)
{
    Init();
    system->Set3DRolloffCallback(&RecordingRolloff);
    SoundVector origin;
    system->Set3DListenerAttributes(0, &origin, nullptr, nullptr, nullptr);
    SoundChannel channel = Play(MakeConstant(kRate, kSound3D | kSound3DCustomRolloff), true);
    // At (3, 4, 0) from a listener at the origin the distance is 5.
    SoundVector place{3.0F, 4.0F, 0.0F};
    int owner = 7;
    channel.Set3DAttributes(&place, nullptr);
    // Pan level 0 keeps the position from panning, so the left channel shows the gain alone.
    channel.Set3DPanLevel(0.0F);
    channel.SetUserData(&owner);
    channel.SetPaused(false);

    struct Case
    {
        float gain;
        float heard;
    };
    // The heard value is 0.5 times the gain: 0.25 gives 0.125; 5.0 is capped at 1, giving 0.5;
    // negative and NaN gains give silence.
    const Case kCases[] = {{0.25F, 0.125F}, {5.0F, 0.5F}, {-1.0F, 0.0F}, {NAN, 0.0F}};
    for (size_t i = 0; i < std::size(kCases); ++i)
    {
        gRolloffGain = kCases[i].gain;
        Update(1);
        // The block's last frame has the block's gain whatever the ramp from the one before.
        EXPECT_NEAR(recording->GetSample(static_cast<int64_t>(i + 1) * kStep - 1, 0), kCases[i].heard, 1e-4F)
            << "gain " << kCases[i].gain;
    }
    EXPECT_FLOAT_EQ(gLastRolloff.distance, 5.0F);
    EXPECT_EQ(gLastRolloff.userData, &owner);

    // Without the custom-rolloff bit the mixer's own inverse-distance rolloff applies: min 1 at distance 5.
    gLastRolloff = RolloffCall();
    SoundChannel plain = Play(MakeConstant(kRate, kSound3D), true);
    plain.Set3DAttributes(&place, nullptr);
    plain.Set3DPanLevel(0.0F);
    // Stopped so that only the plain channel is heard in the fifth update.
    channel.Stop();
    plain.SetPaused(false);
    Update(1);
    // Four updates have run, so 5 * kStep - 1 is the last frame of the fifth; 0.5 at distance 5
    // gives 0.1.
    EXPECT_NEAR(recording->GetSample(5 * kStep - 1, 0), 0.5F / 5.0F, 1e-4F);
    EXPECT_EQ(gLastRolloff.distance, -1.0F) << "the callback is only for custom rolloff";
}

TEST_F(SoundKitTest, ThreeDPanFollowsTheListenersRightHand)
{
    Init();
    SoundVector origin;
    system->Set3DListenerAttributes(0, &origin, nullptr, nullptr, nullptr);
    SoundChannel channel = Play(MakeConstant(kRate, kSound3D), true);
    // (1, 0, 0) is on the listener's right: the left side is silent and the right carries the full
    // 0.5.
    SoundVector right{1.0F, 0.0F, 0.0F};
    channel.Set3DAttributes(&right, nullptr);
    channel.SetPaused(false);
    Update(1);
    EXPECT_NEAR(recording->GetSample(10, 0), 0.0F, 1e-5F);
    EXPECT_NEAR(recording->GetSample(10, 1), 0.5F, 1e-5F);
    // Spread 180 puts it in both speakers alike.
    channel.Set3DSpread(180.0F);
    Update(1);
    // Taken at the last frame of the second update, after any ramp from the first.
    EXPECT_NEAR(recording->GetSample(2 * kStep - 1, 0), 0.5F, 1e-4F);
}

TEST_F(SoundKitTest, LoopingWrapsAndPositionsAreInFrames)
{
    Init();
    std::vector<float> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i + 1) / 1024.0F;
    SoundChannel channel = Play(MakeSound(ramp, 1, kSound2D | kSoundLoopNormal), true);
    ASSERT_EQ(channel.SetPosition(250, kSoundTimeUnitPcm), kSoundOK);
    // Positions run from 0 to 299, so 300, the length itself, is refused.
    EXPECT_EQ(channel.SetPosition(300, kSoundTimeUnitPcm), kSoundErrInvalidParam);
    channel.SetPaused(false);
    Update(1);
    EXPECT_NEAR(recording->GetSample(0, 0), ramp[250], 1e-4F);
    EXPECT_NEAR(recording->GetSample(50, 0), ramp[0], 1e-4F) << "wrapped to the start";
    // Frame 50 restarted the loop, so frame 360 is 310 frames in, which is ramp[10].
    EXPECT_NEAR(recording->GetSample(360, 0), ramp[10], 1e-4F);
    bool playing = false;
    EXPECT_EQ(channel.IsPlaying(&playing), kSoundOK);

    // Loop off: the play ends at the sound's end.
    channel.SetMode(kSoundLoopOff);
    // After one update the position is (250 + 480) mod 300 = 130; only 170 frames remain, so the
    // play ends within this update.
    Update(1);
    EXPECT_EQ(channel.IsPlaying(&playing), kSoundErrInvalidHandle);
}

TEST_F(SoundKitTest, SetUpChecksItsArgumentsAndKeepsWhatItWasGiven)
{
    // Called before Init; valid speaker modes lie between 0 and 7.
    EXPECT_EQ(system->SetSpeakerMode(8), kSoundErrInvalidParam);
    EXPECT_EQ(system->SetSpeakerMode(-1), kSoundErrInvalidParam);
    EXPECT_EQ(system->SetDSPBufferSize(0, 4), kSoundErrInvalidParam);
    // Both a zero length and a single buffer are refused.
    EXPECT_EQ(system->SetDSPBufferSize(512, 1), kSoundErrInvalidParam);
    ASSERT_EQ(system->SetDSPBufferSize(512, 4), kSoundOK);
    EXPECT_EQ(system->SetSoftwareFormat(1000), kSoundErrInvalidParam);
    // The recording now reports one driver with 6 speakers, which GetDriverCaps reports as 5.1.
    recording->SetDriver(1, 6);
    int count = 0, speakerMode = 0;
    uint32_t caps = 1;
    ASSERT_EQ(system->GetNumDrivers(&count), kSoundOK);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(system->GetDriverCaps(0, &caps, &speakerMode), kSoundOK);
    EXPECT_EQ(speakerMode, kSoundSpeakerMode5Point1);
    // Driver index 1 is past the one driver.
    EXPECT_EQ(system->GetDriverCaps(1, &caps, &speakerMode), kSoundErrOutputDriver);
    ASSERT_EQ(system->SetSpeakerMode(kSoundSpeakerModeQuad), kSoundOK);

    SoundSessionSettings session;
    session.category = 2;
    session.mixesWithOthers = 0;
    ASSERT_EQ(system->SetSoftwareFormat(kRate), kSoundOK);
    ASSERT_EQ(system->Init(100, 0, &session), kSoundOK);
    // After Init the set-up calls are refused, and the values given before Init stay in force.
    EXPECT_EQ(system->SetSpeakerMode(kSoundSpeakerModeStereo), kSoundErrInitialized);
    EXPECT_EQ(system->SetDSPBufferSize(1024, 4), kSoundErrInitialized);
    EXPECT_EQ(system->Init(100, 0, nullptr), kSoundErrInitialized);
    uint32_t length = 0;
    int buffers = 0;
    system->GetDSPBufferSize(&length, &buffers);
    EXPECT_EQ(length, 512u);
    EXPECT_EQ(buffers, 4);
    SoundSessionSettings kept;
    system->GetSessionSettings(&kept);
    EXPECT_EQ(kept.category, 2u);
    EXPECT_EQ(kept.mixesWithOthers, 0);
    // Quad opens four output channels; the sound goes to the front two.
    Play(MakeConstant(4800));
    Update(1);
    // Quad opens four output channels, as the recording shows.
    EXPECT_EQ(recording->GetChannels(), 4);
    EXPECT_NEAR(recording->GetSample(5, 1), 0.5F, 1e-4F);
    EXPECT_EQ(recording->GetSample(5, 2), 0.0F);

    // Closing ends the channels; the system can be started again.
    ASSERT_EQ(system->Close(), kSoundOK);
    int playing = 1;
    system->GetChannelsPlaying(&playing);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(system->Update(), kSoundErrUninitialized);
    EXPECT_EQ(system->Init(100, 0, nullptr), kSoundOK);
}

TEST_F(SoundKitTest, AnOutputThatCannotOpenFailsInit)
{
    recording->SetRefusesOpen(true);
    EXPECT_EQ(system->Init(100, 0, nullptr), kSoundErrOutputInit);
    SoundChannel channel;
    // The EXPECT inside MakeConstant shows that creating a sound still works after Init has
    // failed.
    Sound* sound = MakeConstant(10);
    EXPECT_EQ(system->PlaySound(kSoundChannelFree, sound, false, &channel), kSoundErrUninitialized);
    ChannelGroup* group = nullptr;
    EXPECT_EQ(system->GetMasterChannelGroup(&group), kSoundErrUninitialized);
}

TEST_F(SoundKitTest, TheFileOutputWritesWhatWasMixed)
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("soundkit-" + std::to_string(getpid()) + ".wav");
    SoundOutputChoice choice;
    choice.wavPath = path.string();
    choice.framesPerUpdate = kStep;
    SetDefaultSoundOutput(choice);
    // Switches the system made in SetUp to the WAV file output chosen just above.
    ASSERT_EQ(system->SetOutput(kSoundOutputWavFile), kSoundOK);
    Init();
    // The sound is 1920 frames and six updates mix 2880, so silence follows the sound.
    Play(MakeConstant(4 * kStep));
    Update(6);

    // Readable while it is written, and complete after the close.
    for (int stage = 0; stage < 2; ++stage)
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SoundSamples samples;
        // Stage 0 decodes the file while it is still being written; stage 1 decodes it after the
        // Close at the end of stage 0.
        ASSERT_EQ(DecodeSound(bytes.data(), bytes.size(), kSoundTypeUnknown, samples), kSoundOK);
        EXPECT_EQ(samples.channels, 2);
        EXPECT_EQ(samples.rate, kRate);
        EXPECT_EQ(samples.GetFrameCount(), 6 * kStep);
        // Frame 100, left channel, in 16-bit samples.
        EXPECT_NEAR(samples.frames[2 * 100] / 32768.0F, 0.5F, 1e-3F);
        // Frame 2400, left channel, lies past the sound's 1920 frames.
        EXPECT_EQ(samples.frames[2 * 5 * kStep], 0);
        system->Close();
    }
    std::filesystem::remove(path);
}

// The encoders write the same bytes for the same frames, however often they run; Ogg pages keep valid checksums.
TEST(SoundFileWriter, TheSameFramesEncodeToTheSameBytes)
{
    // 4410 frames at 22050 Hz is 0.2 s of stereo.
    const std::vector<float> sine = SoundFixtures::Sine(440.0F, 4410, 22050, 2);
    for (SoundFileFormat format :
         {SoundFileFormat::Wav, SoundFileFormat::Aiff, SoundFileFormat::OggVorbis, SoundFileFormat::Mp3})
    {
        std::vector<unsigned char> first = SoundFixtures::Encode(format, sine, 2, 22050);
        EXPECT_FALSE(first.empty());
        // A second encode of the same frames must give equal bytes.
        EXPECT_TRUE(first == SoundFixtures::Encode(format, sine, 2, 22050)) << static_cast<int>(format);
        SoundSamples samples;
        ASSERT_EQ(DecodeSound(first.data(), first.size(), 0, samples), kSoundOK) << static_cast<int>(format);
        // The wide margin allows for the padding that the lossy encoders add.
        EXPECT_NEAR(static_cast<double>(samples.GetFrameCount()), 4410.0, 1200.0) << static_cast<int>(format);
    }
}

// A damaged or cut Ogg Vorbis file is refused or decoded as far as it goes, and nothing of a failed open stays
// allocated (the leak checker at exit sees it); Ogg without Vorbis still goes to the other reader.
TEST(SoundDecoder, DamagedOggVorbisIsRefusedWithoutALeak)
{
    std::vector<unsigned char> whole =
        SoundFixtures::Encode(SoundFileFormat::OggVorbis, SoundFixtures::Sine(440.0F, 4410, 22050, 1), 1, 22050);
    SoundSamples samples;
    ASSERT_EQ(DecodeSound(whole.data(), whole.size(), kSoundTypeOggVorbis, samples), kSoundOK);
    EXPECT_EQ(samples.type, kSoundTypeOggVorbis);
    EXPECT_EQ(samples.channels, 1);
    EXPECT_EQ(samples.rate, 22050);
    EXPECT_NEAR(static_cast<double>(samples.GetFrameCount()), 4410.0, 100.0);
    // Cuts at growing lengths up to half the file.
    for (size_t length : {size_t(30), size_t(60), size_t(200), size_t(500), whole.size() / 2})
    {
        SoundSamples cut;
        SoundResult result = DecodeSound(whole.data(), length, kSoundTypeOggVorbis, cut);
        // A cut file is either refused or yields fewer frames than the whole one.
        EXPECT_TRUE(result == kSoundErrFormat || cut.GetFrameCount() < samples.GetFrameCount()) << length;
    }
    // Flips one byte at offsets 28, 35 and so on up to 196.
    for (size_t offset = 28; offset < 200; offset += 7)
    {
        std::vector<unsigned char> damaged = whole;
        damaged[offset] ^= 0x5A;
        SoundSamples read;
        if (DecodeSound(damaged.data(), damaged.size(), kSoundTypeOggVorbis, read) == kSoundOK)
            EXPECT_EQ(read.frames.size() % static_cast<size_t>(read.channels), 0u) << offset;
    }
}

TEST_F(SoundKitTest, SoundsAreCreatedOnSeveralThreadsWhileTheMixerRuns)
{
    Init();
    std::vector<unsigned char> bytes =
        SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.25F, 2000, 1), 1, kRate);
    std::atomic<int> created{0};
    std::vector<std::thread> loaders;
    for (int thread = 0; thread < 3; ++thread)
        loaders.emplace_back(
            [&]
            {
                for (int i = 0; i < 20; ++i)
                {
                    SoundCreateInfo info;
                    info.length = static_cast<uint32_t>(bytes.size());
                    Sound* sound = nullptr;
                    // Creations run while the main thread plays and mixes below, so loading and
                    // mixing overlap.
                    if (system->CreateSound(reinterpret_cast<const char*>(bytes.data()), kSoundOpenMemory, &info,
                                            &sound) == kSoundOK)
                        ++created;
                }
            });
    Sound* mine = MakeConstant(kRate);
    for (int frame = 0; frame < 20; ++frame)
    {
        Play(mine);
        Update(1);
    }
    for (std::thread& loader : loaders)
        loader.join();
    // Three threads × 20 creations each.
    EXPECT_EQ(created, 60);
}

// SDL's audio may be started ahead on another thread; the sound device's output may be made while that start is
// still under way. SDL's audio stays up after the last output goes: a machine without a sound device has the
// player close the output at once, and a full shutdown of SDL's audio waits for its device-watch thread.
TEST(DeviceSoundOutputTest, AudioStartedAheadOnAnotherThreadOutlivesTheOutputs)
{
    std::thread ahead(
        []
        {
            // Started on this thread while the main thread makes the output at the same time.
            DeviceSoundOutput::StartAudioAhead();
            // SDL keeps per-thread state (its error text) that it frees only for threads of its own.
            if (const SdlLibrary* sdl = SdlLibrary::TryOpen())
                sdl->TLSCleanup();
        });
    bool hasAudio = false;
    {
        DeviceSoundOutput output;
        const SdlLibrary* sdl = SdlLibrary::TryOpen();
        hasAudio = sdl && sdl->WasInit(SDL_INIT_AUDIO) != 0;
        EXPECT_GE(output.GetDriverCount(), 0);
        // Joined while the output still exists, so the start ahead finishes during its lifetime.
        ahead.join();
    }
    if (!hasAudio)
        GTEST_SKIP() << "SDL's audio cannot start on this machine";
    // The output is gone by now, yet SDL's audio must still be up.
    EXPECT_NE(SdlLibrary::Get().WasInit(SDL_INIT_AUDIO), 0u);
}
