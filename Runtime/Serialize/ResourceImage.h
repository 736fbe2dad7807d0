#pragma once
#include <string>
#include <vector>

// A blob of large array data loaded whole from a companion file of a serialized file
// ("<file>.resourceImage" and its siblings). A streamed image keeps only its path; its data is read later
// by whoever streams it.
class ResourceImage
{
public:
    ResourceImage(const std::string& path, bool streamed);

    // The address offset bytes into the image, or null when [offset, offset + size) is not inside it.
    const unsigned char* GetData(unsigned int offset, unsigned int size) const;
    bool Contains(unsigned int offset, unsigned int size) const;
    bool HasData() const { return !m_Data.empty(); }
    int GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    std::vector<unsigned char> m_Data;
    int m_Size;
    std::string m_Path;
};
