/*
 * Tests the camera and render manager on the recording device fixture, whose recorder the tests
 * query for graphics calls such as Clear and Viewport. CameraTest builds a 480 x 320 render
 * manager and a time manager on a fake clock. It keeps every camera object it makes and destroys
 * them in TearDown before the managers. The cases cover render order by depth, camera list changes
 * during a pass, viewport clamping, and clear flags with their upgrade from stored values. They
 * also cover near and far limits, screen-world conversion, builtin shader values, landscape
 * viewports and screenshot paths.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include <cmath>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// The fake clock's time; tests set it by hand and SetUp does not reset it.
double gNow = 0.0;
double FakeClock()
{
    return gNow;
}

// A render manager with a 480 x 320 window, a time manager and cameras on the recording device.
class CameraTest : public RecordingDeviceFixture
{
protected:
    void SetUp() override
    {
        // Engine setup runs before anything is produced; after its first call it does nothing.
        SetUpCameraTestEngine();
        RecordingDeviceFixture::SetUp();
        renderManager = static_cast<RenderManager*>(Produce(ClassID(RenderManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kRenderManagerSlot, renderManager);
        renderManager->SetWindowRect(Rectf(0, 0, 480, 320));
        time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
        time->SetClock(&FakeClock);
        SetManagerPtrInContext(kTimeManagerSlot, time);
        // Heard is process-wide, so each test starts from an empty list.
        CameraListener::Heard().clear();
    }
    void TearDown() override
    {
        for (GameObject* gameObject : made)
            DestroyGameObjectHierarchy(*gameObject);
        SetManagerPtrInContext(kRenderManagerSlot, nullptr);
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DestroySingleObject(renderManager);
        DestroySingleObject(time);
        // The screen manager is global; LandscapeViewportsAreTurnedIntoTheSurface requests
        // orientation 3, so 1 is put back here.
        GetScreenManager().RequestOrientation(1);
        RecordingDeviceFixture::TearDown();
    }
    Camera& Make(const std::string& name, float depth)
    {
        made.push_back(&MakeCameraObject(name, depth));
        return CameraOf(*made.back());
    }
    // Keeps the text before the first space of each line naming the message, e.g. "A OnPreCull"
    // gives "A".
    std::vector<std::string> Heard(const char* message) const
    {
        std::vector<std::string> names;
        for (const std::string& heard : CameraListener::Heard())
            if (heard.find(message) != std::string::npos)
                names.push_back(heard.substr(0, heard.find(' ')));
        return names;
    }

    RenderManager* renderManager = nullptr;
    TimeManager* time = nullptr;
    std::vector<GameObject*> made;
};

void ExpectVector(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
} // namespace

TEST_F(CameraTest, CamerasRenderByDepthAndEqualDepthsInTheOrderAdded)
{
    Make("A", 0);
    Make("B", 0);
    Make("C", -1);
    renderManager->RenderCameras();
    // C's depth -1 puts it first; A and B tie at 0 and keep the order they were made.
    EXPECT_EQ(Heard("OnPreCull"), std::vector<std::string>({"C", "A", "B"}));
    EXPECT_EQ(Heard("OnPostRender"), std::vector<std::string>({"C", "A", "B"}));
    // One clear per camera.
    EXPECT_EQ(recorder.Count("Clear"), 3u);
}

TEST_F(CameraTest, ChangesDuringAPassWaitForItsEnd)
{
    Camera& a = Make("A", 0);
    Camera& b = Make("B", 1);
    // A disables B before B's turn: B is skipped and leaves the list after the pass.
    ListenerOf(a.GetGameObject()).onPreCull = [&b] { b.SetEnabled(false); };
    renderManager->RenderCameras();
    EXPECT_EQ(Heard("OnPreCull"), std::vector<std::string>({"A"}));
    // B left the screen camera list once the pass ended.
    EXPECT_EQ(renderManager->GetScreenCameraIDs().size(), 1u);

    // A camera that disables itself in OnPreCull is culled but not rendered.
    CameraListener::Heard().clear();
    ListenerOf(a.GetGameObject()).onPreCull = [&a] { a.SetEnabled(false); };
    renderManager->RenderCameras();
    EXPECT_EQ(Heard("OnPreCull"), std::vector<std::string>({"A"}));
    EXPECT_TRUE(Heard("OnPreRender").empty());
    // A disabled itself, so no screen camera remains.
    EXPECT_TRUE(renderManager->GetScreenCameraIDs().empty());

    // One enabled during a pass is drawn from the next pass on.
    ListenerOf(a.GetGameObject()).onPreCull = nullptr;
    b.SetEnabled(true);
    ListenerOf(b.GetGameObject()).onPreCull = [&a] { a.SetEnabled(true); };
    CameraListener::Heard().clear();
    renderManager->RenderCameras();
    // Only B was enabled when this pass began.
    EXPECT_EQ(Heard("OnPreCull"), std::vector<std::string>({"B"}));
    CameraListener::Heard().clear();
    renderManager->RenderCameras();
    // A's depth 0 puts it before B's 1.
    EXPECT_EQ(Heard("OnPreCull"), std::vector<std::string>({"A", "B"}));

    // Removing the current camera outside a pass makes the first screen camera current.
    renderManager->RemoveCamera(&b);
    EXPECT_EQ(renderManager->GetCurrentCamera(), &a);
}

TEST_F(CameraTest, ViewportsAreClampedToTheWindowAndInvalidOnesDrawNothing)
{
    Camera& camera = Make("A", 0);
    struct Case
    {
        Rectf normalized;
        Rectf pixels;
    };
    // Rects are x, y, width, height. (0.5, 0.5, 1, 1) would reach 1.5 of the window and is cut to
    // 240, 160 by 240 x 160. (-0.5, 0, 1, 1) keeps its part from 0 to 0.5, 240 pixels wide.
    const Case kCases[] = {{Rectf(0.5F, 0.5F, 1, 1), Rectf(240, 160, 240, 160)},
                           {Rectf(-0.5F, 0, 1, 1), Rectf(0, 0, 240, 320)},
                           {Rectf(0, 0, 1, 1), Rectf(0, 0, 480, 320)}};
    for (const Case& c : kCases)
    {
        camera.SetNormalizedViewportRect(c.normalized);
        EXPECT_EQ(camera.GetScreenViewportRect(), c.pixels);
    }
    // Starting at x 1.5 the viewport lies wholly outside the window, so there is no clear and no
    // camera message.
    camera.SetNormalizedViewportRect(Rectf(1.5F, 0, 1, 1));
    EXPECT_FALSE(camera.IsValidToRender());
    renderManager->RenderCameras();
    EXPECT_EQ(recorder.Count("Clear"), 0u);
    EXPECT_TRUE(CameraListener::Heard().empty());
}

TEST_F(CameraTest, ClearFlagsChooseTheBuffersAndUpgradeFromOldValues)
{
    Camera& camera = Make("A", 0);
    struct Case
    {
        int flags;
        double mask; // GL_COLOR_BUFFER_BIT 0x4000 | GL_DEPTH_BUFFER_BIT 0x100 | GL_STENCIL_BUFFER_BIT 0x400
    };
    // -1 marks kClearNothing, where no Clear call is expected; the other cases compare only the
    // colour and depth bits.
    for (const Case& c : {Case{Camera::kClearSkybox, 0x4100}, Case{Camera::kClearSolidColor, 0x4100},
                          Case{Camera::kClearDepthOnly, 0x100}, Case{Camera::kClearNothing, -1}})
    {
        recorder.Clear();
        camera.SetClearFlags(c.flags);
        renderManager->RenderCameras();
        const RecordingGLES::Call* clear = recorder.Find("Clear");
        if (c.mask < 0)
        {
            EXPECT_EQ(clear, nullptr);
            continue;
        }
        ASSERT_NE(clear, nullptr) << c.flags;
        EXPECT_EQ(static_cast<int>(clear->args[0]) & 0x4100, static_cast<int>(c.mask)) << c.flags;
    }
    struct Upgrade
    {
        int stored, loaded;
    };
    // Stored values written as GL masks load as flag values; 77, neither a mask nor a flag here,
    // loads as 1.
    for (const Upgrade& u :
         {Upgrade{0x4100, 2}, Upgrade{0x4000, 2}, Upgrade{256, 3}, Upgrade{0, 4}, Upgrade{3, 3}, Upgrade{77, 1}})
        EXPECT_EQ(UpgradeClearFlags(u.stored), u.loaded) << u.stored;
}

TEST_F(CameraTest, ConsistencyRaisesTheNearAndFarPlanes)
{
    Camera& camera = Make("A", 0);
    // A perspective near of 0 is raised to 0.01, and a far of 0.01, not beyond that near, is
    // raised to 0.02.
    camera.SetNear(0.0F);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01F);
    camera.SetFar(0.01F);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02F);
    camera.SetOrthographic(true);
    camera.SetNear(0.0F);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.0F) << "an orthographic camera may start at 0";
}

TEST_F(CameraTest, RaysAndPointsConvertBetweenScreenAndWorld)
{
    Camera& camera = Make("A", 0);
    Transform& transform = *FindComponentOfClass<Transform>(camera.GetGameObject());
    // The camera sits at (1, 2, 3) and looks along +z.
    transform.SetPosition(Vector3f(1, 2, 3));
    const Ray centre = camera.ScreenPointToRay(Vector3f(240, 160, 0));
    ExpectVector(centre.GetDirection(), Vector3f(0, 0, 1), 1e-4F, "the centre ray looks forward");
    // Origin z 3.3 is the camera's 3 plus a near distance of 0.3, as the next check confirms
    // through GetNear.
    ExpectVector(centre.GetOrigin(), Vector3f(1, 2, 3.3F), 1e-3F, "and starts on the near plane");
    ExpectVector(camera.ScreenToWorldPoint(Vector3f(240, 160, camera.GetNear())), centre.GetOrigin(), 1e-4F,
                 "a screen point at the near plane is the ray's origin");
    const Vector3f behind = camera.WorldToScreenPoint(Vector3f(1, 2, 1));
    // A point 2 units behind the camera gets screen z -2, its signed distance along the view.
    EXPECT_NEAR(behind.z, -2.0F, 1e-4F);
    const Vector3f ahead = camera.WorldToScreenPoint(Vector3f(1, 2, 13));
    // On the axis 10 units ahead, the point lands on the centre pixel (240, 160).
    EXPECT_NEAR(ahead.x, 240.0F, 1e-2F);
    EXPECT_NEAR(ahead.y, 160.0F, 1e-2F);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    const Ray left = camera.ScreenPointToRay(Vector3f(0, 160, 0));
    const Ray right = camera.ScreenPointToRay(Vector3f(480, 160, 0));
    ExpectVector(left.GetDirection(), right.GetDirection(), 1e-5F, "orthographic rays are parallel");
    // Orthographic size 5 is half the view height, so the width between the two edge rays is 5 * 2
    // * 480 / 320 = 15 units.
    EXPECT_NEAR(right.GetOrigin().x - left.GetOrigin().x, 5.0F * 480 / 320 * 2, 1e-3F);

    // No viewport: the ray falls back to the camera position and (0, 0, 1).
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 0));
    const Ray failed = camera.ScreenPointToRay(Vector3f(10, 10, 0));
    // Tolerance 0: the fallback direction must be exact.
    ExpectVector(failed.GetDirection(), Vector3f(0, 0, 1), 0, "failed ray");
    ExpectVector(failed.GetOrigin(), Vector3f(1, 2, 3), 1e-5F, "failed ray origin");
}

TEST_F(CameraTest, RenderingSetsTheBuiltinTimeAndCameraValues)
{
    Make("A", 0);
    gNow = 12.0;
    time->ResetTime();
    time->SetTime(6.0);
    renderManager->RenderCameras();
    int index = -1;
    ASSERT_TRUE(BuiltinShaderParams::FindVector("_Time", &index));
    const Vector4f timeValue = GetBuiltinShaderParams().vectors[index];
    // t is read back, not fixed, so the check does not depend on how ResetTime and SetTime combine
    // with the clock.
    const float t = static_cast<float>(time->GetCurTime());
    EXPECT_FLOAT_EQ(timeValue.x, t / 20);
    EXPECT_FLOAT_EQ(timeValue.y, t);
    EXPECT_FLOAT_EQ(timeValue.z, 2 * t);
    EXPECT_FLOAT_EQ(timeValue.w, 3 * t);
    ASSERT_TRUE(BuiltinShaderParams::FindVector("_ScreenParams", &index));
    // x of _ScreenParams is the window width.
    EXPECT_FLOAT_EQ(GetBuiltinShaderParams().vectors[index].x, 480.0F);
}

TEST_F(CameraTest, LandscapeViewportsAreTurnedIntoTheSurface)
{
    Camera& camera = Make("A", 0);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5F, 1));
    GetScreenManager().RequestOrientation(3);
    recorder.Clear();
    renderManager->RenderCameras();
    // 240 x 320 at the window's right (orientation 3 mirrors x), then x with y and width with height exchanged.
    EXPECT_TRUE(recorder.Has("Viewport", {0, 240, 320, 240})) << recorder.Dump();
}

TEST_F(CameraTest, ScreenshotsKeepTheLastRequestAndStayInTheDocumentsFolder)
{
    // Rejected: climbing out with .., an absolute path, and a nested path that climbs out twice.
    EXPECT_FALSE(QueueScreenshot("../outside.png"));
    EXPECT_FALSE(QueueScreenshot("/tmp/outside.png"));
    EXPECT_FALSE(QueueScreenshot("shots/../../outside.png"));
    EXPECT_TRUE(log.Contains("must be a path inside the documents folder"));
    EXPECT_TRUE(QueueScreenshot("first/shot.png"));
    // Accepted: a subfolder, and a name that only starts with dots.
    EXPECT_TRUE(QueueScreenshot("..second.png"));
    log.Clear();
    // An empty window makes the capture fail.
    renderManager->SetWindowRect(Rectf(0, 0, 0, 0));
    ProcessPendingScreenshot();
    EXPECT_TRUE(log.Contains("Failed to capture screen shot"));
    log.Clear();
    // The failed request was consumed, so a second call finds nothing queued.
    ProcessPendingScreenshot();
    EXPECT_EQ(log.Count(), 0u) << "the request was dropped";
}
