/*
 * Checks the content generator's raster side through its results: where the shelf packer places
 * items in a power-of-two texture, and the atlases built from JSON recipes. Each atlas test parses
 * a recipe and runs GenerateAtlases into a vector that holds one atlas per variant. It then reads
 * frames, animations and pixels back by name. Pixel checks find a frame's rectangle with FindFrame
 * and add its x and y to read Pixel from the shared atlas image, whose fourth channel is alpha. A
 * refused recipe is checked only for a fragment of its error text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/Atlas.h"
#include "Tools/ContentGen/Generators/DrawingRecipe.h"
#include "Tools/ContentGen/Generators/ShelfPacker.h"

TEST(ShelfPacker, PlacesEveryItemInsideThePowerOfTwoTextureWithoutOverlap)
{
    std::vector<ShelfPacker::Item> items;
    // The multipliers 37 and 23 spread the sizes over widths 8 to 67 and heights 6 to 55, so
    // shelves get mixed heights; item 1, for example, is 45 by 29.
    for (int i = 0; i < 40; ++i)
        items.push_back({8 + (i * 37) % 60, 6 + (i * 23) % 50});
    int width = 0, height = 0;
    // The padding is 2 and the size limit is 1024. Pack writes x and y into each item and the
    // final texture size into width and height.
    ASSERT_TRUE(ShelfPacker::Pack(items, 2, 1024, width, height));
    // n & (n - 1) clears the lowest set bit, so a result of zero means a power of two; for
    // example, 512 & 511 is 0.
    EXPECT_EQ(width & (width - 1), 0);
    EXPECT_EQ(height & (height - 1), 0);
    // The packer is expected to grow the width before the height.
    EXPECT_GE(width, height);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const ShelfPacker::Item& a = items[i];
        // The padding is kept from the texture border here and, below, between every pair of
        // items.
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.width + 2, width);
        EXPECT_LE(a.y + a.height + 2, height);
        for (size_t j = i + 1; j < items.size(); ++j)
        {
            const ShelfPacker::Item& b = items[j];
            // Two rectangles are apart when one lies at least the padding past the other on some
            // axis; failing all four tests means their padded boxes overlap.
            bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                         b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    std::vector<ShelfPacker::Item> tooBig = {{600, 600}};
    // 600 exceeds the 512 limit even before padding, so packing must fail rather than hand back a
    // larger texture.
    EXPECT_FALSE(ShelfPacker::Pack(tooBig, 2, 512, width, height));
    std::vector<ShelfPacker::Item> empty = {{0, 10}};
    // An item with zero width is refused too.
    EXPECT_FALSE(ShelfPacker::Pack(empty, 2, 512, width, height));
}

TEST(Atlas, SpritesWithSeveralFramesMakeNumberedFramesAndAnAnimation)
{
    const nlohmann::json recipe = nlohmann::json::parse(R"({
        "name": "Test",
        "variants": [ { "suffix": "", "scale": 1 }, { "suffix": "Half", "scale": 0.5 } ],
        "sprites": {
            "Dot": { "size": [16, 16], "draw": [ { "shape": "circle", "center": [8, 8], "radius": 6, "fill": "#ffffff" } ] },
            "Grow": { "size": [20, 10], "frames": 3, "fps": 12, "endAction": 3,
                      "draw": [ { "shape": "rect", "rect": [0, 0, { "from": 4, "to": 20 }, 10], "fill": "#ff0000" } ] }
        },
        "animations": { "Blink": { "frames": ["Dot", "Grow1"], "fps": 5 } }
    })");
    std::vector<Atlas> atlases;
    std::string error;
    // The second variant scales by 0.5, so there must be two atlases, the later one named as name
    // plus suffix.
    ASSERT_TRUE(GenerateAtlases(recipe, atlases, error)) << error;
    ASSERT_EQ(atlases.size(), 2u);
    EXPECT_EQ(atlases[1].name, "TestHalf");
    const Atlas& atlas = atlases[0];
    // A sprite with three frames becomes Grow0 to Grow2. The plain name gets no frame and is kept
    // as an animation that carries fps and endAction.
    for (const char* frame : {"Dot", "Grow0", "Grow1", "Grow2"})
        EXPECT_NE(atlas.FindFrame(frame), nullptr) << frame;
    EXPECT_EQ(atlas.FindFrame("Grow"), nullptr);
    const AtlasAnimation* grow = atlas.FindAnimation("Grow");
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->frames, (std::vector<std::string>{"Grow0", "Grow1", "Grow2"}));
    EXPECT_EQ(grow->endAction, 3);
    EXPECT_FLOAT_EQ(grow->framesPerSecond, 12);
    // Blink is an explicit animation that mixes a single-frame sprite with one numbered frame.
    ASSERT_NE(atlas.FindAnimation("Blink"), nullptr);
    // The animated width: a quarter, about a half and all of the frame is red.
    const int widths[] = {4, 12, 20};
    // The rect's width runs from 4 to 20 across frames 0 to 2, so frame 1, at the midpoint, draws
    // 12. Counting the pixels on row 5 whose alpha is over 128 measures that width.
    for (int i = 0; i < 3; ++i)
    {
        const AtlasFrame& frame = *atlas.FindFrame("Grow" + std::to_string(i));
        int red = 0;
        for (int x = 0; x < frame.width; ++x)
            red += atlas.image.Pixel(frame.x + x, frame.y + 5)[3] > 128;
        EXPECT_EQ(red, widths[i]) << i;
    }
    // At half scale the 16-texel Dot is 8 wide.
    EXPECT_EQ(atlases[1].FindFrame("Dot")->width, 8);
    // The frame table is JSON text with a rect for each frame; its third entry is the width.
    const nlohmann::json table = nlohmann::json::parse(atlas.FrameTableText());
    EXPECT_EQ(table["frames"]["Grow2"]["rect"][2], 20);
    // The contact sheet is only checked to come out taller than 20 rows.
    EXPECT_GT(atlas.ContactSheet().GetHeight(), 20);
}

// A button face drawn from a part and an icon over it, with the pressed and disabled faces made from it: the
// pressed face is the picture lower down and darker, the disabled one grey and fainter; the part itself is not
// packed.
TEST(Atlas, SpritesUseOtherSpritesAndGetPressedAndDisabledFaces)
{
    const nlohmann::json recipe = nlohmann::json::parse(R"({
        "name": "Test",
        "variants": [ { "suffix": "", "scale": 1 }, { "suffix": "Half", "scale": 0.5 } ],
        "sprites": {
            "Base": { "part": true, "size": [20, 20], "draw": [ { "shape": "rect", "rect": [0, 0, 20, 14], "fill": "#3060f0" } ] },
            "Icon": { "size": [4, 4], "draw": [ { "shape": "rect", "rect": [0, 0, 4, 4], "fill": "#ffffff" } ] },
            "Button": { "size": [20, 20], "faces": ["Pressed", "Disabled"],
                        "draw": [ { "sprite": "Base" }, { "sprite": "Icon", "at": [8, 4], "scale": 0.5 } ] }
        }
    })");
    std::vector<Atlas> atlases;
    std::string error;
    ASSERT_TRUE(GenerateAtlases(recipe, atlases, error)) << error;
    const Atlas& atlas = atlases[0];
    // Base is marked as a part, so it can be drawn into Button but gets no frame of its own.
    EXPECT_EQ(atlas.FindFrame("Base"), nullptr);
    // Each listed face adds a frame named after the sprite plus the face.
    for (const char* frame : {"Icon", "Button", "ButtonPressed", "ButtonDisabled"})
        ASSERT_NE(atlas.FindFrame(frame), nullptr) << frame;
    auto pixel = [&](const char* frame, int x, int y)
    {
        const AtlasFrame& found = *atlas.FindFrame(frame);
        return atlas.image.Pixel(found.x + x, found.y + y);
    };
    // The icon, half its size, at (8, 4) of the blue base; the base ends at row 14.
    EXPECT_EQ(pixel("Button", 9, 5)[0], 255);
    // At scale 0.5 the icon covers only columns 8 and 9 and rows 4 and 5, so column 11 shows the
    // base's red channel of 0x30.
    EXPECT_EQ(pixel("Button", 11, 5)[0], 0x30);
    // Row 15 lies below the base's 14 filled rows, so it is transparent.
    EXPECT_EQ(pixel("Button", 9, 15)[3], 0);
    // Pressed: three rows lower, darker.
    EXPECT_EQ(pixel("ButtonPressed", 9, 1)[3], 0);
    // Row 8 is the icon's row 5 moved down three rows; its white 255 comes out as 204, which is
    // 255 times 0.8.
    EXPECT_EQ(pixel("ButtonPressed", 9, 8)[0], 204);
    // Row 16 is base row 13; its blue channel of 0xf0, or 240, times 0.8 gives 192.
    EXPECT_EQ(pixel("ButtonPressed", 9, 16)[2], 192);
    // Disabled: grey, faded.
    const uint8_t* grey = pixel("ButtonDisabled", 11, 5);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    // An alpha of 153 is 255 times 0.6.
    EXPECT_EQ(grey[3], 153);
    // At half scale the pressed face drops by half as many texels.
    const Atlas& half = atlases[1];
    const AtlasFrame& pressed = *half.FindFrame("ButtonPressed");
    // Dropping by half as many texels leaves row 1 clear, while row 2 gets some cover.
    EXPECT_EQ(half.image.Pixel(pressed.x + 5, pressed.y + 1)[3], 0);
    EXPECT_GT(half.image.Pixel(pressed.x + 5, pressed.y + 2)[3], 0);
}

TEST(Atlas, BadRecipesAreRefusedNamingTheSpriteAndTheField)
{
    // Each case pairs a recipe with a fragment its error must contain, which checks both that it
    // is refused and what the message points at.
    struct Case
    {
        const char* recipe;
        const char* message;
    };
    const Case cases[] = {
        {R"({"sprites": {}})", "\"name\""},
        {R"({"name": "A", "sprites": {}})", "at least one sprite"},
        {R"({"name": "A", "sprites": {"S": {"size": [0, 4]}}})", "sprite 'S': \"size\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"shape": "blob", "fill": "#fff"}]}}})", "'blob'"},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"shape": "circle", "center": [1, 1], "radius": 1, "fill": "red"}]}}})",
         "sprite 'S': operation 0: \"fill\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"shape": "circle", "center": [1], "fill": "#fff"}]}}})",
         "\"center\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"shape": "rect", "rect": [0, 0, 1, 1]}]}}})",
         "needs a \"fill\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "frames": 0}}})", "\"frames\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "fps": "fast"}}})", "sprite 'S'"},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4]}}, "animations": {"X": {"frames": ["T"]}}})",
         "animation 'X': \"T\" is no frame"},
        {R"({"name": "A", "maxSize": 16, "sprites": {"S": {"size": [40, 40]}}})", "do not fit"},
        {R"({"name": "A", "variants": [{"scale": 0}], "sprites": {"S": {"size": [4, 4]}}})", "\"scale\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"sprite": "T"}]}}})",
         "sprite 'S': operation 0: \"sprite\" \"T\" is no sprite"},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"sprite": "S"}]}}})", "uses itself"},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "draw": [{"sprite": "S", "at": [1]}]}}})", "\"at\""},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "frames": 2, "faces": ["Pressed"]}}})", "one frame"},
        {R"({"name": "A", "sprites": {"S": {"size": [4, 4], "faces": ["Hover"]}}})", "sprite 'S': face \"Hover\""},
    };
    for (const Case& c : cases)
    {
        std::vector<Atlas> atlases;
        std::string error;
        // A fresh vector and a fresh error string for each case keep one case's output out of the
        // next.
        EXPECT_FALSE(GenerateAtlases(nlohmann::json::parse(c.recipe), atlases, error)) << c.recipe;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.recipe << ": " << error;
    }
}
