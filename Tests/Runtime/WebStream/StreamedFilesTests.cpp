/*
 * Checks that asset files packed into a web stream load through the persistent manager while the
 * stream lives and count as unloaded once it is released, and that a broken stream file logs its
 * error just once. The fixture registers TextAsset and points the base path at a fresh temporary
 * folder. AssetFile writes each asset file there, keeps only its bytes and deletes the file, so
 * loads can only come from the stream. Loaded objects are kept in m_Objects and destroyed in
 * TearDown or between loop rounds, before the manager is replaced.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Misc/StreamedDataFile.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Runtime/WebStream/WebStreamTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
void EnsureTextAssetRegistered()
{
    // The guard makes registration run once per process, even though SetUp calls this before every
    // test.
    static bool done = false;
    if (done)
        return;
    done = true;
    InitClassIDLimit();
    RegisterClassCallbacks(ClassID(TextAsset), &TextAsset::RegisterClassAndBase, nullptr, nullptr);
    InitializeClassRegistry();
}

// Asset files written to a scratch folder, then played from a stream with an empty base folder.
class StreamedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTextAssetRegistered();
        char pattern[] = "/tmp/oxbel-streamed-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_OldBase = GetBasePath();
        SetBasePath(m_Folder);
        m_Manager = new PathNamePersistentManager(2);
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        delete m_Manager;
        SetBasePath(m_OldBase);
        DeleteFileOrDirectory(m_Folder);
    }
    // Writes a file of one text asset per text and answers its bytes; the file itself is removed again.
    std::vector<unsigned char> AssetFile(const std::string& name, const std::vector<std::string>& texts)
    {
        std::vector<Object*> objects;
        for (const std::string& text : texts)
        {
            TextAsset* asset = CreateTestObject<TextAsset>();
            asset->SetScript(text);
            objects.push_back(asset);
        }
        EXPECT_TRUE(m_Manager->WriteFile(name, objects));
        std::string bytes;
        EXPECT_TRUE(ReadFileToString(bytes, name));
        // Deleting the written file leaves only the returned bytes, so a later Load of this name
        // can succeed only through a stream.
        DeleteFileOrDirectory(name);
        for (Object* object : objects)
            DestroySingleObject(object);
        // A new manager is put in place so nothing from the write stays registered with the one
        // used for loading.
        delete m_Manager;
        m_Manager = new PathNamePersistentManager(2);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    TextAsset* Load(const std::string& path, int localIdentifier)
    {
        // The path and local identifier become an instance ID, which is then loaded; any object
        // found is recorded for TearDown to destroy.
        Object* object = InstanceIDToObjectLoading(m_Manager->InstanceIDForPathAndFileID(path, localIdentifier));
        if (object)
            m_Objects.push_back(object);
        return dynamic_cast<TextAsset*>(object);
    }

    std::string m_Folder;
    std::string m_OldBase;
    PathNamePersistentManager* m_Manager = nullptr;
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(StreamedFilesTest, PublishedFilesLoadFromTheDecompressedBlocksUntilTheStreamGoes)
{
    // Local identifiers follow the order of the texts, so Load("mainData", 1) reads "first level"
    // and 2 reads the 102000-byte text.
    std::vector<unsigned char> mainData = AssetFile("mainData", {"first level", std::string(102000, 'x')});
    std::vector<unsigned char> level = AssetFile("level1", {"second level"});
    // Aligned files are read in place; a file at an odd offset (across a block boundary here) from a copy.
    for (size_t alignment : {size_t(4), size_t(1)})
    {
        OxbelWebWriter writer(alignment);
        // The three-byte file ahead of mainData leaves what follows off a four-byte boundary
        // unless the writer aligns it.
        writer.AddFile("odd", {1, 2, 3});
        writer.AddFile("mainData", mainData);
        writer.EndLevel();
        writer.AddFile("level1", level);
        writer.EndLevel();
        std::vector<unsigned char> file = writer.Write();
        {
            StreamHolder stream;
            // Registering the files is what lets the manager report them as stream-loaded and
            // resolve their paths below.
            stream->SetRegisterFiles(true);
            // Feeding 5000 bytes at a time makes the stream take the file in many pieces rather
            // than all at once.
            FeedAll(*stream, file, 5000);
            ASSERT_EQ(stream->GetError(), nullptr);
            EXPECT_TRUE(m_Manager->IsStreamLoaded("mainData"));
            EXPECT_TRUE(m_Manager->IsStreamLoaded("level1"));
            TextAsset* first = Load("mainData", 1);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetScript(), "first level") << alignment;
            TextAsset* big = Load("mainData", 2);
            ASSERT_NE(big, nullptr);
            EXPECT_EQ(big->GetScript().size(), 102000u);
            TextAsset* second = Load("level1", 1);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->GetScript(), "second level") << alignment;
        }
        // The holder released the stream at the end of the block above, so its files no longer
        // count as loaded.
        EXPECT_FALSE(m_Manager->IsStreamLoaded("mainData"));
        EXPECT_FALSE(m_Manager->IsStreamLoaded("level1"));
        // Objects are destroyed and the manager replaced before the next alignment, so the second
        // round cannot reuse anything the first one loaded.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Objects.clear();
        delete m_Manager;
        m_Manager = new PathNamePersistentManager(2);
    }
}

// A stream file that fails, before or after its first level is published, is reported once, however often the
// player asks at its frames.
TEST_F(StreamedFilesTest, AStreamFileThatFailsIsReportedOnce)
{
    OxbelWebWriter writer;
    writer.AddFile("mainData", AssetFile("mainData", {"first level"}));
    writer.EndLevel();
    writer.AddFile("level1", NoiseBytes(1000, 3));
    writer.EndLevel();
    std::vector<unsigned char> file = writer.Write();
    OxbelWebHeader header;
    ASSERT_EQ(ParseOxbelWebHeader(header, file.data(), file.data() + file.size()), kOxbelWebParsed);
    file[header.headerSize - 6] = 0x7F; // the last level's end, now far beyond the body
    const std::string path = m_Folder + "/promises-more.oxbelweb";
    ASSERT_TRUE(WriteBytesToFile(file.data(), static_cast<int>(file.size()), path));

    LogCapture log;
    auto reports = [&]
    {
        return std::count_if(log.Entries().begin(), log.Entries().end(),
                             [](const LogCapture::Entry& entry)
                             { return entry.message.find("cannot be played: Bad file length.") != std::string::npos; });
    };
    StreamedDataFile data;
    ASSERT_TRUE(data.Open(path));
    data.WaitForFirstLevel();
    // Each poll asks for the report again; the loop ends at the first logged report or after
    // WaitUntil's two seconds.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            data.ReportError();
            return reports() > 0;
        }));
    // One more request after the report was logged must leave the count at exactly one.
    data.ReportError();
    EXPECT_EQ(reports(), 1);
}
