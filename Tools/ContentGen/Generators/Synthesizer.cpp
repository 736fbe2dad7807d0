/*
 * Turns a JSON sound recipe into 16-bit samples and can write them as a WAV file. SynthesizeSound
 * reads each listed voice through ReadVoice, which builds on ReadTimbre. Under "music" it also
 * reads a song whose patterns of note names become one voice per note, via SequenceSong,
 * SequencePattern and NoteFrequency. RenderVoice adds every voice into one float mix at its start
 * sample: a waveform from a running phase, an optional sweep and vibrato, an optional swept Biquad
 * filter and an EnvelopeAt gain. The mix is cut or padded to an optional length, scaled by the
 * gain with its peak held to kPeak, and rounded to int16; ToWav puts a RIFF header before the
 * samples.
 */
#include "Tools/ContentGen/Generators/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/SeededRandom.h"

namespace
{
// kMaxSeconds bounds where a voice may end and how long a song may run; kPeak is the highest
// absolute level the final scaling allows.
const double kTwoPi = 6.283185307179586;
const double kMaxSeconds = 120.0;
const float kPeak = 0.9F;

enum class Wave
{
    Sine,
    Square,
    Saw,
    Triangle,
    Noise
};
enum class FilterType
{
    None,
    LowPass,
    HighPass
};

struct Voice
{
    Wave wave = Wave::Sine;
    double frequency = 440, to = 0; // to 0: no sweep
    bool exponentialSweep = true;
    double start = 0, seconds = 0.1, volume = 0.5, duty = 0.5;
    double vibratoRate = 0, vibratoDepth = 0;
    uint64_t seed = 1;
    double attack = 0.002, decay = 0, sustain = 1, release = 0.01;
    FilterType filter = FilterType::None;
    double cutoff = 2000, cutoffTo = 0, q = 0.707;

    // A voice plays for seconds and then fades over release, so its sound runs past seconds.
    double Length() const { return seconds + release; }
};

bool ReadWave(const std::string& name, Wave& wave)
{
    const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                   {"square", Wave::Square},
                                                   {"saw", Wave::Saw},
                                                   {"triangle", Wave::Triangle},
                                                   {"noise", Wave::Noise}};
    for (const auto& [text, value] : kWaves)
        if (name == text)
            return wave = value, true;
    return false;
}

// Reads the settings a voice has besides pitch and timing (so also an instrument of a song).
bool ReadTimbre(const nlohmann::json& description, Voice& voice, std::string& error)
{
    if (!description.is_object())
        return error = "a voice must be an object", false;
    if (!ReadWave(description.value("wave", std::string("sine")), voice.wave))
        return error = "\"wave\" is none of sine, square, saw, triangle, noise", false;
    // Each setting keeps the voice's current value when absent, so an instrument starts from
    // Voice's own defaults. Vibrato and the filter's sweep target default to 0, which turns them
    // off.
    voice.volume = description.value("volume", voice.volume);
    voice.duty = description.value("duty", voice.duty);
    // Any sweep text other than "linear" gives an exponential sweep.
    voice.exponentialSweep = description.value("sweep", std::string("exp")) != "linear";
    voice.seed = description.value("seed", voice.seed);
    const nlohmann::json vibrato = description.value("vibrato", nlohmann::json::object());
    voice.vibratoRate = vibrato.value("rate", 0.0);
    voice.vibratoDepth = vibrato.value("depth", 0.0);
    const nlohmann::json envelope = description.value("envelope", nlohmann::json::object());
    voice.attack = envelope.value("attack", voice.attack);
    voice.decay = envelope.value("decay", voice.decay);
    voice.sustain = envelope.value("sustain", voice.sustain);
    voice.release = envelope.value("release", voice.release);
    if (description.contains("filter"))
    {
        const nlohmann::json& filter = description["filter"];
        std::string type = filter.value("type", std::string("lowpass"));
        if (type != "lowpass" && type != "highpass")
            return error = "a filter's \"type\" is lowpass or highpass", false;
        voice.filter = type == "lowpass" ? FilterType::LowPass : FilterType::HighPass;
        voice.cutoff = filter.value("cutoff", voice.cutoff);
        voice.cutoffTo = filter.value("to", 0.0);
        voice.q = filter.value("q", voice.q);
    }
    // Keeping the vibrato depth below 1 keeps the factor 1 + depth * sin above 0, so the frequency
    // never reaches zero.
    bool ok = voice.volume >= 0 && voice.volume <= 4 && voice.duty > 0 && voice.duty < 1 && voice.attack >= 0 &&
              voice.decay >= 0 && voice.sustain >= 0 && voice.sustain <= 1 && voice.release >= 0 &&
              voice.release <= 10 && voice.vibratoRate >= 0 && voice.vibratoDepth >= 0 && voice.vibratoDepth < 1 &&
              voice.cutoff > 0 && voice.cutoffTo >= 0 && voice.q > 0.05 && voice.q < 20;
    return ok || (error = "a voice's volume (0..4), duty (0..1), envelope times (0 or more, sustain 0..1), "
                          "vibrato or filter (cutoff above 0, q 0.05..20) is out of range",
                  false);
}

bool ReadVoice(const nlohmann::json& description, Voice& voice, std::string& error)
{
    if (!ReadTimbre(description, voice, error))
        return false;
    // start + Length must stay within kMaxSeconds: start 119.95 with seconds 0.1 and release 0.01
    // ends at 120.06 and fails.
    voice.frequency = description.value("frequency", voice.frequency);
    voice.to = description.value("to", 0.0);
    voice.start = description.value("start", 0.0);
    voice.seconds = description.value("seconds", voice.seconds);
    bool ok = voice.frequency > 0 && voice.to >= 0 && voice.start >= 0 && voice.seconds > 0 &&
              voice.start + voice.Length() <= kMaxSeconds;
    return ok || (error = "a voice needs a frequency above 0, a start from 0 and a length above 0 (all within " +
                          std::to_string(static_cast<int>(kMaxSeconds)) + " s)",
                  false);
}

double EnvelopeAt(const Voice& voice, double time)
{
    auto held = [&](double t)
    {
        if (t < voice.attack)
            return t / voice.attack;
        if (t < voice.attack + voice.decay)
            return 1.0 - (1.0 - voice.sustain) * (t - voice.attack) / voice.decay;
        return voice.sustain;
    };
    if (time < voice.seconds)
        return held(time);
    if (voice.release <= 0 || time >= voice.seconds + voice.release)
        return 0;
    // The release starts from the level reached at seconds, so a note shorter than its attack
    // fades from part-way up rather than from 1.
    return held(voice.seconds) * (1.0 - (time - voice.seconds) / voice.release);
}

// A biquad low- or high-pass filter whose cutoff can move while it runs.
class Biquad
{
public:
    void Set(FilterType type, double cutoff, double q, int rate)
    {
        // The cutoff is clamped to between 10 Hz and 0.45 of the rate (9922.5 Hz at 22050),
        // keeping w0 below the Nyquist frequency. Every coefficient is divided by a0, so Process
        // needs no division.
        double w0 = kTwoPi * std::clamp(cutoff, 10.0, rate * 0.45) / rate;
        double alpha = std::sin(w0) / (2.0 * q), cosine = std::cos(w0);
        double a0 = 1.0 + alpha;
        double side = type == FilterType::LowPass ? (1.0 - cosine) / 2.0 : (1.0 + cosine) / 2.0;
        m_B0 = side / a0;
        m_B1 = (type == FilterType::LowPass ? 1.0 - cosine : -(1.0 + cosine)) / a0;
        m_B2 = side / a0;
        m_A1 = -2.0 * cosine / a0;
        m_A2 = (1.0 - alpha) / a0;
    }
    double Process(double input)
    {
        // Each output uses the last two inputs and outputs. Set leaves that history alone, so
        // moving the cutoff mid-sound does not reset the filter.
        double output = m_B0 * input + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
        m_X2 = m_X1;
        m_X1 = input;
        m_Y2 = m_Y1;
        m_Y1 = output;
        return output;
    }

private:
    double m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    double m_X1 = 0, m_X2 = 0, m_Y1 = 0, m_Y2 = 0;
};

// With to at 0 or below the value stays at from. An exponential sweep moves by equal ratios: 440
// to 880 at progress 0.5 gives about 622.3, where a linear one gives 660.
double Sweep(double from, double to, double progress, bool exponential)
{
    if (to <= 0)
        return from;
    return exponential ? from * std::pow(to / from, progress) : from + (to - from) * progress;
}

void RenderVoice(const Voice& voice, int rate, std::vector<float>& mix)
{
    // The voice starts at the rounded sample of its start and covers the rounded-up sample count
    // of its length. E.g. start 0.5 and length 0.11 at 22050 give first 11025 and count 2426 (from
    // 2425.5). The mix grows with silence to fit, and overlapping voices add.
    const int64_t first = static_cast<int64_t>(std::llround(voice.start * rate));
    const int64_t count = static_cast<int64_t>(std::ceil(voice.Length() * rate));
    if (static_cast<int64_t>(mix.size()) < first + count)
        mix.resize(static_cast<size_t>(first + count), 0.0F);
    SeededRandom noise(voice.seed);
    // Noise holds one random value per cycle of the phase, so the frequency sets how often the
    // value changes. The seeded source gives the same noise on every render.
    double phase = 0, held = noise.Range(-1, 1);
    Biquad filter;
    for (int64_t i = 0; i < count; ++i)
    {
        const double time = static_cast<double>(i) / rate;
        // progress stops at 1 during the release, so pitch and cutoff hold their end values there.
        const double progress = std::min(1.0, time / voice.seconds);
        double frequency = Sweep(voice.frequency, voice.to, progress, voice.exponentialSweep);
        if (voice.vibratoRate > 0)
            frequency *= 1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * time);
        double value = 0;
        switch (voice.wave)
        {
        case Wave::Sine:
            value = std::sin(kTwoPi * phase);
            break;
        case Wave::Square:
            value = phase < voice.duty ? 1.0 : -1.0;
            break;
        case Wave::Saw:
            value = 2.0 * phase - 1.0;
            break;
        case Wave::Triangle:
            // Each wave reads the phase in [0, 1). The triangle is -1 at 0 and 1 at 0.5, and the
            // square is 1 for the duty share of each cycle.
            value = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case Wave::Noise:
            value = held;
            break;
        }
        phase += frequency / rate;
        if (phase >= 1.0)
        {
            // Subtracting the whole part keeps only the fraction, even when one sample steps
            // across more than one cycle.
            phase -= std::floor(phase);
            held = noise.Range(-1, 1);
        }
        if (voice.filter != FilterType::None)
        {
            // Coefficients are recomputed every 32 samples, often enough to follow the cutoff
            // sweep.
            if (i % 32 == 0)
                filter.Set(voice.filter, Sweep(voice.cutoff, voice.cutoffTo, progress, true), voice.q, rate);
            value = filter.Process(value);
        }
        // Voices are summed in float, and the sum may go above 1 until SynthesizeSound scales it.
        mix[static_cast<size_t>(first + i)] += static_cast<float>(value * voice.volume * EnvelopeAt(voice, time));
    }
}
} // namespace

// Reads a note as a letter A to G, an optional # or b, and one octave digit 0 to 8, tuned in equal
// temperament with A4 at 440 Hz. E.g. "C#5" gives semitone 1 and fromA4 = (5 - 4) * 12 + 1 - 9 =
// 4, so 440 * 2^(4/12), about 554.4 Hz.
bool NoteFrequency(const std::string& note, double& frequency)
{
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        return false;
    int semitone = kSemitones[note[0] - 'A'];
    size_t position = 1;
    if (note[position] == '#' || note[position] == 'b')
        semitone += note[position++] == '#' ? 1 : -1;
    if (position + 1 != note.size() || note[position] < '0' || note[position] > '8')
        return false;
    int octave = note[position] - '0';
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    frequency = 440.0 * std::pow(2.0, fromA4 / 12.0);
    return true;
}

namespace
{
// Each key of the pattern names an instrument and maps to a text of space-separated steps. "."
// rests, "-" holds the note before it, and any other token must be a note. A note copies the
// instrument's voice and lasts its held steps times step times gate. steps returns the longest
// part's step count, so the next pattern starts after it.
bool SequencePattern(const nlohmann::json& pattern, const std::map<std::string, Voice>& instruments, double start,
                     double step, double gate, std::vector<Voice>& voices, int& steps, std::string& error)
{
    steps = 0;
    for (auto part = pattern.begin(); part != pattern.end(); ++part)
    {
        auto instrument = instruments.find(part.key());
        if (instrument == instruments.end() || !part.value().is_string())
            return error = "'" + part.key() + "' is no instrument with a text of steps", false;
        std::vector<std::string> tokens;
        std::string text = part.value().get<std::string>(), token;
        // Splits the text on spaces. The extra pass at i == size flushes the last token, and runs
        // of spaces leave no empty tokens.
        for (size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == ' ')
            {
                if (!token.empty())
                    tokens.push_back(token);
                token.clear();
            }
            else
                token += text[i];
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            // A "-" with no note before it is skipped like a rest.
            if (tokens[i] == "." || tokens[i] == "-")
                continue;
            Voice voice = instrument->second;
            if (!NoteFrequency(tokens[i], voice.frequency))
                return error = "'" + part.key() + "' step " + std::to_string(i) + ": '" + tokens[i] + "' is no note",
                       false;
            size_t held = 1;
            // E.g. with a step of 0.125 s and a gate of 0.8, "C4 - - ." plays C4 from the
            // pattern's start for 3 * 0.125 * 0.8 = 0.3 s.
            while (i + held < tokens.size() && tokens[i + held] == "-")
                ++held;
            voice.start = start + static_cast<double>(i) * step;
            voice.seconds = static_cast<double>(held) * step * gate;
            voices.push_back(voice);
        }
        steps = std::max(steps, static_cast<int>(tokens.size()));
    }
    return true;
}

// The voices of a song: one per note, lasting its held steps times the gate.
bool SequenceSong(const nlohmann::json& song, std::vector<Voice>& voices, std::string& error)
{
    const double tempo = song.value("tempo", 120.0), stepsPerBeat = song.value("stepsPerBeat", 4.0);
    const double gate = song.value("gate", 0.8);
    if (!(tempo >= 20 && tempo <= 400) || !(stepsPerBeat >= 1 && stepsPerBeat <= 16) || !(gate > 0 && gate <= 1))
        return error = "a song needs a tempo of 20 to 400, 1 to 16 steps a beat and a gate above 0 up to 1", false;
    std::map<std::string, Voice> instruments;
    const nlohmann::json declared = song.value("instruments", nlohmann::json::object());
    // instruments[key] inserts a default Voice that ReadTimbre then fills, so each instrument
    // starts from Voice's defaults.
    for (auto item = declared.begin(); item != declared.end(); ++item)
        if (!ReadTimbre(item.value(), instruments[item.key()], error))
            return error = "instrument '" + item.key() + "': " + error, false;
    const nlohmann::json patterns = song.value("patterns", nlohmann::json::object());
    // Seconds per step: at 120 beats a minute and 4 steps a beat, 60 / 120 / 4 = 0.125 s.
    const double step = 60.0 / tempo / stepsPerBeat;
    double start = 0;
    // The song lists pattern names in play order. A pattern may appear more than once, each time
    // starting where the previous one ended.
    for (const nlohmann::json& name : song.value("song", nlohmann::json::array()))
    {
        if (!name.is_string() || !patterns.contains(name.get<std::string>()))
            return error = "the song names " + name.dump() + ", which is no pattern", false;
        int steps = 0;
        if (!SequencePattern(patterns[name.get<std::string>()], instruments, start, step, gate, voices, steps, error))
            return error = "pattern " + name.dump() + ": " + error, false;
        start += steps * step;
        // The check runs after each pattern, on the time where the next pattern would start.
        if (start > kMaxSeconds)
            return error = "the song is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s", false;
    }
    return true;
}
} // namespace

bool SynthesizeSound(const nlohmann::json& recipe, SynthSound& sound, std::string& error)
{
    if (!recipe.is_object())
        return error = "a sound recipe must be an object", false;
    // The output is reset first, so nothing from an earlier call remains in it.
    sound = SynthSound();
    sound.rate = recipe.value("rate", 22050);
    const double gain = recipe.value("gain", 1.0);
    if (sound.rate < 8000 || sound.rate > 96000 || !(gain > 0 && gain <= 8))
        return error = "a sound needs a rate of 8000 to 96000 and a gain above 0 up to 8", false;
    std::vector<Voice> voices;
    const nlohmann::json listed = recipe.value("voices", nlohmann::json::array());
    for (size_t i = 0; i < listed.size(); ++i)
    {
        Voice voice;
        if (!ReadVoice(listed[i], voice, error))
            return error = "voice " + std::to_string(i) + ": " + error, false;
        voices.push_back(voice);
    }
    // Music voices are appended after the listed voices, and a recipe may give both.
    if (recipe.contains("music") && !SequenceSong(recipe["music"], voices, error))
        return error = "music: " + error, false;
    if (voices.empty())
        return error = "a sound needs voices or music", false;

    std::vector<float> mix;
    for (const Voice& voice : voices)
        RenderVoice(voice, sound.rate, mix);
    // The length is applied after rendering, so it cuts off tails or pads the end with silence.
    if (recipe.contains("seconds"))
    {
        const double seconds = recipe.value("seconds", 0.0);
        if (!(seconds > 0 && seconds <= kMaxSeconds))
            return error = "\"seconds\" must be above 0 and at most " + std::to_string(static_cast<int>(kMaxSeconds)),
                   false;
        mix.resize(static_cast<size_t>(std::llround(seconds * sound.rate)), 0.0F);
    }
    // The scale is the gain unless that would put the loudest sample above kPeak; then the peak
    // lands exactly on kPeak. E.g. gain 2 with a raw peak of 0.6 gives 1.2 > 0.9, so scale = 2 *
    // 0.9 / 1.2 = 1.5.
    float peak = 0;
    for (float value : mix)
        peak = std::max(peak, std::fabs(value) * static_cast<float>(gain));
    const float scale = static_cast<float>(gain) * (peak > kPeak ? kPeak / peak : 1.0F);
    sound.samples.reserve(mix.size());
    for (float value : mix)
        sound.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value * scale, -1.0F, 1.0F) * 32767.0F)));
    return true;
}

// Writes a RIFF/WAVE header, a 16-byte PCM fmt chunk and a data chunk, with every number
// little-endian through byte shifts. The RIFF size 36 + dataBytes counts everything after that
// size field: 4 for "WAVE", 24 for the fmt chunk and 8 for the data chunk's header.
std::vector<uint8_t> SynthSound::ToWav() const
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> file;
    auto text = [&](const char* four) { file.insert(file.end(), four, four + 4); };
    auto word = [&](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    text("RIFF");
    word(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2); // PCM
    word(static_cast<uint32_t>(channels), 2);
    word(static_cast<uint32_t>(rate), 4);
    // Byte rate and block align follow from 2 bytes per 16-bit sample per channel.
    word(static_cast<uint32_t>(rate * channels * 2), 4);
    word(static_cast<uint32_t>(channels * 2), 2);
    word(16, 2);
    text("data");
    word(dataBytes, 4);
    for (int16_t sample : samples)
        word(static_cast<uint16_t>(sample), 2);
    return file;
}
