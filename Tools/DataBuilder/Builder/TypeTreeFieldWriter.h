#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class TypeTree;

// Writes the stored bytes of one object from a text description: walks the class's type tree over the bytes
// of a default object and replaces every field the description names. Field names are the stored names
// ("m_LocalPosition", "m_Name"); a composite value may be given as an object of its fields or as an array in
// field order ([1, 2, 3] for a vector), a composite of one field also as that field's value; an array field as a
// JSON array (a map also as a JSON object of
// key -> value, a byte array also as JSON binary); references go through the resolver. A field the description does not
// name keeps its default, except references, which default to null.
class TypeTreeFieldWriter
{
public:
    // Turns a reference value into the stored (file ID, path ID); false with a message for a bad reference.
    typedef std::function<bool(const nlohmann::json& value, int& fileID, int& pathID, std::string& error)>
        ReferenceResolver;

    explicit TypeTreeFieldWriter(ReferenceResolver resolver) : m_Resolver(std::move(resolver)) {}

    // False with a message naming the field when the description does not fit the type tree.
    bool Write(const TypeTree& root, const std::vector<unsigned char>& defaults, const nlohmann::json& fields,
               std::vector<unsigned char>& out, std::string& error);

private:
    struct Input;
    bool WriteNode(const TypeTree& node, Input& in, std::vector<unsigned char>* out, const nlohmann::json* value,
                   const std::string& path);
    bool WriteArray(const TypeTree& node, Input& in, std::vector<unsigned char>* out, const nlohmann::json* value,
                    const std::string& path);
    bool WriteReference(Input& in, std::vector<unsigned char>* out, const nlohmann::json* value,
                        const std::string& path);
    bool WritePrimitive(const TypeTree& node, Input& in, std::vector<unsigned char>* out, const nlohmann::json* value,
                        const std::string& path);
    bool Fail(const std::string& path, const std::string& message);

    ReferenceResolver m_Resolver;
    std::string m_Error;
};
