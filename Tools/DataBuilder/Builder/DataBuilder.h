#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Object;
class TypeTree;

// Writes serialized asset files from descriptions of their objects: each object is a class, a path ID in its
// file and its stored fields as JSON, named like the stored fields; everything not named keeps the default of
// a new object of the class. Objects refer to each other by key ("@camera"); a reference into another file
// becomes an external reference of the referring file. Needs the engine's classes registered. Used by the
// command-line data builder and by tests to make fixtures.
class DataBuilder
{
public:
    DataBuilder();
    ~DataBuilder();
    DataBuilder(const DataBuilder&) = delete;
    DataBuilder& operator=(const DataBuilder&) = delete;

    // Declares a file. name is how other files refer to it (its external path name); outputPath, relative to
    // the output folder, where it is written (default: name). Files are also declared by their first object.
    void AddFile(const std::string& name, const std::string& outputPath = std::string());
    // Adds an object. pathID 0 takes the next free path ID of the file. An empty key makes an object nobody
    // refers to by key. False (see GetError) for an unknown class, a taken key or a taken path ID.
    bool AddObject(const std::string& file, const std::string& key, int classID, const nlohmann::json& fields,
                   int pathID = 0);
    bool AddObject(const std::string& file, const std::string& key, const std::string& className,
                   const nlohmann::json& fields, int pathID = 0);
    // Adds a script component (or scriptable object) of a script class ("Namespace.Class"): its stored form is
    // the engine data followed by the script's serialized fields, which the fields may name like any other.
    bool AddScriptObject(const std::string& file, const std::string& key, const std::string& scriptClass,
                         const nlohmann::json& fields, int pathID = 0);
    // Makes a script component of a class with its default field values (null when it cannot); needed to
    // build files with script objects. The builder does not own what it returns.
    typedef std::function<Object*(const std::string& scriptClass)> ScriptComponentFactory;
    void SetScriptComponentFactory(ScriptComponentFactory factory) { m_ScriptFactory = std::move(factory); }
    // The stored fields of a keyed object, for changes after it was added; null for an unknown key.
    nlohmann::json* FindObjectFields(const std::string& key);
    // Adds an object that engine code made in memory: its stored bytes (written now) take the place of the class
    // defaults, and the fields given still replace theirs.
    bool AddObjectFrom(const std::string& file, const std::string& key, Object& prototype, const nlohmann::json& fields,
                       int pathID = 0);
    // Where a keyed object was placed.
    bool FindObject(const std::string& key, std::string& file, int& pathID) const;
    int GetHighestPathID(const std::string& file) const;

    // The bytes of one file; false (see GetError) when a description does not fit its class.
    bool BuildFile(const std::string& name, std::vector<unsigned char>& bytes);
    // Writes every declared file below folder, creating folders as needed.
    bool WriteFiles(const std::string& folder);
    std::vector<std::string> GetFileNames() const;
    const std::string& GetError() const { return m_Error; }

    // The stored bytes of a new object of the class, and its type tree; null for a class that cannot be made.
    struct ClassTemplate;
    const ClassTemplate* GetClassTemplate(int classID);
    // Whether objects of the class store a top-level field of that name.
    bool ClassHasField(int classID, const std::string& field);

private:
    struct ObjectEntry
    {
        std::string key;
        int classID;
        int pathID;
        nlohmann::json fields;
        std::string scriptClass;                   // script objects only
        std::vector<unsigned char> storedDefaults; // the prototype's bytes; empty: the class defaults
    };
    struct FileEntry
    {
        std::string outputPath;
        std::vector<ObjectEntry> objects;
    };

    FileEntry& GetFile(const std::string& name);
    std::unique_ptr<ClassTemplate> MakeTemplate(Object& object);
    const ClassTemplate* GetScriptTemplate(const std::string& scriptClass);
    bool ResolveReference(const std::string& file, std::vector<std::string>& externals, const nlohmann::json& value,
                          int& fileID, int& pathID, std::string& error) const;
    bool Fail(const std::string& message);

    std::map<std::string, FileEntry> m_Files;
    std::vector<std::string> m_FileOrder;
    std::map<std::string, std::pair<std::string, int>> m_Keys; // key -> (file, path ID)
    std::map<int, std::unique_ptr<ClassTemplate>> m_Templates;
    std::map<std::string, std::unique_ptr<ClassTemplate>> m_ScriptTemplates;
    ScriptComponentFactory m_ScriptFactory;
    std::string m_Error;
};
