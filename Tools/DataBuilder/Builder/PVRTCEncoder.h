#pragma once
#include <cstdint>
#include <vector>

// Compresses one RGBA32 image (bytes red, green, blue, alpha; sides powers of two) into the PVRTC format given
// (30 to 33): CalculateImageSize bytes, images below two blocks a side tiled up to that size. Two passes: each
// block's colours A and B are the means of the darker and the brighter pixels round it, then each pixel takes the
// modulation whose mix of the decoder's blended A and B comes closest to it (2 bits a pixel choose between
// A and B only). Empty for another format or a side that is not a power of two.
std::vector<uint8_t> EncodePVRTC(const uint8_t* rgba, int width, int height, int format);
