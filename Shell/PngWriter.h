#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes an RGB or RGBA image (bytesPerPixel 3 or 4, rows bottom first as GL reads them) as an 8-bit RGB PNG
// file, top row first. The file is written under a temporary name and renamed, so a reader never sees half an
// image. False with the reason in error (bad size, short pixel buffer, file not writable).
bool WritePixelsAsPng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                      int bytesPerPixel, std::string& error);
