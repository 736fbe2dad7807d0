#include <unistd.h>

#include <fstream>
#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
class WWWTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_Folder = "/tmp/oxbel-www-" + std::to_string(getpid());
        CreateDirectory(m_Folder);
    }
    void TearDown() override
    {
        DeleteFileOrDirectory(m_Folder);
        ScriptTest::TearDown();
    }
    MonoBehaviour* MakeRunner()
    {
        MonoBehaviour* runner = AddScript(MakeGameObject("Downloader"), "DownloadRunner");
        RunFrame();
        DrainScriptLog();
        return runner;
    }
    MonoObject* Text(const std::string& text)
    {
        return reinterpret_cast<MonoObject*>(MonoStringFromStdString(text));
    }
    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        std::string path = m_Folder + "/" + name;
        WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path);
        return path;
    }

    std::string m_Folder;
};
} // namespace

TEST_F(WWWTest, ACoroutineWaitingForALocalFileResumesInTheNextFrame)
{
    std::string path = WriteFile("plain.txt", {'h', 'i'});
    struct Case
    {
        std::string url;
        const char* resumed;
    };
    const Case kCases[] = {
        {"file://" + path, "resumed without error"},
        {path, "resumed without error"},
        {"file://" + m_Folder + "/missing.txt", "resumed Couldn't open file "},
        {"http://example.org/data", "resumed Only local files can be read in this build: http://example.org/data"},
    };
    for (const Case& c : kCases)
    {
        MonoBehaviour* runner = MakeRunner();
        size_t before = GetDelayedCallManager().GetCallCount();
        CallScript(*runner, "StartDownload", Text(c.url));
        EXPECT_EQ(DrainScriptLog(), "started") << c.url;
        RunFrame();
        std::string log = DrainScriptLog();
        EXPECT_EQ(log.find(c.resumed), 0u) << log;
        EXPECT_NE(log.find("disposed: WWW request was cancelled"), std::string::npos) << log;
        ProcessPendingNativeRecordReleases();
        EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before) << c.url;
    }
}

TEST_F(WWWTest, AStreamFileIsHandedToAWebStream)
{
    OxbelWebWriter writer;
    writer.AddFile("level", std::vector<unsigned char>(3000, 7));
    std::string path = WriteFile("data.oxbelweb", writer.Write());
    MonoBehaviour* runner = MakeRunner();
    int streamsBefore = GetActiveWebStreamCount();
    CallScript(*runner, "StartDownload", Text("file://" + path));
    EXPECT_EQ(GetActiveWebStreamCount(), streamsBefore + 1);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "started|resumed without error|disposed: WWW request was cancelled");
    ProcessPendingNativeRecordReleases();
    EXPECT_EQ(GetActiveWebStreamCount(), streamsBefore);
}

TEST_F(WWWTest, PostDataAndHeadersAreAcceptedAndDisposingTwiceIsHarmless)
{
    std::string path = WriteFile("plain.txt", {'h', 'i'});
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "WithHeaders", Text(path));
    EXPECT_EQ(DrainScriptLog(), "headers without error");
    ProcessPendingNativeRecordReleases();
}

TEST_F(WWWTest, StoppingTheCoroutinesOfTheWaitingBehaviourEndsTheWait)
{
    std::string path = WriteFile("plain.txt", {'h', 'i'});
    MonoBehaviour* runner = MakeRunner();
    size_t before = GetDelayedCallManager().GetCallCount();
    CallScript(*runner, "StartDownload", Text(path));
    EXPECT_GT(GetDelayedCallManager().GetCallCount(), before);
    runner->StopAllCoroutines();
    EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "started");
}
