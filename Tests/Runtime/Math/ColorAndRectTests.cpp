/*
 * Checks Rectf clipping and reset, ColorRGBA32's conversion from a float color and its packed
 * transfer, and the transfer layouts of ColorRGBAf and Rectf. A TransferRecorder lists the fields,
 * version and meta flags each Transfer call reports, and it feeds values back in.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rectf.h"
#include "Tests/Runtime/Math/TransferRecorder.h"

TEST(Rectf, ClampClipsAndNeverGoesNegative)
{
    struct Case
    {
        Rectf r, other, expected;
    };
    // Clamp intersects r with other; where they do not overlap, the position is pulled into other
    // and the size clamps to 0. For example, (0,0,10,2) against (3,5,1,1) gives width 1 and height
    // 0.
    const Case kCases[] = {
        {Rectf(0, 0, 10, 10), Rectf(5, 5, 10, 10), Rectf(5, 5, 5, 5)},
        {Rectf(2, 2, 2, 2), Rectf(0, 0, 10, 10), Rectf(2, 2, 2, 2)},
        {Rectf(0, 0, 2, 2), Rectf(5, 5, 1, 1), Rectf(5, 5, 0, 0)},  // disjoint
        {Rectf(0, 0, 10, 2), Rectf(3, 5, 1, 1), Rectf(3, 5, 1, 0)}, // disjoint in y only
        {Rectf(-5, -5, 20, 20), Rectf(0, 0, 4, 3), Rectf(0, 0, 4, 3)},
    };
    for (const Case& c : kCases)
    {
        Rectf r = c.r;
        r.Clamp(c.other);
        EXPECT_EQ(r, c.expected) << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
    Rectf reset(1, 2, 3, 4);
    reset.Reset();
    EXPECT_EQ(reset, Rectf());
}

TEST(ColorRGBA32, ConvertsClampsAndPacksInMemoryOrder)
{
    // Each channel is scaled to 0..255 and clamped, so 0.5 gives 128, -2 gives 0 and 7 gives 255.
    ColorRGBA32 c(ColorRGBAf(1.0F, 0.5F, -2.0F, 7.0F));
    EXPECT_EQ(c, ColorRGBA32(255, 128, 0, 255));
    ColorRGBA32 bytes(1, 2, 3, 4);
    // r is the first byte in memory and a is the fourth.
    const unsigned char* raw = &bytes.r;
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[3], 4);

    TransferRecorder recorder;
    // The recorder hands back this packed value when the single "rgba" field is read, so bytes
    // ends up holding 9, 8, 7, 6.
    recorder.feed = {static_cast<double>(ColorRGBA32(9, 8, 7, 6).GetPacked())};
    bytes.Transfer(recorder);
    EXPECT_EQ(recorder.version, 2);
    ASSERT_EQ(recorder.fields.size(), 1u);
    EXPECT_EQ(recorder.fields[0].name, "rgba");
    EXPECT_EQ(recorder.fields[0].metaFlags, 1);
    EXPECT_EQ(bytes, ColorRGBA32(9, 8, 7, 6));
    EXPECT_STREQ(ColorRGBA32::GetTypeString(), ColorRGBAf::GetTypeString());
}

TEST(ColorRGBAf, TransferListsChannelsAndRectHasVersion2)
{
    TransferRecorder color, rect;
    ColorRGBA c(0.1F, 0.2F, 0.3F, 0.4F);
    c.Transfer(color);
    ASSERT_EQ(color.fields.size(), 4u);
    EXPECT_EQ(color.fields[0].name, "r");
    EXPECT_EQ(color.fields[3].name, "a");
    // 0x2000 is the meta flag on the float color's node; the rect node below carries no flags.
    EXPECT_EQ(color.nodeMetaFlags, 0x2000);

    Rectf r;
    r.Transfer(rect);
    EXPECT_EQ(rect.version, 2);
    EXPECT_EQ(rect.nodeMetaFlags, 0);
    ASSERT_EQ(rect.fields.size(), 4u);
    EXPECT_EQ(rect.fields[2].name, "width");
}
