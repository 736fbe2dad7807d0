#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/DrawKit/RgbaImage.h"

class Canvas;
struct DrawTransform;

// One picture of an atlas, in texels of the atlas texture (top-left origin, rows downward).
struct AtlasFrame
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// A named flip-book animation over frames of the same atlas, with the settings a sprite animation stores.
struct AtlasAnimation
{
    std::string name;
    std::vector<std::string> frames;
    float framesPerSecond = 15.0F;
    int repeatCount = 0;
    bool backAndForth = false;
    int endAction = 0;
};

// A packed texture with its frame table.
struct Atlas
{
    std::string name;
    RgbaImage image;
    std::vector<AtlasFrame> frames; // sprites by name, frames of a sprite in order
    std::vector<AtlasAnimation> animations;

    const AtlasFrame* FindFrame(const std::string& frameName) const;
    const AtlasAnimation* FindAnimation(const std::string& animationName) const;
    // The frame's rectangle in texture coordinates (0..1, v upward): x, y, width, height.
    void GetUVs(const AtlasFrame& frame, float uvs[4]) const;
    // The frame table as JSON text: texture size, every frame's texel rectangle and UVs, the animations.
    std::string FrameTableText() const;
    // Every frame on a checkered ground with its name below, for looking the atlas over.
    RgbaImage ContactSheet() const;
};

// Draws and packs the atlases of a recipe, one per variant:
//   { "name": "UI", "padding": 2, "maxSize": 2048,
//     "variants": [ { "suffix": "", "scale": 1 }, { "suffix": "Low", "scale": 0.5 } ],
//     "sprites": { "<name>": { "size": [w, h], "draw": [ <operation> ], "frames": n, "fps": 15,
//                              "repeat": 0, "backAndForth": false, "endAction": 0,
//                              "faces": ["Pressed", "Disabled"], "part": false } },
//     "animations": { "<name>": { "frames": [ "<frame>" ], "fps": 15, ... } } }
// Drawing operations are those of DrawingRecipe.h, in recipe units (one unit is one texel at scale 1), and
// { "sprite": "<name>", "at": [x, y], "scale": s }, which draws another sprite of the recipe with its top-left
// corner at (x, y). A sprite of n frames gives frames "<name>0" .. "<name>n-1" and an animation "<name>" over them;
// a one-frame sprite gives one frame "<name>", and with "faces" also "<name>Pressed" (moved down and darker, as a
// button held down) and "<name>Disabled" (grey and faded). A "part" is drawn only into the sprites that use it.
// False with a message naming the sprite.
bool GenerateAtlases(const nlohmann::json& recipe, std::vector<Atlas>& atlases, std::string& error);
// Draws operations that may use the recipe's sprites ({ "sprite": "<name>", "at": [x, y], "scale": s }) as the
// recipe's own sprites do, at the time of an animation's first frame: pictures made of the atlas's art. False with a
// message naming the faulty operation.
bool DrawWithAtlasSprites(const nlohmann::json& recipe, const nlohmann::json& operations, Canvas& canvas,
                          const DrawTransform& transform, std::string& error);
