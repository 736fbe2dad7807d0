#pragma once
#include <cstddef>

#include "Platform/SoundKit/Sound.h"

// Decodes a whole encoded sound into 16-bit frames: Ogg Vorbis through libvorbisfile, WAV and AIFF through
// libsndfile, MPEG audio through mpg123, tracker modules (MOD, S3M, XM, IT ...) through libopenmpt. The suggested
// SoundType is tried first; otherwise the data's signature decides. kSoundErrFormat when no decoder takes the
// data. Thread-safe.
SoundResult DecodeSound(const unsigned char* data, size_t size, int suggestedType, SoundSamples& out);

// One decoder each; kSoundErrFormat when the data is not theirs.
SoundResult DecodeWithSndfile(const unsigned char* data, size_t size, SoundSamples& out);
SoundResult DecodeOggVorbis(const unsigned char* data, size_t size, SoundSamples& out);
SoundResult DecodeMpegAudio(const unsigned char* data, size_t size, SoundSamples& out);
SoundResult DecodeModule(const unsigned char* data, size_t size, SoundSamples& out);
bool LooksLikeModule(const unsigned char* data, size_t size);
bool LooksLikeMpegAudio(const unsigned char* data, size_t size);
