// The launcher: press on the aim plane, drag to aim and release to fire the level's shots in order; presses off
// the plane, the tap that closes the pause panel and slowed time fire nothing.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const int kMainCameraTag = 5;

// An orthographic main camera 20 units high over the origin; without a render manager it sees a 128 x 128
// window, so a pixel is 20/128 units and the window's centre is the origin.
class LauncherTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        GameObject& eye = MakeGameObject("Main Camera");
        FindComponentOfClass<Transform>(eye)->SetPosition(Vector3f(0, 0, -10));
        Camera* camera = static_cast<Camera*>(AddComponentByName(eye, "Camera"));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(10);
        eye.SetTag(kMainCameraTag);
    }
    void TearDown() override
    {
        GetInputManager().SetKeyState(kKeyMouse0, false);
        Launcher("SetTimeScale", {BoxFloat(1)});
        GameScriptTest::TearDown();
    }
    std::string Launcher(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("LauncherProbe", method, std::move(arguments));
    }
    // One frame with the finger at world (x, y), down or up.
    void Finger(float x, float y, bool down)
    {
        GetInputManager().SetMousePosition(64 + x * 6.4F, 64 + y * 6.4F);
        GetInputManager().SetKeyState(kKeyMouse0, down);
        RunFrame();
    }
    void Tap(float x, float y)
    {
        Finger(x, y, true);
        Finger(x, y, false);
    }
};
} // namespace

// The aim point sits up and to the left of the finger; each release fires the next shot of the list.
TEST_F(LauncherTest, DragAimReleaseFiresTheShotListInOrder)
{
    Launcher("MakeField", {BoxInt(3)});
    RunFrame();
    Tap(2, 2);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 3 marker False at 0,0") << "input starts off";
    Launcher("EnableInput");
    Finger(2, 2, true);
    Finger(4, 3, true);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 3 marker True at 2,4");
    Finger(4, 3, false);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 2 marker False at 2,4");
    Tap(1, 1);
    Tap(0, 0);
    Tap(0, 0);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone),Odd(Clone),Even(Clone)] next 3 left 0 marker False at -2,1");
}

// A release off the aim plane, a press that began off it, the tap that closes the pause panel and input while
// time runs slow fire nothing and use up nothing.
TEST_F(LauncherTest, PressesOffThePlaneAndClosingTapsFireNothing)
{
    Launcher("MakeField", {BoxInt(2)});
    RunFrame();
    Launcher("EnableInput");
    Finger(0, 0, true);
    Finger(9.5F, 0, true);
    Finger(9.5F, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at -2,1");
    Finger(9.5F, 0, true);
    Finger(0, 0, true);
    Finger(0, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at -2,1");
    Launcher("SkipFrames", {BoxInt(1)});
    Tap(2, 2);
    Launcher("SetTimeScale", {BoxFloat(0.5F)});
    Tap(2, 2);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at -2,1");
    Launcher("SetTimeScale", {BoxFloat(1)});
    Tap(2, 2);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 1 marker False at 0,3");
}

// A press on a control in front of the aim plane belongs to the control: its release fires nothing.
TEST_F(LauncherTest, APressOnAControlNeverFires)
{
    Launcher("MakeField", {BoxInt(2)});
    Launcher("MakeControl", {BoxFloat(4), BoxFloat(4)});
    RunFrame();
    Launcher("EnableInput");
    Tap(4, 4);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at 0,0");
    Tap(0, 0);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 1 marker False at -2,1");
}

// With an empty list the launcher makes no icons and a release fires nothing.
TEST_F(LauncherTest, AnEmptyShotListFiresNothing)
{
    Launcher("MakeField", {BoxInt(0)});
    RunFrame();
    Launcher("EnableInput");
    Tap(0, 0);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 0 marker False at -2,1");
}

// Overlapping shakes, one of them cut short by its object's end, leave the camera where it was before them.
TEST_F(LauncherTest, OverlappingCameraShakesReturnTheCameraToItsPlace)
{
    ProbeObject("ShakeProbe", "Shake");
    RunFrame(0.1F);
    EXPECT_NE(Probe("ShakeProbe", "CameraAt"), "0,0,-10");
    MonoObject* second = ProbeObject("ShakeProbe", "Shake");
    MonoObject* third = ProbeObject("ShakeProbe", "Shake");
    RunFrame(0.1F);
    Probe("FieldProbe", "Destroy", {third});
    RunFrame(0.1F);
    EXPECT_NE(Probe("ShakeProbe", "CameraAt"), "0,0,-10");
    RunFrame(0.5F);
    RunFrame(0.5F);
    EXPECT_EQ(Probe("ShakeProbe", "CameraAt"), "0,0,-10");
    (void)second;
}
