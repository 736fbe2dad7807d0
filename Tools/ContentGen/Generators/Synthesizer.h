#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// A generated sound: 16-bit samples, interleaved when there is more than one channel.
struct SynthSound
{
    int rate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;

    // The sound as a 16-bit PCM WAV file.
    std::vector<uint8_t> ToWav() const;
    float Seconds() const { return rate > 0 ? static_cast<float>(samples.size()) / channels / rate : 0.0F; }
};

// Synthesises a sound from a recipe (mono):
//   { "rate": 22050, "seconds": 0.3, "gain": 1.0, "voices": [ <voice> ], "music": <song> }
// A voice plays one oscillator:
//   { "wave": "sine" | "square" | "saw" | "triangle" | "noise", "frequency": 440, "to": 220 (a pitch sweep),
//     "sweep": "exp" | "linear", "start": 0, "seconds": 0.2, "volume": 0.5, "duty": 0.5 (square),
//     "vibrato": { "rate": 6, "depth": 0.02 }, "seed": 1 (noise),
//     "envelope": { "attack": 0.005, "decay": 0.05, "sustain": 0.5, "release": 0.1 },
//     "filter": { "type": "lowpass" | "highpass", "cutoff": 2000, "to": 500, "q": 0.7 } }
// A noise voice draws a new random value frequency times a second. A song sequences instruments (voices
// without pitch and timing) over patterns of steps:
//   { "tempo": 120, "stepsPerBeat": 4, "gate": 0.8, "instruments": { "<name>": <voice> },
//     "patterns": { "<name>": { "<instrument>": "C4 . E4 - G4 ." } }, "song": [ "<pattern>", ... ] }
// A step is a note ("C4", "F#3", "Bb2"), "." (rest) or "-" (holds the note before). The sound lasts "seconds"
// or, when absent, until the last voice has faded. The mix is scaled down when its peak would exceed 0.9, so a
// generated sound never clips. False with a message naming the faulty voice or step.
bool SynthesizeSound(const nlohmann::json& recipe, SynthSound& sound, std::string& error);

// The frequency of a note name ("A4" is 440 Hz); false for a bad name.
bool NoteFrequency(const std::string& note, double& frequency);
