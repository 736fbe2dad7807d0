/*
 * Calls managed engine code through the embedded Mono runtime. The helpers find a static method of
 * an engine class by name, invoke it with an array of argument pointers and return the result
 * object and any thrown exception. Tests then compare returned values, exception class names and
 * rewritten stack-trace text. The coroutine test also reads a WaitForSeconds field straight from
 * object memory, as native code does.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

// The managed side the engine calls by name: the reflection entry points, the yield instructions and the
// stack-trace utility of the engine assembly.

namespace
{
// Boxes a copy of value as System.Int32 in the current domain, for managed parameters declared as
// object.
MonoObject* Box(int value)
{
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

// A parameter count of -1 lets Mono match a method of that name with any arity. A missing class
// yields null instead of a crash.
MonoMethod* EngineMethod(const char* className, const char* methodName, int parameterCount = -1)
{
    MonoClass* klass = GetTestMonoManager().GetEngineClass(className);
    return klass ? mono_class_get_method_from_name(klass, methodName, parameterCount) : nullptr;
}

struct CallResult
{
    MonoObject* result;
    MonoException* exception;
};

// A missing method records a failure but still returns the zeroed result, so callers fail their
// own checks instead of using null. Arguments hold value types by address and objects as the
// object pointer itself.
CallResult CallEngine(const char* className, const char* methodName, void** arguments)
{
    CallResult call = {nullptr, nullptr};
    MonoMethod* method = EngineMethod(className, methodName);
    EXPECT_NE(method, nullptr) << className << "." << methodName;
    if (method)
        call.result = CallStaticMonoMethod(method, arguments, &call.exception);
    return call;
}

// Returns the bare class name without namespace, or an empty string when nothing was thrown, so a
// comparison with an expected name fails visibly.
std::string ClassNameOf(MonoException* exception)
{
    return exception ? mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(exception))) : "";
}

// The flag goes in by address as mono_bool because value-type arguments are passed as pointers.
// The returned object is read as a managed string.
std::string Postprocess(const std::string& text, bool strip)
{
    mono_bool flag = strip;
    void* arguments[] = {MonoStringFromStdString(text), &flag};
    CallResult call = CallEngine("StackTraceUtility", "PostprocessStacktrace", arguments);
    EXPECT_EQ(call.exception, nullptr);
    return MonoStringToStdString(reinterpret_cast<MonoString*>(call.result));
}

// The message and stack slots are passed by address so that the managed out parameters can write
// into them.
void ExtractFromException(MonoException* exception, std::string& message, std::string& stack)
{
    MonoString* managedMessage = nullptr;
    MonoString* managedStack = nullptr;
    void* arguments[] = {exception, &managedMessage, &managedStack};
    CallResult call = CallEngine("StackTraceUtility", "ExtractStringFromExceptionInternal", arguments);
    EXPECT_EQ(call.exception, nullptr);
    message = MonoStringToStdString(managedMessage);
    stack = MonoStringToStdString(managedStack);
}
} // namespace

TEST(SetupCoroutine, InvokeMemberCallsInstanceMethodsWithOrWithoutAnArgument)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    // With 5 passed to TakesInt, the boxed return must unbox to 5.
    void* withArgument[] = {target, MonoStringFromUTF8("TakesInt"), Box(5)};
    CallResult call = CallEngine("SetupCoroutine", "InvokeMember", withArgument);
    ASSERT_EQ(call.exception, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(call.result)), 5);

    // A null argument slot makes InvokeMember call the private method with no argument, and
    // private methods must still be found.
    void* privateCall[] = {target, MonoStringFromUTF8("PrivateMethod"), nullptr};
    EXPECT_EQ(CallEngine("SetupCoroutine", "InvokeMember", privateCall).exception, nullptr);

    // A static method reached through an instance is rejected with MissingMethodException;
    // InvokeStatic below is the path for static methods.
    void* staticByMember[] = {target, MonoStringFromUTF8("StaticDouble"), Box(2)};
    EXPECT_EQ(ClassNameOf(CallEngine("SetupCoroutine", "InvokeMember", staticByMember).exception),
              "MissingMethodException");
}

TEST(SetupCoroutine, InvokeStaticCallsStaticMethodsOfTheType)
{
    // InvokeStatic takes a System.Type object, built here from the test class's MonoType.
    MonoObject* type = reinterpret_cast<MonoObject*>(
        mono_type_get_object(mono_domain_get(), mono_class_get_type(GetTestScriptClass("CallTarget"))));
    void* arguments[] = {type, MonoStringFromUTF8("StaticDouble"), Box(4)};
    CallResult call = CallEngine("SetupCoroutine", "InvokeStatic", arguments);
    ASSERT_EQ(call.exception, nullptr);
    // StaticDouble of 4 is expected to return 8.
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(call.result)), 8);
}

TEST(YieldInstructions, WaitForSecondsKeepsItsDurationUnchanged)
{
    MonoClass* klass = GetTestMonoManager().GetCommonClass(kCommonWaitForSeconds);
    MonoObject* wait = mono_object_new(mono_domain_get(), klass);
    // The negative value checks that the constructor stores the duration unchanged instead of
    // clamping it.
    float seconds = -1.0f;
    void* arguments[] = {&seconds};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(mono_class_get_method_from_name(klass, ".ctor", 1), wait, arguments, &thrown);
    ASSERT_EQ(thrown, nullptr);
    // The coroutine runner reads the first field directly.
    EXPECT_EQ(*reinterpret_cast<float*>(reinterpret_cast<char*>(wait) + 2 * sizeof(void*)), -1.0f);
}

TEST(StackTraceUtility, ExceptionsWithBlankMessagesGiveTheirTypeName)
{
    std::string message;
    std::string stack;
    // A message of only spaces counts as blank, so only the type name comes back; a real message
    // gives "Type: message".
    ExtractFromException(mono_exception_from_name_msg(mono_get_corlib(), "System", "InvalidOperationException", "  "),
                         message, stack);
    EXPECT_EQ(message, "InvalidOperationException");
    ExtractFromException(mono_exception_from_name_msg(mono_get_corlib(), "System", "InvalidOperationException", "why"),
                         message, stack);
    EXPECT_EQ(message, "InvalidOperationException: why");
}

TEST(StackTraceUtility, BadArgumentsRaiseArgumentErrors)
{
    MonoString* message = nullptr;
    MonoString* stack = nullptr;
    // A null exception and a non-exception object must both raise ArgumentException instead of
    // crashing natively.
    void* nullException[] = {nullptr, &message, &stack};
    EXPECT_EQ(
        ClassNameOf(CallEngine("StackTraceUtility", "ExtractStringFromExceptionInternal", nullException).exception),
        "ArgumentException");
    void* notAnException[] = {MonoStringFromUTF8("text"), &message, &stack};
    EXPECT_EQ(
        ClassNameOf(CallEngine("StackTraceUtility", "ExtractStringFromExceptionInternal", notAnException).exception),
        "ArgumentException");
    // A boxed int passed where a string parameter is declared raises InvalidCastException.
    void* notAString[] = {Box(3)};
    EXPECT_EQ(ClassNameOf(CallEngine("StackTraceUtility", "IsLibraryFrameLine", notAString).exception),
              "InvalidCastException");
}

TEST(StackTraceUtility, PostprocessingStripsEngineAndLibraryFramesOnlyWhenAsked)
{
    // Game frames with file paths, two adjacent library frames, an engine SetupCoroutine frame and
    // one frame after it.
    const std::string stack = "at Game.Update () [0x00001] in Game.cs:5\n"
                              "at System.Collections.Run () [0x00002] in <lib>:0\n"
                              "at System.Collections.Next () [0x00003] in <lib>:0\n"
                              "at Game.Start () [0x00004] in Game.cs:9\n"
                              "at OxbelEngine.SetupCoroutine.InvokeMember () [0x00005] in <engine>:0\n"
                              "at Later.Frame () [0x00006] in Later.cs:1\n";
    // Stripping drops the "at " prefix and IL offset and rewrites each location as "(at
    // file:line)". Of the two library lines only the second survives, without a location. The
    // engine frame and every line after it are gone.
    EXPECT_EQ(Postprocess(stack, true), "Game.Update () (at Game.cs:5)\n"
                                        "System.Collections.Next ()\n"
                                        "Game.Start () (at Game.cs:9)\n");
    // Without stripping, every frame survives, library and engine ones included, each in the same
    // "(at file:line)" form.
    std::string kept = Postprocess(stack, false);
    EXPECT_NE(kept.find("System.Collections.Run () (at <lib>:0)\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("OxbelEngine.SetupCoroutine.InvokeMember ()"), std::string::npos) << kept;
    EXPECT_NE(kept.find("Later.Frame () (at Later.cs:1)\n"), std::string::npos) << kept;

    // Empty text and a null string both come back as an empty string when stripping.
    EXPECT_EQ(Postprocess("", true), "");
    void* nullText[] = {nullptr, nullptr};
    mono_bool strip = 1;
    nullText[1] = &strip;
    EXPECT_EQ(MonoStringToStdString(reinterpret_cast<MonoString*>(
                  CallEngine("StackTraceUtility", "PostprocessStacktrace", nullText).result)),
              "");
}

TEST(StackTraceUtility, TheDataFolderIsCutFromFilePaths)
{
    // The base data path and its slash are cut, leaving Scripts/Game.cs relative to the data
    // folder.
    std::string line = "at Game.Run () [0x00000] in " + GetBasePath() + "/Scripts/Game.cs:3\n";
    EXPECT_EQ(Postprocess(line, true), "Game.Run () (at Scripts/Game.cs:3)\n");
}
