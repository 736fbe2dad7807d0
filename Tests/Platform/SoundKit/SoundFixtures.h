#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/SoundKit/SoundFileWriter.h"

// Sound files the sound tests play, made here: encoded from generated samples, or a tracker module written
// byte by byte.
namespace SoundFixtures
{
// frames of one value in every channel.
std::vector<float> Constant(float value, int frames, int channels);
// A sine of amplitude 0.5.
std::vector<float> Sine(float frequency, int frames, int sampleRate, int channels);
// The bytes of a sound file of those samples; the test fails when the encoder refuses.
std::vector<unsigned char> Encode(SoundFileFormat format, const std::vector<float>& samples, int channels,
                                  int sampleRate);
// A four-channel "M.K." module: one square-wave sample, one pattern that plays it on the first row at the
// fastest speed.
std::vector<unsigned char> MakeModule();
} // namespace SoundFixtures
