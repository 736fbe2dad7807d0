/*
 * Tests the WWW download class from the script side. A DownloadRunner script starts downloads of
 * local files, of files in the engine's stream format and of requests to a LocalHttpServer on
 * loopback, then logs when its coroutine resumes, what it got and how disposal went. WWWTest gives
 * each test a temporary folder named after the process, plus a server. RunFramesUntilLogged
 * alternates the main run loop, where download events arrive, with player frames until the
 * expected text appears. The tests also check that waits leave no delayed calls behind, that
 * stream files open and close a web stream, and that image downloads fill one texture.
 */
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LocalHttpServer.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
class WWWTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The requests stay on loopback whatever proxy the machine names.
        setenv("no_proxy", "127.0.0.1", 1);
        // The process ID keeps the folders of parallel test runs apart.
        m_Folder = "/tmp/oxbel-www-" + std::to_string(getpid());
        CreateDirectory(m_Folder);
    }
    void TearDown() override
    {
        // The folder and every file written into it go before the base TearDown destroys the
        // test's objects.
        DeleteFileOrDirectory(m_Folder);
        ScriptTest::TearDown();
    }
    MonoBehaviour* MakeRunner()
    {
        // One frame lets the new runner start up, and the drain drops what that logged, so tests
        // only see lines from their own calls.
        MonoBehaviour* runner = AddScript(MakeGameObject("Downloader"), "DownloadRunner");
        RunFrame();
        DrainScriptLog();
        return runner;
    }
    MonoObject* Text(const std::string& text) { return reinterpret_cast<MonoObject*>(MonoStringFromStdString(text)); }
    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        std::string path = m_Folder + "/" + name;
        // The file is written whole before any download of it starts.
        WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path);
        return path;
    }

    // Runs frames, with the main run loop (where downloads' events arrive) in between, until the log holds the
    // text (at most 20 s); answers the log.
    std::string RunFramesUntilLogged(const std::string& text)
    {
        std::string log;
        // The steady_clock deadline ends the loop after 20 s even if the text never shows; the
        // caller's expectation then fails on the log collected so far.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        {
            // Up to 0.01 s of pending run loop work is handled, then a frame runs in which resumed
            // coroutines log.
            RunLoop::Main().RunPending(0.01);
            RunFrame();
            std::string more = DrainScriptLog();
            // Joins with '|' only when both sides hold text, so the result reads like one drained
            // log: '' and 'a' give 'a', while 'a' and 'b' give 'a|b'.
            log += log.empty() || more.empty() ? more : "|" + more;
        }
        return log;
    }

    std::string m_Folder;
    LocalHttpServer m_Server;
};

// A 3x2 PNG image: red, green, blue on the bottom row, white, black, grey on the top row.
std::string SmallPNG()
{
    // RGBA32 holds four bytes per pixel, so pixel i's channels sit at i*4 to i*4+3, in the order
    // of kPixels.
    Image image(3, 2, kTexFormatRGBA32);
    const uint8_t kPixels[6][4] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                                   {255, 255, 255, 255}, {0, 0, 0, 255},   {128, 128, 128, 255}};
    for (int i = 0; i < 6; ++i)
        for (int channel = 0; channel < 4; ++channel)
            image.GetImageData()[i * 4 + channel] = kPixels[i][channel];
    std::vector<uint8_t> png;
    // A failed encode is reported, and the test goes on with whatever png holds.
    EXPECT_TRUE(EncodeImageToPNG(image, png));
    return std::string(png.begin(), png.end());
}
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
    };
    for (const Case& c : kCases)
    {
        MonoBehaviour* runner = MakeRunner();
        // The delayed call count before the download; once the coroutine has resumed and the
        // releases have run, it must be back to this value.
        size_t before = GetDelayedCallManager().GetCallCount();
        CallScript(*runner, "StartDownload", Text(c.url));
        EXPECT_EQ(DrainScriptLog(), "started") << c.url;
        RunFrame();
        std::string log = DrainScriptLog();
        // find answering 0 means the log starts with the expected resume line.
        EXPECT_EQ(log.find(c.resumed), 0u) << log;
        EXPECT_NE(log.find("disposed: WWW request was cancelled"), std::string::npos) << log;
        ProcessPendingNativeRecordReleases();
        EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before) << c.url;
    }
}

TEST_F(WWWTest, AStreamFileIsHandedToAWebStream)
{
    OxbelWebWriter writer;
    // One file named 'level' holding 3000 copies of the byte 7, packed by the data builder's
    // writer.
    writer.AddFile("level", std::vector<unsigned char>(3000, 7));
    std::string path = WriteFile("data.oxbelweb", writer.Write());
    MonoBehaviour* runner = MakeRunner();
    int streamsBefore = GetActiveWebStreamCount();
    CallScript(*runner, "StartDownload", Text("file://" + path));
    // The web stream opens as soon as the download starts, before any frame.
    EXPECT_EQ(GetActiveWebStreamCount(), streamsBefore + 1);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "started|resumed without error|disposed: WWW request was cancelled");
    ProcessPendingNativeRecordReleases();
    // After the WWW's release the stream count is back where it was.
    EXPECT_EQ(GetActiveWebStreamCount(), streamsBefore);
}

TEST_F(WWWTest, AScriptPostsWithHeadersAndDisposingTwiceIsHarmless)
{
    LocalHttpServer::Response answer;
    answer.body = "thanks";
    m_Server.Answer("/score", answer);
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartPost", Text(m_Server.GetURL("/score")));
    // The body and headers come from the runner's script; the checks below read them back as the
    // server received them.
    EXPECT_EQ(RunFramesUntilLogged("posted"), "posted without error");
    std::vector<LocalHttpServer::Request> requests = m_Server.TakeRequests();
    // Exactly one request reached the server.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, std::string("\x01\x02\x03", 3));
    EXPECT_EQ(requests[0].headers["accept"], "text/plain");
    EXPECT_EQ(requests[0].headers["x-score"], "42");
    ProcessPendingNativeRecordReleases();
}

TEST_F(WWWTest, AScriptDownloadsAnImageOverHttpIntoOneTexture)
{
    LocalHttpServer::Response picture;
    picture.body = SmallPNG();
    // The server holds part of the answer back until ReleaseHeldBack, so the download cannot
    // finish before then.
    picture.heldBack = 10;
    m_Server.Answer("/picture.png", picture);
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartImageDownload", Text(m_Server.GetURL("/picture.png")));
    // Until the download is done, the texture is the error picture.
    EXPECT_EQ(DrainScriptLog(), "before 8x8");
    // Two frames and a run loop pass with the answer incomplete log nothing, showing the coroutine
    // is still waiting.
    RunFrame();
    RunLoop::Main().RunPending(0.05);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    m_Server.ReleaseHeldBack();
    // Once the rest arrives, the texture the script already held is filled with the 3x2 image.
    // Disposing after completion then reports the WWW as already disposed.
    EXPECT_EQ(RunFramesUntilLogged("disposed"),
              "image 3x2|same texture|disposed: WWW class has already been disposed.");

    MonoMethod* getter = mono_class_get_method_from_name(GetScriptTestClass("DownloadRunner"), "GetLastTexture", 0);
    // GetLastTexture is static, so it is called with no instance; WrapperToObjectOrNull maps its
    // result to the native Texture2D.
    Texture2D* texture = WrapperToObjectOrNull<Texture2D>(CallStaticMonoMethod(getter, nullptr));
    ASSERT_NE(texture, nullptr);
    ImageReference image;
    ASSERT_TRUE(texture->GetImageReference(&image));
    const uint8_t* argb = image.GetImageData();
    // ARGB: the bottom row's first pixel is red, the top row's last one grey.
    EXPECT_EQ(argb[0], 255);
    EXPECT_EQ(argb[1], 255);
    EXPECT_EQ(argb[2], 0);
    EXPECT_EQ(argb[5 * 4 + 1], 128);
    // The texture belongs to no test game object, so the test destroys it itself.
    DestroySingleObject(texture);
    ProcessPendingNativeRecordReleases();
}

TEST_F(WWWTest, AScriptShowsADownloadedImageOnItsRenderer)
{
    LocalHttpServer::Response picture;
    picture.body = SmallPNG();
    m_Server.Answer("/picture.png", picture);
    auto* shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
    // A minimal shader that declares _MainTex, so the material has a slot for the downloaded
    // texture.
    shader->SetScript("Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" }\n"
                      " SubShader { Pass { } } }");
    Material* material = Material::CreateMaterial(*shader, 0);
    GameObject& quad = MakeGameObject("Picture");
    auto* renderer = static_cast<Renderer*>(AddComponentByName(quad, "MeshRenderer"));
    ASSERT_NE(renderer, nullptr);
    renderer->SetMaterial(material, 0);
    MonoBehaviour* runner = AddScript(quad, "DownloadRunner");
    RunFrame();
    DrainScriptLog();

    CallScript(*runner, "StartImageDownload", Text(m_Server.GetURL("/picture.png")));
    EXPECT_EQ(RunFramesUntilLogged("disposed"),
              "before 8x8|image 3x2|same texture|shown True|disposed: WWW class has already been disposed.");
    // The renderer draws its own copy of the material, which holds the downloaded texture.
    Material* shown = renderer->GetMaterial(0).Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, material);
    Texture* texture = shown->GetTexture(ShaderPropertyName::Init("_MainTex"));
    ASSERT_NE(texture, nullptr);
    // A width of 3 shows the downloaded image arrived, not the 8x8 error picture.
    EXPECT_EQ(texture->GetDataWidth(), 3);
    DestroyObjectImmediate(&quad);
    // These objects belong to no game object, so they are destroyed one by one after the quad.
    for (Object* object : {static_cast<Object*>(shown), static_cast<Object*>(texture), static_cast<Object*>(material),
                           static_cast<Object*>(shader)})
        DestroySingleObject(object);
    ProcessPendingNativeRecordReleases();
}

TEST_F(WWWTest, DataThatIsNoImageGivesTheErrorPictureAndAReport)
{
    LocalHttpServer::Response text;
    text.body = "not a picture";
    m_Server.Answer("/text", text);
    LogCapture capture;
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartImageDownload", Text(m_Server.GetURL("/text")));
    EXPECT_EQ(RunFramesUntilLogged("disposed"),
              "before 8x8|image 8x8|same texture|disposed: WWW class has already been disposed.");
    // 13 is the length of 'not a picture'.
    EXPECT_TRUE(capture.Contains("13 bytes are neither a PNG nor a JPEG image")) << capture.Console();
    ProcessPendingNativeRecordReleases();
}

TEST_F(WWWTest, DisposingARunningDownloadCancelsIt)
{
    LocalHttpServer::Response slow;
    slow.body = "slow answer";
    slow.heldBack = 4;
    m_Server.Answer("/slow", slow);
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartPending", Text(m_Server.GetURL("/slow")));
    // Waits until the server has the request, so disposing cancels a transfer that is already
    // underway.
    ASSERT_TRUE(m_Server.WaitForRequests(1));
    CallScript(*runner, "DisposePending");
    // Disposing logs at once, without a frame.
    EXPECT_EQ(DrainScriptLog(), "disposed: WWW request was cancelled");
    ProcessPendingNativeRecordReleases();
    // The request was freed with its transfer: the server sees the connection closed before its answer ended.
    EXPECT_TRUE(m_Server.WaitForAbandonedAnswer());
}

TEST_F(WWWTest, StoppingTheCoroutinesOfTheWaitingBehaviourEndsTheWait)
{
    std::string path = WriteFile("plain.txt", {'h', 'i'});
    MonoBehaviour* runner = MakeRunner();
    size_t before = GetDelayedCallManager().GetCallCount();
    CallScript(*runner, "StartDownload", Text(path));
    // Waiting on the download adds delayed calls; stopping all coroutines removes them at once,
    // and the next frame resumes nothing.
    EXPECT_GT(GetDelayedCallManager().GetCallCount(), before);
    runner->StopAllCoroutines();
    EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "started");
}
