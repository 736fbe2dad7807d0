/*
 * Tests TextMeshGenerator2 layout, meshes and its shared cache, using the layout-test font. In
 * that font glyphs advance 10, the blank 5, and lines are 14 apart. SetUp installs a fresh
 * TimeManager in the manager context, because the cache reads frame numbers from it. Tests advance
 * frames with Update and then call GarbageCollect. TearDown flushes the cache, then clears the
 * time manager slot.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Runtime/GUI/GUITestFont.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class TextMeshTest : public RenderingTest
{
protected:
    void SetUp() override
    {
        RenderingTest::SetUp();
        m_Time = Keep(static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault)));
        m_Time->ResetTime();
        // The TimeManager is put in its context slot, so the generator counts frames on this
        // test's manager.
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        m_Font = Keep(MakeGUITestFont());
    }
    void TearDown() override
    {
        TextMeshGenerator2::Flush();
        // The slot is cleared so later code does not reach a manager torn down with the fixture.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        RenderingTest::TearDown();
    }
    TextMeshGenerator2& Layout(const std::string& text, int alignment = 0, float wrap = 0, float tab = 16)
    {
        // The last two arguments are the size and style overrides; 0 asks for none.
        return TextMeshGenerator2::Get(UTF16String(text), m_Font, alignment, wrap, tab, 0, 0);
    }
    static Vector2f Cursor(const TextMeshGenerator2& text, int index) { return text.GetCursorPositions()[index]; }

    TimeManager* m_Time = nullptr;
    Font* m_Font = nullptr;
};

void ExpectPoint(const Vector2f& actual, float x, float y, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}
} // namespace

TEST_F(TextMeshTest, AnEmptyTextHasOneCursorAndOneLineOfRoundedHeight)
{
    TextMeshGenerator2& text = Layout("");
    ASSERT_EQ(text.GetCursorPositions().size(), 1u);
    ExpectPoint(Cursor(text, 0), 0, 0, "cursor");
    // The rectangle's height is one line spacing rounded: floor(13.6 + 0.5) = 14.
    EXPECT_EQ(text.GetRect(), Rectf(0, 0, 0, 14)) << "floor(13.6 + 0.5)";
    ASSERT_NE(text.GetMesh(), nullptr);
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 4) << "the end of the text's degenerate quad";
    EXPECT_EQ(text.GetMesh()->GetSubMesh(0).indexCount, 0u);
    // The rect comment on the line above gives the rounding; this line checks the hide flags the
    // mesh is given.
    EXPECT_EQ(text.GetMesh()->GetHideFlags(), 13);
}

TEST_F(TextMeshTest, LinesBreakAtWordsAndLongWordsBeforeTheGlyphThatDoesNotFit)
{
    struct Case
    {
        const char* text;
        float wrap;
        int index;
        float x, y;
    };
    // For "abcd" at wrap 25, c would start at 20 and end at 28, past 25, so it begins the second
    // line. For "ab cd" at wrap 40, d would end at 25 + 10 + 8 = 43, so the whole word cd moves
    // down.
    const Case kCases[] = {
        {"abcd", 25, 2, 0, 14},                         // the word fills the line: c starts the next one
        {"abcd", 25, 1, 10, 0},                         // b still fits
        {"abcd", 25, 3, 10, 14},                        // d follows c
        {"ab cd", 40, 3, 0, 14},                        // d does not fit: the whole word cd moves down
        {"ab cd", 40, 2, 20, 0},                        // the blank stays on the first line
        {"ab", -1, 0, 0, 14},                           // a negative width breaks before every glyph
        {"ab", -1, 1, 0, 28},    {"ab", 5, 0, 0, 14},   // even the first glyph moves when it does not fit
        {"a\nb", 0, 2, 0, 14},   {"a\tb", 0, 2, 16, 0}, // the tab goes to the next stop
        {"\t\tb", 0, 2, 32, 0},                         // a tab at a stop advances a whole tab
    };
    for (const Case& c : kCases)
    {
        TextMeshGenerator2& text = Layout(c.text, 0, c.wrap);
        ExpectPoint(Cursor(text, c.index), c.x, c.y,
                    std::string(c.text) + " wrap " + std::to_string(c.wrap) + " cursor " + std::to_string(c.index));
    }
    // With a width of -1, the layout has an empty first line plus one line for each of the two
    // glyphs: 3 x 14 = 42.
    EXPECT_FLOAT_EQ(Layout("ab", 0, -1).GetRect().height, 42.0F) << "an empty first line and one line per glyph";
}

TEST_F(TextMeshTest, TrailingBlanksDoNotCountWhenCentringOrAligningRight)
{
    // Centring puts "ab" at -20 / 2 = -10, with or without the two trailing blanks. Right
    // alignment puts it at -20.
    EXPECT_FLOAT_EQ(Cursor(Layout("ab  ", 1), 0).x, -10.0F) << "centred by the glyphs' 20 pixels";
    EXPECT_FLOAT_EQ(Cursor(Layout("ab", 1), 0).x, -10.0F);
    EXPECT_FLOAT_EQ(Cursor(Layout("ab  ", 2), 0).x, -20.0F);
    const Rectf centred = Layout("abc", 1).GetRect();
    EXPECT_EQ(centred, Rectf(-15, 0, 30, 14));
}

TEST_F(TextMeshTest, KerningMovesTheFollowingGlyphs)
{
    // The pair (a, b) is kerned by -3 pixels.
    m_Font->m_KerningValues[{'a', 'b'}] = -3;
    TextMeshGenerator2& text = Layout("abb");
    ExpectPoint(Cursor(text, 1), 10, 0, "before the kerned b");
    // b is pulled back to 10 - 3 = 7, so the cursor after it is at 7 + 10 = 17. The second b has
    // no pair with b and stays a full 10 further, at 27.
    ExpectPoint(Cursor(text, 2), 17, 0, "after it");
    ExpectPoint(Cursor(text, 3), 27, 0, "b b has no pair");
    // Each glyph takes four vertices, so vertex 4 is the first corner of the kerned b.
    EXPECT_FLOAT_EQ(text.GetMesh()->GetVertices()[4].x, 7.0F) << "the kerned glyph's quad";
}

TEST_F(TextMeshTest, GlyphQuadsHaveTwoTrianglesEachAndTextureCoordinatesByCorner)
{
    TextMeshGenerator2& text = Layout("a b");
    const Mesh& mesh = *text.GetMesh();
    // Four quads of four vertices: a, the blank, b and the end of the text. Only a and b have
    // indices, 2 x 6 = 12.
    EXPECT_EQ(mesh.GetVertexCount(), 16);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 12u) << "two glyphs, the blank and the end are degenerate";
    EXPECT_FLOAT_EQ(mesh.GetVertices()[2].x, 8.0F);
    EXPECT_FLOAT_EQ(mesh.GetVertices()[2].y, 10.0F) << "y grows downwards";
    EXPECT_FLOAT_EQ(mesh.GetUV()[0].y, 1.0F) << "the top-left corner takes the top of the glyph";
    // Vertex 8 opens the third quad, which is b at 10 + 5.
    EXPECT_FLOAT_EQ(mesh.GetVertices()[8].x, 15.0F) << "b after the 5-pixel blank";
}

TEST_F(TextMeshTest, TextsBeyondTheLimitAreCutAndCursorLookupsStayInside)
{
    const std::string longText(TextMeshGenerator2::kMaxCharacters + 10, 'a');
    TextMeshGenerator2& text = Layout(longText, 0, 0);
    // The text is cut at kMaxCharacters characters, so there are kMaxCharacters + 1 cursors.
    EXPECT_EQ(text.GetCursorPositions().size(), static_cast<size_t>(TextMeshGenerator2::kMaxCharacters + 1));
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 65532);
    // An index past the end is clamped to the last cursor, 10 pixels per a along the line. A
    // negative index gives the first cursor, offset by the rectangle's y of 7.
    const Vector2f end = text.GetCursorPosition(Rectf(0, 0, 100, 100), TextMeshGenerator2::kMaxCharacters + 10);
    EXPECT_FLOAT_EQ(end.x, 10.0F * TextMeshGenerator2::kMaxCharacters) << "clamped to the last laid-out position";
    EXPECT_FLOAT_EQ(text.GetCursorPosition(Rectf(5, 7, 100, 100), -4).y, 7.0F);
}

TEST_F(TextMeshTest, OffsetsPlaceTheBlockByItsAnchorAndHitsFindTheNearestCursor)
{
    TextMeshGenerator2& text = Layout("ab\ncd", 4);
    const Vector2f offset = text.GetTextOffset(Rectf(10, 20, 100, 50));
    // The block is 2 lines x 14 = 28 high and sits in y 20 to 70, so y = floor((20 + 70 - 28) / 2
    // + 0.5) = 31. The x offset of 60 is the rectangle's centre.
    ExpectPoint(offset, 60, 31, "middle centre: floor((20 + 70 - 28) / 2 + 0.5)");
    TextMeshGenerator2& left = Layout("ab\ncd");
    const Rectf rect(0, 0, 100, 100);
    EXPECT_EQ(left.GetCursorIndexAtPosition(rect, Vector2f(4, 5)), 0);
    EXPECT_EQ(left.GetCursorIndexAtPosition(rect, Vector2f(6, 5)), 1);
    EXPECT_EQ(left.GetCursorIndexAtPosition(rect, Vector2f(90, 5)), 2) << "beyond the line's end: its newline";
    // On the second line, at y 14, the cursors sit at x 0, 10 and 20; x 12 is nearest 10, which is
    // index 4.
    EXPECT_EQ(left.GetCursorIndexAtPosition(rect, Vector2f(12, 20)), 4);
    EXPECT_EQ(left.GetCursorIndexAtPosition(rect, Vector2f(50, 400)), 5) << "below the text: its end";
}

TEST_F(TextMeshTest, TheCacheReturnsMatchesAndFreesGeneratorsUnusedForSixFrames)
{
    TextMeshGenerator2& first = Layout("menu", 1);
    EXPECT_EQ(&Layout("menu", 1), &first);
    // kAnyAlignment matches the entry already cached for the text, whatever its alignment.
    EXPECT_EQ(&Layout("menu", TextMeshGenerator2::kAnyAlignment), &first) << "any alignment takes the first";
    EXPECT_NE(&Layout("menu", 2), &first);
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 2);
    for (int frame = 0; frame < 5; ++frame)
        m_Time->Update();
    // Asking again marks the alignment-2 entry as used in frame 5. The alignment-1 entry still
    // shows frame 0.
    Layout("menu", 2); // used now: kept
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 2) << "five frames old: kept";
    m_Time->Update();
    // After a sixth update, the alignment-1 entry is six frames old and is freed; the other stays.
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 1) << "six frames old: freed";
    EXPECT_EQ(TextMeshGenerator2::Get(UTF16String("menu"), m_Font, 2, 0, 16, 0, 0).GetAlignment(), 2);
}

// A new layout counts as last used in frame 0: one that is only measured, never asked for again nor drawn, goes
// at the next clean-up once six frames have passed since the start.
TEST_F(TextMeshTest, ANewLayoutOnlyMeasuredGoesAtTheNextCleanUp)
{
    for (int frame = 0; frame < 10; ++frame)
        m_Time->Update();
    // A new generator's last-used frame is 0, even though it is made in frame 10.
    EXPECT_EQ(Layout("measured").GetLastUsedFrame(), 0);
    TextMeshGenerator2& asked = Layout("asked again");
    EXPECT_EQ(&Layout("asked again"), &asked);
    // A second lookup stamps the current frame, so this entry is not old enough to go.
    EXPECT_GT(asked.GetLastUsedFrame(), 5);
    TextMeshGenerator2::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator2::GetCacheSize(), 1);
    EXPECT_EQ(&Layout("asked again"), &asked);
}

TEST_F(TextMeshTest, SizeOverridesOfABitmapFontWarnOncePerNewLayoutAndAreDropped)
{
    LogCapture log;
    // A size of 30 on the test font, which is not dynamic, logs one warning.
    TextMeshGenerator2& text = TextMeshGenerator2::Get(UTF16String("ab"), m_Font, 0, 0, 16, 30, 0);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_EQ(&TextMeshGenerator2::Get(UTF16String("ab"), m_Font, 0, 0, 16, 30, 0), &text);
    // The override is dropped and not part of the match, so a request without a size returns the
    // same cached layout.
    EXPECT_EQ(&TextMeshGenerator2::Get(UTF16String("ab"), m_Font, 0, 0, 16, 0, 0), &text) << "laid out unscaled";
    EXPECT_EQ(log.Count(), 1u) << "a cached layout does not warn again";
    // The cursor after "ab" is at two unscaled advances of 10.
    ExpectPoint(Cursor(text, 2), 20, 0, "the font's own size");
}
