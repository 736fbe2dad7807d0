/*
 * Interns shader property names as integer IDs in one process-wide table. Init looks a name up
 * and, when it is new, classifies it once and stores the result, so later calls return the same
 * ID. Built-in names get their tag bits ORed with their table index: vector index 3 gives
 * 0x40000003. Other names take the next counter value. GetName maps back through the built-in
 * tables or by scanning the table.
 */
#include "External/shaderkit/Library/ShaderPropertyName.h"

#include <map>

#include "External/shaderkit/Library/BuiltinShaderParams.h"

namespace
{
struct NameTable
{
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, int, std::less<>> ids;
    int nextOrdinaryID = 0;
};

NameTable& GetNameTable()
{
    static NameTable table;
    return table;
}

int ClassifyNewName(std::string_view name, NameTable& table)
{
    // Vector tables are checked before matrix and texture ones, so a name found in several gets
    // the first match.
    int index = 0;
    if (BuiltinShaderParams::FindVector(name, &index))
        return static_cast<int>(ShaderPropertyName::kBuiltinVectorBit | index);
    if (BuiltinShaderParams::FindMatrix(name, &index))
        return static_cast<int>(ShaderPropertyName::kBuiltinMatrixBit | index);
    if (BuiltinShaderParams::FindTexture(name, &index))
        return static_cast<int>(ShaderPropertyName::kBuiltinTextureBits | index);
    return table.nextOrdinaryID++;
}
} // namespace

namespace ShaderPropertyName
{
int Init(std::string_view name)
{
    NameTable& table = GetNameTable();
    auto found = table.ids.find(name);
    if (found != table.ids.end())
        return found->second;
    int id = ClassifyNewName(name, table);
    table.ids.emplace(std::string(name), id);
    return id;
}

std::string GetName(int id)
{
    const char* builtin = nullptr;
    if (id == -1)
        return "<noninit>";
    if (IsBuiltinTexture(id))
        builtin = BuiltinShaderParams::GetTextureName(BuiltinIndex(id));
    else if (IsBuiltinVector(id))
        builtin = BuiltinShaderParams::GetVectorName(BuiltinIndex(id));
    else if (IsBuiltinMatrix(id))
        builtin = BuiltinShaderParams::GetMatrixName(BuiltinIndex(id));
    else
    {
        for (const auto& [name, nameID] : GetNameTable().ids)
            if (nameID == id)
                return name;
    }
    return builtin ? builtin : "<noninit>";
}

void Cleanup()
{
    GetNameTable().ids.clear();
}
} // namespace ShaderPropertyName
