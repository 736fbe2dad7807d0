/*
 * Checks how shader source names map to vertex channel numbers, how channel bindings are accepted,
 * rejected or merged, the defaults of a fresh ParserShaderState, and when a VertexChannelMap is
 * valid. BindChannel validates only when asked and reports into a ShaderErrors list, leaving the
 * bindings untouched on rejection. Masks carry one bit per bound target and per bound source.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ParserChannelBindings.h"
#include "Runtime/GfxDevice/ParserShaderState.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

// Matching ignores case. A bare texcoord is channel 3 and texcoord1 is channel 4, but texcoord0 is
// unknown, as are the empty name and other spellings, all giving -1.
TEST(ParserChannelBindings, SourceNamesAreComparedUpperCased)
{
    struct Case
    {
        const char* name;
        int channel;
    };
    const Case kCases[] = {{"vertex", 0},    {"Vertex", 0},  {"NORMAL", 1},     {"color", 2}, {"texcoord", 3},
                           {"TexCoord1", 4}, {"tangent", 5}, {"texcoord0", -1}, {"", -1},     {"colour", -1}};
    for (const Case& c : kCases)
        EXPECT_EQ(ShaderChannelFromName(c.name), c.channel) << c.name;
}

TEST(ParserChannelBindings, BindingsAreValidatedAgainstTheirTargets)
{
    struct Case
    {
        const char* source;
        int target;
        const char* error; // null: accepted
    };
    // Each source accepts only some targets: vertex goes to 1, normal cannot go to 5, and tangent
    // goes to 12 but not 3. An unknown source (-1) is accepted at 13 but not at 1. The rejection
    // message names the source and target numbers.
    const Case kCases[] = {
        {"vertex", 1, nullptr},
        {"normal", 5, "Invalid channel binding (1 to 5)"},
        {"texcoord1", 4, nullptr},
        {"color", 16, nullptr},
        {"tangent", 12, nullptr},
        {"tangent", 3, "Invalid channel binding (5 to 3)"},
        {"vertex", 2, "Invalid channel binding (0 to 2)"},
        {"mystery", 13, nullptr},
        {"mystery", 1, "Invalid channel binding (-1 to 1)"},
    };
    for (const Case& c : kCases)
    {
        ParserChannelBindings bindings;
        ShaderErrors errors;
        const int source = ShaderChannelFromName(c.source);
        ShaderKit::BindChannel(bindings, source, c.target, true, &errors);
        if (c.error)
        {
            ASSERT_EQ(errors.GetEntries().size(), 1u) << c.source << " " << c.target;
            EXPECT_EQ(errors.GetEntries()[0].message, c.error);
            EXPECT_EQ(errors.GetEntries()[0].line, 0);
            EXPECT_TRUE(errors.HasErrors());
            // A rejected binding leaves both the mask and the table entry empty.
            EXPECT_EQ(bindings.targetMask, 0u);
            EXPECT_EQ(bindings.sourceForTarget[c.target], -1);
        }
        else
        {
            EXPECT_TRUE(errors.IsEmpty()) << c.source << " " << c.target;
            EXPECT_EQ(bindings.sourceForTarget[c.target], source);
            EXPECT_EQ(bindings.targetMask, 1u << c.target);
            // An unknown source adds no bit to the source mask.
            EXPECT_EQ(bindings.sourceMask, source >= 0 ? 1u << source : 0u);
        }
    }
}

TEST(ParserChannelBindings, UnvalidatedBindingsAndMerging)
{
    ParserChannelBindings from;
    // Without validation, normal goes to target 5, which the validated path rejects, and no errors
    // list is needed.
    ShaderKit::BindChannel(from, 1, 5, false, nullptr);
    ShaderKit::BindChannel(from, 0, 1, false, nullptr);
    ShaderKit::BindChannel(from, 0, 40, false, nullptr); // outside the table: ignored
    ParserChannelBindings into;
    ShaderKit::BindChannel(into, 2, 2, true, nullptr);
    // Merging keeps the target already bound in into and adds those of from. The source mask then
    // covers sources 0, 1 and 2, which is 7.
    ShaderKit::MergeChannels(into, from);
    EXPECT_EQ(into.sourceForTarget[5], 1);
    EXPECT_EQ(into.sourceForTarget[1], 0);
    EXPECT_EQ(into.sourceForTarget[2], 2);
    EXPECT_EQ(into.targetMask, (1u << 1) | (1u << 2) | (1u << 5));
    EXPECT_EQ(into.sourceMask, 7u);
}

TEST(ParserShaderState, OutermostDefaults)
{
    // The four numbers are name IDs for the fog properties: fogStart takes the first and fogColor
    // the last. Properties without one, such as alphaTestRef, hold -1.
    ParserShaderState state(11, 12, 13, 14);
    EXPECT_EQ(state.zTest, 4);
    EXPECT_EQ(state.alphaTest, 0);
    EXPECT_EQ(state.culling, 2);
    EXPECT_TRUE(state.zWrite);
    EXPECT_FALSE(state.lighting);
    EXPECT_EQ(state.srcBlend, 1);
    EXPECT_EQ(state.dstBlend, 0);
    EXPECT_EQ(state.colorMask, 15);
    EXPECT_EQ(state.color.components[3].val, 1.0F);
    EXPECT_EQ(state.fogColor.components[3].val, 0.0F);
    EXPECT_EQ(state.fogMode, -1);
    EXPECT_EQ(state.fogStart.nameID, 11);
    EXPECT_EQ(state.fogColor.nameID, 14);
    EXPECT_EQ(state.alphaTestRef.nameID, -1);
    EXPECT_EQ(state.channels.targetMask, 0u);
    EXPECT_EQ(state.lod, 0);
}

TEST(VertexChannelMap, ValidOnlyWithTheFixedFunctionPairing)
{
    VertexChannelMap map;
    EXPECT_TRUE(map.isValid);
    EXPECT_EQ(map.slotMask, 0u);
    // The six pairs bind channels 0 to 5 to their fixed-function slots, giving channel mask 0x3F.
    const int kPairs[6][2] = {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 6}, {5, 7}};
    for (const auto& pair : kPairs)
        map.Bind(pair[0], pair[1]);
    EXPECT_TRUE(map.isValid);
    EXPECT_EQ(map.channelMask, 0x3Fu);
    map.Bind(3, 13); // texture coordinates into a generic attribute
    EXPECT_FALSE(map.isValid);
    map.Unbind(13);
    EXPECT_TRUE(map.isValid);
    EXPECT_EQ(map.slotMask & (1u << 13), 0u);

    VertexChannelMap other;
    other.Bind(1, 6);
    // The merge puts channel 1 in slot 6, where the pairing expects channel 4, so the map becomes
    // invalid.
    map.MergeFrom(other);
    EXPECT_EQ(map.channelForSlot[6], 1);
    EXPECT_FALSE(map.isValid);
    map.Bind(0, 40); // outside the slots: ignored
    // Slot 40 sets no bit, so no bit from 29 up is set.
    EXPECT_EQ(map.slotMask >> 29, 0u);
}
