/*
 * Tests GUIStyle's choice of state, its size measurement and its cursor placement, using the
 * layout-test font. With that font each glyph advances 10 and lines are 14 apart. SetUp points a
 * style member at the font by instance ID and resets the global drawing state. TearDown resets
 * that state too, since tests change its enabled flag. TearDown also flushes the text mesh cache
 * that measuring fills.
 */
#include <gtest/gtest.h>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Runtime/GUI/GUITestFont.h"

namespace
{
class GUIStyleTest : public RenderingTest
{
protected:
    void SetUp() override
    {
        RenderingTest::SetUp();
        m_Font = Keep(MakeGUITestFont());
        m_Style.m_Font = m_Font->GetInstanceID();
        GetGUIDrawingState() = GUIDrawingState();
    }
    void TearDown() override
    {
        TextMeshGenerator2::Flush();
        GetGUIDrawingState() = GUIDrawingState();
        RenderingTest::TearDown();
    }
    // A white texture's instance ID, used as a non-zero background for a style state.
    int Background() { return MakeTexture(255, 255, 255)->GetInstanceID(); }

    Font* m_Font = nullptr;
    GUIStyle m_Style;
};
} // namespace

TEST_F(GUIStyleTest, ANewStyleIsBlackWithZeroEdgesAndNoFont)
{
    const GUIStyle fresh;
    EXPECT_EQ(fresh.m_Normal.m_TextColor, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(fresh.m_OnFocused.m_TextColor, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(fresh.m_Normal.m_Background, 0);
    EXPECT_EQ(fresh.m_Padding.left + fresh.m_Border.right + fresh.m_Margin.top + fresh.m_Overflow.bottom, 0);
    EXPECT_EQ(fresh.m_Font, 0);
}

TEST_F(GUIStyleTest, OnlyStatesWithABackgroundAreChosen)
{
    // Only normal, active and on-normal have backgrounds, so every other state must fall back to
    // one of these.
    m_Style.m_Normal.m_Background = Background();
    m_Style.m_Active.m_Background = Background();
    m_Style.m_OnNormal.m_Background = Background();
    struct Case
    {
        bool hover, active, on, focus, enabled;
        const GUIStyleState* expected;
        const char* what;
    };
    // Each case sets the global enabled flag, then expects GetStyleState to return that member by
    // address.
    const Case kCases[] = {
        {true, false, false, false, true, &m_Style.m_Normal, "hover without background draws normal"},
        {true, true, false, false, true, &m_Style.m_Active, "pressed over it"},
        {false, true, false, false, true, &m_Style.m_Normal, "pressed elsewhere"},
        {false, false, false, true, true, &m_Style.m_Normal, "focus without focused or hover background"},
        {true, true, false, false, false, &m_Style.m_Normal, "disabled draws normal"},
        {false, false, true, false, true, &m_Style.m_OnNormal, "on"},
        {true, true, true, false, true, &m_Style.m_OnNormal, "on, active has no on-active background"},
    };
    for (const Case& c : kCases)
    {
        GetGUIDrawingState().enabled = c.enabled;
        EXPECT_EQ(&m_Style.GetStyleState(c.hover, c.active, c.on, c.focus), c.expected) << c.what;
    }
    // The flag is restored before the last check, which needs an enabled style with a hover
    // background.
    GetGUIDrawingState().enabled = true;
    m_Style.m_Hover.m_Background = Background();
    EXPECT_EQ(&m_Style.GetStyleState(false, false, false, true), &m_Style.m_Hover)
        << "keyboard focus shows the hover background even away from the mouse";
}

TEST_F(GUIStyleTest, SizesCountTextPaddingAndFixedSizes)
{
    m_Style.m_Padding.left = 2;
    m_Style.m_Padding.right = 3;
    m_Style.m_Padding.top = 1;
    m_Style.m_Padding.bottom = 1;
    // For "abc", three advances of 10 plus padding 2 + 3 give a width of 35. One line gives a
    // height of 14 plus padding 1 + 1, which is 16.
    const Vector2f size = m_Style.CalcSize(UTF16String("abc"), nullptr);
    EXPECT_FLOAT_EQ(size.x, 35.0F);
    EXPECT_FLOAT_EQ(size.y, 16.0F) << "one line of 14 plus the padding";
    EXPECT_FLOAT_EQ(m_Style.GetLineHeight(), 13.6F);
    // For an empty text the height is the unrounded line spacing 13.6 plus the 2 of padding, not
    // the rounded 14.
    EXPECT_FLOAT_EQ(m_Style.CalcSize(UTF16String(""), nullptr).y, 13.6F + 2) << "an empty text: one line spacing";
    float minWidth = 0, maxWidth = 0;
    m_Style.m_WordWrap = true;
    // The widths come back through the last two reference arguments.
    m_Style.CalcMinMaxWidth(UTF16String("abcdefgh"), nullptr, minWidth, maxWidth);
    EXPECT_FLOAT_EQ(minWidth, 32.0F + 5) << "a wrapping style needs at most 32 pixels";
    // The widest layout is eight advances of 10 on one line, 80, plus the 5 of horizontal padding.
    EXPECT_FLOAT_EQ(maxWidth, 80.0F + 5);
    m_Style.m_FixedWidth = 50;
    m_Style.m_FixedHeight = 20;
    // Fixed sizes replace the measured ones outright, padding included.
    EXPECT_EQ(m_Style.CalcSize(UTF16String("abc"), nullptr), Vector2f(50, 20));
}

TEST_F(GUIStyleTest, CursorsArePlacedInTheContentRectangleAndFoundAgain)
{
    m_Style.m_Padding.left = 4;
    m_Style.m_Padding.top = 2;
    const Rectf rect(10, 20, 200, 30);
    // The content starts at (10 + 4, 20 + 2). Index 2 follows "ab", two advances of 10, so its
    // cursor is at (34, 22).
    const Vector2f second = m_Style.GetCursorPixelPosition(rect, UTF16String("abc"), nullptr, 2);
    EXPECT_EQ(second, Vector2f(34, 22));
    // The point (36, 25) is nearest cursor 2 at (34, 22), so index 2 comes back.
    EXPECT_EQ(m_Style.GetCursorStringIndex(rect, UTF16String("abc"), nullptr, Vector2f(36, 25)), 2);
    m_Style.m_WordWrap = true;
    m_Style.m_ImagePosition = GUIStyle::kImageOnly;
    EXPECT_EQ(m_Style.GetCursorPixelPosition(rect, UTF16String("abc"), nullptr, 2), Vector2f(0, 0))
        << "an image-only wrapping style lays out no text";
}
