#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class ImageReference;

// Makes the stored fields of Texture2D assets from images: the pixels converted to the texture's format, with a
// full mip chain when asked, as the asset's "image data" bytes. Uncompressed formats (1 to 8) and PVRTC (30 to
// 33, sides powers of two).

// The fields of a texture holding the image. False with a message for a bad format or size.
bool MakeTexture2DFields(const ImageReference& image, int format, bool mipMaps, nlohmann::json& fields,
                         std::string& error);
// The same from the bytes of a PNG file; false with a message when they do not decode.
bool MakeTexture2DFieldsFromPNG(const std::vector<uint8_t>& png, int format, bool mipMaps, nlohmann::json& fields,
                                std::string& error);
// A texture format by name ("RGBA32", "ARGB32", "RGB24", "Alpha8", "RGB565", "ARGB4444", "PVRTC_RGB2",
// "PVRTC_RGBA2", "PVRTC_RGB4", "PVRTC_RGBA4") or number; -1 when unknown.
int TextureFormatFromDescription(const nlohmann::json& value);
