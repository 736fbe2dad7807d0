/*
 * Builds a sound file from a JSON recipe. GenerateSoundFile checks the format, rate, channel count
 * and length, then allocates silence as interleaved float frames. Each tone adds its wave into
 * those frames, and the buffer is then handed to EncodeSoundFile for the chosen container. Tones
 * are mixed by plain addition, so overlapping tones can sum past their own volumes.
 */
#include "Tools/DataBuilder/Builder/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Platform/SoundKit/SoundFileWriter.h"
#include "Platform/SoundKit/SoundKitTypes.h"

namespace
{
const double kTwoPi = 6.283185307179586;
// This caps the buffer: 600 seconds at 192000 Hz in stereo is 230400000 floats.
const double kMaxSeconds = 600.0;

struct SoundFormatName
{
    const char* name;
    SoundFileFormat format;
    int soundType;
};
// Maps the recipe's format name to the writer's format and to the stored sound type code.
const SoundFormatName kFormats[] = {
    {"wav", SoundFileFormat::Wav, kSoundTypeWav},
    {"aiff", SoundFileFormat::Aiff, kSoundTypeAiff},
    {"ogg", SoundFileFormat::OggVorbis, kSoundTypeOggVorbis},
    {"mp3", SoundFileFormat::Mp3, kSoundTypeMpeg},
};

bool Fail(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

double NumberOr(const nlohmann::json& object, const char* name, double fallback)
{
    auto found = object.find(name);
    // A missing or non-numeric entry silently takes the fallback, so "rate": "22050" as a string
    // gives 44100.
    return found != object.end() && found->is_number() ? found->get<double>() : fallback;
}

// One period's value at phase 0..1.
float Wave(const std::string& wave, double phase, uint32_t& noise)
{
    if (wave == "square")
        return phase < 0.5 ? 1.0F : -1.0F;
    if (wave == "saw")
        return static_cast<float>(2.0 * phase - 1.0);
    if (wave == "noise")
    {
        // A linear congruential step that ignores phase and frequency. The top 24 bits divided by
        // 2^23, minus 1, give values from -1 up to just under 1.
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise >> 8) / 8388608.0F - 1.0F;
    }
    // Only "sine" reaches this line, because AddTone has already rejected every other name.
    return static_cast<float>(std::sin(kTwoPi * phase));
}

bool AddTone(const nlohmann::json& tone, int rate, int channels, std::vector<float>& samples, std::string& error)
{
    std::string wave = tone.value("wave", std::string("sine"));
    double frequency = NumberOr(tone, "frequency", 440.0);
    double start = NumberOr(tone, "start", 0.0);
    double seconds = NumberOr(tone, "seconds", 0.0);
    double volume = NumberOr(tone, "volume", 0.5);
    double fade = NumberOr(tone, "fade", 0.0);
    if (wave != "sine" && wave != "square" && wave != "saw" && wave != "noise")
        return Fail(error, "tone wave '" + wave + "' is none of sine, square, saw, noise");
    // Each test is written as !(...) so that a NaN fails too. The frequency must stay below half
    // the rate.
    if (!(frequency > 0.0 && frequency < rate / 2.0) || !(start >= 0.0) || !(seconds > 0.0) || !(fade >= 0.0))
        return Fail(error, "a tone needs a frequency below half the rate, a start from 0 and a length above 0");
    int64_t total = static_cast<int64_t>(samples.size()) / channels;
    int64_t first = static_cast<int64_t>(start * rate);
    // The tone is cut at the buffer's end. For example, in a 1 s sound at 44100 Hz, a tone
    // starting at 0.8 s lasting 0.5 s starts at frame 35280 and runs min(22050, 8820) = 8820
    // frames. A start past the end gives a negative count, and nothing is added.
    int64_t count = std::min<int64_t>(static_cast<int64_t>(seconds * rate), total - first);
    int64_t fadeFrames = static_cast<int64_t>(fade * rate);
    // Every noise tone is seeded the same, so two noise tones play the same sequence.
    uint32_t noise = 12345;
    for (int64_t i = 0; i < count; ++i)
    {
        double phase = std::fmod(static_cast<double>(i) * frequency / rate, 1.0);
        double envelope = 1.0;
        if (fadeFrames > 0)
            envelope =
                std::min({1.0, static_cast<double>(i) / fadeFrames, static_cast<double>(count - 1 - i) / fadeFrames});
        float value = static_cast<float>(volume * envelope) * Wave(wave, phase, noise);
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>((first + i) * channels + channel)] += value;
    }
    return true;
}
} // namespace

bool GenerateSoundFile(const nlohmann::json& recipe, std::vector<unsigned char>& bytes, int& soundType,
                       std::string& error)
{
    if (!recipe.is_object())
        return Fail(error, "a sound recipe must be an object");
    std::string formatName = recipe.value("format", std::string("wav"));
    const SoundFormatName* format = nullptr;
    for (const SoundFormatName& candidate : kFormats)
        if (formatName == candidate.name)
            format = &candidate;
    if (!format)
        return Fail(error, "sound format '" + formatName + "' is none of wav, aiff, ogg, mp3");
    // The rate and the channel count are truncated from the JSON numbers before they are checked.
    int rate = static_cast<int>(NumberOr(recipe, "rate", 44100.0));
    int channels = static_cast<int>(NumberOr(recipe, "channels", 1.0));
    double seconds = NumberOr(recipe, "seconds", 1.0);
    if (rate < 8000 || rate > 192000 || channels < 1 || channels > 2 || !(seconds > 0.0 && seconds <= kMaxSeconds))
        return Fail(error, "a sound needs a rate of 8000 to 192000, 1 or 2 channels and 0 to 600 seconds");

    // The frame count is truncated, then multiplied by the channels. For example, 0.5 s at 44100
    // Hz in stereo gives 22050 * 2 = 44100 floats.
    std::vector<float> samples(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels), 0.0F);
    auto tones = recipe.find("tones");
    // A recipe without "tones" encodes silence.
    if (tones != recipe.end())
        for (const nlohmann::json& tone : *tones)
            if (!AddTone(tone, rate, channels, samples, error))
                return false;
    // The writer is given frames, not samples. The largest possible count, 600 * 192000 =
    // 115200000, fits in an int.
    if (!EncodeSoundFile(format->format, samples.data(), static_cast<int>(samples.size()) / channels, channels, rate,
                         bytes, error))
        return false;
    // soundType is written only when encoding succeeds.
    soundType = format->soundType;
    return true;
}
