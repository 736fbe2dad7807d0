#pragma once
#include <string>
#include <vector>

#include "Runtime/Serialize/FileIdentifier.h"

// Lays out the bytes of a serialized file (format version 8, this machine's byte order, target platform 9,
// no type trees) from objects already written with the binary write transfer. Used by the data builder and
// by tests; the player only reads.
class SerializedFileWriter
{
public:
    SerializedFileWriter();

    // Objects may be added in any order; the table lists them by path ID.
    void AddObject(int pathID, int classID, const std::vector<unsigned char>& data);
    void AddExternalRef(const FileIdentifier& identifier) { m_Externals.push_back(identifier); }
    void SetExternalRefs(const std::vector<FileIdentifier>& externals) { m_Externals = externals; }
    void SetUserInformation(const std::string& text) { m_UserInformation = text; }
    void SetEngineVersion(const std::string& version) { m_EngineVersion = version; }
    // Writes the metadata in the other byte order and marks the file byte-swapped; the objects' data must
    // already be in that order.
    void SetSwapped(bool swapped) { m_IsSwapped = swapped; }

    std::vector<unsigned char> Build() const;
    bool WriteToFile(const std::string& path) const;

private:
    struct Entry
    {
        int pathID;
        int classID;
        std::vector<unsigned char> data;
    };

    std::vector<Entry> m_Objects;
    std::vector<FileIdentifier> m_Externals;
    std::string m_UserInformation;
    std::string m_EngineVersion;
    bool m_IsSwapped;
};
