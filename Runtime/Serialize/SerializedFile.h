#pragma once
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/FileIdentifier.h"

class CacheBase;
class ResourceImage;

// Reader of one serialized asset file (big-endian header, objects in their transfer layout, metadata with
// the object table and external references at the end), through a file or memory cache. Created empty,
// initialised once, then asked for objects while the persistent manager keeps it open. No lock of its own:
// the persistent manager serialises access.
class SerializedFile
{
public:
    enum
    {
        kSerializedFileOption = 0x100,
        kBuiltinResourcesFile = 0x1000000,
        kTargetPlatform = 9,
        kCurrentFormatVersion = 8,
        kResourceImageCount = 3,
    };

    struct ObjectInfo
    {
        int pathID;
        int byteStart;
        int byteSize;
        int typeID;
        short classID;
        unsigned short isDestroyed;
    };

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // A file on disk; the resource images (entries may be null) stay owned by the opener.
    bool InitializeRead(const std::string& path, ResourceImage* const* resourceImages, int blockSize, int blockLimit,
                        int options);
    // A file held in memory blocks of 102400 bytes; its data starts at readOffset.
    bool InitializeMemory(const std::string& path, const std::vector<unsigned char*>& blocks, int byteSize,
                          int readOffset, int options);

    // Reads object pathID into *object, producing it first (with instanceID and mode) when *object is null.
    // Unknown and destroyed objects leave *object as it was.
    void ReadObject(int pathID, int instanceID, ObjectCreationMode mode, bool isPersistent, Object** object);

    // Path IDs of the live objects whose class can be produced, in path-ID order.
    void GetAllFileIDs(std::vector<int>& pathIDs) const;
    bool IsAvailable(int pathID) const;
    // -1 for an unknown path ID.
    int GetClassID(int pathID) const;
    // Marks the object destroyed (adding a destroyed record when unknown); true when it existed.
    bool DestroyObject(int pathID);
    int GetHighestID() const;

    void AddExternalRef(const FileIdentifier& identifier) { m_Externals.push_back(identifier); }
    const std::vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
    const std::string& GetVersionString() const { return m_EngineVersion; }
    const std::string& GetUserInformation() const { return m_UserInformation; }
    const std::vector<ObjectInfo>& GetObjects() const { return m_Objects; }
    bool IsMemoryFile() const { return m_IsMemoryFile; }
    bool IsSwapped() const { return m_IsSwapped; }
    bool IsDirty() const { return m_IsDirty; }
    int GetOptions() const { return m_Options; }
    int GetFormatVersion() const { return m_Version; }
    CacheBase* GetCache() const { return m_Cache; }

private:
    bool Initialize(int options);
    bool ReadHeader();
    // Reports the file as damaged, naming the fault; always false.
    bool Refuse(const std::string& fault) const;
    bool ReadMetadata(const std::vector<unsigned char>& metadata, bool swap, unsigned int dataEnd);
    std::vector<ObjectInfo>::const_iterator Find(int pathID) const;

    int m_Version;
    int m_ReadOffset;
    std::string m_EngineVersion;
    std::string m_UserInformation;
    std::vector<ObjectInfo> m_Objects;
    bool m_IsSwapped;
    bool m_IsDirty;
    bool m_IsMemoryFile;
    int m_Options;
    int m_TargetPlatform;
    std::vector<FileIdentifier> m_Externals;
    CacheBase* m_Cache;
    ResourceImage* m_ResourceImages[kResourceImageCount];
};
