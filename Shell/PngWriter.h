#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes an RGBA image (4 bytes a pixel, rows bottom first as GL reads them) as an 8-bit RGB PNG file, top row
// first. The file is written under a temporary name and renamed, so a reader never sees half an image. False
// with the reason in error (bad size, short pixel buffer, file not writable).
bool WriteRgbaAsPng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                    std::string& error);
