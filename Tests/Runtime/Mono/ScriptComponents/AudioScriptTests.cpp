/*
 * Checks that scripts build and evaluate animation curves and drive audio sources, against an
 * audio manager that records instead of playing. Each test gets the recorded audio started in
 * SetUp and stopped in TearDown, after the script host is torn down and any clip made here is
 * destroyed. MakeClip builds the one clip a test may use from WAV bytes made in memory. Probe
 * calls a static AudioProbe method with the managed wrappers of native objects and returns its
 * text, which the tests compare with fixed expectations.
 */
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Scripts play sounds through an audio manager whose kit mixes at 48 kHz into memory.
class AudioScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The base setup runs first, so the script host exists before the recorded audio is
        // started.
        m_Audio = StartRecordedAudio();
    }
    void TearDown() override
    {
        ScriptTest::TearDown();
        // The clip is set only once MakeClip has run, so tests that never make one destroy nothing
        // here.
        if (m_Clip)
            DestroySingleObject(m_Clip);
        StopRecordedAudio(m_Audio);
    }

    AudioClip& MakeClip()
    {
        // A constant 0.5 signal, encoded as WAV with the argument values shown, so the clip's
        // samples are known in advance.
        std::vector<unsigned char> bytes =
            SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.5F, 24000, 1), 1, 48000);
        m_Clip = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
        m_Clip->SetAudioData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // The clip gets its bytes before DidLoad, so it loads with that data.
        m_Clip->DidLoad(kDidLoadCreated);
        return *m_Clip;
    }

    std::string Probe(const char* method, std::initializer_list<Object*> arguments = {})
    {
        // The method is looked up by name and by a parameter count equal to the number of objects
        // passed, so "Stop" with one object and "Sources" with two are separate lookups.
        MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("AudioProbe"), method,
                                                            static_cast<int>(arguments.size()));
        EXPECT_NE(probe, nullptr) << method;
        if (!probe)
            return std::string();
        // Each native object goes to the script as its managed wrapper, in the order given.
        std::vector<void*> wrappers;
        for (Object* object : arguments)
            wrappers.push_back(GetManagedWrapper(object));
        // With no objects the call gets a null argument array instead of an empty vector's data.
        MonoObject* result = CallStaticMonoMethod(probe, wrappers.empty() ? nullptr : wrappers.data());
        return MonoStringToStdString(reinterpret_cast<MonoString*>(result));
    }

    AudioManager* m_Audio = nullptr;
    AudioClip* m_Clip = nullptr;
};
} // namespace

TEST_F(AudioScriptTest, ScriptsBuildEvaluateAndEditCurves)
{
    LogCapture capture;
    EXPECT_EQ(Probe("Curves"), "0.25|0.5|0|0|-1|0|1|Loop|ClampForever|2|2|1|IndexOutOfRangeException:|"
                               "IndexOutOfRangeException:|0.5")
        << capture.Console();
}

TEST_F(AudioScriptTest, ScriptsPlaySourcesWithDelaysInSamplesAt44100)
{
    AudioClip& clip = MakeClip();
    GameObject& gameObject = MakeGameObject("Speaker");
    std::string error;
    AudioSource* source = static_cast<AudioSource*>(AddComponent(gameObject, ClassID(AudioSource), nullptr, &error));
    ASSERT_NE(source, nullptr) << error;
    // Play on awake is turned off so that only the script's calls start any sound.
    source->SetPlayOnAwake(false);
    LogCapture capture;
    // Expected values are separated by '|' in the order the script appends them.
    EXPECT_EQ(Probe("Sources", {source, &clip}), "1|-5|False|True|True|0.5") << capture.Console();
    // The one-shot plays at the source's volume times its scale; the delay is counted at the mixer's 48 kHz.
    ASSERT_EQ(source->GetOneShots().size(), 1u);
    float volume = 0.0F;
    source->GetOneShots()[0]->channel.GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.4F);
    // The source reports its scheduled delay in samples.
    EXPECT_EQ(source->GetScheduledDelay(), 48000u);

    EXPECT_EQ(Probe("Stop", {source}), "False|True");
    EXPECT_TRUE(source->GetOneShots().empty());
    // Stopping clears the one-shots and leaves play on awake as it was set above.
    EXPECT_FALSE(source->GetPlayOnAwake());
}
