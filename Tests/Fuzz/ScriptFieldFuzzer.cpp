// Feeds arbitrary bytes to the reader of a script component's serialized fields. The first byte picks the script
// class (every field kind, deep nesting, lists and references); the rest stands for the fields, read after a
// valid engine part that names the script. Whatever was read is written back and read once more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
const char* const kAssembly = "ScriptComponentTestScripts.dll";
const char* const kClasses[] = {"AllKinds", "DeepNesting",    "EmptyHolders",   "ReferenceHolder",
                                "IntList",  "BoolThenDouble", "PrivateDerived", "FieldSelection"};

std::vector<MonoScript*> gScripts;

bool StartScripting()
{
    RegisterAllClasses();
    InitializeClassRegistry();
    std::string data = OXBEL_SCRIPT_TEST_DATA;
    SetBasePath(data);
    RegisterMonoModules();
    if (!InitializeMono({data + "/Managed"}, data + "/Managed"))
        return false;
    MonoManager* manager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kMonoManagerSlot, manager);
    manager->SetAssemblyNames({"OxbelEngine.dll", "NotLoadedInThePlayer.dll", kAssembly});
    manager->DidLoad(kDidLoadCreated);
    for (const char* className : kClasses)
    {
        MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
        script->SetClassName(className);
        script->SetAssemblyName(kAssembly);
        manager->RegisterScript(script);
        script->DidLoad(kDidLoadCreated);
        gScripts.push_back(script);
    }
    return true;
}

std::vector<unsigned char> Write(Object& object)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, 0);
    object.VirtualRedirectTransfer(writer);
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    if (length > 0)
        cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

void Read(Object& object, const std::vector<unsigned char>& bytes)
{
    BlockMemoryCacher cache;
    CachedWriter fill;
    fill.InitWrite(cache);
    fill.Write(bytes.data(), static_cast<int>(bytes.size()));
    fill.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()));
    object.VirtualRedirectTransfer(reader);
    reader.EndRead();
}

MonoBehaviour* MakeBehaviour(MonoScript* script)
{
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    behaviour->SetScript(script);
    return behaviour;
}

// The engine part of a stored script component of the script (game object, enabled flag, script reference,
// name): what a component writes once its instance is gone.
std::vector<unsigned char> EngineData(MonoScript* script)
{
    MonoBehaviour* behaviour = MakeBehaviour(script);
    behaviour->ReleaseMonoInstance();
    std::vector<unsigned char> bytes = Write(*behaviour);
    DestroySingleObject(behaviour);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = StartScripting();
    static std::vector<std::vector<unsigned char>> engineData;
    if (!started || size == 0)
        return 0;
    if (engineData.empty())
        for (MonoScript* script : gScripts)
            engineData.push_back(EngineData(script));
    size_t index = data[0] % gScripts.size();
    std::vector<unsigned char> bytes = engineData[index];
    bytes.insert(bytes.end(), data + 1, data + size);

    MonoBehaviour* read = MakeBehaviour(gScripts[index]);
    Read(*read, bytes);
    std::vector<unsigned char> written = Write(*read);
    MonoBehaviour* again = MakeBehaviour(gScripts[index]);
    Read(*again, written);
    DestroySingleObject(read);
    DestroySingleObject(again);
    return 0;
}
