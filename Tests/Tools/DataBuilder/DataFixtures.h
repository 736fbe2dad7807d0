#pragma once
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Utilities/FileUtilities.h"

// A small project: every global manager, one scene with a camera and a parented pair, one shared asset found
// through the resource manager (a reference from "mainData" into "sharedassets0.assets").
inline nlohmann::json SmallProject()
{
    return nlohmann::json::parse(R"({
        "managers": { "PlayerSettings": { "companyName": "Fixture Co", "m_RenderingPath": 2 } },
        "scenes": [ {
            "name": "Assets/First.scene",
            "gameObjects": [
                { "key": "camera", "name": "Camera", "transform": { "m_LocalPosition": [1, 2, 3] },
                  "components": [ { "class": "Camera" } ] },
                { "key": "parent", "name": "Parent",
                  "children": [ { "key": "child", "name": "Child", "transform": { "m_LocalPosition": [0, 5, 0] } } ] }
            ] },
            { "name": "Assets/Second.scene", "gameObjects": [ { "key": "lonely", "name": "Lonely" } ] } ],
        "sharedAssets": [
            { "key": "note", "class": "TextAsset", "fields": { "m_Name": "Note", "m_Script": "hello" } },
            { "key": "other", "class": "TextAsset", "level": 1, "fields": { "m_Name": "Other" } } ],
        "resources": { "Texts/Note": "@note" }
    })");
}

// The object table of a file this builder wrote (this machine's byte order, 4-byte path IDs).
struct StoredObject
{
    size_t recordOffset; // of the object's record in the file
    int pathID;
    int byteStart;
    int byteSize;
    int classID;
};

inline unsigned int ReadBigEndian(const std::vector<unsigned char>& bytes, size_t offset)
{
    return (unsigned int)bytes[offset] << 24 | (unsigned int)bytes[offset + 1] << 16 |
           (unsigned int)bytes[offset + 2] << 8 | bytes[offset + 3];
}

inline int ReadNative(const std::vector<unsigned char>& bytes, size_t offset)
{
    int value;
    memcpy(&value, bytes.data() + offset, 4);
    return value;
}

inline std::vector<StoredObject> ReadObjectTable(const std::vector<unsigned char>& bytes)
{
    size_t metadataSize = ReadBigEndian(bytes, 0);
    size_t cursor = bytes.size() - metadataSize;
    cursor += 1;                                       // endianness
    cursor += strlen((const char*)&bytes[cursor]) + 1; // version
    cursor += 12;                                      // platform, type trees, long IDs
    int count = ReadNative(bytes, cursor);
    cursor += 4;
    std::vector<StoredObject> objects;
    for (int i = 0; i < count; ++i, cursor += 20)
        objects.push_back({cursor, ReadNative(bytes, cursor), ReadNative(bytes, cursor + 4),
                           ReadNative(bytes, cursor + 8), (short)(bytes[cursor + 16] | bytes[cursor + 17] << 8)});
    return objects;
}

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::string text;
    ReadFileToString(text, path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    WriteBytesToFile(bytes.data(), (int)bytes.size(), path);
}

inline void PutNative(std::vector<unsigned char>& bytes, size_t offset, int value)
{
    memcpy(bytes.data() + offset, &value, 4);
}
