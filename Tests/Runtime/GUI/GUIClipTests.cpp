/*
 * Tests GUIClipState, the stack of clip rectangles and the GUI matrix that re-express mouse events
 * and drawn content, and checks the GUI's clipped rendering pixel by pixel. The state is used as
 * Begin, then balanced Push and Pop calls with SetMatrix in between, then End, each call taking
 * the event so that mouse positions and deltas are rewritten into the current clip space. The
 * drawing fixture builds the built-in GUI resources into a temporary data folder, renders onto a
 * small headless frame and reads it back for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClipState.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Runtime/GUI/GUITestFont.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// Event type values, passed both in the event and as the type argument of the clip state's calls.
const int kMouseDown = 0;
const int kScrollWheel = 6;
const int kUsed = 12;

// Every event built here is a mouse-down; deltas default to zero.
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
    // The mouse at (15, 25) lands at (5, 5), relative to the rectangle's corner at (10, 20).
    clip.Push(event, kMouseDown, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(clip.GetTop().rect, Rectf(10, 20, 100, 50));
    ExpectPoint(clip.Unclip(Vector2f(0, 0)), 10, 20, "the parent's origin");
    EXPECT_FLOAT_EQ(event.mousePositionX, 5.0F) << "the mouse in the rectangle's space";
    EXPECT_TRUE(clip.GetEnabled());

    // In the parent's space this child starts 30 left of the parent's edge: the cut gives screen x
    // 10 + 0 = 10 and width 100 - 30 = 70, and the -30 goes into the scroll offset.
    clip.Push(event, kMouseDown, Rectf(-30, 5, 100, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    const GUIClipRecord& child = clip.GetTop();
    EXPECT_FLOAT_EQ(child.rect.x, 10.0F) << "cut at the parent's left edge";
    EXPECT_FLOAT_EQ(child.rect.width, 70.0F);
    EXPECT_FLOAT_EQ(child.scrollOffset.x, -30.0F) << "what was cut moves into the scroll offset";
    // Unclip(30, 0): 30 - 30 = 0 in the child, which begins at screen x 10, and y 20 + 5 = 25.
    ExpectPoint(clip.Unclip(Vector2f(30, 0)), 10, 25, "content keeps its screen place");

    clip.Pop(event, kMouseDown);
    // Starting at x 200 in a 100-wide parent leaves nothing, and the mouse cannot be inside a
    // zero-width rectangle, so the clip is disabled.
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
    // The rectangle covers x 10 to 110 and y 20 to 70: points on the minimum edges are inside,
    // points on the maximum edges outside.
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
    // Under a scale of 2 a mouse delta of 4 becomes 2 in GUI units, while the scroll-wheel delta
    // keeps its value.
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
    // Push before Begin has no root to cut against, so it is refused with a log.
    clip.Push(event, kMouseDown, Rectf(0, 0, 1, 1), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
    clip.Begin(event, kMouseDown);
    // Popping with only the root left is refused and the depth stays 1.
    clip.Pop(event, kMouseDown);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(clip.GetDepth(), 1) << "the root cannot be popped";

    Matrix4x4f flat;
    // A zero z scale makes the matrix singular; SetMatrix rejects it and keeps the identity.
    flat.SetScale(Vector3f(1, 1, 0));
    clip.SetMatrix(event, kMouseDown, flat);
    EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix"));
    EXPECT_FLOAT_EQ(clip.GetMatrix().Get(2, 2), 1.0F) << "the previous matrix stays";

    clip.Push(event, kMouseDown, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    log.Clear();
    // Ending a used event with a group still pushed logs nothing and unwinds to the root.
    clip.End(kUsed);
    EXPECT_EQ(log.Count(), 0u) << "a used event may end inside groups";
    EXPECT_EQ(clip.GetDepth(), 1);
    clip.Push(event, kMouseDown, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.End(kMouseDown);
    EXPECT_TRUE(
        log.Contains("You are pushing more GUIClips than you are popping. Make sure they are balanced (type:0)"));
    // EndThroughException empties the stack entirely, root included.
    clip.EndThroughException();
    EXPECT_EQ(clip.GetDepth(), 0);
}

TEST(GUIClip, TheClipTextureMatrixMapsTheRectangleOntoTheInnerTexelsAndNeverDividesByZero)
{
    // The rectangle's x range 10 to 110 maps onto 0.0625 to 0.9375: scale 0.875 / 100 and offset
    // 0.0625 - 10 * scale; z gets scale 0 and offset 1.
    const Matrix4x4f matrix = CalculateGUIClipTextureMatrix(Rectf(10, 20, 100, 50));
    EXPECT_FLOAT_EQ(matrix.Get(0, 0), 0.875F / 100);
    EXPECT_FLOAT_EQ(matrix.Get(0, 3), 0.0625F - 10 * (0.875F / 100));
    EXPECT_FLOAT_EQ(matrix.Get(1, 1), 0.875F / 50);
    EXPECT_FLOAT_EQ(matrix.Get(2, 2), 0.0F);
    EXPECT_FLOAT_EQ(matrix.Get(2, 3), 1.0F);
    // A zero-size rectangle must still give finite elements.
    const Matrix4x4f empty = CalculateGUIClipTextureMatrix(Rectf(10, 20, 0, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(empty[i])) << "element " << i;
}

namespace
{
// Event type value for repaint events.
const int kRepaint = 7;

// GUI drawing on a headless 64 x 64 frame with the GUI's own shaders, read from a built-in resources file that the
// data builder writes.
class GUIClipDrawingTest : public RenderingTest
{
protected:
    // Saves the screen size for TearDown, shrinks the screen to kSize, writes the built-in
    // resources into a scoped data folder and remaps the resource path there, then reloads the
    // built-in resources from it. The sorted IDs of the objects alive now let TearDown tell which
    // ones the test created.
    void SetUp() override
    {
        RenderingTest::SetUp();
        m_ScreenWidth = GetScreenManager().GetWidth();
        m_ScreenHeight = GetScreenManager().GetHeight();
        Screen().SetScreenSize(kSize, kSize);
        m_Data = std::make_unique<DataFolderScope>();
        DataBuilder builder;
        ContentBuilder content(builder);
        ASSERT_TRUE(content.AddBuiltinResources()) << builder.GetError();
        ASSERT_TRUE(builder.WriteFiles(m_Data->Folder())) << builder.GetError();
        m_Data->Manager().SetPathRemap(BuiltinResourceManager::kResourcePath,
                                       m_Data->Folder() + "/" + ContentBuilder::kBuiltinResourcesOutputPath);
        GetBuiltinResourceManager().Clear();
        InitializeBuiltinResources();
        GetGUIDrawingState() = GUIDrawingState();
        FindObjectIDsOfType(ClassID(Object), &m_Before);
        std::sort(m_Before.begin(), m_Before.end());
    }
    // Order matters: text meshes are flushed and the built-in resources cleared before the data
    // folder goes away, and the objects created since SetUp are added to m_Objects before the base
    // TearDown runs.
    void TearDown() override
    {
        TextMeshGenerator2::Flush();
        GetBuiltinResourceManager().Clear();
        m_Data.reset();
        // The GUI's materials and clip texture belong to this test's device.
        std::vector<int> now;
        FindObjectIDsOfType(ClassID(Object), &now);
        for (int id : now)
            if (!std::binary_search(m_Before.begin(), m_Before.end(), id))
                m_Objects.push_back(id);
        GetGUIDrawingState() = GUIDrawingState();
        Screen().SetScreenSize(m_ScreenWidth, m_ScreenHeight);
        RenderingTest::TearDown();
    }
    // The screen manager is cast to the iPhone one to set its size directly.
    static ScreenManagerIPhone& Screen() { return static_cast<ScreenManagerIPhone&>(GetScreenManager()); }

    // The frame as RGB rows, the GUI's top row first.
    std::vector<std::vector<int>> ReadFrame()
    {
        // Rows are taken in reverse order so the GUI's top row comes first, and every fourth byte,
        // the alpha, is dropped, leaving 3 ints per pixel.
        std::vector<unsigned char> rgba(kSize * kSize * 4);
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, kSize, kSize, rgba.data()));
        std::vector<std::vector<int>> rows(kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize * 4; ++x)
                if (x % 4 != 3)
                    rows[y].push_back(rgba[(kSize - 1 - y) * kSize * 4 + x]);
        return rows;
    }

    // Keeps the folder alive while the built-in resources may still be read from it.
    std::unique_ptr<DataFolderScope> m_Data;
    // Object IDs alive after SetUp, sorted for binary_search.
    std::vector<int> m_Before;
    int m_ScreenWidth = 0, m_ScreenHeight = 0;
};
} // namespace

// A box with text (the clip and text shaders) and an opaque texture (the blit shader) drawn across every edge of
// a group: what lies in the group is drawn as without the group, what lies outside is cut away, to the pixel,
// whatever the GUI matrix does to the group on the screen.
TEST_F(GUIClipDrawingTest, ContentUnderARotatedOrScaledGUIMatrixIsCutAtTheClipRectangle)
{
    // In group space the box spans x -5 to 27 and y -4 to 10 and the texture x 14 to 26 and y 11
    // to 23, so together they cross all four edges of the 20 by 16 group.
    const Rectf group(18, 20, 20, 16);
    GUIStyle style;
    style.m_Font = Keep(MakeGUITestFont())->GetInstanceID();
    style.m_Normal.m_Background = MakeTexture(255, 255, 255)->GetInstanceID();
    style.m_Normal.m_TextColor = ColorRGBAf(1, 0, 0, 1);
    Texture2D* green = MakeTexture(0, 255, 0);
    Material* blit = GetGUIBlitMaterial();
    ASSERT_NE(blit, nullptr);

    // The content is placed in the group's space, or, without the group, where the group would put it.
    auto draw = [&](const Matrix4x4f& matrix, bool inGroup)
    {
        // Each pass starts from a black frame, so pixels nothing drew read as black.
        m_Device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1, 0);
        GUIClipState& clips = GetGUIClipState();
        InputEvent event{};
        event.type = kRepaint;
        clips.Begin(event, kRepaint);
        clips.SetMatrix(event, kRepaint, matrix);
        // Without the group the content is shifted by the group's corner, landing where the group
        // would put it.
        const Vector2f origin = inGroup ? Vector2f(0, 0) : Vector2f(group.x, group.y);
        if (inGroup)
            clips.Push(event, kRepaint, group, Vector2f(0, 0), Vector2f(0, 0), false);
        style.Draw(Rectf(origin.x - 5, origin.y - 4, 32, 14), UTF16String("ABCDEFGH"), nullptr, false, false, false,
                   false);
        DrawGUITexture(Rectf(origin.x + 14, origin.y + 11, 12, 12), green, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255),
                       blit);
        if (inGroup)
            clips.Pop(event, kRepaint);
        clips.End(kRepaint);
        return ReadFrame();
    };

    Matrix4x4f scaled, rotated, toCentre, fromCentre;
    // Scale (2, 1.5) and translation (-20, -10).
    scaled.SetTRS(Vector3f(-20, -10, 0), Quaternionf::identity(), Vector3f(2, 1.5F, 1));
    toCentre.SetTranslate(Vector3f(32, 32, 0));
    fromCentre.SetTranslate(Vector3f(-32, -32, 0));
    rotated.SetTRS(Vector3f(0, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5F), Vector3f(1, 1, 1));
    // Turns 0.5 radians about the frame's centre at (32, 32).
    rotated = toCentre * rotated * fromCentre;
    struct Case
    {
        Matrix4x4f matrix;
        const char* what;
    };
    const Case kCases[] = {{Matrix4x4f::identity, "identity"}, {scaled, "scaled"}, {rotated, "rotated"}};
    const std::vector<int> black{0, 0, 0};
    for (const Case& c : kCases)
    {
        const std::vector<std::vector<int>> whole = draw(c.matrix, false), clipped = draw(c.matrix, true);
        Matrix4x4f inverse = c.matrix;
        // The inverse maps frame pixels back into GUI space, where the group rectangle is
        // axis-aligned.
        ASSERT_TRUE(inverse.Invert());
        int kept = 0, cut = 0, wrong = 0;
        std::string firstWrong;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                // How far the pixel's centre lies inside the group (negative: outside), in the group's own units.
                const Vector3f p = inverse.MultiplyPoint3(Vector3f(x + 0.5F, y + 0.5F, 0));
                const float inside =
                    std::min({p.x - group.x, group.x + group.width - p.x, p.y - group.y, group.y + group.height - p.y});
                const std::vector<int> drawn(clipped[y].begin() + 3 * x, clipped[y].begin() + 3 * x + 3);
                const std::vector<int> unclipped(whole[y].begin() + 3 * x, whole[y].begin() + 3 * x + 3);
                if (std::fabs(inside) < 0.05F || unclipped == black)
                    continue; // on the edge itself, or nothing to cut
                (inside > 0 ? kept : cut)++;
                // Inside the group the clipped frame must match the unclipped one, outside it must
                // be black; the post-increment records only the first mismatch.
                if (drawn != (inside > 0 ? unclipped : black) && wrong++ == 0)
                    firstWrong = std::to_string(x) + ", " + std::to_string(y) + (inside > 0 ? " inside" : " outside");
            }
        EXPECT_EQ(wrong, 0) << c.what << ": wrong pixels, the first at " << firstWrong;
        // The counts make sure each case drew content on both sides of the group's edges.
        EXPECT_GT(kept, 150) << c.what;
        EXPECT_GT(cut, 100) << c.what << ": content reached beyond the group";
    }
}
