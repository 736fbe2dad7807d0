/*
 * Implements the AudioTest fixture. SetUp points the default sound output at an in-memory
 * recording mixed kStep frames per update, gives the time manager a clock the test moves by hand,
 * and installs the time, delayed-call and player-settings managers in their context slots. The
 * audio manager is made only by StartAudio. Clips, sources and listeners made through the helpers
 * are remembered so TearDown can destroy game objects newest first, then clips, then managers, and
 * finally reset the default output.
 */
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <cmath>

#include "Platform/SoundKit/SoundOutputChoice.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

namespace
{
// Seconds on the fake clock, shared by every test in the process. SetUp sets it to 100, and after
// that only AdvanceTime moves it.
double gNow = 0.0;
double FakeClock()
{
    return gNow;
}

// Produces T by its class ID with instance ID 0 and puts it in the manager slot, so engine code
// that looks managers up by slot finds this instance. The result is not checked for null.
template <class T> T* ProduceManager(int slot)
{
    T* manager = static_cast<T*>(Produce(T::GetClassIDStatic(), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(slot, manager);
    return manager;
}
} // namespace

void AudioTest::SetUp()
{
    EnsureClassesRegistered();
    // The recording and output choice are set before any manager exists, so the kit started later
    // by StartAudio writes into this recording.
    recording = std::make_shared<SoundRecording>();
    SoundOutputChoice choice;
    choice.outputType = kSoundOutputRecording;
    choice.recording = recording;
    choice.framesPerUpdate = kStep;
    SetDefaultSoundOutput(choice);

    // The clock reads 100 when ResetTime runs; the three 1/30 s steps that follow bring it to
    // 100.1.
    gNow = 100.0;
    time = ProduceManager<TimeManager>(kTimeManagerSlot);
    time->SetClock(&FakeClock);
    time->ResetTime();
    // The first two frames after a reset are the time manager's own; from the third on, deltas are real.
    for (int i = 0; i < 3; ++i)
        AdvanceTime(1.0 / 30.0);
    calls = ProduceManager<DelayedCallManager>(kDelayedCallManagerSlot);
    settings = ProduceManager<PlayerSettings>(kPlayerSettingsSlot);
}

void AudioTest::TearDown()
{
    // Newest first: a child made later goes before the parent that would take it along.
    for (auto gameObject = gameObjects.rbegin(); gameObject != gameObjects.rend(); ++gameObject)
        DestroyObjectImmediate(*gameObject, true);
    for (AudioClip* clip : clips)
        DestroySingleObject(clip);
    // audio is null when a test never called StartAudio, hence the check. The audio manager is
    // destroyed before the other managers.
    for (Object* manager : std::initializer_list<Object*>{audio, calls, settings, time})
        if (manager)
            DestroySingleObject(manager);
    // An empty choice, so later tests do not mix into this fixture's recording.
    SetDefaultSoundOutput(SoundOutputChoice());
}

// configure runs before DidLoad, so stored fields such as the rolloff scale are in place when the
// kit starts.
AudioManager& AudioTest::StartAudio(const std::function<void(AudioManager&)>& configure)
{
    audio = ProduceManager<AudioManager>(kAudioManagerSlot);
    if (configure)
        configure(*audio);
    audio->DidLoad(kDidLoadFromMainThread);
    return *audio;
}

// The samples are encoded as a file at kRate and handed over as bytes. Stream, type and is3D go to
// SetStorage before DidLoad.
AudioClip* AudioTest::MakeClip(const std::vector<float>& samples, int channels, int stream, bool is3D,
                               SoundFileFormat format, int type)
{
    std::vector<unsigned char> bytes = SoundFixtures::Encode(format, samples, channels, kRate);
    AudioClip* clip = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
    clip->SetAudioData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    clip->SetStorage(stream, type, is3D, false);
    clip->DidLoad(kDidLoadCreated);
    clips.push_back(clip);
    return clip;
}

AudioClip* AudioTest::MakeConstantClip(float value, int frames)
{
    return MakeClip(SoundFixtures::Constant(value, frames, 1), 1);
}

// Play on awake is turned off before the clip is set, so creating a source never starts sound.
AudioSource& AudioTest::MakeSource(AudioClip* clip, const char* name)
{
    GameObject& gameObject = CreateGameObject(name, {"AudioSource"});
    gameObjects.push_back(&gameObject);
    AudioSource& source = *FindComponentOfClass<AudioSource>(gameObject);
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    return source;
}

AudioListener& AudioTest::MakeListener(const char* name)
{
    GameObject& gameObject = CreateGameObject(name, {"AudioListener"});
    gameObjects.push_back(&gameObject);
    return *FindComponentOfClass<AudioListener>(gameObject);
}

// The fake clock moves first, so the time manager's update sees a delta of exactly seconds.
void AudioTest::AdvanceTime(double seconds)
{
    gNow += seconds;
    time->Update();
}

void AudioTest::AudioFrame(int count)
{
    for (int i = 0; i < count; ++i)
        audio->Update();
}

// Scans channel 0 only and needs a sample strictly above threshold; a sample equal to it counts as
// quiet.
int64_t AudioTest::FirstSoundingFrame(int64_t from, float threshold) const
{
    for (int64_t frame = from; frame < recording->GetFrameCount(); ++frame)
        if (std::fabs(recording->GetSample(frame, 0)) > threshold)
            return frame;
    return -1;
}
