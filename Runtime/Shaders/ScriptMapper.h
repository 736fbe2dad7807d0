#pragma once
#include <map>
#include <string>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Shader;
namespace ShaderKit
{
class IntShader;
}

// The shaders of the data by the names written in their texts, both ways; the name side is rebuilt after every
// read.
struct NameToObjectMap
{
    typedef std::map<PPtr<Shader>, std::string> ObjectToName;
    typedef std::multimap<std::string, PPtr<Shader>> NameToObject;

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;

    void RebuildNameToObject();
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        if (transfer.IsReading())
            RebuildNameToObject();
    }
};

// Finds shaders by name for materials, fallbacks and "UsePass", including 36 names of old built-in shaders
// (" Glossy" finds "Specular"). A global settings manager in slot 4 of the manager table, read from "mainData".
class ScriptMapper : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(ScriptMapper, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(ScriptMapper)
    ScriptMapper(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode) {}

    static ScriptMapper& Get();
    static ScriptMapper* Find();
    // The shader of the name: among several, one not hidden as engine-internal wins; an old built-in name is
    // looked up by its current name. Loads the shader when needed. Null when none.
    Shader* FindShader(const std::string& name);
    // The runtime shader of the shader found by name (and its instance ID; 0 when none). Keeps the parser's
    // current shader name, which loading another shader would change.
    static ShaderKit::IntShader* FindShaderByName(const std::string& name, int* outInstanceID = nullptr);
    // Removes every entry of the shader; whether the table changed.
    bool RemoveShader(const Shader& shader);
    // For the data builder and tests.
    void AddShader(const std::string& name, Shader* shader);

private:
    Shader* FindShaderExactly(const std::string& name);

    NameToObjectMap m_Shaders;
};
