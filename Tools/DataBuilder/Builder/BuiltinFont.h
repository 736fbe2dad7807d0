#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

// The built-in default font "Arial.ttf" the GUI and text meshes fall back on, drawn from our own stroke font:
// its glyph texture, its material (the built-in font shader over that texture) and the font with its glyph
// table. Each adds the stored fields of one of the three resources to fields; false with a message on failure.
bool MakeBuiltinFontTextureFields(nlohmann::json& fields, std::string& error);
void MakeBuiltinFontMaterialFields(nlohmann::json& fields);
bool MakeBuiltinFontFields(nlohmann::json& fields, std::string& error);

// The name the three resources share.
extern const char* const kBuiltinFontName;
