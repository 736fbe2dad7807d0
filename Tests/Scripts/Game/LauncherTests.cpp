// The launcher: press, drag to aim and release on the aim plane to fire the level's shots in order; releases off
// the plane or on a control, the tap that closes the pause panel and slowed time fire nothing; the aim marker
// fades in and out.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The launcher under the main camera, which sees 20 units by 20 around the origin in 128 x 128 pixels.
class LauncherTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        MakeMainCamera();
    }
    void TearDown() override
    {
        GetInputManager().SetKeyState(kKeyMouse0, false);
        Launcher("SetTimeScale", {BoxFloat(1)});
        for (int instanceID : m_Assets)
            if (Object* object = InstanceIDToObject(instanceID))
                DestroySingleObject(object);
        GameScriptTest::TearDown();
    }
    // Gives the marker a picture drawn with a material of a shader with a main colour, opaque white.
    void GiveMarkerAPicture()
    {
        auto* shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
        shader->SetScript("Shader \"Test/Marker\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
                          " SubShader { Pass { } } }");
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Assets.insert(m_Assets.end(), {shader->GetInstanceID(), material->GetInstanceID()});
        Launcher("GiveMarkerAPicture", {GetManagedWrapper(material)});
    }
    std::string Launcher(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("LauncherProbe", method, std::move(arguments));
    }
    // The marker's opacity after each of frames frames of 0.125 s with the finger where it is.
    std::string OpacityOverFrames(int frames)
    {
        std::string opacities;
        for (int frame = 0; frame < frames; ++frame)
        {
            RunFrame(0.125F);
            if (frame > 0)
                opacities += ' ';
            opacities += Launcher("MarkerOpacity");
        }
        return opacities;
    }

private:
    std::vector<int> m_Assets;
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

// While the finger aims, the barrel (standing at (-8, -8)) looks at an aim point to its right, stands straight up
// for one left of it and above it, and keeps its direction for one left of it and below it. Each case follows the
// one before, with the finger held down.
TEST_F(LauncherTest, TheBarrelTurnsByWhereTheAimPointLies)
{
    Launcher("MakeField", {BoxInt(3)});
    RunFrame();
    Launcher("EnableInput");
    struct Case
    {
        float fingerX, fingerY;
        const char* course;
    };
    // The aim points: (-9, -8.5) left and below, (-6, -8.5) right and below, (-2, 1) right and above, (-9, -4)
    // left and above.
    const Case cases[] = {{-7, -9.5F, "0,0"},  {-4, -9.5F, "0.97,-0.24"}, {-7, -9.5F, "0.97,-0.24"},
                          {0, 0, "0.55,0.83"}, {-7, -5, "0,1"},           {-7, -9.5F, "0,1"}};
    for (const Case& c : cases)
    {
        Finger(c.fingerX, c.fingerY, true);
        EXPECT_EQ(Launcher("BarrelCourse"), c.course) << "finger at " << c.fingerX << ", " << c.fingerY;
    }
    Finger(0, 0, false);
}

// A release off the aim plane, the tap that closes the pause panel and input while time runs slow fire nothing
// and use up nothing; a press that began off the plane fires when its release lands on it.
TEST_F(LauncherTest, ReleasesOffThePlaneAndClosingTapsFireNothing)
{
    Launcher("MakeField", {BoxInt(3)});
    RunFrame();
    Launcher("EnableInput");
    Finger(0, 0, true);
    Finger(9.5F, 0, true);
    Finger(9.5F, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 3 marker False at -2,1");
    Finger(9.5F, 0, true);
    Finger(0, 0, true);
    Finger(0, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 2 marker False at -2,1");
    // The tap that closes the pause panel: pressed while time stands still, let go in the frame that the closing
    // tells the launcher to skip.
    Launcher("SetTimeScale", {BoxFloat(0)});
    Finger(2, 2, true);
    Launcher("SetTimeScale", {BoxFloat(1)});
    Launcher("SkipFrames", {BoxInt(1)});
    Finger(2, 2, false);
    Launcher("SetTimeScale", {BoxFloat(0.5F)});
    Tap(2, 2);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 2 marker False at -2,1");
    Launcher("SetTimeScale", {BoxFloat(1)});
    Tap(2, 2);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone),Odd(Clone)] next 2 left 1 marker False at 0,3");
}

// A press on a control in front of the aim plane belongs to the control until it is let go: it neither aims nor
// fires, wherever it is let go; nor does a release on a control fire.
TEST_F(LauncherTest, APressOrAReleaseOnAControlNeverFires)
{
    Launcher("MakeField", {BoxInt(2)});
    Launcher("MakeControl", {BoxFloat(4), BoxFloat(4)});
    RunFrame();
    Launcher("EnableInput");
    Tap(4, 4);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at 0,0");
    Finger(4, 4, true);
    Finger(0, 0, true);
    Finger(0, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at 0,0");
    Finger(0, 0, true);
    Finger(4, 4, true);
    Finger(4, 4, false);
    EXPECT_EQ(Launcher("Fired"), "[] next 0 left 2 marker False at 2,5");
    Tap(0, 0);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 1 marker False at -2,1");
    // A press on a control ends with its release: a press begun on the plane while input was off fires when it
    // is let go there.
    Tap(4, 4);
    Launcher("DisableInput");
    Finger(0, 0, true);
    Launcher("EnableInput");
    Finger(0, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone),Odd(Clone)] next 2 left 0 marker False at -2,1");
}

// The marker fades in over half a second of game time from the press and out over half a second from the
// release; dragged off the aim plane it goes at once. A fade that starts shows from the next frame on.
TEST_F(LauncherTest, TheMarkerFadesInAndOutOverHalfASecondAndGoesAtOnceOffThePlane)
{
    Launcher("MakeField", {BoxInt(3)});
    GiveMarkerAPicture();
    RunFrame();
    RunFrame();
    EXPECT_EQ(Launcher("MarkerOpacity"), "0");
    Launcher("EnableInput");
    Finger(0, 0, true);
    EXPECT_EQ(OpacityOverFrames(6), "0 0.25 0.5 0.75 1 1");
    Finger(0, 0, false);
    EXPECT_EQ(OpacityOverFrames(6), "1 0.75 0.5 0.25 0 0");
    EXPECT_EQ(Launcher("Fired"), "[Even(Clone)] next 1 left 2 marker False at -2,1");
    Finger(0, 0, true);
    EXPECT_EQ(OpacityOverFrames(3), "0 0.25 0.5");
    Finger(9.5F, 0, true);
    EXPECT_EQ(Launcher("MarkerOpacity"), "0");
    EXPECT_EQ(OpacityOverFrames(2), "0 0");
    Finger(9.5F, 0, false);
    EXPECT_EQ(Launcher("Fired"), "[] next 1 left 2 marker False at -2,1") << "the shot fired came to rest";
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
