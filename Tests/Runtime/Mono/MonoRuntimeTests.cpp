/*
 * Checks the embedded Mono runtime after the shared test host has started it: the start-up console
 * output and settings, matching of Mono paths and platform assemblies, runtime-level internal
 * calls, native symbol lookup for internal imports, where the core library comes from, and number
 * formatting and float rounding in scripts. Tests that run script code go through CallStatic,
 * which finds a static method of the test scripts by class and method name and invokes it with a
 * raw argument array. All tests share the one runtime and its registered static symbols, so a name
 * registered by one test stays visible to later ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoRuntimeExtensions.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"
#include "Tests/Support/LogCapture.h"

// C linkage and default visibility let it be found by its plain, unmangled name. Adding 1000 tells
// its result apart from the registered entry's: 7 becomes 1007.
extern "C" __attribute__((visibility("default"))) int OxbelTestExportedEntry(int value)
{
    return value + 1000;
}

namespace
{
// This has internal linkage, so scripts can reach it only through the registration below. Tripling
// 7 gives the 21 the import test expects.
int RegisteredEntry(int value)
{
    return value * 3;
}

// Uses the default parameter count of -1, so the first method with that name is taken. An absent
// method fails the current test with the class and method named, and then null is returned without
// calling. Otherwise the call's result is returned as it is, which may itself be null.
MonoObject* CallStatic(const char* className, const char* methodName, void** arguments)
{
    MonoMethod* method = GetTestScriptMethod(className, methodName);
    EXPECT_NE(method, nullptr) << className << "." << methodName;
    return method ? CallStaticMonoMethod(method, arguments) : nullptr;
}
} // namespace

TEST(MonoRuntime, StartUpPrintsEveryMonoPathBeforeTheDomainExists)
{
    // The search needs the exact folder between quotes and followed by a newline, so a path with a
    // trailing slash or any other suffix would not match.
    EXPECT_NE(GetMonoStartupConsole().find("Mono path[0] = '" + GetMonoTestManagedFolder() + "'\n"), std::string::npos)
        << GetMonoStartupConsole();
    EXPECT_TRUE(IsMonoInitialized());
    EXPECT_STREQ(mono_domain_get_friendly_name(mono_get_root_domain()), "Oxbel Root Domain");
    // The runtime start-up is expected to have set this variable in the process environment.
    EXPECT_STREQ(getenv("MONO_THREADS_SUSPEND"), "preemptive");
}

TEST(MonoRuntime, MonoPathsAreComparedAsWholeStrings)
{
    struct Case
    {
        std::string folder;
        bool known;
    };
    // Only the exact registered folder counts as known. A trailing slash, the parent data folder
    // and an empty string are all unknown, so neither prefix matching nor normalisation takes
    // place.
    const Case cases[] = {
        {GetMonoTestManagedFolder(), true},
        {GetMonoTestManagedFolder() + "/", false},
        {GetMonoTestDataFolder(), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInMonoPaths(c.folder), c.known) << c.folder;
}

TEST(MonoRuntime, PlatformAssembliesAreJudgedByTheirFolderWithSlashes)
{
    // The same path with every forward slash turned into a backslash, to show that the folder
    // check accepts either separator.
    std::string backslashed = GetMonoTestManagedFolder() + "/Game.dll";
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    struct Case
    {
        std::string path;
        bool platform;
    };
    const Case cases[] = {
        {GetMonoTestManagedFolder() + "/Game.dll", true},
        {backslashed, true},
        {"Game.dll", false},
        {"/elsewhere/Game.dll", false},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, so that each case's console line is compared on its own.
        LogCapture capture;
        EXPECT_EQ(IsPlatformAssemblyCallback(c.path.c_str()), c.platform) << c.path;
        // Each query logs one line with the verdict and the path exactly as given, backslashes
        // included.
        std::string expected = std::string(c.platform ? "Platform" : "Non platform") + " assembly: " + c.path +
                               " (this message is harmless)\n";
        EXPECT_EQ(capture.Console(), expected);
    }
}

TEST(MonoRuntime, RuntimeLevelInternalCallsAnswerTheHostSettings)
{
    // The assembly load ran the security set-up, which turns socket security off.
    EXPECT_FALSE(Environment_get_SocketSecurityEnabled());
    EXPECT_EQ(MonoStringToStdString(Environment_get_EmbeddingHostName()), "mono");
    // The two calls return the same managed string object, so the name is not rebuilt on every
    // call.
    EXPECT_EQ(Environment_get_EmbeddingHostName(), Environment_get_EmbeddingHostName());
}

TEST(MonoRuntime, LogWriterWritesTextWithPercentSignsUnchanged)
{
    LogCapture capture;
    // Format markers in the text must reach the console literally. A capture count of zero shows
    // that nothing else was recorded besides the console text.
    void* arguments[] = {MonoStringFromUTF8("100% done %s %d")};
    CallStatic("InternalCallProbe", "WriteLog", arguments);
    EXPECT_EQ(capture.Console(), "100% done %s %d");
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(MonoRuntime, InternalImportsResolveExportedThenRegisteredEntries)
{
    // The symbol is registered under a name that differs from the C++ function's name. Lookup
    // therefore goes through the registration table.
    mono_dl_register_static_symbol("OxbelTestRegisteredEntry", reinterpret_cast<void*>(&RegisteredEntry));
    EXPECT_EQ(FindStaticSymbol("OxbelTestRegisteredEntry"), reinterpret_cast<void*>(&RegisteredEntry));

    char* error = nullptr;
    // A failed lookup returns null and hands back an allocated error string, which the caller
    // frees.
    EXPECT_EQ(LookupInternalImport("OxbelTestNoSuchEntry", &error), nullptr);
    EXPECT_NE(error, nullptr);
    free(error);

    int value = 7;
    void* arguments[] = {&value};
    // Both import paths get 7: the registered entry triples it to 21, and the exported one adds
    // 1000 to give 1007.
    MonoObject* registered = CallStatic("InternalImports", "CallRegistered", arguments);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(registered)), 21);
    MonoObject* exported = CallStatic("InternalImports", "CallExported", arguments);
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(exported)), 1007);
    // The script returns the name of the exception it caught, so an unresolved import surfaces as
    // EntryPointNotFoundException.
    MonoObject* missing = CallStatic("InternalImports", "CallMissing", nullptr);
    EXPECT_EQ(MonoStringToStdString(reinterpret_cast<MonoString*>(missing)), "EntryPointNotFoundException");
}

TEST(MonoRuntime, LaterRegistrationOfANameReplacesTheAddress)
{
    // These are static so the registered addresses stay valid after the test, because
    // registrations last for the whole process.
    static int first = 1;
    static int second = 2;
    mono_dl_register_static_symbol("OxbelTestReplacedEntry", &first);
    mono_dl_register_static_symbol("OxbelTestReplacedEntry", &second);
    EXPECT_EQ(FindStaticSymbol("OxbelTestReplacedEntry"), &second);
}

TEST(MonoRuntime, StartUpNeedsTheCoreLibraryInAnAssemblyFolder)
{
    // One folder holding the core library is enough wherever it sits in the list. An empty list
    // fails.
    EXPECT_TRUE(HasCoreLibrary({GetMonoTestManagedFolder()}));
    EXPECT_TRUE(HasCoreLibrary({GetMonoTestDataFolder(), GetMonoTestManagedFolder()}));
    EXPECT_FALSE(HasCoreLibrary({GetMonoTestDataFolder()}));
    EXPECT_FALSE(HasCoreLibrary({}));
}

TEST(MonoRuntime, AssemblySearchPathJoinsTheFoldersInOrder)
{
    // Folders are joined in the given order with a colon between them. One folder gets no
    // separator, and no folders give an empty string.
    EXPECT_EQ(JoinMonoAssemblyPath({"/data/Managed"}), "/data/Managed");
    EXPECT_EQ(JoinMonoAssemblyPath({"/data/Managed", "/extra"}), "/data/Managed:/extra");
    EXPECT_EQ(JoinMonoAssemblyPath({}), "");
}

TEST(MonoRuntime, ClassLibrariesComeFromTheAssemblyFolder)
{
    std::string corlib = mono_image_get_filename(mono_get_corlib());
    // rfind starting at position 0 only tests for a prefix, so the core library's image must lie
    // under the managed folder.
    EXPECT_EQ(corlib.rfind(GetMonoTestManagedFolder() + "/", 0), 0u) << corlib;

    // With a limit of 4 the script's own data yields a count of 3.
    int limit = 4;
    void* arguments[] = {&limit};
    MonoObject* count = CallStatic("CoreLibraryUser", "CountAbove", arguments);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(count)), 3);
    std::string core =
        MonoStringToStdString(reinterpret_cast<MonoString*>(CallStatic("CoreLibraryUser", "CoreLocation", nullptr)));
    EXPECT_EQ(core.rfind(GetMonoTestManagedFolder() + "/", 0), 0u) << core;
}

// Number formatting and parsing reach the runtime's native helper library through the class library.
TEST(MonoRuntime, ScriptsFormatAndParseNumbers)
{
    struct Case
    {
        const char* method;
        const char* expected;
    };
    const Case cases[] = {
        {"Format", "3.25|1.50|-0.500|1E+21|-2147483648|12,345.7"},
        {"Parse", "2500|-0.125|-42|False"},
    };
    for (const Case& c : cases)
    {
        MonoObject* text = CallStatic("NumberText", c.method, nullptr);
        EXPECT_EQ(MonoStringToStdString(reinterpret_cast<MonoString*>(text)), c.expected) << c.method;
    }
}

// Scripts evaluate a float expression in double precision and round it to single precision where its value is
// stored, in their own code and in the engine's managed maths alike.
TEST(MonoRuntime, ScriptFloatExpressionsAreRoundedWhereTheyAreStored)
{
    struct Case
    {
        const char* method;
        float expected;
    };
    // The first value is computed in double and only cast at the end: 0.1F×3 is about
    // 0.3000000045, minus 0.3F is about -7.45e-9. In float, the product would round to 0.3F and
    // the result would be exactly 0.
    const Case cases[] = {
        {"ProductLessItsRoundedValue", static_cast<float>(static_cast<double>(0.1F) * 3.0 - static_cast<double>(0.3F))},
        {"DotAcrossTheMantissa", 1.0F},
    };
    for (const Case& c : cases)
    {
        MonoObject* value = CallStatic("FloatPrecisionProbe", c.method, nullptr);
        ASSERT_NE(value, nullptr) << c.method;
        EXPECT_EQ(*static_cast<float*>(mono_object_unbox(value)), c.expected) << c.method;
    }
    // Checks the expectation itself: a zero residue could not tell double evaluation from float
    // evaluation.
    EXPECT_NE(cases[0].expected, 0.0F) << "the value step by step";
}
