#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GUI/GUIClipState.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const int kMouseDown = 0;
const int kScrollWheel = 6;
const int kUsed = 12;

InputEvent MouseAt(float x, float y, float deltaX = 0, float deltaY = 0)
{
    InputEvent event;
    event.type = kMouseDown;
    event.mousePositionX = x;
    event.mousePositionY = y;
    event.deltaX = deltaX;
    event.deltaY = deltaY;
    return event;
}

void ExpectPoint(const Vector2f& point, float x, float y, const char* what)
{
    EXPECT_FLOAT_EQ(point.x, x) << what;
    EXPECT_FLOAT_EQ(point.y, y) << what;
}
} // namespace

TEST(GUIClip, PushedRectanglesAreCutToTheirParentAndKeepTheirContentInPlace)
{
    GUIClipState clip;
    InputEvent event = MouseAt(15, 25);
    clip.Begin(event, kMouseDown);
    clip.Push(event, kMouseDown, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(clip.GetTop().rect, Rectf(10, 20, 100, 50));
    ExpectPoint(clip.Unclip(Vector2f(0, 0)), 10, 20, "the parent's origin");
    EXPECT_FLOAT_EQ(event.mousePositionX, 5.0F) << "the mouse in the rectangle's space";
    EXPECT_TRUE(clip.GetEnabled());

    clip.Push(event, kMouseDown, Rectf(-30, 5, 100, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    const GUIClipRecord& child = clip.GetTop();
    EXPECT_FLOAT_EQ(child.rect.x, 10.0F) << "cut at the parent's left edge";
    EXPECT_FLOAT_EQ(child.rect.width, 70.0F);
    EXPECT_FLOAT_EQ(child.scrollOffset.x, -30.0F) << "what was cut moves into the scroll offset";
    ExpectPoint(clip.Unclip(Vector2f(30, 0)), 10, 25, "content keeps its screen place");

    clip.Pop(event, kMouseDown);
    clip.Push(event, kMouseDown, Rectf(200, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_FLOAT_EQ(clip.GetTop().rect.width, 0.0F) << "right of the parent: no width";
    EXPECT_FALSE(clip.GetEnabled());
}

TEST(GUIClip, TheMouseOnAMaximumEdgeIsOutside)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case kCases[] = {{10, 20, true}, {109.9F, 69.9F, true}, {110, 30, false}, {50, 70, false}, {9.9F, 30, false}};
    for (const Case& c : kCases)
    {
        GUIClipState clip;
        InputEvent event = MouseAt(c.x, c.y);
        clip.Begin(event, kMouseDown);
        clip.Push(event, kMouseDown, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
        EXPECT_EQ(clip.GetEnabled(), c.inside) << c.x << ", " << c.y;
    }
}

TEST(GUIClip, DeltasFollowTheClipSpaceExceptForScrollWheelEvents)
{
    GUIClipState clip;
    InputEvent event = MouseAt(50, 50, 4, 2);
    GUIClipState wheel;
    InputEvent scroll = MouseAt(50, 50, 0, 3);
    clip.Begin(event, kMouseDown);
    wheel.Begin(scroll, kScrollWheel);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.SetMatrix(event, kMouseDown, scale);
    wheel.SetMatrix(scroll, kScrollWheel, scale);
    EXPECT_FLOAT_EQ(event.deltaX, 2.0F) << "re-expressed under the matrix";
    EXPECT_FLOAT_EQ(scroll.deltaY, 3.0F) << "scroll deltas stay";
    ExpectPoint(clip.Clip(clip.Unclip(Vector2f(3, 7))), 3, 7, "clip and unclip are inverse");
    EXPECT_EQ(clip.Unclip(Rectf(1, 2, 3, 4)), Rectf(1, 2, 3, 4)) << "rectangles ignore the matrix";
}

TEST(GUIClip, MisuseIsReportedAndLeavesTheStackAlone)
{
    LogCapture log;
    GUIClipState clip;
    InputEvent event = MouseAt(0, 0);
    clip.Push(event, kMouseDown, Rectf(0, 0, 1, 1), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
    clip.Begin(event, kMouseDown);
    clip.Pop(event, kMouseDown);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(clip.GetDepth(), 1) << "the root cannot be popped";

    Matrix4x4f flat;
    flat.SetScale(Vector3f(1, 1, 0));
    clip.SetMatrix(event, kMouseDown, flat);
    EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix"));
    EXPECT_FLOAT_EQ(clip.GetMatrix().Get(2, 2), 1.0F) << "the previous matrix stays";

    clip.Push(event, kMouseDown, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    log.Clear();
    clip.End(kUsed);
    EXPECT_EQ(log.Count(), 0u) << "a used event may end inside groups";
    EXPECT_EQ(clip.GetDepth(), 1);
    clip.Push(event, kMouseDown, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.End(kMouseDown);
    EXPECT_TRUE(
        log.Contains("You are pushing more GUIClips than you are popping. Make sure they are balanced (type:0)"));
    clip.EndThroughException();
    EXPECT_EQ(clip.GetDepth(), 0);
}

TEST(GUIClip, TheClipTextureMatrixMapsTheRectangleOntoTheInnerTexelsAndNeverDividesByZero)
{
    const Matrix4x4f matrix = CalculateGUIClipTextureMatrix(Rectf(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(matrix.Get(0, 0), 0.875F / 100);
    EXPECT_FLOAT_EQ(matrix.Get(0, 3), 0.0625F - 10 * (0.875F / 100));
    EXPECT_FLOAT_EQ(matrix.Get(1, 1), 0.875F / 50);
    EXPECT_FLOAT_EQ(matrix.Get(2, 2), 0.0F);
    EXPECT_FLOAT_EQ(matrix.Get(2, 3), 1.0F);
    const Matrix4x4f empty = CalculateGUIClipTextureMatrix(Rectf(10, 20, 0, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(empty[i])) << "element " << i;
}
