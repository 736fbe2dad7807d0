#include <gtest/gtest.h>

#include <set>
#include <string>
#include <strings.h>

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

TEST(InternalCallTable, HoldsEveryCallOnceInRegistrationOrder)
{
    int classCount = 0;
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    EXPECT_EQ(classCount, 57);
    EXPECT_EQ(GetInternalCallCount(), 382);

    std::set<std::string> names;
    for (int i = 0; i < classCount; ++i)
    {
        if (i > 0)
        {
            EXPECT_LT(strcasecmp(classes[i - 1]->className, classes[i]->className), 0) << classes[i]->className;
        }
        std::string prefix = std::string("OxbelEngine.") + classes[i]->className + "::";
        for (int call = 0; call < classes[i]->count; ++call)
        {
            const InternalCallEntry& entry = classes[i]->entries[call];
            EXPECT_EQ(std::string(entry.managedName).rfind(prefix, 0), 0u) << entry.managedName;
            EXPECT_NE(entry.function, nullptr) << entry.managedName;
            EXPECT_TRUE(names.insert(entry.managedName).second) << entry.managedName;
        }
    }
    EXPECT_STREQ(classes[0]->entries[0].managedName, "OxbelEngine.Animation::IsPlaying");
    EXPECT_STREQ(classes[classCount - 1]->entries[3].managedName, "OxbelEngine.WWW::get_texture");
}

TEST(InternalCallTable, SpotChecksOfTheOrder)
{
    int classCount = 0;
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    std::vector<std::string> flat;
    for (int i = 0; i < classCount; ++i)
        for (int call = 0; call < classes[i]->count; ++call)
            flat.push_back(classes[i]->entries[call].managedName);
    struct Case
    {
        size_t index;
        const char* name;
    };
    const Case cases[] = {
        {5, "OxbelEngine.AnimationCurve::Cleanup"},
        {21, "OxbelEngine.AnimationEvent::Destroy"},
        {22, "OxbelEngine.Application::Quit"},
        {381, "OxbelEngine.WWW::get_texture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flat.at(c.index), c.name);
}

TEST(InternalCallTable, TheRuntimeBindsTheTableFunctions)
{
    MonoClass* animation = GetTestMonoManager().GetEngineClass("Animation");
    ASSERT_NE(animation, nullptr);
    MonoMethod* getStateCount = mono_class_get_method_from_name(animation, "GetStateCount", 0);
    ASSERT_NE(getStateCount, nullptr);
    const void* expected = nullptr;
    int classCount = 0;
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    for (int call = 0; call < classes[0]->count; ++call)
        if (std::string(classes[0]->entries[call].managedName) == "OxbelEngine.Animation::GetStateCount")
            expected = classes[0]->entries[call].function;
    EXPECT_EQ(mono_lookup_internal_call(getStateCount), expected);
}

TEST(InternalCallTable, CallsWithoutAnEngineSideRaiseAClearException)
{
    MonoObject* message = CallStaticMonoMethod(GetTestScriptMethod("InternalCallProbe", "CallUnavailable"), nullptr);
    EXPECT_EQ(MonoStringToStdString(reinterpret_cast<MonoString*>(message)),
              "OxbelEngine.Animation::GetStateCount is not available in this build");
}
