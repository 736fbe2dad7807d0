/*
 * Tests renderer culling and the scene on the rendering fixture. CullingTest culls with a
 * perspective camera at a chosen position and stamps a frame number. Watched makes a TestRenderer
 * object whose listener logs visibility messages to RenderListener::Heard. Cases cover when
 * renderers join and leave the scene, two cullers sharing one record per renderer, and visibility
 * told once per change. They also cover errors for nested culls and flushes, scripts that destroy
 * renderers from inside those messages, the one-byte lightmap index and material slot checks.
 */
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// World-to-clip of a camera at the position looking along +z (fov 60, square, near 0.3, far 100).
Matrix4x4f ClipFrom(const Vector3f& position)
{
    Matrix4x4f projection, flip, view;
    projection.SetPerspective(60.0F, 1.0F, 0.3F, 100.0F);
    flip.SetScale(Vector3f(1, 1, -1));
    view.SetTranslate(-position);
    // View moves the camera to the origin and flip negates z before the perspective projection;
    // the product applies them right to left.
    return projection * flip * view;
}

// One zero for each of the 32 layers, passed to every cull.
const float kNoLayerDistances[32] = {};

class CullingTest : public RenderingTest
{
protected:
    // Culls for a camera at the position into its list, stamping the frame.
    void Cull(Culler& culler, VisibleRecordList& visible, int frame, const Vector3f& position = Vector3f(0, 0, -10),
              uint32_t mask = 0xFFFFFFFFu)
    {
        // Cleared first, so a reused list holds only this cull's records.
        visible.clear();
        // The clip matrix is built from the same position the cull is told.
        culler.Cull(position, ClipFrom(position), mask, kNoLayerDistances, visible, frame);
    }
    // A visible renderer with a listener at x.
    GameObject& Watched(const char* name, float x)
    {
        GameObject& gameObject = NewObject(name, {"TestRenderer"}, Vector3f(x, 0, 0));
        Listen(gameObject);
        return gameObject;
    }
};
} // namespace

TEST_F(CullingTest, RenderersJoinTheSceneAtTheNextUpdateAndLeaveAtOnce)
{
    GameObject& box = Watched("Box", 0);
    TestRenderer& renderer = Get<TestRenderer>(box);
    EXPECT_FALSE(renderer.IsInScene()) << "joining waits for the update";
    Renderer::UpdateAllRenderers();
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_EQ(m_Scene->GetRendererCount(), 1);

    Culler culler;
    VisibleRecordList visible;
    Cull(culler, visible, 1);
    ASSERT_EQ(visible.size(), 1u);
    // Being culled into a list marks the renderer visible.
    EXPECT_TRUE(renderer.IsVisible());

    // Disabling a visible renderer: out of the scene and invisible before the setter returns.
    RenderListener::Heard().clear();
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(RenderListener::Heard(), std::vector<std::string>{"Box: OnBecameInvisible"});
    renderer.SetEnabled(true);
    // Re-enabling waits for the next update, as a new renderer does.
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer.IsInScene());

    // An inactive game object keeps its renderer out; activation queues it.
    box.Deactivate(kDeactivateByScript);
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(renderer.IsInScene());
    box.Activate();
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer.IsInScene());

    // A moved renderer's world bounds follow at once.
    Get<Transform>(box).SetPosition(Vector3f(5, 0, 0));
    // No update is needed for the bounds' centre to follow the transform.
    EXPECT_EQ(renderer.GetSceneNode().worldAABB.GetCenter().x, 5.0F);
}

TEST_F(CullingTest, TwoCamerasShareOneRecordAndVisibilityIsToldOnce)
{
    GameObject& seen = Watched("Seen", 0);
    Watched("Also", 1);
    Listen(NewObject("Hidden", {"TestRenderer"}, Vector3f(0, 0, -50))); // behind both cameras
    Renderer::UpdateAllRenderers();

    Culler first, second;
    VisibleRecordList firstList, secondList;
    Cull(first, firstList, 7);
    // Both cullers stamp frame 7; the second camera stands at z -20.
    Cull(second, secondList, 7, Vector3f(0, 0, -20));
    ASSERT_EQ(firstList.size(), 2u) << "the two boxes in front";
    ASSERT_EQ(secondList.size(), 2u);
    EXPECT_EQ(firstList[0], secondList[0]) << "one record per renderer";
    const auto becameVisible = []
    {
        int count = 0;
        for (const std::string& line : RenderListener::Heard())
            count += line.find("OnBecameVisible") != std::string::npos;
        return count;
    };
    // Each box is told OnBecameVisible once, though two cameras see it.
    EXPECT_EQ(becameVisible(), 2);
    int willRenderCount = 0;
    for (const std::string& line : RenderListener::Heard())
        willRenderCount += line.find("OnWillRenderObject") != std::string::npos;
    // 2 boxes x 2 cameras = 4 calls.
    EXPECT_EQ(willRenderCount, 4) << "once per camera that sees each";

    // Seen again the next frame: nothing new. A frame later, unseen: invisible.
    RenderListener::Heard().clear();
    m_Scene->NotifyInvisible(7);
    Cull(first, firstList, 8);
    EXPECT_EQ(becameVisible(), 0);
    m_Scene->NotifyInvisible(8);
    EXPECT_TRUE(Get<TestRenderer>(seen).IsVisible());
    // Seen last in frame 8, a box stays visible through NotifyInvisible(8) and turns invisible at
    // 9, and each box is told once.
    m_Scene->NotifyInvisible(9);
    EXPECT_FALSE(Get<TestRenderer>(seen).IsVisible());
    int invisible = 0;
    for (const std::string& line : RenderListener::Heard())
        invisible += line.find("OnBecameInvisible") != std::string::npos;
    EXPECT_EQ(invisible, 2);

    // A mask of no layer culls nothing and tells nothing.
    RenderListener::Heard().clear();
    Cull(first, firstList, 10, Vector3f(0, 0, -10), 0);
    EXPECT_TRUE(firstList.empty());
    EXPECT_TRUE(RenderListener::Heard().empty());
}

TEST_F(CullingTest, NestedCullsAndFlushesWhileRenderingAreReported)
{
    GameObject& box = Watched("Box", 0);
    Renderer::UpdateAllRenderers();
    Culler culler;
    VisibleRecordList visible;
    LogCapture log;
    // The handler culls with the same culler and flushes it while the outer cull is still sending
    // OnWillRenderObject.
    Get<RenderListener>(box).onMessage = [&](RenderListener&, const std::string& message)
    {
        if (message == "OnWillRenderObject")
        {
            VisibleRecordList inner;
            culler.Cull(Vector3f::zero, ClipFrom(Vector3f(0, 0, -10)), 0xFFFFFFFFu, kNoLayerDistances, inner, 1);
            culler.Flush();
        }
    };
    Cull(culler, visible, 1);
    EXPECT_TRUE(log.Contains("Recursive culling with the same camera is not possible"));
    EXPECT_TRUE(log.Contains("Flushing Culler but we havent completed rendering"));
    // The rejected nested calls leave the render nesting count at 0.
    EXPECT_EQ(GetRenderNestingCount(), 0);
    log.Clear();
    Get<RenderListener>(box).onMessage = nullptr;
    // A normal frame 2 cull with the handler removed, then a flush outside rendering.
    Cull(culler, visible, 2);
    culler.Flush();
    EXPECT_EQ(log.Count(), 0u) << "a flush outside rendering is silent";
    // The flush also emptied the list the cull filled.
    EXPECT_TRUE(visible.empty());
}

// Scripts may disable or destroy renderers from the visibility messages; no list may keep a freed record.
TEST_F(CullingTest, ScriptsThatRemoveRenderersLeaveNoFreedRecordsBehind)
{
    GameObject& first = Watched("First", -1);
    GameObject& second = Watched("Second", 1);
    Renderer::UpdateAllRenderers();
    Culler culler;
    VisibleRecordList visible;
    Get<RenderListener>(first).onMessage = [&](RenderListener& self, const std::string& message)
    {
        if (message != "OnWillRenderObject")
            return;
        // Unhooked first, so the handler destroys second only once.
        self.onMessage = nullptr;
        DestroyObjectImmediate(&second, true);
    };
    Cull(culler, visible, 1);
    // Both records stay in the list after the destroy.
    ASSERT_EQ(visible.size(), 2u);
    int withNode = 0;
    for (VisibleRecord* record : visible)
        withNode += record->node != nullptr;
    EXPECT_EQ(withNode, 1) << "the destroyed renderer's record is kept without its node until rendering ends";

    // A renderer destroyed by another's "OnBecameInvisible" during the sweep.
    GameObject& third = Watched("Third", 2);
    Renderer::UpdateAllRenderers();
    Cull(culler, visible, 2);
    Get<RenderListener>(first).onMessage = [&](RenderListener& self, const std::string& message)
    {
        if (message != "OnBecameInvisible")
            return;
        self.onMessage = nullptr;
        DestroyObjectImmediate(&third, true);
    };
    // Nothing was culled in frame 3, so all are swept as invisible and First's handler destroys
    // Third mid-sweep; with Second gone too, one renderer is left.
    m_Scene->NotifyInvisible(3);
    EXPECT_EQ(m_Scene->GetRendererCount(), 1);
}

TEST_F(CullingTest, LightmapIndicesAreOneByte)
{
    GameObject& box = NewObject("Box", {"TestRenderer"});
    TestRenderer& renderer = Get<TestRenderer>(box);
    LogCapture log;
    struct Case
    {
        int set, read;
        bool lightmapped, reported;
    };
    // Up to 253 is lightmapped, 254 is kept but not lightmapped, 255 and -1 read back as -1
    // silently, and 256 is reported and reads -1.
    const Case kCases[] = {{-1, -1, false, false},   {0, 0, true, false},     {253, 253, true, false},
                           {254, 254, false, false}, {255, -1, false, false}, {256, -1, false, true}};
    for (const Case& c : kCases)
    {
        log.Clear();
        renderer.SetLightmapIndex(c.set);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.read) << c.set;
        EXPECT_EQ(renderer.IsLightmapped(), c.lightmapped) << c.set;
        EXPECT_EQ(log.Contains("Lightmap index must be less than 256"), c.reported) << c.set;
    }
}

TEST_F(CullingTest, MaterialSlotsAreCheckedAndGrow)
{
    GameObject& box = NewObject("Box", {"TestRenderer"});
    TestRenderer& renderer = Get<TestRenderer>(box);
    // A new renderer has one material slot.
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    LogCapture log;
    renderer.SetMaterial(PPtr<Material>(), 3);
    EXPECT_TRUE(log.Contains("material index 3 must be below the material count 1"));
    // Growing to 4 slots makes index 3 valid, and subset 2 maps to itself.
    renderer.SetMaterialCount(4);
    renderer.SetMaterial(PPtr<Material>(), 3);
    EXPECT_EQ(renderer.GetMaterialCount(), 4);
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2);
}
