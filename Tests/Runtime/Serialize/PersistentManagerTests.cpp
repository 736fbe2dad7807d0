/*
 * Tests the path-name persistent manager against files in a temporary base folder. The fixture
 * registers TextAsset and a subclass with two object references, and makes a fresh manager for
 * each test. Restart drops every live object and the manager, so later loads must come from disk.
 * Through these the tests check how paths map to indices and instance IDs, and how the remapper
 * reserves ID blocks. They also check how written files load with references across files, and how
 * missing, damaged, swapped, unloaded and in-memory files behave.
 */
#include <climits>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Class ID under which the subclass is registered; the hand-built files below use it too.
const int kLinkedAssetClassID = 190;

// A text asset with references into its own and other files.
class PersistedLinkedAsset : public TextAsset
{
public:
    PersistedLinkedAsset(BaseAllocator* allocator, ObjectCreationMode mode) : TextAsset(allocator, mode) {}
    int GetClassID() const override { return kLinkedAssetClassID; }
    static int GetClassIDStatic() { return kLinkedAssetClassID; }
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    // The byte layout follows this order: TextAsset's three fields, then m_Other, then m_Self.
    // Each reference is written as a file ID and a path ID, as the hand-built data further down
    // shows.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TextAsset::Transfer(transfer);
        transfer.Transfer(m_Other, "m_Other", kStrongPPtrMask);
        transfer.Transfer(m_Self, "m_Self");
    }

    PPtr<NamedObject> m_Other;
    PPtr<NamedObject> m_Self;

    // Factory the class registry calls to build the subclass.
    static Object* Produce(BaseAllocator* allocator, ObjectCreationMode mode)
    {
        return ProduceObjectOfType<PersistedLinkedAsset>(allocator, mode);
    }
    static void Register()
    {
        // The base is registered first, so the subclass can name ClassID(TextAsset) as its parent.
        TextAsset::RegisterClassAndBase();
        RegisterClass(kLinkedAssetClassID, ClassID(TextAsset), "LinkedAsset", sizeof(PersistedLinkedAsset), &Produce,
                      false);
    }
};

void EnsureTestClassesRegistered()
{
    // The registry is set up once per process, because the fixture runs this before every test.
    static bool done = false;
    if (done)
        return;
    done = true;
    InitClassIDLimit();
    // Callbacks must be in place before InitializeClassRegistry runs them.
    RegisterClassCallbacks(ClassID(TextAsset), &TextAsset::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(kLinkedAssetClassID, &PersistedLinkedAsset::Register, nullptr, nullptr);
    InitializeClassRegistry();
}

class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestClassesRegistered();
        char pattern[] = "/tmp/oxbel-persistent-XXXXXX";
        // mkdtemp fills in the X characters and the result becomes the base path, so relative
        // names in the tests land in this folder.
        m_Folder = mkdtemp(pattern);
        m_OldBase = GetBasePath();
        SetBasePath(m_Folder);
        m_Manager = new PathNamePersistentManager(2);
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        // Each test gets its own manager; afterward the base path is restored and the folder
        // removed.
        delete m_Manager;
        SetBasePath(m_OldBase);
        DeleteFileOrDirectory(m_Folder);
    }
    template <class T> T* Create()
    {
        T* object = CreateTestObject<T>();
        m_Objects.push_back(object);
        return object;
    }
    // Forgets every live object and the manager, as a new run of the player would start.
    void Restart()
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Objects.clear();
        delete m_Manager;
        m_Manager = new PathNamePersistentManager(2);
    }
    template <class T> T* Load(int instanceID)
    {
        // Reads from disk when needed. The result is null when nothing can be produced, and
        // dynamic_cast also gives null for the wrong type.
        Object* object = InstanceIDToObjectLoading(instanceID);
        if (object)
            m_Objects.push_back(object);
        return dynamic_cast<T*>(object);
    }

    std::string m_Folder;
    std::string m_OldBase;
    PathNamePersistentManager* m_Manager = nullptr;
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(PersistentManagerTest, PathsIgnoreCaseAndKeepFirstSpelling)
{
    int index = m_Manager->InsertPathName("Level1", true);
    // A path differing only in case gets the same index and keeps the first spelling.
    EXPECT_EQ(m_Manager->InsertPathName("level1", true), index);
    EXPECT_EQ(m_Manager->PathIDToPathName(index), "Level1");
    // With false, an unknown path is not added and -1 comes back; with true it takes the next
    // index.
    EXPECT_EQ(m_Manager->InsertPathName("level2", false), -1);
    EXPECT_EQ(m_Manager->InsertPathName("level2", true), index + 1);
}

TEST_F(PersistentManagerTest, InstanceIDsAreEvenAndStable)
{
    int first = m_Manager->InstanceIDForPathAndFileID("mainData", 1);
    int second = m_Manager->InstanceIDForPathAndFileID("mainData", 2);
    // File IDs 1 and 2 of the same path map to instance IDs two apart.
    EXPECT_EQ(second, first + 2);
    EXPECT_EQ(m_Manager->InstanceIDForPathAndFileID("MAINDATA", 1), first);
    m_Manager->SetupInstanceIDRanges();
    // After SetupInstanceIDRanges, a new path's first object gets 10002.
    EXPECT_EQ(m_Manager->InstanceIDForPathAndFileID("level0", 1), 10002);
    EXPECT_EQ(m_Manager->PathNameForInstanceID(first), "mainData");
    // An unknown instance ID maps to an empty path.
    EXPECT_EQ(m_Manager->PathNameForInstanceID(99999), "");
}

TEST_F(PersistentManagerTest, ReservedBlockComputesIDs)
{
    Remapper remapper;
    remapper.RaiseHighestMappedInstanceID(10010);
    // With the highest ID at 10010, the block for file 3 gives local identifier n the ID 10012 +
    // 2n. So 1 gives 10014, 5 gives 10022 and 3 gives 10018, in whatever order they are asked for.
    remapper.PreallocateIDs(3, 5);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 1), 10014);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 5), 10022);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 3), 10018);
    // The highest mapped ID moves to the top of the block, 10022.
    EXPECT_EQ(remapper.GetHighestMappedInstanceID(), 10022);
    remapper.ClearPreallocatedIDs();
    int file, local;
    // Clearing the block forgets its mappings, and the next new ID follows the old top at 10024.
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(10014, file, local));
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, 1), 10024);
}

// A damaged level's identifiers can be negative or huge: the block stops short of the largest ID, and an
// identifier outside it gets no ID rather than one of another object's.
TEST_F(PersistentManagerTest, ReservedBlockGivesNoIDOutsideItself)
{
    Remapper remapper;
    remapper.RaiseHighestMappedInstanceID(10010);
    // The requested count of 1610612753 is cut to the limit constant.
    remapper.PreallocateIDs(3, 1610612753);
    const int limit = Remapper::kMaxPreallocatedLocalIdentifier;
    EXPECT_EQ(remapper.GetPreallocatedLocalIdentifierLimit(), limit);
    EXPECT_EQ(remapper.GetOrCreateInstanceID(3, limit), 10012 + 2 * limit);
    for (int localIdentifier : {-1, INT_MIN, limit + 1, 1610612753, INT_MAX})
        EXPECT_EQ(remapper.GetOrCreateInstanceID(3, localIdentifier), 0) << localIdentifier;
    // Another file's identifier, even -1, is mapped normally just after the block.
    EXPECT_EQ(remapper.GetOrCreateInstanceID(4, -1), 10014 + 2 * limit) << "other files map after the block";
    remapper.ClearPreallocatedIDs();
    remapper.RaiseHighestMappedInstanceID(INT_MAX - 100);
    remapper.PreallocateIDs(3, 1000);
    // From INT_MAX - 100, local identifier n would get INT_MAX - 98 + 2n. n = 49 gives exactly
    // INT_MAX and n = 50 would overflow, so the block holds 49.
    EXPECT_EQ(remapper.GetPreallocatedLocalIdentifierLimit(), 49) << "the block stops short of the largest ID";
}

TEST_F(PersistentManagerTest, PathRemapIgnoresCaseAndKeepsTheFirst)
{
    m_Manager->SetPathRemap("library/oxbel default resources", "/app/Data/oxbel default resources");
    // A second remap of the same path in other case is ignored.
    m_Manager->SetPathRemap("Library/Oxbel Default Resources", "/elsewhere");
    EXPECT_EQ(m_Manager->RemapToAbsolutePath("LIBRARY/oxbel default resources"), "/app/Data/oxbel default resources");
    // An empty target removes the remap, so the path resolves under the base folder again.
    m_Manager->SetPathRemap("library/OXBEL default resources", "");
    EXPECT_EQ(m_Manager->RemapToAbsolutePath("library/oxbel default resources"),
              m_Folder + "/library/oxbel default resources");
}

TEST_F(PersistentManagerTest, WrittenFilesLoadWithReferencesAcrossFiles)
{
    TextAsset* shared = Create<TextAsset>();
    shared->SetName("shared text");
    shared->SetScript("hello", true);
    ASSERT_TRUE(m_Manager->WriteFile("sharedassets0.assets", {shared}));
    PersistedLinkedAsset* linked = Create<PersistedLinkedAsset>();
    linked->SetName("linked");
    linked->m_Other = shared;
    // m_Self points back to the object being written, a reference within the same file.
    linked->m_Self = linked;
    ASSERT_TRUE(m_Manager->WriteFile("level0", {linked}));

    Restart();
    int id = m_Manager->InstanceIDForPathAndFileID("level0", 1);
    EXPECT_TRUE(m_Manager->IsObjectAvailable(id));
    PersistedLinkedAsset* loaded = Load<PersistedLinkedAsset>(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "linked");
    EXPECT_TRUE(loaded->IsPersistent());
    // The self reference comes back as the loaded object's own instance ID.
    EXPECT_EQ(loaded->m_Self.GetInstanceID(), id);
    int sharedID = loaded->m_Other.GetInstanceID();
    // m_Other resolves to an ID belonging to the other file, which loads on request and is what
    // the reference returns.
    EXPECT_EQ(m_Manager->PathNameForInstanceID(sharedID), "sharedassets0.assets");
    TextAsset* text = Load<TextAsset>(sharedID);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetScript(), "hello");
    EXPECT_EQ(loaded->m_Other.Get(), text);
    EXPECT_EQ(m_Manager->GetSerializedClassID("level0", 1), kLinkedAssetClassID);
    // An unused file ID and a file that does not exist both give -1.
    EXPECT_EQ(m_Manager->GetSerializedClassID("level0", 2), -1);
    EXPECT_EQ(m_Manager->GetSerializedClassID("missing", 1), -1);

    // Reloading reads the stored data back into the same object.
    text->SetScript("changed", true);
    // ReloadFromDisk reads the stored data into the same object, replacing the in-memory change.
    EXPECT_TRUE(m_Manager->ReloadFromDisk(text));
    EXPECT_EQ(text->GetScript(), "hello");
}

TEST_F(PersistentManagerTest, FilesThatCannotBeOpenedAreReportedOnceWithTheCause)
{
    ASSERT_TRUE(CreateDirectory(m_Folder + "/folder.assets"));
    // A link to itself fails to open with too many levels of links.
    ASSERT_EQ(symlink((m_Folder + "/loop.assets").c_str(), (m_Folder + "/loop.assets").c_str()), 0);
    struct Case
    {
        const char* name;
        const char* cause;
    };
    std::vector<Case> cases = {{"absent.assets", "No such file or directory"},
                               {"folder.assets", "it is not a regular file"},
                               {"loop.assets", "Too many levels of symbolic links"}};
    // Permissions do not hold root back.
    if (geteuid() != 0)
    {
        ASSERT_TRUE(WriteBytesToFile("data", 4, m_Folder + "/locked.assets"));
        // Mode 0 makes the file unreadable to a non-root user.
        chmod((m_Folder + "/locked.assets").c_str(), 0);
        cases.push_back({"locked.assets", "Permission denied"});
    }
    for (const Case& c : cases)
    {
        int id = m_Manager->InstanceIDForPathAndFileID(c.name, 1);
        LogCapture log;
        // Three kinds of request, three times each, yet only one log entry is expected per file.
        for (int request = 0; request < 3; ++request)
        {
            EXPECT_FALSE(m_Manager->IsObjectAvailable(id)) << c.name;
            EXPECT_EQ(Load<TextAsset>(id), nullptr) << c.name;
            EXPECT_EQ(m_Manager->GetSerializedClassID(c.name, 1), -1) << c.name;
        }
        ASSERT_EQ(log.Count(), 1u) << c.name << "\n" << log.Console();
        // The entry names the file and gives the system's reason.
        EXPECT_TRUE(log.Contains(std::string(c.name) + "' could not be opened: " + c.cause)) << log.Console();
    }

    // A file that appears later is opened then.
    TextAsset* text = Create<TextAsset>();
    text->SetName("late");
    ASSERT_TRUE(m_Manager->WriteFile("late.assets", {text}));
    Restart();
    // The file is moved aside so the first request fails and logs once.
    ASSERT_EQ(rename((m_Folder + "/late.assets").c_str(), (m_Folder + "/hidden").c_str()), 0);
    int id = m_Manager->InstanceIDForPathAndFileID("late.assets", 1);
    {
        LogCapture log;
        EXPECT_FALSE(m_Manager->IsObjectAvailable(id));
        EXPECT_EQ(log.Count(), 1u);
    }
    // Back in place, the file opens on the next request with no new log entry, so the earlier
    // failure is not kept.
    ASSERT_EQ(rename((m_Folder + "/hidden").c_str(), (m_Folder + "/late.assets").c_str()), 0);
    LogCapture log;
    TextAsset* loaded = Load<TextAsset>(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "late");
    EXPECT_EQ(log.Count(), 0u);
}

// A damaged file is reported once, not at every request, until it changes.
TEST_F(PersistentManagerTest, DamagedFilesAreReportedOnceUntilTheyChange)
{
    // Nine bytes are shorter than the header, so the file cannot be read.
    ASSERT_TRUE(WriteBytesToFile("too short", 9, m_Folder + "/short.assets"));
    int id = m_Manager->InstanceIDForPathAndFileID("short.assets", 1);
    LogCapture log;
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ(Load<TextAsset>(id), nullptr);
    ASSERT_EQ(log.Count(), 1u) << log.Console();
    EXPECT_TRUE(log.Contains("is damaged and is not loaded: it is shorter than its header (9 bytes)"));
    // Rewriting it with 15 bytes counts as a change, so the next request logs again.
    ASSERT_TRUE(WriteBytesToFile("still too short", 15, m_Folder + "/short.assets"));
    EXPECT_EQ(Load<TextAsset>(id), nullptr);
    EXPECT_EQ(log.Count(), 2u);
}

TEST_F(PersistentManagerTest, ReloadOfRunTimeObjectIsReported)
{
    TextAsset* text = Create<TextAsset>();
    LogCapture log;
    // An object made at run time has no file to reload from, so false comes back with a log entry.
    EXPECT_FALSE(m_Manager->ReloadFromDisk(text));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
}

TEST_F(PersistentManagerTest, UnpersistentObjectsCanNoLongerBeRead)
{
    TextAsset* first = Create<TextAsset>();
    TextAsset* second = Create<TextAsset>();
    ASSERT_TRUE(m_Manager->WriteFile("sharedassets1.assets", {first, second}));
    Restart();
    int firstID = m_Manager->InstanceIDForPathAndFileID("sharedassets1.assets", 1);
    int secondID = m_Manager->InstanceIDForPathAndFileID("sharedassets1.assets", 2);
    ASSERT_NE(Load<TextAsset>(firstID), nullptr);
    Object* loaded = Load<TextAsset>(secondID);
    ASSERT_NE(loaded, nullptr);
    // After MakeObjectUnpersistent, the loaded object is no longer tied to its file.
    m_Manager->MakeObjectUnpersistent(secondID, 1);
    EXPECT_FALSE(loaded->IsPersistent());
    EXPECT_FALSE(m_Manager->IsObjectAvailable(secondID));
    // The same file and local identifier now map to a new instance ID, and loading by it gives
    // nothing.
    int newID = m_Manager->InstanceIDForPathAndFileID("sharedassets1.assets", 2);
    EXPECT_NE(newID, secondID);
    EXPECT_EQ(m_Manager->LoadObject(newID), nullptr);
}

TEST_F(PersistentManagerTest, BuiltinResourcesGetAllHideFlagsAndImagesAreFound)
{
    std::string builtin = m_Folder + "/Data/oxbel default resources";
    ASSERT_TRUE(CreateDirectory(m_Folder + "/Data"));
    // Sends the built-in resources path, matched in any case, to a file under Data in the temp
    // folder.
    m_Manager->SetPathRemap("library/oxbel default resources", builtin);
    TextAsset* asset = Create<TextAsset>();
    ASSERT_TRUE(m_Manager->WriteFile("Library/Oxbel Default RESOURCES", {asset}));
    // Files beside the remapped path with these two extensions are found as its resource images.
    ASSERT_TRUE(WriteBytesToFile("image", 5, builtin + ".resourceImage"));
    ASSERT_TRUE(WriteBytesToFile("stream", 6, builtin + ".streamingResourceImage"));
    Restart();
    // Restart made a new manager, so the remap is set again.
    m_Manager->SetPathRemap("library/oxbel default resources", builtin);
    int id = m_Manager->InstanceIDForPathAndFileID("library/oxbel default resources", 1);
    TextAsset* loaded = Load<TextAsset>(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetHideFlags(), 0xF);
    // The name-space entry is read between Lock and Unlock.
    m_Manager->Lock();
    PersistentManager::StreamNameSpace& entry =
        m_Manager->GetStreamNameSpace(m_Manager->InsertPathName("library/oxbel default resources", false));
    // Slot 0 stays empty; slot 1 holds the 5-byte image, and slot 2 holds the streamed one, which
    // has no data loaded.
    EXPECT_EQ(entry.resourceImages[0], nullptr);
    ASSERT_NE(entry.resourceImages[1], nullptr);
    EXPECT_EQ(entry.resourceImages[1]->GetSize(), 5);
    ASSERT_NE(entry.resourceImages[2], nullptr);
    EXPECT_FALSE(entry.resourceImages[2]->HasData());
    m_Manager->Unlock();
}

TEST_F(PersistentManagerTest, UnloadNonDirtyStreamsKeepsMemoryStreams)
{
    std::vector<std::string> names = {"level1", "level2", "level3", "inmemory"};
    for (const std::string& name : names)
    {
        TextAsset* asset = Create<TextAsset>();
        ASSERT_TRUE(m_Manager->WriteFile(name, {asset}));
    }
    std::string memoryFile;
    ASSERT_TRUE(ReadFileToString(memoryFile, "inmemory"));
    // Copies the written file into a zeroed 102400-byte block; the real length is passed
    // separately.
    std::vector<unsigned char> block(102400, 0);
    memcpy(block.data(), memoryFile.data(), memoryFile.size());
    Restart();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Load<TextAsset>(m_Manager->InstanceIDForPathAndFileID(names[static_cast<size_t>(i)], 1)), nullptr);
    ASSERT_TRUE(m_Manager->LoadMemoryBlockStream("web/level9", {block.data()}, 0, static_cast<int>(memoryFile.size())));
    EXPECT_TRUE(m_Manager->IsFileLoaded("web/level9"));
    LogCapture log;
    // The three file streams used for loads are unloaded and the memory stream stays, leaving one
    // loaded and none dirty.
    m_Manager->UnloadNonDirtyStreams();
    EXPECT_NE(log.Console().find("Unloading 3 Unused Serialized files (Serialized files now loaded: 1 / Dirty "
                                 "serialized files: 0)"),
              std::string::npos);
    EXPECT_TRUE(m_Manager->IsStreamLoaded("web/level9"));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("level1"));
    // A closed stream reopens on demand with the same IDs.
    EXPECT_EQ(m_Manager->GetSerializedClassID("level1", 1), ClassID(TextAsset));
    // UnloadStream removes the memory stream explicitly.
    m_Manager->UnloadStream("web/level9");
    EXPECT_FALSE(m_Manager->IsFileLoaded("web/level9"));
}

TEST_F(PersistentManagerTest, DamagedObjectDataIsReportedAndZeroFilled)
{
    TextAsset* asset = Create<TextAsset>();
    asset->SetName("name");
    asset->SetScript("script text", true);
    ASSERT_TRUE(m_Manager->WriteFile("level5", {asset}));
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(bytes, "level5"));
    // The name's length becomes huge: the object's data starts at byte 16.
    bytes[16 + 3] = 0x40;
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), "level5"));
    Restart();
    LogCapture log;
    TextAsset* loaded = Load<TextAsset>(m_Manager->InstanceIDForPathAndFileID("level5", 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(log.Contains("is corrupted! Remove it and launch oxbel again!"));
    EXPECT_TRUE(log.Contains("position - byteStart != info.byteSize"));
    // The read is reported as corrupt, and the name comes back empty because out-of-range reads
    // are zero-filled.
    EXPECT_STREQ(loaded->GetName(), "");
}

TEST_F(PersistentManagerTest, ByteSwappedFilesReadTheirObjects)
{
    // A text asset named "ab" with an empty script and path, stored in the other byte order.
    const std::vector<unsigned char> data = {0, 0, 0, 2, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SerializedFileWriter writer;
    writer.SetSwapped(true);
    writer.AddObject(1, ClassID(TextAsset), data);
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/swapped"));
    LogCapture log;
    TextAsset* loaded = Load<TextAsset>(m_Manager->InstanceIDForPathAndFileID("swapped", 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "ab");
    // No log entry means nothing was reported as damaged.
    EXPECT_EQ(log.Count(), 0U);
}

TEST_F(PersistentManagerTest, FileIDsResolveThroughTheFilesExternalReferences)
{
    struct Case
    {
        int otherFileID, otherPathID, selfFileID, selfPathID;
        const char* otherPath; // empty: no object
        bool selfIsNull;
    };
    // File ID 0 means this file, and 1 and 2 mean the external references in the order added. In
    // the first case m_Other goes to second.assets and m_Self to this object. In the second, file
    // ID 9 has no reference, so m_Self is null. In the third, path ID 0 leaves both null, and the
    // unresolved m_Other maps to an empty path name.
    const Case kCases[] = {
        {2, 7, 0, 7, "second.assets", false},
        {1, 7, 9, 7, "first.assets", true},
        {1, 0, 0, 0, "", true},
    };
    int fileNumber = 0;
    for (const Case& c : kCases)
    {
        // Three empty strings, then the two references.
        std::vector<int> words = {0, 0, 0, c.otherFileID, c.otherPathID, c.selfFileID, c.selfPathID};
        std::vector<unsigned char> data(words.size() * 4);
        // memcpy lays the words out in the host's byte order.
        memcpy(data.data(), words.data(), data.size());
        SerializedFileWriter writer;
        writer.AddObject(7, kLinkedAssetClassID, data);
        FileIdentifier first, second;
        first.pathName = "first.assets";
        second.pathName = "second.assets";
        writer.AddExternalRef(first);
        writer.AddExternalRef(second);
        // Each case writes a separate file, so earlier loads do not affect later ones.
        std::string name = "level" + std::to_string(fileNumber++);
        ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + name));

        // The object was added under path ID 7.
        int id = m_Manager->InstanceIDForPathAndFileID(name, 7);
        PersistedLinkedAsset* loaded = Load<PersistedLinkedAsset>(id);
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_EQ(m_Manager->PathNameForInstanceID(loaded->m_Other.GetInstanceID()), c.otherPath) << name;
        EXPECT_EQ(loaded->m_Self.GetInstanceID() == 0, c.selfIsNull) << name;
        if (!c.selfIsNull)
        {
            EXPECT_EQ(loaded->m_Self.GetInstanceID(), id) << name;
        }
    }
}
