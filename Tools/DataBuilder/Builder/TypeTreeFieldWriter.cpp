/*
 * Builds one object's stored bytes by walking its type tree in step with a default object's bytes.
 * Write starts WriteNode at the root, and WriteNode hands each node to WriteArray, WriteReference
 * or WritePrimitive, or handles strings and composites itself. The Input cursor moves over the
 * defaults at every node, named or not, so tree and bytes stay aligned; a null output pointer
 * means the node is read and discarded. Values the description names replace the defaults, and all
 * other bytes are copied through. Only the first failure message is kept, in m_Error, which Write
 * returns.
 */
#include "Tools/DataBuilder/Builder/TypeTreeFieldWriter.h"

#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Runtime/Serialize/SerializeFlags.h"
#include "Runtime/Serialize/TypeTree.h"

// The default bytes of the object; reads past their end (elements the description adds) yield zeros.
struct TypeTreeFieldWriter::Input
{
    // Null makes every read yield zero; WriteArray uses such an Input for the elements the
    // description adds.
    const std::vector<unsigned char>* bytes = nullptr;
    size_t position = 0;

    // Position advances even past the end of the bytes, so afterwards it counts the bytes the tree
    // described, which Write compares with the size of the defaults.
    void Read(void* data, size_t size)
    {
        unsigned char* target = static_cast<unsigned char*>(data);
        for (size_t i = 0; i < size; ++i, ++position)
            target[i] = bytes && position < bytes->size() ? (*bytes)[position] : 0;
    }
    int ReadInt()
    {
        int value = 0;
        Read(&value, sizeof(value));
        return value;
    }
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
    void Align() { position = (position + 3) & ~static_cast<size_t>(3); }
};

namespace
{
// A null output is how callers skip a node: the input still advances but nothing is written.
void Append(std::vector<unsigned char>* out, const void* data, size_t size)
{
    if (!out)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void AppendInt(std::vector<unsigned char>* out, int value)
{
    Append(out, &value, sizeof(value));
}

void AlignOutput(std::vector<unsigned char>* out)
{
    if (out)
        while (out->size() % 4)
            out->push_back(0);
}

bool IsReferenceType(const std::string& type)
{
    return type.compare(0, 5, "PPtr<") == 0;
}

// The value of a composite's child: by name from an object, by position from an array.
const nlohmann::json* ChildValue(const nlohmann::json* value, const TypeTree& child, size_t index)
{
    // With no value the child gets null and keeps its default; an array shorter than the field
    // list leaves the remaining fields at their defaults.
    if (!value)
        return nullptr;
    if (value->is_object())
    {
        auto found = value->find(child.m_Name);
        return found == value->end() ? nullptr : &*found;
    }
    if (value->is_array() && index < value->size())
        return &(*value)[index];
    return nullptr;
}

// Booleans store 1 or 0. Integers convert modulo the width of T, so -1 stored as unsigned char is
// 255. Floats go to integers by truncation toward zero (2.7 stores 2). Strings, null, objects and
// arrays return false, and the caller reports the expected type.
template <class T> bool StoreNumber(const nlohmann::json& value, std::vector<unsigned char>* out)
{
    T stored;
    if (value.is_boolean())
        stored = static_cast<T>(value.get<bool>() ? 1 : 0);
    else if (value.is_number_integer())
        stored = static_cast<T>(value.get<long long>());
    else if (value.is_number_unsigned())
        stored = static_cast<T>(value.get<unsigned long long>());
    else if (value.is_number_float())
    {
        // Through a signed integer first: a negative float converted straight to an unsigned type is undefined.
        if constexpr (std::is_floating_point_v<T>)
            stored = static_cast<T>(value.get<double>());
        else
            stored = static_cast<T>(static_cast<long long>(value.get<double>()));
    }
    else
        return false;
    Append(out, &stored, sizeof(stored));
    return true;
}
} // namespace

// A failure deep in the tree returns false up through every caller; keeping only the first message
// preserves the innermost field's text.
bool TypeTreeFieldWriter::Fail(const std::string& path, const std::string& message)
{
    if (m_Error.empty())
        m_Error = path.empty() ? message : "field " + path + ": " + message;
    return false;
}

bool TypeTreeFieldWriter::Write(const TypeTree& root, const std::vector<unsigned char>& defaults,
                                const nlohmann::json& fields, std::vector<unsigned char>& out, std::string& error)
{
    // Cleared first, because Fail keeps only the first message and would otherwise report an
    // earlier call's error.
    m_Error.clear();
    out.clear();
    Input in;
    in.bytes = &defaults;
    // Null means every field keeps its default; any other non-object is rejected before the walk
    // starts.
    if (!fields.is_null() && !fields.is_object())
        return error = "the fields of an object must be a JSON object", false;
    bool ok = WriteNode(root, in, &out, fields.is_null() ? nullptr : &fields, std::string());
    // Reads past the end yield zeros rather than failing, so a tree that describes more bytes than
    // the defaults hold, or fewer, is caught only here.
    if (ok && in.position != defaults.size())
        ok = Fail("", "the type tree does not describe the default object's bytes");
    error = m_Error;
    return ok;
}

bool TypeTreeFieldWriter::WriteNode(const TypeTree& node, Input& in, std::vector<unsigned char>* out,
                                    const nlohmann::json* value, const std::string& path)
{
    bool ok = true;
    // Array nodes are checked first, so an array is never taken for a string, reference or
    // primitive.
    if (node.m_IsArray)
        ok = WriteArray(node, in, out, value, path);
    else if (IsReferenceType(node.m_Type))
        ok = WriteReference(in, out, value, path);
    else if (node.m_Type == "string" && value)
    {
        if (!value->is_string())
            return Fail(path, "expected a string");
        WriteNode(node, in, nullptr, nullptr, path); // skips the default text
        const std::string& text = value->get_ref<const std::string&>();
        // Written as an int length, then the characters, then zero padding until the output length
        // is a multiple of four: "abcde" writes 5, five bytes, then three zeros when the output
        // was aligned before.
        AppendInt(out, static_cast<int>(text.size()));
        Append(out, text.data(), text.size());
        AlignOutput(out);
    }
    else if (node.m_Children.empty() && node.m_Father)
        ok = WritePrimitive(node, in, out, value, path);
    else if (node.m_Children.size() == 1 && node.m_Children.front().m_IsArray)
    {
        // A container (vector, map, set): its value is the element list of its one array child.
        ok = WriteNode(node.m_Children.front(), in, out, value, path);
    }
    else if (value && node.m_Children.size() == 1 && !value->is_object() && !value->is_array())
    {
        // A composite of one field (a property name) may be given as that field's value.
        const TypeTree& child = node.m_Children.front();
        ok = WriteNode(child, in, out, value, path.empty() ? child.m_Name : path + "." + child.m_Name);
    }
    else
    {
        // An object may name only fields of this node, and an unknown key fails with its own path.
        // Fields it leaves out get a null value and keep their defaults.
        if (value && !value->is_object() && !value->is_array())
            return Fail(path, "expected an object or an array of the fields of " + node.m_Type);
        if (value && value->is_object())
            for (auto item = value->begin(); item != value->end(); ++item)
            {
                bool known = false;
                for (const TypeTree& child : node.m_Children)
                    known = known || child.m_Name == item.key();
                if (!known)
                    return Fail(path.empty() ? item.key() : path + "." + item.key(), "no such field in " + node.m_Type);
            }
        // The index counts every child, so the i-th item of an array value goes to the i-th field
        // in tree order.
        size_t index = 0;
        for (const TypeTree& child : node.m_Children)
        {
            std::string childPath = path.empty() ? child.m_Name : path + "." + child.m_Name;
            if (!WriteNode(child, in, out, ChildValue(value, child, index++), childPath))
                return false;
        }
    }
    // Input and output are aligned separately, each against its own position, and only after a
    // node succeeds.
    if (ok && (node.m_MetaFlag & kAlignBytesFlag))
    {
        in.Align();
        AlignOutput(out);
    }
    return ok;
}

bool TypeTreeFieldWriter::WriteArray(const TypeTree& node, Input& in, std::vector<unsigned char>* out,
                                     const nlohmann::json* value, const std::string& path)
{
    // The first child holds the count and the last the element layout; only the last child's
    // layout is used here.
    if (node.m_Children.size() != 2)
        return Fail(path, "array node without size and data");
    const TypeTree& element = node.m_Children.back();
    int count = in.ReadInt();
    // When the Input has no bytes (the zeros used for added elements), the count read is 0.
    if (count < 0 || (in.bytes && static_cast<size_t>(count) > in.bytes->size()))
        return Fail(path, "bad element count in the default object");
    if (!value)
    {
        AppendInt(out, count);
        for (int i = 0; i < count; ++i)
            if (!WriteNode(element, in, out, nullptr, path + "[]"))
                return false;
        return true;
    }
    // The description replaces the default elements.
    for (int i = 0; i < count; ++i)
        WriteNode(element, in, nullptr, nullptr, path + "[]");
    // No alignment is added here; WriteNode pads afterwards if the array node carries the align
    // flag.
    if (value->is_binary())
    {
        // Raw bytes (image data): written as they are.
        if (element.m_Type != "UInt8")
            return Fail(path, "bytes given for an array of " + element.m_Type);
        const nlohmann::json::binary_t& bytes = value->get_binary();
        AppendInt(out, static_cast<int>(bytes.size()));
        Append(out, bytes.data(), bytes.size());
        return true;
    }
    // An object {"a": 1} for a map becomes [["a", 1]], and each pair is then written field by
    // field from array positions: first the key, then the value.
    nlohmann::json elements = nlohmann::json::array();
    if (value->is_array())
        elements = *value;
    else if (value->is_object() && element.m_Type == "pair")
        for (auto item = value->begin(); item != value->end(); ++item)
            elements.push_back(nlohmann::json::array({item.key(), item.value()}));
    else
        return Fail(path, "expected an array");
    AppendInt(out, static_cast<int>(elements.size()));
    // Added elements have no default bytes: this fresh Input reads zeros and advances only itself,
    // leaving in where the defaults' array ended.
    Input zeros;
    for (size_t i = 0; i < elements.size(); ++i)
        if (!WriteNode(element, zeros, out, &elements[i], path + "[" + std::to_string(i) + "]"))
            return false;
    return true;
}

bool TypeTreeFieldWriter::WriteReference(Input& in, std::vector<unsigned char>* out, const nlohmann::json* value,
                                         const std::string& path)
{
    // Default references are instance IDs of the default object's world: never stored.
    in.ReadInt();
    // Both default IDs are discarded, so an unnamed or null reference, or one met while skipping
    // with no output, is written as 0, 0.
    in.ReadInt();
    int fileID = 0;
    int pathID = 0;
    if (value && !value->is_null() && out)
    {
        std::string error;
        // Without a resolver every non-null reference fails with "bad reference".
        if (!m_Resolver || !m_Resolver(*value, fileID, pathID, error))
            return Fail(path, error.empty() ? "bad reference" : error);
    }
    AppendInt(out, fileID);
    AppendInt(out, pathID);
    return true;
}

bool TypeTreeFieldWriter::WritePrimitive(const TypeTree& node, Input& in, std::vector<unsigned char>* out,
                                         const nlohmann::json* value, const std::string& path)
{
    // A zero or negative byte size reads and copies nothing.
    size_t size = node.m_ByteSize > 0 ? static_cast<size_t>(node.m_ByteSize) : 0;
    unsigned char defaults[8] = {};
    if (size > sizeof(defaults))
        return Fail(path, "primitive of unexpected size");
    in.Read(defaults, size);
    if (!value)
    {
        Append(out, defaults, size);
        return true;
    }
    const std::string& type = node.m_Type;
    bool stored = false;
    if (type == "float")
        stored = StoreNumber<float>(*value, out);
    else if (type == "double")
        stored = StoreNumber<double>(*value, out);
    else if (size == 1)
        stored = StoreNumber<unsigned char>(*value, out);
    else if (size == 2)
        stored = StoreNumber<unsigned short>(*value, out);
    else if (size == 4)
        stored = StoreNumber<unsigned int>(*value, out);
    else if (size == 8)
        stored = StoreNumber<unsigned long long>(*value, out);
    if (!stored)
        return Fail(path, "expected a number for " + type);
    return true;
}
