/*
 * Collects object descriptions per file in memory and turns them into serialized file bytes when
 * asked. The AddObject variants check the class, key and path ID, take the next free path ID when
 * given 0, and record each key with its (file, path ID) so references can be resolved later.
 * BuildFile pairs each object's JSON fields with a cached class template (a type tree plus the
 * bytes a fresh object writes) and lets TypeTreeFieldWriter merge them. While merging, it turns
 * references into file IDs, and files named by references become external references in first-use
 * order. WriteFiles builds and writes files in declaration order and stops at the first failure,
 * leaving the message in m_Error.
 */
#include "Tools/DataBuilder/Builder/DataBuilder.h"

#include <algorithm>
#include <filesystem>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/DataBuilder/Builder/TypeTreeFieldWriter.h"

// Cached per class ID or per script class: tree is the stored layout, and defaults are the bytes a
// new object writes, which BuildFile overlays with the described fields.
struct DataBuilder::ClassTemplate
{
    TypeTree tree;
    std::vector<unsigned char> defaults;
};

DataBuilder::DataBuilder() = default;
DataBuilder::~DataBuilder() = default;

// Stores the message for GetError and returns false, so callers can write return Fail(...).
bool DataBuilder::Fail(const std::string& message)
{
    m_Error = message;
    return false;
}

// Declaring a file again keeps its place in m_FileOrder; an empty outputPath keeps the current
// path, which is the name for a new file.
void DataBuilder::AddFile(const std::string& name, const std::string& outputPath)
{
    FileEntry& file = GetFile(name);
    if (!outputPath.empty())
        file.outputPath = outputPath;
}

// On first use this appends the name to m_FileOrder, so WriteFiles writes files in the order they
// were first mentioned.
DataBuilder::FileEntry& DataBuilder::GetFile(const std::string& name)
{
    auto found = m_Files.find(name);
    if (found != m_Files.end())
        return found->second;
    m_FileOrder.push_back(name);
    FileEntry& file = m_Files[name];
    file.outputPath = name;
    return file;
}

// Returns 0 for an unknown or empty file, so its first automatic path ID is 1. The highest ID is
// used rather than the count: with objects 1 and 5, the next automatic ID is 6.
int DataBuilder::GetHighestPathID(const std::string& name) const
{
    auto found = m_Files.find(name);
    int highest = 0;
    if (found != m_Files.end())
        for (const ObjectEntry& object : found->second.objects)
            highest = std::max(highest, object.pathID);
    return highest;
}

bool DataBuilder::AddObject(const std::string& file, const std::string& key, const std::string& className,
                            const nlohmann::json& fields, int pathID)
{
    // A negative ID from the name lookup counts as an unknown class.
    int classID = StringToClassID(className);
    if (classID < 0)
        return Fail(file + ": unknown class '" + className + "'");
    return AddObject(file, key, classID, fields, pathID);
}

bool DataBuilder::AddObject(const std::string& file, const std::string& key, int classID, const nlohmann::json& fields,
                            int pathID)
{
    // The template is made and cached now, so an unmakeable class fails here rather than in
    // BuildFile.
    if (!GetClassTemplate(classID))
        return Fail(file + ": class " + std::to_string(classID) + " cannot be made");
    if (!key.empty() && m_Keys.count(key))
        return Fail(file + ": the key '" + key + "' is taken");
    if (pathID < 0)
        return Fail(file + ": path ID " + std::to_string(pathID) + " is negative");
    // Automatic IDs always exceed the file's highest, so the loop below can only find clashes with
    // explicit IDs.
    if (pathID == 0)
        pathID = GetHighestPathID(file) + 1;
    // Only an object that passed the checks above declares its file; a rejected one leaves nothing
    // behind.
    FileEntry& entry = GetFile(file);
    for (const ObjectEntry& object : entry.objects)
        if (object.pathID == pathID)
            return Fail(file + ": path ID " + std::to_string(pathID) + " is taken");
    entry.objects.push_back({key, classID, pathID, fields, std::string(), {}});
    // The key records the placed path ID, so references resolve to the automatic ID as well.
    if (!key.empty())
        m_Keys[key] = std::make_pair(file, pathID);
    return true;
}

bool DataBuilder::AddScriptObject(const std::string& file, const std::string& key, const std::string& scriptClass,
                                  const nlohmann::json& fields, int pathID)
{
    if (!AddObject(file, key, ClassID(MonoBehaviour), fields, pathID))
        return false;
    // back() is the entry AddObject just pushed. The script class makes BuildFile use the script
    // template instead of the MonoBehaviour one.
    GetFile(file).objects.back().scriptClass = scriptClass;
    return true;
}

nlohmann::json* DataBuilder::FindObjectFields(const std::string& key)
{
    std::string file;
    int pathID = 0;
    if (!FindObject(key, file, pathID))
        return nullptr;
    // The pointer points into the file's object vector, so adding more objects to that file can
    // move it.
    for (ObjectEntry& object : m_Files[file].objects)
        if (object.pathID == pathID)
            return &object.fields;
    return nullptr;
}

bool DataBuilder::AddObjectFrom(const std::string& file, const std::string& key, Object& prototype,
                                const nlohmann::json& fields, int pathID)
{
    if (!AddObject(file, key, prototype.GetClassID(), fields, pathID))
        return false;
    // The prototype is transferred only after AddObject succeeded, so a rejected object writes
    // nothing.
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, 0);
    prototype.VirtualRedirectTransfer(writer);
    std::vector<unsigned char>& bytes = GetFile(file).objects.back().storedDefaults;
    bytes.resize(static_cast<size_t>(writer.CompleteWriting()));
    // A zero-length write leaves storedDefaults empty, which BuildFile reads as "use the class
    // defaults".
    if (!bytes.empty())
        cache.DirectRead(bytes.data(), 0, static_cast<int>(bytes.size()));
    return true;
}

bool DataBuilder::FindObject(const std::string& key, std::string& file, int& pathID) const
{
    auto found = m_Keys.find(key);
    if (found == m_Keys.end())
        return false;
    file = found->second.first;
    pathID = found->second.second;
    return true;
}

const DataBuilder::ClassTemplate* DataBuilder::GetClassTemplate(int classID)
{
    auto found = m_Templates.find(classID);
    if (found != m_Templates.end())
        return found->second.get();
    // A null result is cached too, so a class that cannot be produced is tried only once.
    Object* object = Produce(classID, 0, nullptr, kCreateObjectDefault);
    if (!object)
    {
        m_Templates[classID] = nullptr;
        return nullptr;
    }
    // The object is reset and captured, then destroyed at once; only its tree and bytes are kept.
    object->Reset();
    // Authored game objects take part in their scene unless the description says otherwise.
    if (GameObject* gameObject = DynamicCastByClassID<GameObject>(object))
        gameObject->SetIsActiveInternal(true);
    std::unique_ptr<ClassTemplate> made = MakeTemplate(*object);
    DestroySingleObject(object);
    const ClassTemplate* result = made.get();
    m_Templates[classID] = std::move(made);
    return result;
}

const DataBuilder::ClassTemplate* DataBuilder::GetScriptTemplate(const std::string& scriptClass)
{
    auto found = m_ScriptTemplates.find(scriptClass);
    if (found != m_ScriptTemplates.end())
        return found->second.get();
    // Without a factory every script class yields null, and that null is cached. BuildFile then
    // reports the class as no script component. The object is not destroyed here, since the
    // builder does not own it.
    Object* component = m_ScriptFactory ? m_ScriptFactory(scriptClass) : nullptr;
    std::unique_ptr<ClassTemplate> made = component ? MakeTemplate(*component) : nullptr;
    const ClassTemplate* result = made.get();
    m_ScriptTemplates[scriptClass] = std::move(made);
    return result;
}

// The type tree of the object and the bytes it writes as it stands.
std::unique_ptr<DataBuilder::ClassTemplate> DataBuilder::MakeTemplate(Object& object)
{
    auto made = std::make_unique<ClassTemplate>();
    GenerateTypeTree(object, made->tree);
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, 0);
    object.VirtualRedirectTransfer(writer);
    int length = writer.CompleteWriting();
    made->defaults.resize(static_cast<size_t>(length));
    if (length > 0)
        cache.DirectRead(made->defaults.data(), 0, length);
    return made;
}

bool DataBuilder::ClassHasField(int classID, const std::string& field)
{
    const ClassTemplate* made = GetClassTemplate(classID);
    if (!made)
        return false;
    // Only top-level children are compared, so a nested field name is not found.
    for (const TypeTree& child : made->tree.m_Children)
        if (child.m_Name == field)
            return true;
    return false;
}

// A reference is "@key" (or "key"), null, or {"file": name, "pathID": id} for an object this builder does not
// describe (a built-in resource, a deliberately dangling reference).
bool DataBuilder::ResolveReference(const std::string& file, std::vector<std::string>& externals,
                                   const nlohmann::json& value, int& fileID, int& pathID, std::string& error) const
{
    std::string targetFile;
    if (value.is_string())
    {
        std::string key = value.get<std::string>();
        // A leading @ is dropped, so "@camera" and "camera" name the same key.
        if (!key.empty() && key[0] == '@')
            key.erase(0, 1);
        if (!FindObject(key, targetFile, pathID))
            return error = "no object has the key '" + key + "'", false;
    }
    else if (value.is_object() && value.contains("file") && value.contains("pathID") && value["file"].is_string() &&
             value["pathID"].is_number_integer())
    {
        targetFile = value["file"].get<std::string>();
        pathID = value["pathID"].get<int>();
    }
    else
        return error = "a reference is \"@key\", null or {\"file\": ..., \"pathID\": ...}", false;

    // The {"file", "pathID"} form naming this same file also gets file ID 0.
    if (targetFile == file)
    {
        fileID = 0;
        return true;
    }
    auto found = std::find(externals.begin(), externals.end(), targetFile);
    if (found == externals.end())
        found = externals.insert(externals.end(), targetFile);
    // Other files take their 1-based place in externals: the first file referenced gets 1, the
    // next gets 2, and a repeated file reuses its number.
    fileID = static_cast<int>(found - externals.begin()) + 1;
    return true;
}

bool DataBuilder::BuildFile(const std::string& name, std::vector<unsigned char>& bytes)
{
    auto found = m_Files.find(name);
    if (found == m_Files.end())
        return Fail("no file named '" + name + "'");
    std::vector<std::string> externals;
    // externals fills while objects are written, so external refs can only be added after the
    // loop.
    TypeTreeFieldWriter writer([&](const nlohmann::json& value, int& fileID, int& pathID, std::string& error)
                               { return ResolveReference(name, externals, value, fileID, pathID, error); });
    SerializedFileWriter file;
    for (const ObjectEntry& object : found->second.objects)
    {
        const ClassTemplate* made =
            object.scriptClass.empty() ? GetClassTemplate(object.classID) : GetScriptTemplate(object.scriptClass);
        std::vector<unsigned char> data;
        // The message is preset for script objects so that a missing script template reports it;
        // the writer may replace it with its own error.
        std::string error = object.scriptClass.empty()
                                ? std::string()
                                : "script class '" + object.scriptClass + "' is no script component";
        const std::vector<unsigned char>* defaults = nullptr;
        if (made)
            defaults = object.storedDefaults.empty() ? &made->defaults : &object.storedDefaults;
        // The first object that does not fit aborts the whole file, and bytes stays untouched.
        if (!made || !writer.Write(made->tree, *defaults, object.fields, data, error))
            return Fail(name + ": object " + std::to_string(object.pathID) + " (" + ClassIDToString(object.classID) +
                        (object.key.empty() ? "" : " '" + object.key + "'") + "): " + error);
        file.AddObject(object.pathID, object.classID, data);
    }
    for (const std::string& external : externals)
    {
        FileIdentifier identifier;
        identifier.pathName = external;
        file.AddExternalRef(identifier);
    }
    bytes = file.Build();
    return true;
}

std::vector<std::string> DataBuilder::GetFileNames() const
{
    return m_FileOrder;
}

bool DataBuilder::WriteFiles(const std::string& folder)
{
    for (const std::string& name : m_FileOrder)
    {
        std::vector<unsigned char> bytes;
        if (!BuildFile(name, bytes))
            return false;
        std::string path = JoinPath(folder, m_Files[name].outputPath);
        // Folder errors are ignored here; they surface as the write failure below. Files written
        // before a failing one stay on disk.
        std::error_code ignored;
        std::filesystem::create_directories(GetPathParent(path), ignored);
        if (!WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path))
            return Fail("cannot write " + path);
    }
    return true;
}
