/*
 * Tests the MonoManager held by the test host and separate managers made for a single test: which
 * assemblies load, the common class and method tables, reports for missing classes and methods,
 * class lookup by assembly name, the mapping between engine class IDs and managed classes,
 * assembly load failures, assembly names outside the Managed folder, and serialization. Tests that
 * make their own manager destroy it and then rebuild the host manager's class-ID table from its
 * engine image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
void WriteFile(const std::string& path, const std::string& bytes)
{
    // An ASSERT in this void helper returns only from the helper, so the calling test goes on even
    // if the file could not be opened.
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}
} // namespace

TEST(MonoManager, LoadsTheEngineAndScriptAssembliesButNeverIndexOne)
{
    MonoManager& manager = GetTestMonoManager();
    EXPECT_NE(manager.GetEngineImage(), nullptr);
    // Index 1 has no loaded image, while index 2 is the test script assembly, so the available
    // mask is {true, false, true}.
    EXPECT_EQ(manager.GetLoadedImage(1), nullptr);
    EXPECT_NE(manager.GetLoadedImage(2), nullptr);
    EXPECT_EQ(manager.GetAssemblyIndex(manager.GetLoadedImage(2)), 2);
    // Assembly paths are relative to the Managed folder.
    EXPECT_EQ(manager.GetAssemblyPath(2), "Managed/MonoTestScripts.dll");
    EXPECT_EQ(manager.GetAvailableAssemblies(), MonoManager::AssemblyMask({true, false, true}));
}

TEST(MonoManager, CommonClassesAndMethodsAreFound)
{
    MonoManager& manager = GetTestMonoManager();
    for (int id = 0; id < kCommonClassCount; ++id)
    {
        const CommonClassEntry& entry = GetCommonClassEntry(id);
        // Optional engine classes may be absent, and only methods marked isReported are required
        // to be found.
        if (entry.lookup != kLookupEngineOptional)
        {
            EXPECT_NE(manager.GetCommonClass(static_cast<CommonClassID>(id)), nullptr) << entry.name;
        }
    }
    for (int id = 0; id < kCommonMethodCount; ++id)
    {
        const CommonMethodEntry& entry = GetCommonMethodEntry(id);
        if (entry.isReported)
        {
            EXPECT_NE(manager.GetCommonMethod(static_cast<CommonMethodID>(id)), nullptr) << entry.methodName;
        }
    }
    EXPECT_EQ(manager.GetCommonClass(kCommonMonoBehaviour), manager.ClassIDToMonoClass(kClassIDMonoBehaviour));
    EXPECT_EQ(manager.GetCommonClass(kCommonIEnumerator),
              mono_class_from_name(mono_get_corlib(), "System.Collections", "IEnumerator"));
}

TEST(MonoManager, SettingUpTheCommonEntriesAgainReportsNothing)
{
    LogCapture capture;
    // Running the setup again on a manager that is already set up must log nothing.
    GetTestMonoManager().SetupCommonClasses();
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(MonoManager, MissingEngineClassesAndMethodsAreReported)
{
    MonoManager& manager = GetTestMonoManager();
    LogCapture capture;
    // Passing true suppresses the report; the default call and the checked method lookup each log
    // one error.
    EXPECT_EQ(manager.GetEngineClass("NoSuchClass", true), nullptr);
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(manager.GetEngineClass("NoSuchClass"), nullptr);
    EXPECT_EQ(manager.GetEngineMethodChecked("StackTraceUtility", "NoSuchMethod"), nullptr);
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Entries()[0].message,
              "Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!");
    EXPECT_EQ(capture.Entries()[1].message, "Mono Class StackTraceUtility and method NoSuchMethod couldn't be found! "
                                            "This might lead to random crashes later on!");
    EXPECT_EQ(capture.Entries()[1].logType, kLogTypeError);
}

TEST(MonoManager, ClassesAreFoundByAssemblyName)
{
    MonoManager& manager = GetTestMonoManager();
    EXPECT_NE(manager.GetMonoClass("CallTarget", "", "MonoTestScripts.dll"), nullptr);
    // An assembly is found by its file name or by its name without the extension; an unknown
    // assembly or class gives null.
    EXPECT_NE(manager.GetMonoClass("CallTarget", "", "MonoTestScripts"), nullptr); // a loaded assembly's name
    EXPECT_EQ(manager.GetMonoClass("CallTarget", "", "NoSuchAssembly"), nullptr);
    EXPECT_EQ(manager.GetMonoClass("NoSuchClass", "", "MonoTestScripts.dll"), nullptr);
    EXPECT_NE(FindMethodInEngineNamespaces("StackTraceUtility", "SetProjectFolder"), nullptr);
    EXPECT_EQ(FindMethodInEngineNamespaces("NoSuchClass", "SetProjectFolder"), nullptr);
}

TEST(MonoManager, EngineClassesWithoutAManagedClassUseTheNearestBase)
{
    MonoManager& manager = GetTestMonoManager();
    MonoImage* engine = manager.GetEngineImage();
    struct Case
    {
        int classID;
        const char* managedName;
    };
    // Every row expects the class from the engine image's OxbelEngine namespace; an ID with no
    // managed class of its own takes its nearest base.
    const Case cases[] = {
        {kClassIDObject, "Object"},          {kClassIDGameObject, "GameObject"},
        {kClassIDTransform, "Transform"},    {kClassIDMonoBehaviour, "MonoBehaviour"},
        {kClassIDTrailRenderer, "Renderer"}, // no TrailRenderer class in the assembly
    };
    for (const Case& c : cases)
    {
        MonoClass* klass = manager.ClassIDToMonoClass(c.classID);
        ASSERT_NE(klass, nullptr) << c.classID;
        EXPECT_EQ(klass, mono_class_from_name(engine, "OxbelEngine", c.managedName)) << c.classID;
    }
    // IDs out of range at either end give null.
    EXPECT_EQ(manager.ClassIDToMonoClass(-1), nullptr);
    EXPECT_EQ(manager.ClassIDToMonoClass(100000), nullptr);
}

TEST(MonoManager, ManagedClassesMapBackToEngineClassIDs)
{
    MonoImage* engine = GetTestMonoManager().GetEngineImage();
    // ScriptableObject maps back to the MonoBehaviour class ID, while corlib and script classes
    // give -1.
    EXPECT_EQ(GetEngineClassIDOfMonoClass(mono_class_from_name(engine, "OxbelEngine", "ScriptableObject")),
              kClassIDMonoBehaviour);
    EXPECT_EQ(GetEngineClassIDOfMonoClass(mono_class_from_name(engine, "OxbelEngine", "GameObject")),
              kClassIDGameObject);
    EXPECT_EQ(GetEngineClassIDOfMonoClass(mono_get_string_class()), -1);
    EXPECT_EQ(GetEngineClassIDOfMonoClass(GetTestScriptClass("CallTarget")), -1);
}

TEST(MonoManager, FailedAssembliesAreReportedAndAMissingOptionalOneIsSilent)
{
    // The file starts with the MZ bytes but is not a valid assembly.
    WriteFile(GetMonoTestManagedFolder() + "/Corrupt.dll", "MZ this is not an assembly");
    MonoManager* other = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
    ASSERT_NE(other, nullptr);
    // Availability follows only whether the file exists, so the corrupt file counts as available
    // and both absent names do not.
    other->SetAssemblyNames({"OxbelEngine.dll", "Missing.dll", "Absent.dll", "Corrupt.dll"});
    EXPECT_EQ(other->GetAvailableAssemblies(), MonoManager::AssemblyMask({true, false, false, true}));
    {
        LogCapture capture;
        // The reload still returns true: the corrupt assembly logs one console line and exactly
        // one error entry.
        EXPECT_TRUE(other->ReloadAssemblies(other->GetAvailableAssemblies()));
        EXPECT_NE(capture.Console().find("Failed loading assembly Managed/Corrupt.dll\n"), std::string::npos)
            << capture.Console();
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_EQ(capture.Entries()[0].message, "Loading script assembly \"Managed/Corrupt.dll\" failed!");
        EXPECT_EQ(capture.Entries()[0].logType, kLogTypeError);
    }
    {
        LogCapture capture;
        // A second reload on the same manager is refused with false and a log message, and the
        // engine image stays loaded.
        EXPECT_FALSE(other->ReloadAssemblies(MonoManager::AssemblyMask({true})));
        EXPECT_TRUE(capture.Contains("Reload Assembly may not be called multiple times in the player"));
        EXPECT_NE(other->GetEngineImage(), nullptr);
    }
    DestroySingleObject(other);
    remove((GetMonoTestManagedFolder() + "/Corrupt.dll").c_str());
    // The other manager published its class table while it lived; the test host's manager takes over again.
    GetTestMonoManager().RebuildClassIDTable(GetTestMonoManager().GetEngineImage());
}

TEST(MonoManager, AssemblyNamesThatLeaveTheManagedFolderAreNeverLoaded)
{
    // A real assembly placed beside the Managed folder: a name from the data file must not reach it.
    std::string bytes;
    // Copies a real assembly so that, if the traversal name were followed, it would find a
    // loadable file.
    ASSERT_TRUE(ReadFileToString(bytes, GetMonoTestManagedFolder() + "/MonoTestScripts.dll"));
    const std::string outside = GetMonoTestManagedFolder() + "/../Outside.dll";
    WriteFile(outside, bytes);
    MonoManager* other = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
    ASSERT_NE(other, nullptr);
    // Traversal, absolute, ".." and empty names must all count as unavailable.
    other->SetAssemblyNames({"OxbelEngine.dll", "Missing.dll", "../Outside.dll", "/tmp/Outside.dll", "..", ""});
    EXPECT_EQ(other->GetAvailableAssemblies(), MonoManager::AssemblyMask({true, false, false, false, false, false}));
    {
        LogCapture capture;
        // The mask forces load attempts on indices 2 to 5; none may load, and the traversal and
        // absolute names each log a failure.
        EXPECT_TRUE(other->ReloadAssemblies(MonoManager::AssemblyMask({true, false, true, true, true, true})));
        EXPECT_NE(other->GetEngineImage(), nullptr);
        for (int i = 2; i < 6; ++i)
            EXPECT_EQ(other->GetLoadedImage(i), nullptr) << i;
        EXPECT_NE(capture.Console().find("Assembly name '../Outside.dll' is not a file of the Managed folder"),
                  std::string::npos)
            << capture.Console();
        EXPECT_TRUE(capture.Contains("Loading script assembly \"Managed/../Outside.dll\" failed!"));
        EXPECT_TRUE(capture.Contains("Loading script assembly \"Managed//tmp/Outside.dll\" failed!"));
    }
    DestroySingleObject(other);
    remove(outside.c_str());
    GetTestMonoManager().RebuildClassIDTable(GetTestMonoManager().GetEngineImage());
}

TEST(MonoManager, SerializedDataRoundTripsAndReadingReplacesBothLists)
{
    MonoManager* written = CreateTestObject<MonoManager>();
    written->SetAssemblyNames({"OxbelEngine.dll", "Editor.dll", "Game.dll"});
    // Script instance IDs are negative here, and both must survive the round trip.
    written->RegisterScriptInstanceID(-40);
    written->RegisterScriptInstanceID(-20);
    std::vector<unsigned char> bytes = WriteObject(*written);

    MonoManager* read = CreateTestObject<MonoManager>();
    read->SetAssemblyNames({"Stale.dll"});
    read->RegisterScriptInstanceID(-99);
    // ReadObject must consume every written byte, and the read replaces the stale names and IDs
    // instead of merging with them.
    EXPECT_EQ(ReadObject(*read, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(read->GetAssemblyNames(), written->GetAssemblyNames());
    EXPECT_EQ(read->GetScriptInstanceIDs(), std::set<int>({-40, -20}));

    // The script set comes first: its element count, then the references.
    int32_t scriptCount = 0;
    // Reads the leading int32 count in the byte order in which it was written.
    memcpy(&scriptCount, bytes.data(), sizeof(scriptCount));
    EXPECT_EQ(scriptCount, 2);

    DestroySingleObject(written);
    DestroySingleObject(read);
    GetTestMonoManager().RebuildClassIDTable(GetTestMonoManager().GetEngineImage());
}

TEST(MonoManager, ATruncatedStreamDoesNotOverrunItsData)
{
    MonoManager* written = CreateTestObject<MonoManager>();
    written->SetAssemblyNames({"OxbelEngine.dll", "Editor.dll", "Game.dll"});
    written->RegisterScriptInstanceID(-40);
    std::vector<unsigned char> bytes = WriteObject(*written);
    // Keeps only the first half of the stream.
    std::vector<unsigned char> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));

    MonoManager* read = CreateTestObject<MonoManager>();
    {
        LogCapture capture;
        // Reading must stop within the written size; whatever it logs stays in the capture.
        EXPECT_LE(ReadObject(*read, truncated), static_cast<int>(bytes.size()));
    }
    // A cut stream must never yield more names than were written.
    EXPECT_LE(read->GetAssemblyNames().size(), 3u);

    DestroySingleObject(written);
    DestroySingleObject(read);
    GetTestMonoManager().RebuildClassIDTable(GetTestMonoManager().GetEngineImage());
}
