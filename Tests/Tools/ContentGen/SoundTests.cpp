/*
 * Exercises the synthesizer through recipes given as JSON text: note names turned into
 * frequencies, voice timing and envelopes, scaling of loud mixes, songs built from patterns, WAV
 * output and the refusal of bad recipes. Helpers in the anonymous namespace render a recipe, find
 * the loudest sample in a range and read little-endian header fields. The tests then check sample
 * counts and peaks at known sample offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/Synthesizer.h"

namespace
{
SynthSound Make(const std::string& recipe)
{
    SynthSound sound;
    std::string error;
    EXPECT_TRUE(SynthesizeSound(nlohmann::json::parse(recipe), sound, error)) << error;
    return sound;
}

// Returns the largest absolute sample in [from, to), with to clamped to the sample count; an empty
// range gives 0.
int Peak(const SynthSound& sound, size_t from = 0, size_t to = SIZE_MAX)
{
    int peak = 0;
    const size_t end = std::min(to, sound.samples.size());
    for (size_t i = from; i < end; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(sound.samples[i])));
    return peak;
}

// Builds a value from size bytes starting at at, least significant byte first, which is how WAV
// headers store numbers.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}
} // namespace

TEST(Synthesizer, NotesNameTheirEqualTemperedFrequencies)
{
    struct Case
    {
        const char* note;
        double frequency;
    };
    // A#4 and Bb4 name the same pitch. C0 lies 57 semitones below A4: 440 times 2 to the power of
    // -57/12 is about 16.352.
    const Case cases[] = {{"A4", 440},      {"C4", 261.626}, {"A#4", 466.164},
                          {"Bb4", 466.164}, {"C0", 16.352},  {"E2", 82.407}};
    for (const Case& c : cases)
    {
        double frequency = 0;
        ASSERT_TRUE(NoteFrequency(c.note, frequency)) << c.note;
        EXPECT_NEAR(frequency, c.frequency, 0.01) << c.note;
    }
    double frequency = 0;
    // These are refused in turn: an empty name, the unknown letter H, no octave, octave 9, a sharp
    // with no octave, a lowercase letter and a two-digit octave.
    for (const char* bad : {"", "H4", "A", "A9", "A#", "a4", "C44"})
        EXPECT_FALSE(NoteFrequency(bad, frequency)) << bad;
}

TEST(Synthesizer, VoicesStartLastAndFadeAsTheirTimingAndEnvelopeSay)
{
    SynthSound sound = Make(R"({"rate": 8000, "voices": [
        {"wave": "square", "frequency": 400, "start": 0.5, "seconds": 0.25, "volume": 0.5,
         "envelope": {"attack": 0, "release": 0.25}}]})");
    EXPECT_EQ(sound.rate, 8000);
    EXPECT_EQ(sound.samples.size(), 8000u); // 0.5 s of silence, 0.25 s held, 0.25 s released
    // At 8000 samples a second, the 0.5 s start delay covers samples 0 to 3999.
    EXPECT_EQ(Peak(sound, 0, 4000), 0);
    // Samples 4000 to 5999 are the 0.25 s held at volume 0.5, so the peak is about 16383.
    EXPECT_NEAR(Peak(sound, 4000, 6000), 0.5 * 32767, 2);
    // The last 400 samples are the final fifth of the 2000-sample release, so their peak must stay
    // below 21% of the held level.
    EXPECT_LT(Peak(sound, 7600, 8000), 0.5 * 32767 * 0.21);
    // A square wave of 400 Hz at 8 kHz changes sign every 10 samples.
    int changes = 0;
    // Sign flips are counted over the 2000 held samples: with a 20-sample period there are two
    // flips per period, about 200 in all.
    for (size_t i = 4001; i < 6000; ++i)
        changes += (sound.samples[i] > 0) != (sound.samples[i - 1] > 0);
    EXPECT_NEAR(changes, 200, 2);
}

TEST(Synthesizer, LoudMixesAreScaledDownInsteadOfClipping)
{
    SynthSound sound = Make(R"({"voices": [
        {"wave": "square", "frequency": 200, "seconds": 0.2, "volume": 1},
        {"wave": "square", "frequency": 200, "seconds": 0.2, "volume": 1},
        {"wave": "saw", "frequency": 300, "seconds": 0.2, "volume": 1}]})");
    // Three full-volume voices would sum past full scale. The peak must land within one step of
    // 0.9 times 32767, which is 29490.
    EXPECT_LE(Peak(sound), static_cast<int>(0.9 * 32767) + 1);
    EXPECT_GE(Peak(sound), static_cast<int>(0.9 * 32767) - 1);
}

TEST(Synthesizer, SongsPlayTheirPatternsInOrderWithHeldNotes)
{
    // 120 beats a minute, 2 steps a beat: a step is 0.25 s. "C4 - ." holds C4 for two steps, then rests.
    SynthSound sound = Make(R"({"rate": 8000, "music": {"tempo": 120, "stepsPerBeat": 2, "gate": 1,
        "instruments": {"tone": {"wave": "square", "volume": 0.5, "envelope": {"attack": 0, "release": 0}}},
        "patterns": {"a": {"tone": "C4 - ."}, "b": {"tone": ". A4 ."}},
        "song": ["a", "b"]}})");
    // A step is 2000 samples. Pattern a fills steps 0 to 2, which is 6000 samples, and b's rest
    // and A4 add 4000 more, 10000 in all; b's trailing rest adds nothing.
    ASSERT_EQ(sound.samples.size(), 8000u * 5 / 4); // a is 3 steps, b's last note ends after its second step
    // C4 is held over the first two steps, samples 0 to 3999; the ranges here leave ten-sample
    // margins at each edge.
    EXPECT_GT(Peak(sound, 0, 3990), 16000);
    // Samples 4000 to 7999 cover a's rest and b's leading rest, and must be silent.
    EXPECT_EQ(Peak(sound, 4010, 7990), 0);
    EXPECT_GT(Peak(sound, 8010, 10000), 16000);
}

TEST(Synthesizer, WavFilesHaveAValidHeaderAndTheSamples)
{
    SynthSound sound =
        Make(R"({"rate": 22050, "seconds": 0.1, "voices": [{"wave": "noise", "frequency": 4000, "seconds": 0.1}]})");
    const std::vector<uint8_t> wav = sound.ToWav();
    // The file is a 44-byte header followed by two bytes for each 16-bit sample.
    ASSERT_EQ(wav.size(), 44 + sound.samples.size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size counts everything after its own first 8 bytes.
    EXPECT_EQ(Word(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Word(wav, 20, 2), 1u);     // PCM
    EXPECT_EQ(Word(wav, 22, 2), 1u);     // mono
    EXPECT_EQ(Word(wav, 24, 4), 22050u); // rate
    EXPECT_EQ(Word(wav, 28, 4), 44100u); // bytes a second
    EXPECT_EQ(Word(wav, 34, 2), 16u);    // bits
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(Word(wav, 40, 4), sound.samples.size() * 2);
    // Sample 100 starts at byte 44 + 2 * 100 of the file.
    EXPECT_EQ(static_cast<int16_t>(Word(wav, 44 + 200, 2)), sound.samples[100]);
}

TEST(Synthesizer, BadRecipesAreRefusedNamingTheVoiceOrStep)
{
    struct Case
    {
        const char* recipe;
        const char* message;
    };
    // Messages name the failing voice by its index, or the pattern step, so a case can check just
    // that part.
    const Case cases[] = {
        {R"({})", "voices or music"},
        {R"({"rate": 100, "voices": [{}]})", "rate"},
        {R"({"voices": [{"wave": "organ"}]})", "voice 0: \"wave\""},
        {R"({"voices": [{}, {"frequency": -5}]})", "voice 1"},
        {R"({"voices": [{"envelope": {"sustain": 2}}]})", "voice 0"},
        {R"({"voices": [{"filter": {"type": "bandpass"}}]})", "\"type\""},
        {R"({"music": {"instruments": {"x": {}}, "patterns": {"p": {"x": "C4 Q9"}}, "song": ["p"]}})", "step 1: 'Q9'"},
        {R"({"music": {"instruments": {"x": {}}, "patterns": {"p": {"y": "C4"}}, "song": ["p"]}})",
         "'y' is no instrument"},
        {R"({"music": {"patterns": {}, "song": ["missing"]}})", "\"missing\", which is no pattern"},
        {R"({"music": {"tempo": 5, "song": []}})", "tempo"},
        {R"({"seconds": 500, "voices": [{}]})", "\"seconds\""},
    };
    for (const Case& c : cases)
    {
        SynthSound sound;
        std::string error;
        EXPECT_FALSE(SynthesizeSound(nlohmann::json::parse(c.recipe), sound, error)) << c.recipe;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.recipe << ": " << error;
    }
}
