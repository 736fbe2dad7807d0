#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Makes sound files for the content from a recipe, so that no sound file needs to be kept in the repository:
//   { "format": "wav" | "aiff" | "ogg" | "mp3", "rate": 44100, "channels": 1, "seconds": 1.0,
//     "tones": [ { "wave": "sine" | "square" | "saw" | "noise", "frequency": 440, "start": 0, "seconds": 0.5,
//                  "volume": 0.5, "fade": 0.005 } ] }
// Tones add up over silence; "fade" ramps a tone in and out over that many seconds (default none).
// False with a message naming the faulty entry. soundType is the stored type code of the format.
bool GenerateSoundFile(const nlohmann::json& recipe, std::vector<unsigned char>& bytes, int& soundType,
                       std::string& error);
