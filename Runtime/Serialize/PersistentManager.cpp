// Opens serialized files on demand, translates between instance IDs and each file's (file ID, path
// ID) pairs, loads and reloads objects, and writes objects out. m_Streams and the two name-space
// maps are parallel vectors indexed by file index, grown together by AddStream; a file's name
// space maps local file IDs (0 itself, 1..n its external references) to global file indices. Reads
// and writes push the file on m_ActiveNameSpace so references met during transfer resolve against
// it. Most public calls take m_Mutex; the set of memory-loaded paths has its own mutex.
#define OXBEL_LOG_FILE "Runtime/Serialize/PersistentManager"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Set by each manager's constructor and cleared by its destructor, so GetPersistentManager reaches
// the newest one.
PersistentManager* gPersistentManager = nullptr;

const char* const kBuiltinResourcesPath = "library/oxbel default resources";
// Indexed by resource-image slot; the image of the last slot is opened with the streaming flag
// set.
const char* const kResourceImageExtensions[3] = {"gpuResourceImage", "resourceImage", "streamingResourceImage"};
// Block size and read cache count handed to every disk-file reader.
const int kStreamBlockSize = 16384;
const int kFirstIDAfterGlobalManagers = 10000;

// Reports of this file carry the engine's own line numbers for them.
void ReportPersistentManagerError(const char* message, int line)
{
    ReportLogMessage(message, 0, OXBEL_LOG_FILE, line, kLogModeError);
}

// Keeps the active file pushed for the length of one read or write.
class ActiveNameSpaceScope
{
public:
    // Pushing in the constructor and popping in the destructor keeps the stack balanced on every
    // return path.
    ActiveNameSpaceScope(std::deque<int>& stack, int fileIndex) : m_Stack(stack) { m_Stack.push_back(fileIndex); }
    ~ActiveNameSpaceScope() { m_Stack.pop_back(); }
    ActiveNameSpaceScope(const ActiveNameSpaceScope&) = delete;
    ActiveNameSpaceScope& operator=(const ActiveNameSpaceScope&) = delete;

private:
    std::deque<int>& m_Stack;
};
} // namespace

PersistentManager::StreamNameSpace::StreamNameSpace() = default;
PersistentManager::StreamNameSpace::~StreamNameSpace() = default;
PersistentManager::StreamNameSpace::StreamNameSpace(StreamNameSpace&&) noexcept = default;
PersistentManager::StreamNameSpace& PersistentManager::StreamNameSpace::operator=(StreamNameSpace&&) noexcept = default;

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

PersistentManager& GetPersistentManager()
{
    return *gPersistentManager;
}

PersistentManager::PersistentManager(int readCacheCount) : m_ReadCacheCount(readCacheCount)
{
    gPersistentManager = this;
}

PersistentManager::~PersistentManager()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Streams.clear();
    // The global is cleared only if it still points here, so destroying an older manager leaves a
    // newer one reachable.
    if (gPersistentManager == this)
        gPersistentManager = nullptr;
}

void PersistentManager::AddStream()
{
    // The three vectors must keep the same length, since one file index addresses all of them.
    m_Streams.emplace_back();
    m_GlobalToLocalNameSpace.emplace_back();
    m_LocalToGlobalNameSpace.emplace_back();
}

int PersistentManager::InstanceIDForPathAndFileID(const std::string& path, int localIdentifier)
{
    Mutex::AutoLock lock(m_Mutex);
    // Creates the path's index when needed; the remapper then gives one instance ID per (file
    // index, local identifier) pair, creating it on first use.
    int fileIndex = InsertPathName(path, true);
    return m_Remapper.GetOrCreateInstanceID(fileIndex, localIdentifier);
}

std::string PersistentManager::PathNameForInstanceID(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex, localIdentifier;
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier))
        return std::string();
    return PathIDToPathName(fileIndex);
}

bool PersistentManager::HasPathNameForInstanceID(int instanceID)
{
    return !PathNameForInstanceID(instanceID).empty();
}

int PersistentManager::LocalIdentifierToInstanceID(int fileID, int pathID)
{
    // Path ID 0 is the null reference, and with no active file there is no name space to resolve
    // against; both give instance ID 0.
    if (pathID == 0 || m_ActiveNameSpace.empty())
        return 0;
    int activeFile = m_ActiveNameSpace.back();
    int globalFile = activeFile;
    // File ID 0 means the active file itself; any other ID goes through its name space, and one
    // not listed there gives 0.
    if (fileID != 0)
    {
        const std::map<int, int>& localToGlobal = m_LocalToGlobalNameSpace[static_cast<size_t>(activeFile)];
        auto found = localToGlobal.find(fileID);
        if (found == localToGlobal.end())
            return 0;
        globalFile = found->second;
    }
    return m_Remapper.GetOrCreateInstanceID(globalFile, pathID);
}

void PersistentManager::InstanceIDToLocalIdentifier(int instanceID, int* fileID, int* pathID)
{
    *fileID = 0;
    *pathID = 0;
    int globalFile, localIdentifier;
    // Both outputs stay 0 for null or unmapped IDs or when no file is active.
    if (instanceID == 0 || m_ActiveNameSpace.empty() ||
        !m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, globalFile, localIdentifier))
        return;
    *fileID = GlobalToLocalFileID(m_ActiveNameSpace.back(), globalFile);
    *pathID = localIdentifier;
}

// The file ID under which the active file refers to globalFile, adding an external reference when it has none.
int PersistentManager::GlobalToLocalFileID(int activeFile, int globalFile)
{
    std::map<int, int>& globalToLocal = m_GlobalToLocalNameSpace[static_cast<size_t>(activeFile)];
    auto found = globalToLocal.find(globalFile);
    if (found != globalToLocal.end())
        return found->second;
    // With no open file there is no external-reference list to extend, so 0 is returned.
    SerializedFile* file = m_Streams[static_cast<size_t>(activeFile)].stream.get();
    if (!file)
        return 0;
    file->AddExternalRef(PathIDToFileIdentifier(globalFile));
    // The new local ID is the reference count after adding: a file with two external references
    // gives a third one ID 3, matching the 1-based numbering of SetupStreamNameSpace.
    int localFile = static_cast<int>(file->GetExternalRefs().size());
    globalToLocal[globalFile] = localFile;
    m_LocalToGlobalNameSpace[static_cast<size_t>(activeFile)][localFile] = globalFile;
    return localFile;
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex, localIdentifier;
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier))
        return false;
    // May open the file on demand through GetStreamNameSpace.
    SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
    if (!file || !file->IsAvailable(localIdentifier))
        return false;
    const RTTI* rtti = ClassIDToRTTI(file->GetClassID(localIdentifier));
    // Objects recorded with an abstract class count as unavailable, since no instance of that
    // class can be made.
    return rtti && !rtti->isAbstract;
}

int PersistentManager::GetSerializedClassID(const std::string& path, int localIdentifier)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex = InsertPathName(path, true);
    SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
    if (!file || !file->IsAvailable(localIdentifier))
        return -1;
    return file->GetClassID(localIdentifier);
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    Mutex::AutoLock lock(m_Mutex);
    // m_PathRemap is kept sorted case-insensitively, so the binary search finds an entry whatever
    // the letter case.
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path,
                                  [](const std::pair<std::string, std::string>& entry, const std::string& key)
                                  { return StrICmp(entry.first, key) < 0; });
    bool exists = found != m_PathRemap.end() && StrICmp(found->first, path) == 0;
    // An empty replacement removes the entry; a non-empty one is inserted only when the path has
    // none, so an existing remap stays until it is removed.
    if (replacement.empty())
    {
        if (exists)
            m_PathRemap.erase(found);
    }
    else if (!exists)
        m_PathRemap.insert(found, std::make_pair(path, replacement));
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path,
                                  [](const std::pair<std::string, std::string>& entry, const std::string& key)
                                  { return StrICmp(entry.first, key) < 0; });
    if (found != m_PathRemap.end() && StrICmp(found->first, path) == 0)
        return found->second;
    // A path with no remap resolves through MakeAbsolutePath.
    return MakeAbsolutePath(path);
}

void PersistentManager::SetupInstanceIDRanges()
{
    Mutex::AutoLock lock(m_Mutex);
    // Raises the highest mapped instance ID to at least 10000 before the counter is reset.
    m_Remapper.RaiseHighestMappedInstanceID(kFirstIDAfterGlobalManagers);
    ResetInstanceIDCounter();
}

bool PersistentManager::FileStamp::operator==(const FileStamp& other) const
{
    // Two stamps are equal only when every value matches.
    return std::equal(std::begin(values), std::end(values), std::begin(other.values));
}

namespace
{
PersistentManager::FileStamp StampFile(const std::string& path)
{
    PersistentManager::FileStamp stamp;
    struct stat status;
    // On failure the stamp carries errno in slot 0; on success slot 0 is 0 and slots 1 to 5 hold
    // device, inode, size, modification time in nanoseconds and mode.
    if (stat(path.c_str(), &status) != 0)
    {
        stamp.values[0] = errno;
        return stamp;
    }
    const long long values[] = {0,
                                static_cast<long long>(status.st_dev),
                                static_cast<long long>(status.st_ino),
                                static_cast<long long>(status.st_size),
                                static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec,
                                static_cast<long long>(status.st_mode)};
    std::copy(std::begin(values), std::end(values), std::begin(stamp.values));
    return stamp;
}

// Why the file cannot be opened for reading, empty when it can.
std::string CauseFileCannotBeOpened(const std::string& path, const PersistentManager::FileStamp& stamp)
{
    // A stat failure is explained by its errno, then a file that is not regular; last, the file is
    // opened and closed once to test that it can be read.
    if (stamp.values[0] != 0)
        return strerror(static_cast<int>(stamp.values[0]));
    if (!S_ISREG(static_cast<mode_t>(stamp.values[5])))
        return "it is not a regular file";
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return strerror(errno);
    close(descriptor);
    return std::string();
}
} // namespace

PersistentManager::StreamNameSpace& PersistentManager::GetStreamNameSpace(int fileIndex)
{
    StreamNameSpace& entry = m_Streams[static_cast<size_t>(fileIndex)];
    // An open stream is returned as it is; an empty name leaves the entry closed.
    if (entry.stream)
        return entry;
    std::string name = PathIDToPathName(fileIndex);
    if (name.empty())
        return entry;
    std::string path = RemapToAbsolutePath(name);
    FileStamp stamp = StampFile(path);
    // A failed open is retried only when the file's stamp changes, so an unchanged missing or
    // damaged file is not reopened and reported on every request.
    if (entry.hasFailedToOpen && entry.failedStamp == stamp)
        return entry;
    // Marked failed up front so every early return below stays cached; only success clears the
    // mark.
    entry.hasFailedToOpen = true;
    entry.failedStamp = stamp;
    std::string cause = CauseFileCannotBeOpened(path, stamp);
    if (!cause.empty())
    {
        ErrorString(Format("The asset file '%s' could not be opened: %s", path.c_str(), cause.c_str()));
        return entry;
    }
    // The builtin resources path is matched case-insensitively and read with its own option.
    int options = StrICmp(name, kBuiltinResourcesPath) == 0 ? SerializedFile::kBuiltinResourcesFile : 0;

    std::unique_ptr<ResourceImage> images[3];
    ResourceImage* imagePointers[3] = {};
    // Each resource image is optional; a missing one stays null in the pointer array handed to the
    // reader.
    for (int k = 0; k < 3; ++k)
    {
        std::string imagePath = AddPathExtension(path, kResourceImageExtensions[k]);
        if (IsRegularFile(imagePath))
        {
            images[k] = std::make_unique<ResourceImage>(imagePath, k == 2);
            imagePointers[k] = images[k].get();
        }
    }
    auto file = std::make_unique<SerializedFile>();
    // A damaged file is reported by the reader.
    if (!file->InitializeRead(path, imagePointers, kStreamBlockSize, m_ReadCacheCount, options))
        return m_Streams[static_cast<size_t>(fileIndex)];
    // On success the entry takes the reader and the images, which the local pointers would have
    // freed on failure.
    entry.hasFailedToOpen = false;
    entry.stream = std::move(file);
    for (int k = 0; k < 3; ++k)
        entry.resourceImages[k] = std::move(images[k]);
    SetupStreamNameSpace(fileIndex);
    // Setting up the name space may insert paths and so move the entries.
    return m_Streams[static_cast<size_t>(fileIndex)];
}

void PersistentManager::SetupStreamNameSpace(int fileIndex)
{
    // highestID takes the reader's highest local identifier without ever being lowered, so
    // identifiers handed out by WriteFile stay above those in the file.
    SerializedFile& file = *m_Streams[static_cast<size_t>(fileIndex)].stream;
    m_Streams[static_cast<size_t>(fileIndex)].highestID =
        std::max(m_Streams[static_cast<size_t>(fileIndex)].highestID, file.GetHighestID());
    std::vector<FileIdentifier> externals = file.GetExternalRefs();
    for (size_t i = 0; i < externals.size(); ++i)
    {
        // External reference i becomes local file ID i+1, creating a file index for paths not seen
        // before; a refused path maps to the index of the empty path.
        int globalFile = InsertFileIdentifier(externals[i], true);
        int localFile = static_cast<int>(i) + 1;
        m_GlobalToLocalNameSpace[static_cast<size_t>(fileIndex)][globalFile] = localFile;
        m_LocalToGlobalNameSpace[static_cast<size_t>(fileIndex)][localFile] = globalFile;
    }
    // Local ID 0 maps to the file itself.
    m_GlobalToLocalNameSpace[static_cast<size_t>(fileIndex)][fileIndex] = 0;
    m_LocalToGlobalNameSpace[static_cast<size_t>(fileIndex)][0] = fileIndex;
}

void PersistentManager::ClearNameSpace(int fileIndex)
{
    // Clearing drops the file's own 0 entry too, so its references resolve to nothing until it is
    // set up again.
    m_GlobalToLocalNameSpace[static_cast<size_t>(fileIndex)].clear();
    m_LocalToGlobalNameSpace[static_cast<size_t>(fileIndex)].clear();
}

SerializedFile* PersistentManager::GetSerializedFile(const std::string& path)
{
    // Null when the file cannot be opened.
    int fileIndex = InsertPathName(path, true);
    return GetStreamNameSpace(fileIndex).stream.get();
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    // No index is created, so an unknown path reports false.
    int fileIndex = InsertPathName(path, false);
    return fileIndex != -1 && m_Streams[static_cast<size_t>(fileIndex)].stream != nullptr;
}

bool PersistentManager::LoadMemoryBlockStream(const std::string& path, const std::vector<unsigned char*>& blocks,
                                              int readOffset, int byteSize)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex = InsertPathName(path, true);
    auto file = std::make_unique<SerializedFile>();
    // When this fails no stream is stored, though the path keeps its new index.
    if (!file->InitializeMemory(path, blocks, byteSize, readOffset, SerializedFile::kSerializedFileOption))
        return false;
    m_Streams[static_cast<size_t>(fileIndex)].stream = std::move(file);
    SetupStreamNameSpace(fileIndex);
    // The path set has its own mutex, so IsFileLoaded answers without taking m_Mutex.
    Mutex::AutoLock pathsLock(m_MemoryPathsMutex);
    m_LoadedMemoryPaths.insert(path);
    return true;
}

bool PersistentManager::IsFileLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_MemoryPathsMutex);
    return m_LoadedMemoryPaths.count(path) != 0;
}

void PersistentManager::UnloadStream(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex = InsertPathName(path, false);
    // Unknown or closed paths are left alone.
    if (fileIndex == -1 || !m_Streams[static_cast<size_t>(fileIndex)].stream)
        return;
    StreamNameSpace& entry = m_Streams[static_cast<size_t>(fileIndex)];
    entry.stream.reset();
    for (auto& image : entry.resourceImages)
        image.reset();
    // The name space goes with the stream; reopening sets it up again.
    ClearNameSpace(fileIndex);
    Mutex::AutoLock pathsLock(m_MemoryPathsMutex);
    m_LoadedMemoryPaths.erase(path);
}

void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int closed = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        StreamNameSpace& entry = m_Streams[i];
        if (!entry.stream)
            continue;
        // Memory-backed files have no disk copy to reopen, so they stay loaded and are counted as
        // kept.
        if (entry.stream->IsMemoryFile())
        {
            ++kept;
            continue;
        }
        entry.stream.reset();
        for (auto& image : entry.resourceImages)
            image.reset();
        ClearNameSpace(static_cast<int>(i));
        ++closed;
    }
    // The dirty count is printed as 0.
    PrintConsole(
        "Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", closed,
        kept, 0);
}

void PersistentManager::AwakeLoadedObject(Object& object, int mode)
{
    // Consistency is checked before the object's DidLoad runs.
    object.CheckConsistency();
    object.DidLoad(mode);
}

Object* PersistentManager::LoadObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    // Reading an object that is already live would produce a second object under the same instance ID.
    if (Object* live = InstanceIDToObjectLocked(instanceID))
        return live;
    // On the loading thread (a reference followed while a file is read there, such as a script field naming a
    // component stored later) the object joins the threaded load: read once into the activation queue, which
    // the load's own pass over the file then skips, and woken on the main thread with the rest. Read here, it
    // would be read again by that pass under the same instance ID and the first copy lost.
    if (!Thread::IsMainThread())
        return LoadObjectThreaded(instanceID);
    // An object read on the loading thread is made live here rather than read a second time.
    bool isPending = false;
    if (Object* queued = LoadFromActivationQueue(instanceID, &isPending))
        return queued;
    // An object still pending on the loading thread is neither returned nor read a second time
    // here.
    if (isPending)
        return nullptr;
    int fileIndex, localIdentifier;
    // An ID that names no file entry cannot be loaded.
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier))
        return nullptr;
    SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
    if (!file)
        return nullptr;
    Object* object = nullptr;
    {
        // The file is active only while its object is read, so references inside resolve through
        // its name space.
        ActiveNameSpaceScope active(m_ActiveNameSpace, fileIndex);
        file->ReadObject(localIdentifier, instanceID, kCreateObjectDefault, true, &object);
    }
    // A failed read leaves the object null and nothing is awakened.
    if (object)
        AwakeLoadedObject(*object, kDidLoadFromMainThread);
    return object;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (!object)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex, localIdentifier;
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(object->GetInstanceID(), fileIndex, localIdentifier))
    {
        ReportPersistentManagerError("Trying to reload asset from disk that is not stored on disk", 1092);
        return false;
    }
    SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
    if (!file)
    {
        ReportPersistentManagerError("Trying to reload asset but can't find object on disk", 1099);
        return false;
    }
    {
        ActiveNameSpaceScope active(m_ActiveNameSpace, fileIndex);
        // Passing the object's own pointer reads the stored data into the existing object under
        // its instance ID.
        file->ReadObject(localIdentifier, object->GetInstanceID(), kCreateObjectDefault, true, &object);
    }
    AwakeLoadedObject(*object, kDidLoadFromMainThread);
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    // An existing object that is not persistent is left alone; an ID whose object is not in memory
    // still loses its mapping.
    Object* object = InstanceIDToObject(instanceID);
    if (object && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    // Modes 1 and 2 also destroy the object's entry in its file; other modes only forget the
    // mapping.
    if (mode == 1 || mode == 2)
    {
        int fileIndex, localIdentifier;
        if (m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier))
        {
            if (SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get())
                file->DestroyObject(localIdentifier);
        }
    }
    // Once removed, the instance ID names no file entry, so later loads cannot find it.
    m_Remapper.Remove(instanceID);
    if (object)
        object->SetIsPersistent(false);
}

bool PersistentManager::WriteFile(const std::string& path, const std::vector<Object*>& objects)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex = InsertPathName(path, true);
    // The file is about to change under any stream reading it.
    UnloadStream(path);

    // An object already stored in this file keeps its local identifier; every other object gets 0
    // here and then a new one above the highest. Example: highestID 5, A stored here as 3 and B
    // unmapped: highest stays 5, B gets 6, and highestID becomes 6.
    int highest = m_Streams[static_cast<size_t>(fileIndex)].highestID;
    std::vector<int> localIdentifiers;
    for (Object* object : objects)
    {
        int mappedFile, localIdentifier;
        if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(object->GetInstanceID(), mappedFile, localIdentifier) ||
            mappedFile != fileIndex)
            localIdentifier = 0;
        highest = std::max(highest, localIdentifier);
        localIdentifiers.push_back(localIdentifier);
    }
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (localIdentifiers[i] == 0)
            localIdentifiers[i] = ++highest;
        // Mapping the objects before writing lets references between them resolve to this file
        // during transfer.
        m_Remapper.SetInstanceID(objects[i]->GetInstanceID(), fileIndex, localIdentifiers[i]);
    }
    m_Streams[static_cast<size_t>(fileIndex)].highestID = highest;

    // An empty file collects the external references the references of the objects need.
    m_Streams[static_cast<size_t>(fileIndex)].stream = std::make_unique<SerializedFile>();
    // Only the self entry is set; each other file a reference names is added as an external
    // reference through GlobalToLocalFileID while transferring.
    m_GlobalToLocalNameSpace[static_cast<size_t>(fileIndex)][fileIndex] = 0;
    m_LocalToGlobalNameSpace[static_cast<size_t>(fileIndex)][0] = fileIndex;
    SerializedFileWriter writer;
    {
        ActiveNameSpaceScope active(m_ActiveNameSpace, fileIndex);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            // Each object is written into its own cache and copied out at its final length.
            BlockMemoryCacher cache;
            BinaryWriteTransfer transfer;
            transfer.SetupWrite(cache, kReadWriteFromSerializedFile);
            objects[i]->VirtualRedirectTransfer(transfer);
            int length = transfer.CompleteWriting();
            std::vector<unsigned char> bytes(static_cast<size_t>(length));
            cache.DirectRead(bytes.data(), 0, length);
            writer.AddObject(localIdentifiers[i], objects[i]->GetClassID(), bytes);
            objects[i]->SetIsPersistent(true);
        }
    }
    // The external references gathered on the temporary file go to the writer; the temporary
    // stream and name space are then dropped, so the next read opens the written file afresh.
    writer.SetExternalRefs(m_Streams[static_cast<size_t>(fileIndex)].stream->GetExternalRefs());
    m_Streams[static_cast<size_t>(fileIndex)].stream.reset();
    ClearNameSpace(fileIndex);
    // Written to the remapped absolute path; the result is whether the writer succeeded.
    return writer.WriteToFile(RemapToAbsolutePath(path));
}
