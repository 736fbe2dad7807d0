#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDependent/Player/Reachability.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Runtime/WebStream/WebStreamTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
MonoObject* CallValueProbe(const char* method, void** arguments = nullptr)
{
    MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("ValueProbe"), method, -1);
    EXPECT_NE(probe, nullptr) << method;
    return probe ? CallStaticMonoMethod(probe, arguments) : nullptr;
}

std::string ServiceProbeText(const char* method)
{
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallValueProbe(method)));
}

class ApplicationServicesTest : public ScriptTest
{
};
} // namespace

// Each managed value type's rules, computed by a script in the embedded runtime.
TEST_F(ApplicationServicesTest, ValueTypesFollowTheirRules)
{
    struct Case
    {
        const char* probe;
        const char* expected;
    };
    const Case kCases[] = {
        {"Vectors", "True,False,False,True,True,False,False,0,1,0,3,0,2,0,True,False"},
        {"Mathfs", "2,4,10,20,-20,359,-1,True,True,False,10,NaN"},
        {"SmoothDampNeverPassesTheTarget", "1,0"},
        {"Rotations", "0.70711,0.70711,1,-0.5,0.5,0,1,0.70711,90,False,True,3,1,1,"
                      "IndexOutOfRangeException:Invalid matrix index!,1,1"},
        {"SmallTypes", "255,127,0,255,15,15,False,True,1,-2,False,0,3,-1,1,5"},
        {"Randoms", "5,0,True"},
    };
    for (const Case& c : kCases)
    {
        LogCapture capture;
        EXPECT_EQ(ServiceProbeText(c.probe), c.expected) << c.probe << "\n" << capture.Console();
    }
}

TEST_F(ApplicationServicesTest, ScriptsReachTimePreferencesInputAndTheApplication)
{
    LogCapture capture;
    EXPECT_EQ(ServiceProbeText("TimeAndApplication"), "1,0,8,True,False,True,3.3.0f4,40,False,0,1,True");
    EXPECT_TRUE(capture.Contains("Time.timeScale is out of range. Needs to be between 0.01 and 100."));
    EXPECT_EQ(ServiceProbeText("Preferences"), "42,h\xC3\xA9llo,0,7,'',True,False");
    // Reachability comes from this machine's network interfaces.
    EXPECT_EQ(ServiceProbeText("InputsAndDevice"), "0,OxbelException:Index out of bounds.,False,False,False," +
                                                       std::to_string(GetInternetReachability()) + ",True");
    EXPECT_EQ(ServiceProbeText("ResourcesAndText"), "True,NullReferenceException:");
    ServiceProbeText("ExternalCalls");
    EXPECT_TRUE(capture.Contains("External Call: f(1,2.5);"));
    EXPECT_TRUE(capture.Contains("External Call: g();"));
}

namespace
{
// The bytes of an asset file holding one text asset, written by the persistent manager and removed again.
std::vector<unsigned char> TextAssetFile(PersistentManager& manager, const std::string& path)
{
    auto* asset = static_cast<TextAsset*>(Produce(ClassID(TextAsset), 0, nullptr, kCreateObjectDefault));
    asset->SetScript("streamed");
    EXPECT_TRUE(manager.WriteFile(path, {asset}));
    DestroySingleObject(asset);
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(bytes, path));
    DeleteFileOrDirectory(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
} // namespace

// A level can be streamed in when the engine knows it: a level of the build (by name, in any letter case) or a
// streamed level a web stream published, for as long as the stream is there. A file on disk that merely carries a
// streamed level's name is none.
TEST_F(ApplicationServicesTest, StreamedLevelsAreTheLevelsTheEngineKnows)
{
    auto* build = static_cast<BuildSettings*>(Produce(ClassID(BuildSettings), 0, nullptr, kCreateObjectDefault));
    build->SetLevels({"Assets/Scenes/First.scene", "Assets/Scenes/Second.scene"});
    build->DidLoad(kDidLoadCreated);
    SetManagerPtrInContext(kBuildSettingsSlot, build);
    const std::string ghost = std::string(OXBEL_SCRIPT_TEST_DATA) + "/BuildPlayer-Ghost";
    std::ofstream(ghost) << "not a level";
    EXPECT_EQ(ServiceProbeText("StreamedLevels"), "True,False,False");

    PathNamePersistentManager manager(2);
    OxbelWebWriter writer;
    writer.AddFile("BuildPlayer-Ghost", TextAssetFile(manager, "streamed level"));
    writer.EndLevel();
    std::vector<unsigned char> stream = writer.Write();
    {
        StreamHolder published;
        published->SetRegisterFiles(true);
        FeedAll(*published, stream);
        ASSERT_EQ(published->GetError(), nullptr);
        EXPECT_EQ(ServiceProbeText("StreamedLevels"), "True,True,False");
    }
    EXPECT_EQ(ServiceProbeText("StreamedLevels"), "True,False,False") << "the stream is gone";
    std::remove(ghost.c_str());
    SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
    DestroySingleObject(build);
}

TEST_F(ApplicationServicesTest, DebugLogsWithTheScriptModes)
{
    LogCapture capture;
    CallValueProbe("Logs");
    ASSERT_EQ(capture.Count(), 4u) << capture.Console();
    const int kTypes[] = {kLogTypeLog, kLogTypeWarning, kLogTypeError, kLogTypeLog};
    const char* kMessages[] = {"probe log", "probe warning", "probe error", "Null"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(capture.Entries()[static_cast<size_t>(i)].logType, kTypes[i]) << i;
        EXPECT_EQ(capture.Entries()[static_cast<size_t>(i)].message, kMessages[i]) << i;
    }
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Export/Generated/BaseClass Line: 2505)"), std::string::npos);
}

// The script's log callback hears the engine's reports; a threaded one also those of other threads, which are
// attached to the runtime before the call.
TEST_F(ApplicationServicesTest, LogCallbackHearsReportsFromEveryThread)
{
    bool threaded = true;
    void* arguments[] = {&threaded};
    CallValueProbe("ListenToLogs", arguments);
    ReportLogMessage("main thread report", 0, "Test", 1, kLogModeWarning);
    std::thread worker([] { ReportLogMessage("worker thread report", 0, "Test", 2, kLogModeError); });
    worker.join();
    std::string heard = ServiceProbeText("StopListening");
    EXPECT_NE(heard.find("main thread report:2;"), std::string::npos) << heard;
    EXPECT_NE(heard.find("worker thread report:0;"), std::string::npos) << heard;
    ReportLogMessage("after stopping", 0, "Test", 3, kLogModeWarning);
    EXPECT_EQ(ServiceProbeText("StopListening").find("after stopping"), std::string::npos);
}

// The keyboard's constructor arguments arrive as one record passed by value; the native record is released on
// the main thread once the keyboard object is collected.
TEST_F(ApplicationServicesTest, ScriptsOpenTheOnScreenKeyboard)
{
    MonoMethod* open = mono_class_get_method_from_name(GetScriptTestClass("KeyboardProbe"), "Open", 0);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(MonoStringToStdString(reinterpret_cast<MonoString*>(CallStaticMonoMethod(open, nullptr))),
              "changed,False,True");
    CallStaticMonoMethod(mono_class_get_method_from_name(GetScriptTestClass("KeyboardProbe"), "Drop", 0), nullptr);
    RunFrame();
}
