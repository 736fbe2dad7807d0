#pragma once
#include <string>
#include <vector>

class Object;

// Names the objects of the built-in resources file (default shaders, materials, the default font, primitive
// meshes, the GUI skin and its textures, a few script classes) by resource name and class. Filled once at
// graphics start-up, after the persistent manager exists; its objects load on first lookup. Main thread.
class BuiltinResourceManager
{
public:
    // The virtual path under which the built-in resources file is known; start-up remaps it to the real file.
    static const char* const kResourcePath;

    struct Resource
    {
        const char* name; // constant text, not owned
        int classID;      // -1 for an unknown class name: such a record is never found
        int fileID;       // local identifier in the built-in resources file
        int instanceID;
    };

    // Appends a record; the table is sorted by InitializeResources.
    void RegisterResource(int fileID, const char* name, const char* className);
    void RegisterShader(int fileID, const char* name, const char* displayName);
    // Registers the engine's whole table and sorts it. Needs the persistent manager.
    void InitializeResources();

    // The built-in object of exactly that class and name, loaded when needed. Null, silently, when the table
    // has no such record (before initialisation only the halo and GUI texture shaders may be asked for); a
    // registered object that cannot be loaded or has another class is reported, then null.
    Object* GetResource(int classID, const std::string& name);
    // As GetResource, but null, silently, also when the built-in resources file does not hold the object: for a
    // resource the data may leave out (the default GUI skin, which is then drawn in code).
    Object* GetOptionalResource(int classID, const std::string& name);

    const std::vector<Resource>& GetResources() const { return m_Resources; }
    bool IsReady() const { return m_IsReady; }
    // For tests: forgets the table.
    void Clear();

private:
    const Resource* FindRecord(int classID, const std::string& name) const;

    std::vector<Resource> m_Resources;
    std::string m_ResourcePath;
    bool m_IsReady = false;
};

BuiltinResourceManager& GetBuiltinResourceManager();
// Fills the static table once the persistent manager exists (graphics start-up); does nothing before.
void InitializeBuiltinResources();

// The whole built-in table: (local file ID, resource name, class name). The data builder writes the built-in
// resources file from it.
struct BuiltinResourceEntry
{
    int fileID;
    const char* name;
    const char* className;
};
const std::vector<BuiltinResourceEntry>& GetBuiltinResourceTable();
