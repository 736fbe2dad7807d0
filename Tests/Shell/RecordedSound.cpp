#include "Tests/Shell/RecordedSound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "Platform/SoundKit/SoundDecoder.h"

namespace
{
const int kMixRate = 48000;
const size_t kStepFrames = kMixRate / 30;
// Long enough to tell the clips apart, short enough that few other sounds start within it.
const double kClipPrintSeconds = 0.25;

bool Decode(const std::filesystem::path& path, SoundSamples& sound)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeSound(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, sound) == kSoundOK;
}
} // namespace

// Up to `seconds` of a clip as the mixer plays it, from `from` seconds into it: resampled linearly to the mix
// rate from its first sample. The silence it starts with is left out and counted in mix frames as `offset`.
struct RecordedSound::Print
{
    size_t offset = 0;
    std::vector<float> samples;
};

bool RecordedSound::Load(const std::filesystem::path& wav)
{
    SoundSamples sound;
    if (!Decode(wav, sound) || sound.channels != 2 || sound.rate != kMixRate)
        return false;
    m_Left.resize(static_cast<size_t>(sound.GetFrameCount()));
    for (size_t i = 0; i < m_Left.size(); ++i)
        m_Left[i] = sound.frames[2 * i];
    m_IsSilent = !sound.frames.empty() &&
                 std::all_of(sound.frames.begin(), sound.frames.end(), [](int16_t sample) { return sample == 0; });
    return true;
}

int RecordedSound::GetStepCount() const
{
    return static_cast<int>(m_Left.size() / kStepFrames);
}

RecordedSound::Print RecordedSound::PrintOf(const std::string& clip, double from, double seconds) const
{
    Print print;
    SoundSamples sound;
    if (!Decode(m_ClipFolder / (clip + ".wav"), sound) || sound.channels != 1)
        return print;
    const double step = static_cast<double>(sound.rate) / kMixRate;
    const size_t count = static_cast<size_t>(std::lround(seconds * kMixRate));
    for (size_t i = static_cast<size_t>(std::lround(from * kMixRate)); print.samples.size() < count; ++i)
    {
        const double position = static_cast<double>(i) * step;
        const size_t at = static_cast<size_t>(position);
        if (at + 1 >= sound.frames.size())
            break;
        const double fraction = position - static_cast<double>(at);
        const float sample =
            static_cast<float>(sound.frames[at] + (sound.frames[at + 1] - sound.frames[at]) * fraction);
        if (print.samples.empty() && sample == 0.0F)
            ++print.offset;
        else
            print.samples.push_back(sample);
    }
    return print;
}

// The gain at which the recording holds the first `count` samples of the print from frame `at` on (the
// projection on them): near 1 where they play there, whatever else sounds at the same time, near 0 where not.
double RecordedSound::GainOfPrint(const Print& print, size_t at, size_t count) const
{
    if (count == 0 || at + print.offset + count > m_Left.size())
        return 0.0;
    double projection = 0.0, energy = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        projection += static_cast<double>(m_Left[at + print.offset + i]) * print.samples[i];
        energy += static_cast<double>(print.samples[i]) * print.samples[i];
    }
    return energy > 0.0 ? projection / energy : 0.0;
}

// A clip starts at a step where the recording holds its print and the print's first half (where clips differ
// most) at close to full gain, more than at the steps around.
std::vector<int> RecordedSound::StartsOf(const std::string& clip) const
{
    const Print print = PrintOf(clip, 0.0, kClipPrintSeconds);
    std::vector<double> gains;
    for (size_t at = 0; at + kStepFrames <= m_Left.size(); at += kStepFrames)
    {
        const double whole = GainOfPrint(print, at, print.samples.size());
        const double onset = GainOfPrint(print, at, print.samples.size() / 2);
        gains.push_back(whole > 0.85 && whole < 1.15 && onset > 0.75 && onset < 1.25 ? whole : 0.0);
    }
    std::vector<int> starts;
    for (size_t step = 0; step < gains.size(); ++step)
        if (gains[step] > 0.0 && (step == 0 || gains[step - 1] < gains[step]) &&
            (step + 1 == gains.size() || gains[step + 1] <= gains[step]))
            starts.push_back(static_cast<int>(step));
    return starts;
}

double RecordedSound::GainAt(const std::string& clip, int start, int step) const
{
    const Print print = PrintOf(clip, (step - start) / 30.0, 0.1);
    return GainOfPrint(print, static_cast<size_t>(step) * kStepFrames, print.samples.size());
}

std::vector<double> RecordedSound::GainsOfClipsAt(const std::vector<std::string>& clips, int step) const
{
    // Each print laid out over the recording from the step on; the normal equations of the fit, solved by
    // elimination (the prints of different clips are far from parallel).
    const size_t at = static_cast<size_t>(step) * kStepFrames;
    std::vector<std::vector<float>> laid;
    size_t length = 0;
    for (const std::string& clip : clips)
    {
        const Print print = PrintOf(clip, 0.0, kClipPrintSeconds);
        std::vector<float> samples(print.offset, 0.0F);
        samples.insert(samples.end(), print.samples.begin(), print.samples.end());
        length = std::max(length, samples.size());
        laid.push_back(std::move(samples));
    }
    const size_t count = clips.size();
    std::vector<double> gains(count, 0.0);
    if (at + length > m_Left.size())
        return gains;
    for (std::vector<float>& samples : laid)
        samples.resize(length, 0.0F);
    std::vector<std::vector<double>> system(count);
    for (std::vector<double>& row : system)
        row.assign(count + 1, 0.0);
    for (size_t i = 0; i < length; ++i)
        for (size_t row = 0; row < count; ++row)
        {
            for (size_t column = 0; column < count; ++column)
                system[row][column] += static_cast<double>(laid[row][i]) * laid[column][i];
            system[row][count] += static_cast<double>(laid[row][i]) * m_Left[at + i];
        }
    for (size_t pivot = 0; pivot < count; ++pivot)
    {
        if (system[pivot][pivot] == 0.0)
            return gains;
        for (size_t row = 0; row < count; ++row)
        {
            if (row == pivot)
                continue;
            const double factor = system[row][pivot] / system[pivot][pivot];
            for (size_t column = pivot; column <= count; ++column)
                system[row][column] -= factor * system[pivot][column];
        }
    }
    for (size_t row = 0; row < count; ++row)
        gains[row] = system[row][count] / system[row][row];
    return gains;
}

std::string RecordedSound::Describe(const std::vector<int>& steps)
{
    std::string text;
    for (int step : steps)
    {
        if (!text.empty())
            text += ',';
        text += std::to_string(step);
    }
    return "[" + text + "]";
}
