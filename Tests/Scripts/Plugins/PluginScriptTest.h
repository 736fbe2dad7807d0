#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Platform/Services/GameCenterService.h"
#include "Platform/Services/MultiplayerService.h"
#include "Platform/Services/NativeUIService.h"
#include "Platform/Services/ServiceWorker.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Platform/Services/ServicesTestSupport.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

// The engine's platform value the scripts see: 8 is the device, where the bindings call their native entries.
inline int& TestPlatform()
{
    static int platform = 8;
    return platform;
}

inline int Application_get_platform_ForTests()
{
    return TestPlatform();
}

// A script test with the three plug-in managers and their event loggers in the scene, in a services sandbox whose
// answers reach the scripts through the player's plug-in message queue.
class PluginScriptTest : public ScriptTest, protected ServicesSandbox
{
protected:
    void SetUp() override
    {
        // Bound when a script first calls it, which no test did before this.
        static const bool isPlatformReplaced = []
        {
            mono_add_internal_call("OxbelEngine.Application::get_platform",
                                   reinterpret_cast<const void*>(&Application_get_platform_ForTests));
            return true;
        }();
        (void)isPlatformReplaced;
        TestPlatform() = 8;
        m_Now = 500000000.0;
        StartSandbox(false);
        ScriptTest::SetUp();
        for (const char* manager : {"GameCenterManager", "GameCenterMultiplayerManager", "NativeUIHelperManager"})
            m_Managers.push_back(AddScript(MakeGameObject("receiver"), manager));
        GameObject& loggers = MakeGameObject("loggers");
        for (const char* logger :
             {"GameCenterEventLogger", "GameCenterMultiplayerEventLogger", "NativeUIHelperEventLogger"})
            AddScript(loggers, logger);
    }

    void TearDown() override
    {
        m_Managers.clear();
        ServiceWorker::Shared().WaitUntilIdle();
        AppModal::Shared().Reset();
        ScriptTest::TearDown();
        StopSandbox();
    }

    // Lets the packages' worker send what it has, then runs a frame, which delivers it.
    void Settle()
    {
        ServiceWorker::Shared().WaitUntilIdle();
        RunFrame();
    }

    // The messages reported since the capture started, joined by "|".
    static std::string Logged(const LogCapture& capture)
    {
        std::string text;
        for (const LogCapture::Entry& entry : capture.Entries())
            text += (text.empty() ? "" : "|") + entry.message;
        return text;
    }

    // Calls a static method of the probes with text (const char*) and integer arguments; its text result.
    template <class... Arguments> std::string Probe(const char* method, Arguments... arguments)
    {
        std::deque<Number> numbers; // the runtime reads numbers through pointers, which a deque keeps valid
        std::vector<void*> values;
        (values.push_back(Argument(arguments, numbers)), ...);
        MonoMethod* probe = FindMethodByName(GetScriptTestClass("PluginProbe"), method, true);
        EXPECT_NE(probe, nullptr) << method;
        if (!probe)
            return std::string();
        MonoObject* result = CallStaticMonoMethod(probe, values.data());
        return result && mono_object_get_class(result) == mono_get_string_class()
                   ? MonoStringToStdString(reinterpret_cast<MonoString*>(result))
                   : std::string();
    }

    std::vector<MonoBehaviour*> m_Managers;

private:
    union Number
    {
        int integer;
        float single;
    };
    static void* Argument(const char* text, std::deque<Number>&) { return MonoStringFromUTF8(text); }
    static void* Argument(std::nullptr_t, std::deque<Number>&) { return nullptr; }
    static void* Argument(int value, std::deque<Number>& numbers)
    {
        numbers.push_back(Number{value});
        return &numbers.back().integer;
    }
    static void* Argument(float value, std::deque<Number>& numbers)
    {
        Number number;
        number.single = value;
        numbers.push_back(number);
        return &numbers.back().single;
    }
};
