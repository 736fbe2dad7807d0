/*
 * Tests the helpers that call managed code: the argument checks and error messages of
 * CallMonoMethod, calls by name, exceptions logged with their stack traces, default constructors,
 * direct versus runtime-invoked calls, method search through base classes, and the stack-trace
 * parsing and message cutting of the exception helpers. Most tests capture log output with
 * LogCapture and compare its entries' message, log type and stack trace against exact text. Box
 * and Unbox wrap int32 values for single-argument calls and their results, and FieldOf reads a
 * named field of the target to show what a call did.
 */
#include <gtest/gtest.h>

#include <cstdarg>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
MonoObject* Box(int value)
{
    // Boxes a copy of the int in the current domain, which is the single argument object
    // CallMonoMethod receives.
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

int Unbox(MonoObject* boxed)
{
    // Assumes the object is a boxed int32; it does no type check.
    return *static_cast<int*>(mono_object_unbox(boxed));
}

template <class T> T FieldOf(MonoObject* object, const char* name)
{
    // The raw field value is copied into value, so T must match the field's type in size.
    T value{};
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}

std::string FormatCut(const char* format, ...)
{
    // Gathers the variadic arguments into a va_list, because FormatExceptionMessage takes one, and
    // ends the list after use.
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatExceptionMessage(format, arguments);
    va_end(arguments);
    return text;
}
} // namespace

TEST(MonoCall, RefusedCallsReportWhyAndReturnNull)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    MonoMethod* takesInt = GetTestScriptMethod("CallTarget", "TakesInt");
    MonoMethod* takesTwo = GetTestScriptMethod("CallTarget", "TakesTwo");
    MonoMethod* staticDouble = GetTestScriptMethod("CallTarget", "StaticDouble");
    struct Case
    {
        // Every row leaves klass null; the instance, method and argument vary to trigger one
        // refusal each.
        MonoClass* klass;
        MonoObject* instance;
        MonoMethod* method;
        MonoObject* argument;
        const char* message;
    };
    // The rows cover a null method, an instance method without an instance, a static method
    // without a class, one argument for a two-parameter method, and no argument for a
    // one-parameter method.
    const Case cases[] = {
        {nullptr, target, nullptr, nullptr, "Failed to call function because it was null"},
        {nullptr, nullptr, takesInt, Box(1), "Failed to call function TakesInt because the instance was null"},
        {nullptr, nullptr, staticDouble, Box(1), "Failed to call function StaticDouble because the class was null"},
        {nullptr, target, takesTwo, Box(1),
         "Failed to call function TakesTwo of class CallTarget\nCalling function TakesTwo with 1 parameter but the "
         "function requires 2."},
        {nullptr, target, takesInt, nullptr,
         "Failed to call function TakesInt of class CallTarget\nCalling function TakesInt with no parameters but the "
         "function requires 1."},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each row, so each row must produce exactly one error entry.
        LogCapture capture;
        EXPECT_EQ(CallMonoMethod(c.klass, c.instance, c.method, c.argument, nullptr), nullptr);
        // The expected message is streamed on failure to show which row broke.
        ASSERT_EQ(capture.Count(), 1u) << c.message;
        EXPECT_EQ(capture.Entries()[0].message, c.message);
        EXPECT_EQ(capture.Entries()[0].logType, kLogTypeError);
    }
}

TEST(MonoCall, FittingArgumentsArePassedDirectly)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    LogCapture capture;
    MonoObject* result =
        CallMonoMethod(nullptr, target, GetTestScriptMethod("CallTarget", "TakesInt"), Box(41), nullptr);
    ASSERT_NE(result, nullptr);
    // The result is the boxed return value, and lastInt shows the argument reached the method.
    EXPECT_EQ(Unbox(result), 41);
    EXPECT_EQ(FieldOf<int>(target, "lastInt"), 41);

    CallMonoMethod(nullptr, target, GetTestScriptMethod("CallTarget", "TakesText"),
                   reinterpret_cast<MonoObject*>(MonoStringFromUTF8("hello")), nullptr);
    EXPECT_EQ(MonoStringToStdString(FieldOf<MonoString*>(target, "lastText")), "hello");

    // A static call gets its class and a null instance; the method doubles the argument, so 21
    // gives 42.
    MonoObject* doubled = CallMonoMethod(GetTestScriptClass("CallTarget"), nullptr,
                                         GetTestScriptMethod("CallTarget", "StaticDouble"), Box(21), nullptr);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(Unbox(doubled), 42);
    // None of the three calls may log anything.
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(MonoCall, AnIntArgumentForAFloatParameterGoesThroughReflection)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    LogCapture capture;
    // A boxed int given for a float parameter must still be accepted and arrive as 5.0f without
    // any log entry.
    CallMonoMethod(nullptr, target, GetTestScriptMethod("CallTarget", "TakesFloat"), Box(5), nullptr);
    EXPECT_EQ(FieldOf<float>(target, "lastFloat"), 5.0f);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(MonoCall, CallByNameFindsPrivateMethods)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    // Lookup by name also finds a private method, which sets lastInt to -7.
    CallMonoMethodByName(target, "PrivateMethod", nullptr, nullptr);
    EXPECT_EQ(FieldOf<int>(target, "lastInt"), -7);

    LogCapture capture;
    // A null instance is refused with the same message that CallMonoMethod uses.
    EXPECT_EQ(CallMonoMethodByName(nullptr, "Empty", nullptr, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Failed to call function Empty because the instance was null"));
}

TEST(MonoCall, ThrownExceptionsAreLoggedAsExceptionsWithTheirStack)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    LogCapture capture;
    // A thrown exception makes the call return null and logs one entry of type exception whose
    // message is "Type: message" and whose stack trace contains the throwing frame.
    EXPECT_EQ(CallMonoMethodByName(target, "Throws", nullptr, nullptr), nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    const LogCapture::Entry& entry = capture.Entries()[0];
    EXPECT_EQ(entry.logType, kLogTypeException);
    EXPECT_EQ(entry.message, "InvalidOperationException: thrown on purpose");
    EXPECT_NE(entry.stackTrace.find("CallTarget.Throws ()"), std::string::npos) << entry.stackTrace;
}

TEST(MonoCall, ChainedExceptionsReportTheInnermostMessageFirst)
{
    LogCapture capture;
    // With a chained exception, the inner message leads and the outer exception appears in the
    // stack trace as a "Rethrow as" line.
    EXPECT_EQ(CallStaticMonoMethod(GetTestScriptMethod("CallTarget", "ThrowsWithInner"), nullptr), nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    const LogCapture::Entry& entry = capture.Entries()[0];
    EXPECT_EQ(entry.message, "InvalidOperationException: inner failure");
    size_t rethrow = entry.stackTrace.find("Rethrow as ApplicationException: outer failure");
    EXPECT_NE(rethrow, std::string::npos) << entry.stackTrace;
}

TEST(MonoCall, StaticEngineMethodOfAMissingClassIsReported)
{
    LogCapture capture;
    EXPECT_EQ(CallStaticEngineMethod("NoSuchClass", "Run", nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Couldn't call method Run because the class NoSuchClass couldn't be found."));
}

TEST(MonoCall, DefaultConstructorRunsOnlyADeclaredParameterlessOne)
{
    MonoClass* defaulted = GetTestScriptClass("DefaultConstructed");
    MonoClass* parameterized = GetTestScriptClass("OnlyParameterizedConstructor");
    MonoClassField* defaultedCount = mono_class_get_field_from_name(defaulted, "constructed");
    MonoClassField* parameterizedCount = mono_class_get_field_from_name(parameterized, "constructed");
    int before = 0;
    // The static counter is read first and only its increase is checked, because earlier use of
    // the class may already have raised it.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), defaulted), defaultedCount, &before);

    LogCapture capture;
    MonoException* exception = nullptr;
    // mono_object_new runs no constructor, so any count change comes from CallDefaultConstructor
    // alone; a class with only a parameterized constructor must run nothing and raise no
    // exception.
    CallDefaultConstructor(mono_object_new(mono_domain_get(), defaulted), &exception);
    EXPECT_EQ(exception, nullptr);
    CallDefaultConstructor(mono_object_new(mono_domain_get(), parameterized), &exception);
    EXPECT_EQ(exception, nullptr);

    int after = 0;
    int parameterizedRuns = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), defaulted), defaultedCount, &after);
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), parameterized), parameterizedCount,
                                &parameterizedRuns);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(parameterizedRuns, 0);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(MonoCall, DirectAndInvokedCallsAgree)
{
    MonoObject* target = NewTestScriptObject("CallTarget");
    MonoMethod* returnsTrue = GetTestScriptMethod("CallTarget", "ReturnsTrue");
    MonoMethod* throws = GetTestScriptMethod("CallTarget", "Throws");
    void* directTrue = GetCompiledMethodPointer(mono_domain_get(), returnsTrue);
    void* directThrows = GetCompiledMethodPointer(mono_domain_get(), throws);
    ASSERT_NE(directTrue, nullptr);
    // A null method gives no compiled entry pointer.
    EXPECT_EQ(GetCompiledMethodPointer(mono_domain_get(), nullptr), nullptr);

    // Each method runs once through its compiled entry and once with a null entry, which leaves no
    // direct pointer to call; both ways must agree on the result and the exception.
    for (void* entry : {directTrue, static_cast<void*>(nullptr)})
    {
        MonoException* exception = nullptr;
        EXPECT_TRUE(InvokeBoolMethodDirectOrRuntime(returnsTrue, entry, target, &exception));
        EXPECT_EQ(exception, nullptr);
    }
    for (void* entry : {directThrows, static_cast<void*>(nullptr)})
    {
        MonoException* exception = nullptr;
        InvokeMethodDirectOrRuntime(throws, entry, target, &exception);
        // The exception comes back through the out parameter, and its message has no type prefix.
        EXPECT_EQ(GetManagedExceptionMessage(exception), "thrown on purpose");
    }
}

TEST(MonoCall, MethodLookupsWalkTheBaseClasses)
{
    MonoClass* target = GetTestScriptClass("CallTarget");
    // With the flag false the static method is not found, yet an instance method inherited from
    // System.Object is, so the search walks the base classes.
    EXPECT_NE(FindMethodByName(target, "StaticDouble", true), nullptr);
    EXPECT_EQ(FindMethodByName(target, "StaticDouble", false), nullptr);
    EXPECT_NE(FindMethodByName(target, "GetHashCode", false), nullptr); // declared by System.Object
    EXPECT_NE(FindParameterlessInstanceMethod(target, "Empty"), nullptr);
    // A method that takes parameters does not count as parameterless.
    EXPECT_EQ(FindParameterlessInstanceMethod(target, "TakesInt"), nullptr);
    // A suffix match finds an explicitly implemented interface method, whose full name carries the
    // interface prefix.
    MonoMethod* current = FindInstanceMethodBySuffix(GetTestScriptClass("ExplicitEnumerator"), "get_Current");
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(mono_method_get_name(current), "System.Collections.IEnumerator.get_Current");
}

TEST(MonoExceptions, StackLocationsArePickedFromTheFirstUserFrame)
{
    struct Case
    {
        const char* stack;
        bool found;
        const char* file;
        int line;
    };
    // Under Assets/ a frame beats an earlier absolute-path frame; with no such frame the first
    // frame is taken and found is true; a lone relative frame fills file and line but gives false;
    // a frame with no location or no line number leaves "" and -1.
    const Case cases[] = {
        {"Foo:Bar() (at Foo.cs:12)\n", false, "Foo.cs", 12},
        {"Lib:Run() (at /usr/lib/Lib.cs:3)\nGame:Go() (at Assets/Game.cs:12)\n", true, "Assets/Game.cs", 12},
        {"Lib:Run() (at /usr/lib/Lib.cs:3)\nMore:Run() (at /opt/More.cs:4)\n", true, "/usr/lib/Lib.cs", 3},
        {"Foo:Bar()\nBaz:Qux()\n", false, "", -1},
        {"Foo:Bar() (at Foo.cs)\n", false, "", -1},
    };
    for (const Case& c : cases)
    {
        std::string file;
        // Starting at -1 shows that rows with no usable location leave line untouched.
        int line = -1;
        EXPECT_EQ(FindFirstUserFrame(c.stack, line, file), c.found) << c.stack;
        EXPECT_EQ(file, c.file) << c.stack;
        EXPECT_EQ(line, c.line) << c.stack;
    }
}

TEST(MonoExceptions, ManagedCleanUpRewritesRuntimeFrames)
{
    std::string processed;
    // The runtime-style frame must be rewritten into the "(at file:line)" form without its IL
    // offset, and the managed-to-native wrapper frame must be dropped entirely.
    PostprocessStacktrace("  at Game.Run () [0x0000c] in /data/Game.cs:12 \n"
                          "  at (wrapper managed-to-native) System.Reflection.MonoMethod:InternalInvoke\n",
                          processed);
    EXPECT_EQ(processed, "Game.Run () (at /data/Game.cs:12)\n");
    std::string file;
    int line = 0;
    // The rewritten trace must be parsable by FindFirstUserFrame.
    FindFirstUserFrame(processed, line, file);
    EXPECT_EQ(file, "/data/Game.cs");
    EXPECT_EQ(line, 12);
}

TEST(MonoExceptions, ExceptionMessagesAreCutToTheBuffer)
{
    // Six thousand characters are longer than the buffer, so the text is cut to one less than the
    // buffer size, which leaves room for the terminator.
    std::string longText(6000, 'x');
    std::string cut = FormatCut("%s", longText.c_str());
    EXPECT_EQ(cut.size(), static_cast<size_t>(kExceptionMessageBufferSize - 1));
    EXPECT_EQ(FormatCut("%d items", 3), "3 items");
}
