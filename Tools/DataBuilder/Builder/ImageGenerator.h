#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Draws the images the content describes and encodes them as PNG files, so that the content keeps no binary
// files. A description:
//   { "pattern": "checker",  "size": [w, h], "cell": n, "colors": [[r, g, b, a], [r, g, b, a]] }
//       squares of n x n pixels in two colours, the first at the bottom left;
//   { "pattern": "gradient", "size": [w, h], "colors": [bottom, top] }
//       a vertical blend from the bottom row's colour to the top row's;
//   { "pattern": "fontGrid", "size": [w, h], "grid": [columns, rows], "start": code, "weight": w }
//       the atlas of a grid font: white glyphs of the stroke font (alpha = coverage) from character code start on,
//       one a cell, row by row from the top left; a glyph's base line lies 0.72 of a cell below its top, its
//       capitals are 0.6 of a cell high.
// Colours are bytes. False with a message for an unknown pattern or a bad size or colour.
bool GenerateImagePNG(const nlohmann::json& description, std::vector<uint8_t>& png, std::string& error);
