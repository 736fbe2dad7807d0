/*
 * GenerateAtlases reads each variant's scale and hands it to BuildVariant. BuildVariant draws
 * every sprite that is not a part into its own frame images through DrawSprite, which also records
 * the sprite's animation and its faces. It then packs the images with ShelfPacker, copies them
 * into one texture and finally adds the recipe's named animations, which may name only frames
 * already placed. Drawing goes through DrawSpriteOperations, which sends sprite-using operations
 * to DrawUsedSprite and all others to DrawOperation, with the depth of sprite use counted. The
 * Atlas methods look up frames and animations, derive UVs, and write the frame table and the
 * contact sheet.
 */
#include "Tools/ContentGen/Generators/Atlas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/DrawKit/Canvas.h"
#include "Platform/DrawKit/StrokeFont.h"
#include "Tools/ContentGen/Generators/DrawingRecipe.h"
#include "Tools/ContentGen/Generators/ShelfPacker.h"

namespace
{
const int kMaxFramesPerSprite = 64;

struct DrawnFrame
{
    std::string name;
    RgbaImage image;
};

// The fields missing from the description get the defaults 15 fps, repeat 0, no back-and-forth and
// end action 0. They are stored even when the end action is out of range; the answer says only
// whether it lies in 0..5. A field of the wrong JSON type throws, which the callers' try blocks
// turn into a message.
bool ReadAnimationSettings(const nlohmann::json& description, AtlasAnimation& animation)
{
    animation.framesPerSecond = description.value("fps", 15.0F);
    animation.repeatCount = description.value("repeat", 0);
    animation.backAndForth = description.value("backAndForth", false);
    animation.endAction = description.value("endAction", 0);
    return animation.endAction >= 0 && animation.endAction <= 5;
}

// Sprites may draw other sprites of the recipe, so a chain of uses is bounded to catch a sprite that uses itself.
const int kMaxSpriteNesting = 8;
// A pressed face sits this many recipe units lower than its normal face, darkened by this factor.
const float kPressedDrop = 3.0F;
const float kPressedShade = 0.8F;
// A disabled face is grey at this share of the normal face's opacity.
const float kDisabledOpacity = 0.6F;

// Declared ahead because it and DrawUsedSprite call each other.
bool DrawSpriteOperations(const nlohmann::json& sprites, const nlohmann::json& operations, Canvas& canvas,
                          const DrawTransform& transform, float time, int nesting, std::string& error);

// { "sprite": "<name>", "at": [x, y], "scale": s }: the named sprite of the recipe drawn with its top-left corner
// at (x, y), s times its size (1 when not given).
bool DrawUsedSprite(const nlohmann::json& sprites, const nlohmann::json& operation, Canvas& canvas,
                    const DrawTransform& transform, float time, int nesting, std::string& error)
{
    const nlohmann::json& name = operation["sprite"];
    if (!name.is_string() || !sprites.contains(name.get<std::string>()))
        return error = "\"sprite\" " + name.dump() + " is no sprite of the recipe", false;
    // Nesting starts at 0 for a sprite's own list, so eight levels of use succeed and the ninth
    // fails; a sprite that uses itself stops here rather than recursing without end.
    if (nesting >= kMaxSpriteNesting)
        return error = "\"sprite\" " + name.dump() + " is used more than " + std::to_string(kMaxSpriteNesting) +
                       " deep (a sprite that uses itself?)",
               false;
    const nlohmann::json at = operation.value("at", nlohmann::json::array({0, 0}));
    const nlohmann::json scale = operation.value("scale", nlohmann::json(1));
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number() || !scale.is_number() ||
        scale.get<float>() <= 0)
        return error = "a used sprite's \"at\" must be [x, y] and its \"scale\" above 0", false;
    // "at" is in the user's units, so it is scaled by the outer scale, while the sprite's own
    // scale multiplies the outer one: outer scale 2 at offset (10, 0) with at [3, 4] and scale 0.5
    // gives scale 1 at (16, 8).
    DrawTransform placed;
    placed.scale = transform.scale * scale.get<float>();
    placed.offsetX = transform.offsetX + at[0].get<float>() * transform.scale;
    placed.offsetY = transform.offsetY + at[1].get<float>() * transform.scale;
    const nlohmann::json& used = sprites[name.get<std::string>()];
    return DrawSpriteOperations(sprites, used.value("draw", nlohmann::json::array()), canvas, placed, time, nesting + 1,
                                error);
}

bool DrawSpriteOperations(const nlohmann::json& sprites, const nlohmann::json& operations, Canvas& canvas,
                          const DrawTransform& transform, float time, int nesting, std::string& error)
{
    if (!operations.is_array())
        return error = "\"draw\" must be a list of operations", false;
    for (size_t i = 0; i < operations.size(); ++i)
    {
        const nlohmann::json& operation = operations[i];
        // Each failure is prefixed with its index, so a fault inside a used sprite reads as a
        // chain such as "operation 2: operation 0: ...".
        std::string message;
        // Only an object with "sprite" goes to DrawUsedSprite; anything else, non-objects
        // included, goes to DrawOperation, which reports its own fault.
        const bool drawn = operation.is_object() && operation.contains("sprite")
                               ? DrawUsedSprite(sprites, operation, canvas, transform, time, nesting, message)
                               : DrawOperation(operation, canvas, transform, time, message);
        if (!drawn)
            return error = "operation " + std::to_string(i) + ": " + message, false;
    }
    return true;
}

// The face of a button held down: the picture moved down and darkened.
RgbaImage PressedFace(const RgbaImage& normal, float scale)
{
    RgbaImage pressed(normal.GetWidth(), normal.GetHeight());
    // The drop follows the variant's scale: at scale 0.5, lround(1.5) moves the picture down 2
    // pixels.
    pressed.CopyFrom(normal, 0, static_cast<int>(std::lround(kPressedDrop * scale)));
    // Only the three colour channels are darkened and alpha is kept: 200 becomes 160.
    for (int y = 0; y < pressed.GetHeight(); ++y)
        for (int x = 0; x < pressed.GetWidth(); ++x)
            for (int channel = 0; channel < 3; ++channel)
                pressed.Pixel(x, y)[channel] =
                    static_cast<uint8_t>(std::lround(pressed.Pixel(x, y)[channel] * kPressedShade));
    return pressed;
}

// The face of a control that takes no input: the picture in grey, faded.
RgbaImage DisabledFace(const RgbaImage& normal)
{
    RgbaImage disabled = normal;
    for (int y = 0; y < disabled.GetHeight(); ++y)
        for (int x = 0; x < disabled.GetWidth(); ++x)
        {
            uint8_t* pixel = disabled.Pixel(x, y);
            // The grey is halfway between the pixel's luma and 160, so black becomes 80 and white
            // lround(207.5) = 208.
            const float luma = 0.3F * pixel[0] + 0.59F * pixel[1] + 0.11F * pixel[2];
            // Towards a middle grey, so that dark and light faces alike read as switched off.
            const uint8_t grey = static_cast<uint8_t>(std::lround(0.5F * luma + 0.5F * 160.0F));
            pixel[0] = pixel[1] = pixel[2] = grey;
            // Full opacity 255 becomes 153.
            pixel[3] = static_cast<uint8_t>(std::lround(pixel[3] * kDisabledOpacity));
        }
    return disabled;
}

// "faces": ["Pressed", "Disabled"] adds the frames "<name>Pressed" and "<name>Disabled" made from a one-frame
// sprite's picture.
bool AddFaces(const std::string& name, const nlohmann::json& sprite, float scale, std::vector<DrawnFrame>& frames,
              std::string& error)
{
    const nlohmann::json faces = sprite.value("faces", nlohmann::json::array());
    if (!faces.is_array())
        return error = "sprite '" + name + "': \"faces\" must list \"Pressed\" and or \"Disabled\"", false;
    // "frames" defaults to 1 here as in DrawSprite, so an unset count allows faces.
    if (!faces.empty() && sprite.value("frames", 1) != 1)
        return error = "sprite '" + name + "': \"faces\" are made only for a sprite of one frame", false;
    // frames.back() is the sprite's only frame, just pushed by DrawSprite. It is copied because
    // the push_backs below may reallocate frames and so invalidate a reference into it.
    const RgbaImage normal = faces.empty() ? RgbaImage() : frames.back().image;
    for (const nlohmann::json& face : faces)
    {
        if (face == "Pressed")
            frames.push_back({name + "Pressed", PressedFace(normal, scale)});
        else if (face == "Disabled")
            frames.push_back({name + "Disabled", DisabledFace(normal)});
        else
            return error = "sprite '" + name + "': face " + face.dump() + " is neither \"Pressed\" nor \"Disabled\"",
                   false;
    }
    return true;
}

bool DrawSprite(const nlohmann::json& sprites, const std::string& name, const nlohmann::json& sprite, float scale,
                std::vector<DrawnFrame>& frames, std::vector<AtlasAnimation>& animations, std::string& error)
{
    const nlohmann::json size = sprite.value("size", nlohmann::json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
        size[0].get<float>() <= 0 || size[1].get<float>() <= 0)
        return error = "sprite '" + name + "': \"size\" must be [width, height] above 0", false;
    // The small slack keeps float rounding from adding a pixel: 33 units at scale 0.5 give
    // ceil(16.499) = 17, and 10 give 5. The floor of 1 keeps a tiny sprite one pixel wide.
    int width = std::max(1, static_cast<int>(std::ceil(size[0].get<float>() * scale - 1e-3F)));
    int height = std::max(1, static_cast<int>(std::ceil(size[1].get<float>() * scale - 1e-3F)));
    int count = sprite.value("frames", 1);
    if (count < 1 || count > kMaxFramesPerSprite)
        return error = "sprite '" + name + "': \"frames\" must be 1 to " + std::to_string(kMaxFramesPerSprite), false;

    AtlasAnimation animation;
    animation.name = name;
    if (!ReadAnimationSettings(sprite, animation))
        return error = "sprite '" + name + "': \"endAction\" must be 0 to 5", false;
    // The settings are read for a one-frame sprite too, so a bad "endAction" fails even when no
    // animation is kept.
    for (int i = 0; i < count; ++i)
    {
        // A sprite of four frames named "Coin" gives "Coin0" to "Coin3"; a single frame keeps the
        // bare name.
        DrawnFrame frame{count == 1 ? name : name + std::to_string(i), RgbaImage(width, height)};
        Canvas canvas(frame.image);
        DrawTransform transform;
        transform.scale = scale;
        // Time runs evenly from 0 to 1 across the frames: four frames draw at 0, 1/3, 2/3 and 1.
        float time = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0F;
        std::string message;
        if (!DrawSpriteOperations(sprites, sprite.value("draw", nlohmann::json::array()), canvas, transform, time, 0,
                                  message))
            return error = "sprite '" + name + "': " + message, false;
        animation.frames.push_back(frame.name);
        frames.push_back(std::move(frame));
    }
    if (count > 1)
        animations.push_back(animation);
    // Faces come after the frames are pushed, so AddFaces finds this sprite's picture at the back
    // of frames.
    return AddFaces(name, sprite, scale, frames, error);
}

bool AddNamedAnimations(const nlohmann::json& recipe, Atlas& atlas, std::string& error)
{
    const nlohmann::json animations = recipe.value("animations", nlohmann::json::object());
    for (auto item = animations.begin(); item != animations.end(); ++item)
    {
        AtlasAnimation animation;
        animation.name = item.key();
        // Only multi-frame sprites have put animations into the atlas before this point, so a
        // clash is possible only with those. A JSON object holds each key once, so named
        // animations cannot clash with each other.
        if (atlas.FindAnimation(animation.name))
            return error = "animation '" + animation.name + "' is already made by a sprite of that name", false;
        if (!ReadAnimationSettings(item.value(), animation))
            return error = "animation '" + animation.name + "': \"endAction\" must be 0 to 5", false;
        const nlohmann::json frames = item.value().value("frames", nlohmann::json());
        if (!frames.is_array() || frames.empty())
            return error = "animation '" + animation.name + "': \"frames\" must list frames", false;
        for (const nlohmann::json& frame : frames)
        {
            // Frames are looked up in the packed atlas, so an animation may name any sprite's
            // frames, faces included, but no part.
            if (!frame.is_string() || !atlas.FindFrame(frame.get<std::string>()))
                return error = "animation '" + animation.name + "': " + frame.dump() + " is no frame of the atlas",
                       false;
            animation.frames.push_back(frame.get<std::string>());
        }
        atlas.animations.push_back(animation);
    }
    return true;
}

bool BuildVariant(const nlohmann::json& recipe, const std::string& name, float scale, Atlas& atlas, std::string& error)
{
    atlas.name = name;
    std::vector<DrawnFrame> drawn;
    // The sprites are visited in the JSON object's key order, which fixes the order of drawn
    // frames and of the frame table.
    const nlohmann::json sprites = recipe.value("sprites", nlohmann::json::object());
    if (!sprites.is_object() || sprites.empty())
        return error = "\"sprites\" must name at least one sprite", false;
    for (auto item = sprites.begin(); item != sprites.end(); ++item)
    {
        if (!item.value().is_object())
            return error = "sprite '" + item.key() + "' must be an object", false;
        // A part is drawn only into the sprites that use it.
        if (item.value().value("part", false))
            continue;
        // A field of the wrong JSON type makes value() throw; the exception is reported with the
        // sprite's name.
        try
        {
            if (!DrawSprite(sprites, item.key(), item.value(), scale, drawn, atlas.animations, error))
                return false;
        }
        catch (const nlohmann::json::exception& exception)
        {
            return error = "sprite '" + item.key() + "': " + exception.what(), false;
        }
    }

    // items[i] stays paired with drawn[i] by index; Pack fills in each item's place and the
    // texture's size.
    std::vector<ShelfPacker::Item> items;
    for (const DrawnFrame& frame : drawn)
        items.push_back({frame.image.GetWidth(), frame.image.GetHeight()});
    int width = 0, height = 0;
    const int padding = recipe.value("padding", 2);
    const int maxSize = recipe.value("maxSize", 2048);
    if (padding < 0 || !ShelfPacker::Pack(items, padding, maxSize, width, height))
        return error = "the sprites do not fit a " + std::to_string(maxSize) + " texture", false;
    atlas.image = RgbaImage(width, height);
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        atlas.image.CopyFrom(drawn[i].image, items[i].x, items[i].y);
        atlas.frames.push_back({drawn[i].name, items[i].x, items[i].y, items[i].width, items[i].height});
    }
    return AddNamedAnimations(recipe, atlas, error);
}
} // namespace

// A linear search that returns the first match. The pointer points into frames and is invalidated
// when frames grows.
const AtlasFrame* Atlas::FindFrame(const std::string& frameName) const
{
    for (const AtlasFrame& frame : frames)
        if (frame.name == frameName)
            return &frame;
    return nullptr;
}

const AtlasAnimation* Atlas::FindAnimation(const std::string& animationName) const
{
    for (const AtlasAnimation& animation : animations)
        if (animation.name == animationName)
            return &animation;
    return nullptr;
}

// v runs upward, so the frame's bottom texel row gives v: in a 256-texel-high texture, a frame at
// y 0 and 64 high has v 0.75 and height 0.25.
void Atlas::GetUVs(const AtlasFrame& frame, float uvs[4]) const
{
    const float width = static_cast<float>(image.GetWidth());
    const float height = static_cast<float>(image.GetHeight());
    uvs[0] = frame.x / width;
    uvs[1] = 1.0F - (frame.y + frame.height) / height;
    uvs[2] = frame.width / width;
    uvs[3] = frame.height / height;
}

std::string Atlas::FrameTableText() const
{
    // ordered_json keeps insertion order, so frames and animations are written in atlas order
    // rather than sorted.
    nlohmann::ordered_json table;
    table["texture"] = name;
    table["width"] = image.GetWidth();
    table["height"] = image.GetHeight();
    table["frames"] = nlohmann::ordered_json::object();
    for (const AtlasFrame& frame : frames)
    {
        float uvs[4];
        GetUVs(frame, uvs);
        table["frames"][frame.name] = {{"rect", {frame.x, frame.y, frame.width, frame.height}},
                                       {"uvs", {uvs[0], uvs[1], uvs[2], uvs[3]}}};
    }
    table["animations"] = nlohmann::ordered_json::object();
    for (const AtlasAnimation& animation : animations)
        table["animations"][animation.name] = {{"frames", animation.frames},
                                               {"fps", animation.framesPerSecond},
                                               {"repeat", animation.repeatCount},
                                               {"backAndForth", animation.backAndForth},
                                               {"endAction", animation.endAction}};
    return table.dump(1) + "\n";
}

RgbaImage Atlas::ContactSheet() const
{
    // The sheet is always 1024 wide; a frame wider than that still gets a row to itself, since a
    // row breaks only after its first cell.
    const int margin = 8, labelHeight = 14, sheetWidth = 1024;
    // Lay the cells out in rows, as wide as the frame or its label.
    struct Cell
    {
        int x, y, width;
    };
    std::vector<Cell> cells;
    int x = margin, y = margin, rowHeight = 0;
    const StrokeFont& font = StrokeFont::Get();
    // The font unit makes capitals 7 pixels tall.
    const float unit = 7.0F / StrokeFont::kCapHeight, weight = 1.0F;
    for (const AtlasFrame& frame : frames)
    {
        int width = std::max(frame.width, static_cast<int>(std::ceil(font.TextWidth(frame.name, weight) * unit)));
        if (x + width + margin > sheetWidth && x > margin)
        {
            x = margin;
            // The next row starts below the tallest frame of this row, its label strip and a
            // margin.
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        }
        cells.push_back({x, y, width});
        x += width + margin;
        rowHeight = std::max(rowHeight, frame.height);
    }
    // The height comes from the last row's place after layout; the width is fixed.
    RgbaImage sheet(sheetWidth, y + rowHeight + labelHeight + margin);
    sheet.Clear({1, 1, 1, 1});
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const AtlasFrame& frame = frames[i];
        for (int row = 0; row < frame.height; ++row)
            for (int column = 0; column < frame.width; ++column)
            {
                // The checkered ground is made of 8-pixel squares, so transparent texels show
                // against it.
                bool dark = ((row / 8) + (column / 8)) % 2 != 0;
                float grey = dark ? 0.75F : 0.9F;
                sheet.BlendOver(cells[i].x + column, cells[i].y + row, {grey, grey, grey, 1}, 1);
                const uint8_t* texel = image.Pixel(frame.x + column, frame.y + row);
                sheet.BlendOver(cells[i].x + column, cells[i].y + row,
                                {texel[0] / 255.0F, texel[1] / 255.0F, texel[2] / 255.0F, texel[3] / 255.0F}, 1);
            }
        Canvas canvas(sheet);
        // The name is drawn 10 pixels below the frame's bottom, inside the 14-pixel label strip.
        canvas.Fill(font.TextShape(frame.name, static_cast<float>(cells[i].x),
                                   static_cast<float>(cells[i].y + frame.height + 10), unit, weight),
                    Paint::Solid({0.1F, 0.1F, 0.1F, 1}));
    }
    return sheet;
}

bool GenerateAtlases(const nlohmann::json& recipe, std::vector<Atlas>& atlases, std::string& error)
{
    if (!recipe.is_object() || !recipe.contains("name") || !recipe["name"].is_string())
        return error = "an atlas recipe is an object with a \"name\"", false;
    const std::string name = recipe["name"].get<std::string>();
    // Without "variants", one atlas is built under the recipe's name at scale 1.
    nlohmann::json variants = recipe.value("variants", nlohmann::json::array({{{"suffix", ""}, {"scale", 1}}}));
    for (const nlohmann::json& variant : variants)
    {
        // The type is checked first, so that reading the scale as a float below cannot throw.
        if (!variant.is_object() || !variant.value("scale", nlohmann::json(1)).is_number())
            return error = "atlas '" + name + "': a variant is { \"suffix\": text, \"scale\": number }", false;
        float scale = variant.value("scale", 1.0F);
        // Written as a negation, so any value outside the range fails, NaN included.
        if (!(scale > 0.0F && scale <= 8.0F))
            return error = "atlas '" + name + "': a variant's \"scale\" must be above 0 and at most 8", false;
        Atlas atlas;
        std::string message;
        bool built = false;
        try
        {
            // The atlas is named by the recipe name plus the suffix, e.g. "UI" and "Low" give
            // "UILow". The catch also covers exceptions from the named animations.
            built = BuildVariant(recipe, name + variant.value("suffix", std::string()), scale, atlas, message);
        }
        catch (const nlohmann::json::exception& exception)
        {
            message = exception.what();
        }
        if (!built)
            return error = "atlas '" + name + "': " + message, false;
        // Atlases are appended in variant order, and a later variant that fails leaves the earlier
        // ones already in atlases.
        atlases.push_back(std::move(atlas));
    }
    return true;
}

bool DrawWithAtlasSprites(const nlohmann::json& recipe, const nlohmann::json& operations, Canvas& canvas,
                          const DrawTransform& transform, std::string& error)
{
    // With a recipe that has no sprites, only plain operations draw; drawing happens at time 0 and
    // nesting 0, as for a sprite's first frame.
    const nlohmann::json sprites = recipe.value("sprites", nlohmann::json::object());
    return DrawSpriteOperations(sprites, operations, canvas, transform, 0.0F, 0, error);
}
