// The game's device adaptation and its access to the game service, driven in the embedded runtime.
#include <cstdlib>
#include <fstream>

#include "Platform/AppKit/AppDevice.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Platform/Services/PluginHost.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Tests/Scripts/Plugins/PluginScriptTest.h"
#include "Tests/Support/LocalHttpServer.h"

namespace
{
class DeviceAdaptationTest : public PluginScriptTest
{
protected:
    void TearDown() override
    {
        SetDevice("iPhone3,1", "iPhone");
        SetScreenSize(480, 320);
        GetScreenManager().RequestOrientation(1);
        PluginScriptTest::TearDown();
    }

    // The device's screen, whose width and height follow the screen orientation.
    static void SetScreenSize(int width, int height)
    {
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetScreenSize(width, height);
    }

    static void SetDevice(const char* machine, const char* model)
    {
        AppDevice::Current().SetMachineIdentifier(machine);
        AppDevice::Current().SetModel(model);
        ForgetCachedDeviceInfo();
    }

    static void SetField(MonoBehaviour& behaviour, const char* name, bool value)
    {
        MonoObject* instance = behaviour.GetInstance();
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
        ASSERT_NE(field, nullptr) << name;
        mono_field_set_value(instance, field, &value);
    }

    // Whether adding the script to a new object destroys the object in the script's Awake.
    bool SecondInstanceRemovesItself(const char* className)
    {
        GameObject& gameObject = MakeGameObject(className);
        int instanceID = gameObject.GetInstanceID();
        return AddComponent(gameObject, ClassID(MonoBehaviour), MakeTestScript(className)) == nullptr &&
               InstanceIDToObject(instanceID) == nullptr;
    }

    // The game object of a new script component, with the named flag set first.
    int AddTrimmer(const char* className, const char* flag = nullptr, bool value = false)
    {
        MonoBehaviour* behaviour = AddScript(MakeGameObject(className), className);
        if (flag)
            SetField(*behaviour, flag, value);
        return behaviour->GetGameObject().GetInstanceID();
    }
};

TEST_F(DeviceAdaptationTest, ScreensUpTo480By320AreLowResolution)
{
    struct Case
    {
        int width, height;
        const char* isLow;
    };
    const Case kCases[] = {
        {480, 320, "True"}, {320, 480, "True"}, {481, 320, "False"}, {960, 640, "False"}, {1024, 768, "False"}};
    for (const Case& c : kCases)
    {
        SetScreenSize(c.width, c.height);
        EXPECT_EQ(Probe("LowResolution"), c.isLow) << c.width << " x " << c.height;
    }
}

TEST_F(DeviceAdaptationTest, OnlyAPadFollowsTheDeviceOrientationAndOnlyTheFirstKeeperStays)
{
    ASSERT_NE(AddScript(MakeGameObject("keeper"), "OrientationKeeper"), nullptr);
    EXPECT_TRUE(SecondInstanceRemovesItself("OrientationKeeper"));
    struct Case
    {
        const char* machine;
        int width, height;
        int device;
        int screenAfter;
    };
    const Case kCases[] = {
        {"iPhone3,1", 960, 640, 3, 1},  // a phone: nothing changes
        {"iPad1,1", 1024, 768, 3, 3},   // a pad in landscape turns the screen
        {"iPad1,1", 1024, 768, 5, 1},   // lying flat: no change
        {"iPad1,1", 1024, 768, 1, 1},   // portrait while the game keeps to landscape
        {"iPhone3,1", 768, 1024, 4, 4}, // a pad's screen, whatever the machine
    };
    for (const Case& c : kCases)
    {
        SetDevice(c.machine, "iPhone");
        SetScreenSize(c.width, c.height);
        GetScreenManager().RequestOrientation(1);
        AppDevice::Current().SetOrientation(c.device);
        RunFrame();
        EXPECT_EQ(GetScreenManager().GetScreenOrientation(), c.screenAfter) << c.machine << " " << c.device;
    }
}

TEST_F(DeviceAdaptationTest, ScoresAreReportedOnlyAfterTheHelperSignedIn)
{
    // The helper brings its own receiver.
    DestroyObjectImmediate(&m_Managers[0]->GetGameObject());
    m_Managers.clear();
    MonoBehaviour* helper = AddScript(MakeGameObject("helper"), "GameCenterHelper");
    EXPECT_STREQ(helper->GetGameObject().GetName(), "GameCenterManager");
    EXPECT_TRUE(SecondInstanceRemovesItself("GameCenterHelper"));
    EXPECT_EQ(Probe("Helper"), "True,True,False");

    LogCapture capture;
    Probe("HelperReportScore", 5);
    Probe("HelperShowLeaderboards"); // not signed in: signs in instead
    Settle();
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
    EXPECT_EQ(Logged(capture), "playerDidAuthenticate|achievementsDidLoad: 0 records");
    EXPECT_EQ(Probe("Helper"), "False,True,True");
    capture.Clear();
    // The report is stored on the service's worker thread, the board described at once: the report goes first.
    Probe("HelperReportScore", 7);
    Settle();
    EXPECT_EQ(Logged(capture), "reportScoreDidFinish");
    Probe("HelperShowLeaderboards");
    Settle();
    ASSERT_TRUE(AppModal::Shared().IsPresenting());
    EXPECT_NE(AppModal::Shared().GetCurrentView()->message.find("7"), std::string::npos);
}

// Answers of the game service that fail, come late or come after the helper's scene has gone are taken without a
// script exception: the helper's receiver stays across scene loads (the next scene's helper removes itself), and an
// answer that finds no receiver left is reported by the engine and dropped.
TEST_F(DeviceAdaptationTest, FailedLateAndOrphanedServiceAnswersRaiseNoScriptException)
{
    DestroyObjectImmediate(&m_Managers[0]->GetGameObject());
    m_Managers.clear();
    MonoBehaviour* helper = AddScript(MakeGameObject("helper"), "GameCenterHelper");
    LogCapture capture;
    PostAnswer("GameCenterManager", "playerAuthenticationFailed", "The game service cannot be reached.");
    PostAnswer("GameCenterManager", "reportScoreDidFail", "The request timed out.");
    Settle();
    EXPECT_EQ(Logged(capture), "playerAuthenticationFailed: The game service cannot be reached.|"
                               "reportScoreDidFail: The request timed out.");
    EXPECT_EQ(Probe("Helper"), "True,True,False");

    // The sign-in asked for in one scene is answered once the next scene's helper has come and gone.
    Probe("HelperAuthenticate");
    EXPECT_TRUE(SecondInstanceRemovesItself("GameCenterHelper"));
    Settle();
    EXPECT_EQ(Probe("Helper"), "False,True,True");

    // A report whose answer comes when no receiver is left: the service keeps the score all the same.
    capture.Clear();
    Probe("HelperReportScore", 9);
    DestroyObjectImmediate(&helper->GetGameObject());
    Settle();
    const std::string console = capture.Console();
    EXPECT_NE(console.find("SendMessage: object GameCenterManager not found!"), std::string::npos) << console;
    EXPECT_EQ(console.find("Exception"), std::string::npos) << console;
    EXPECT_NE(GameCenterService::Shared().DescribeLeaderboard(2, "grimbly.total").find(" 9"), std::string::npos);
}

TEST_F(DeviceAdaptationTest, TrimmingComponentsRemoveTheirObjectsAtStart)
{
    SetDevice("iPhone1,1", "iPod touch");
    struct Case
    {
        int gameObject;
        bool isRemoved;
    };
    const Case kCases[] = {
        {AddTrimmer("KeepIfEnabled"), false},
        {AddTrimmer("KeepIfEnabled", "keep", false), true},
        {AddTrimmer("KeepIfAllowed"), false},
        {AddTrimmer("KeepIfAllowed", "allowedB", false), true},
        {AddTrimmer("KeepIfAllowed", "allowedD", false), false},
        {AddTrimmer("RemoveIfFlagged"), true},
        {AddTrimmer("RemoveIfFlagged", "remove", false), false},
        {AddTrimmer("RemoveOnModel"), false},
        {AddTrimmer("RemoveOnModel", "isRemovalEnabled", true), true},
        {AddTrimmer("GameCenterOnly"), true}, // the first phone generation
    };
    RunFrame();
    RunFrame();
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(InstanceIDToObject(kCases[i].gameObject) == nullptr, kCases[i].isRemoved) << i;

    SetDevice("iPhone3,1", "iPhone");
    int kept = AddTrimmer("GameCenterOnly");
    RunFrame();
    RunFrame();
    EXPECT_NE(InstanceIDToObject(kept), nullptr);
}

TEST_F(DeviceAdaptationTest, ImagesLoadThroughTheNativeUIManagersCoroutine)
{
    std::vector<uint8_t> pixels(3 * 2 * 4, 255), png;
    ASSERT_TRUE(EncodePNG(pixels.data(), 3, 2, 12, true, png));
    std::filesystem::create_directories(m_Home);
    std::ofstream(m_Home / "image.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    for (const std::filesystem::path& file : {m_Home / "image.png", m_Home / "missing.png"})
    {
        MonoClassField* url = mono_class_get_field_from_name(GetScriptTestClass("TextureLoadProbe"), "url");
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), GetScriptTestClass("TextureLoadProbe")), url,
                                    MonoStringFromUTF8(("file://" + file.string()).c_str()));
        AddScript(MakeGameObject("loader"), "TextureLoadProbe");
        for (int frame = 0; frame < 5; ++frame)
            RunFrame();
    }
    std::string logged = DrainScriptLog();
    EXPECT_EQ(logged.rfind("texture 3x2|error ", 0), 0u) << logged;
}

// Disposing the routine while it waits for its download abandons it: the request is given up (the server sees
// the connection closed before its answer ended) and neither callback is called.
TEST_F(DeviceAdaptationTest, AnAbandonedImageDownloadDisposesItsRequestAndCallsNothing)
{
    setenv("no_proxy", "127.0.0.1", 1);
    LocalHttpServer server;
    LocalHttpServer::Response slow;
    slow.body = "not yet an image";
    slow.heldBack = 4;
    server.Answer("/slow.png", slow);
    MonoClass* probe = GetScriptTestClass("TextureLoadProbe");
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), probe),
                                mono_class_get_field_from_name(probe, "url"),
                                MonoStringFromUTF8(server.GetURL("/slow.png").c_str()));
    LogCapture capture;
    MonoBehaviour* loader = AddScript(MakeGameObject("loader"), "TextureLoadProbe");
    RunFrame();
    ASSERT_TRUE(server.WaitForRequests(1));
    CallScript(*loader, "Abandon");
    ProcessPendingNativeRecordReleases();
    EXPECT_TRUE(server.WaitForAbandonedAnswer());
    for (int frame = 0; frame < 3; ++frame)
        RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    EXPECT_EQ(capture.Console().find("Exception"), std::string::npos) << capture.Console();
}

TEST_F(DeviceAdaptationTest, AMissingVariantIsReported)
{
    LogCapture capture;
    AddScript(MakeGameObject("variant"), "LowResVariant");
    RunFrame();
    EXPECT_TRUE(capture.Contains("LowResVariant: no resource"));
}
} // namespace
