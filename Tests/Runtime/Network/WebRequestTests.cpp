#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/AppKit/RunLoop.h"
#include "Platform/URLKit/URLTransfer.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Network/iPhoneWWW.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Tests/Support/LocalHttpServer.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
typedef std::map<std::string, std::string> Headers;

// Runs the main run loop, where the requests' events arrive, until the condition holds (at most 20 s).
bool PumpUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunLoop::Main().RunPending(0.02);
    }
    return true;
}

// A request with the reference its starter holds; released at the end of the scope.
struct Download
{
    WWW* request;
    explicit Download(const std::string& url, const std::string& post = std::string(), const Headers& headers = {},
                      int postLength = -2)
    {
        if (postLength == -2)
            postLength = post.empty() ? -1 : static_cast<int>(post.size());
        request = CreateWWW(url, reinterpret_cast<const unsigned char*>(post.data()), postLength, headers);
        request->Retain();
    }
    ~Download() { request->Release(); }
    WWW* operator->() const { return request; }
    bool Finish() const
    {
        return PumpUntil([this] { return request->IsDone(); });
    }
    std::string Text() const
    {
        return std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
    }
    std::string Error() const { return request->GetError() ? request->GetError() : "no error"; }
};

class WebRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The requests stay on loopback whatever proxy the machine names.
        setenv("no_proxy", "127.0.0.1", 1);
    }
    LocalHttpServer m_Server;
};

LocalHttpServer::Response Text(const std::string& body, int status = 200)
{
    LocalHttpServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}
} // namespace

TEST_F(WebRequestTest, DownloadsEndWithTheBodyOrTheTransportError)
{
    m_Server.Answer("/text", Text("hello over http"));
    m_Server.Answer("/empty", Text(""));
    // A port bound but not listening refuses connections.
    int closedSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(closedSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    getsockname(closedSocket, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string closedPortURL = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/nothing";
    struct Case
    {
        std::string url;
        std::string body;
        std::string error; // the start of the error text
    };
    const Case kCases[] = {
        {m_Server.GetURL("/text"), "hello over http", "no error"},
        {m_Server.GetURL("/empty"), "", "no error"},
        // The server's answer is the data, whatever its status.
        {m_Server.GetURL("/missing"), "not found", "no error"},
        {closedPortURL, "", "Failed to connect"},
        {"ftp://127.0.0.1/file", "", "Protocol \"ftp\" not supported"},
        {"http://", "", "URL"},
    };
    for (const Case& c : kCases)
    {
        Download download(c.url);
        ASSERT_TRUE(download.Finish()) << c.url;
        EXPECT_EQ(download.Text(), c.body) << c.url;
        EXPECT_EQ(download.Error().find(c.error), 0u) << c.url << ": " << download.Error();
        EXPECT_EQ(download->GetTimeLeft(), 0.0) << c.url;
    }
    close(closedSocket);
}

// A hostile server cannot make a download hold unbounded memory or last for ever: the player's settings bound
// the body and the whole request, and going past either fails the download with the reason.
TEST_F(WebRequestTest, ATooLargeBodyOrATooLongRequestFailsWithTheReason)
{
    PlayerPrefsSetInt(iPhoneWWW::kMaxDownloadBytesKey, 1000);
    PlayerPrefsSetInt(iPhoneWWW::kTimeoutSecondsKey, 1);
    m_Server.Answer("/fits", Text(std::string(1000, 'a')));
    m_Server.Answer("/announced", Text(std::string(5000, 'b')));
    LocalHttpServer::Response unannounced = Text(std::string(300000, 'c'));
    unannounced.hasLength = false;
    m_Server.Answer("/unannounced", unannounced);
    LocalHttpServer::Response stalled = Text("0123456789");
    stalled.heldBack = 5;
    m_Server.Answer("/stalled", stalled);
    struct Case
    {
        const char* path;
        const char* error; // the start of the error text
    };
    const Case kCases[] = {
        {"/fits", "no error"},
        {"/announced", "The answer is larger than the 1000 bytes a download may have"},
        {"/unannounced", "The answer is larger than the 1000 bytes a download may have"},
        {"/stalled", "The request did not end within the 1 seconds allowed"},
    };
    for (const Case& c : kCases)
    {
        Download download(m_Server.GetURL(c.path));
        ASSERT_TRUE(download.Finish()) << c.path;
        EXPECT_EQ(download.Error().find(c.error), 0u) << c.path << ": " << download.Error();
        EXPECT_LE(download->GetSize(), 1000u) << c.path;
    }
    EXPECT_TRUE(m_Server.WaitForAbandonedAnswer());
    // 0 gives the defaults back.
    PlayerPrefsSetInt(iPhoneWWW::kMaxDownloadBytesKey, 0);
    PlayerPrefsSetInt(iPhoneWWW::kTimeoutSecondsKey, 0);
    Download download(m_Server.GetURL("/announced"));
    ASSERT_TRUE(download.Finish());
    EXPECT_EQ(download.Text().size(), 5000u);
}

// libcurl ends a transfer for time in one way whichever rule stopped it: a transfer that has received nothing for a
// minute is not said to have run out its whole deadline (300 seconds by default).
TEST(WebRequestTimeout, TheRuleThatStoppedATransferIsTheOneNamed)
{
    struct Case
    {
        double elapsedSeconds;
        long deadlineSeconds;
        const char* text;
    };
    const Case kCases[] = {
        {60.2, 300, "Nothing was received for 60 seconds (too slow)"},
        {60.2, 0, "Nothing was received for 60 seconds (too slow)"},
        {299.9, 300, "Nothing was received for 60 seconds (too slow)"},
        {300.0, 300, "The request did not end within the 300 seconds allowed (too slow)"},
        {1.0, 1, "The request did not end within the 1 seconds allowed (too slow)"},
        {0.98, 1, "The request did not end within the 1 seconds allowed (too slow)"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(URLTransfer::TimeoutText(c.elapsedSeconds, c.deadlineSeconds, "too slow"), c.text)
            << c.elapsedSeconds << " of " << c.deadlineSeconds;
}

TEST_F(WebRequestTest, HeadersGoWithGetAndPostAndPostDataMakesAPost)
{
    m_Server.Answer("/form", Text("ok"));
    const Headers headers = {{"X-Token", "abc 123"}, {"X-Empty", ""}, {"Content-Type", "text/plain"}};
    struct Case
    {
        std::string post;
        int postLength; // -2: the post's size, or -1 when empty
        const char* method;
    };
    const Case kCases[] = {
        {"", -1, "GET"}, {"", 0, "GET"}, {"a=1&b=2", -2, "POST"}, {std::string(5000, 'p'), -2, "POST"}};
    for (const Case& c : kCases)
    {
        Download download(m_Server.GetURL("/form"), c.post, headers, c.postLength);
        ASSERT_TRUE(download.Finish());
        std::vector<LocalHttpServer::Request> requests = m_Server.TakeRequests();
        ASSERT_EQ(requests.size(), 1u);
        const LocalHttpServer::Request& request = requests[0];
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.body, c.post);
        EXPECT_EQ(request.headers.at("x-token"), "abc 123") << c.method;
        EXPECT_EQ(request.headers.count("x-empty"), 1u) << c.method;
        EXPECT_EQ(request.headers.at("content-type"), "text/plain") << c.method;
        EXPECT_EQ(request.headers.count("expect"), 0u) << c.method;
        if (c.post.size() > 0)
        {
            EXPECT_EQ(request.headers.at("content-length"), std::to_string(c.post.size()));
        }
    }
}

TEST_F(WebRequestTest, HeadersThatWouldSplitTheRequestAreLeftOutWithAWarning)
{
    m_Server.Answer("/form", Text("ok"));
    LogCapture log;
    const Headers headers = {{"X-Good", "yes"}, {"X-Bad", "a\r\nX-Injected: 1"}, {"Bad Name", "v"}, {"X-Colon:", "v"}};
    Download download(m_Server.GetURL("/form"), "", headers);
    ASSERT_TRUE(download.Finish());
    std::vector<LocalHttpServer::Request> requests = m_Server.TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].headers.at("x-good"), "yes");
    EXPECT_EQ(requests[0].headers.count("x-injected"), 0u);
    EXPECT_EQ(requests[0].headers.count("x-bad"), 0u);
    EXPECT_EQ(requests[0].headers.count("bad name"), 0u);
    EXPECT_TRUE(log.Contains("the header \"X-Bad\" is left out")) << log.Console();
    EXPECT_TRUE(log.Contains("the header \"Bad Name\" is left out"));
}

TEST_F(WebRequestTest, ProgressIsWholeOnlyOnceEveryExpectedByteArrived)
{
    LocalHttpServer::Response known = Text(std::string(1000, 'k'));
    known.heldBack = 1;
    m_Server.Answer("/known", known);
    Download download(m_Server.GetURL("/known"));
    EXPECT_EQ(download->GetUploadProgress(), 0.0F);
    ASSERT_TRUE(PumpUntil([&] { return download->GetSize() == 999; }));
    EXPECT_EQ(download->GetProgress(), 0.0F);
    EXPECT_EQ(download->GetUploadProgress(), 1.0F);
    EXPECT_FALSE(download->IsDone());
    EXPECT_GT(download->GetTimeLeft(), 0.0);
    m_Server.ReleaseHeldBack();
    ASSERT_TRUE(download.Finish());
    EXPECT_EQ(download->GetSize(), 1000u);
    EXPECT_EQ(download->GetProgress(), 1.0F);

    LocalHttpServer::Response unknown = Text(std::string(500, 'u'));
    unknown.hasLength = false;
    m_Server.Answer("/unknown", unknown);
    Download unknownLength(m_Server.GetURL("/unknown"));
    ASSERT_TRUE(unknownLength.Finish());
    EXPECT_EQ(unknownLength->GetSize(), 500u);
    EXPECT_EQ(unknownLength->GetProgress(), 0.0F);
}

TEST_F(WebRequestTest, CredentialsInTheURLAnswerOnlyTheirOwnHostsChallenge)
{
    LocalHttpServer other;
    const std::string expected = BasicAuthorization("ann", "se:cret");
    auto guarded = [&](LocalHttpServer::Response granted)
    {
        return [expected, granted](const LocalHttpServer::Request& request)
        {
            auto authorization = request.headers.find("authorization");
            if (authorization != request.headers.end() && authorization->second == expected)
                return granted;
            LocalHttpServer::Response challenge = Text("denied", 401);
            challenge.headers.emplace_back("WWW-Authenticate", "Basic realm=\"test\"");
            return challenge;
        };
    };
    LocalHttpServer::Response away = Text("moved", 302);
    away.headers.emplace_back("Location", other.GetURL("/landing"));
    // The host redirected to asks for the same credentials, and must not get them.
    other.Route("/landing", guarded(Text("landed")));
    m_Server.Route("/private", guarded(Text("welcome")));
    m_Server.Route("/away", guarded(away));
    const std::string withUser = "http://ann:se%3Acret@127.0.0.1:" + std::to_string(m_Server.GetPort());

    Download granted(withUser + "/private");
    ASSERT_TRUE(granted.Finish());
    EXPECT_EQ(granted.Text(), "welcome");
    EXPECT_EQ(granted->GetUrl(), m_Server.GetURL("/private"));

    Download anonymous(m_Server.GetURL("/private"));
    ASSERT_TRUE(anonymous.Finish());
    EXPECT_EQ(anonymous.Text(), "denied");

    Download redirected(withUser + "/away");
    ASSERT_TRUE(redirected.Finish());
    EXPECT_EQ(redirected.Text(), "denied");
    std::vector<LocalHttpServer::Request> landings = other.TakeRequests();
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0].headers.count("authorization"), 0u);
}

TEST_F(WebRequestTest, CancellingOrDroppingARunningRequestClosesItsConnection)
{
    LocalHttpServer::Response slow = Text("partial and the rest");
    slow.heldBack = 8;
    m_Server.Answer("/slow", slow);
    {
        Download cancelled(m_Server.GetURL("/slow"));
        ASSERT_TRUE(PumpUntil([&] { return cancelled->GetSize() > 0; }));
        cancelled->Cancel();
        EXPECT_TRUE(cancelled->IsDone());
        EXPECT_EQ(cancelled.Error(), "WWW request was cancelled");
        EXPECT_TRUE(m_Server.WaitForAbandonedAnswer());
        RunLoop::Main().RunPending(0.05);
        EXPECT_EQ(cancelled.Text(), "partial and ");
    }
    LocalHttpServer other;
    other.Answer("/slow", slow);
    WWW* dropped = CreateWWW(other.GetURL("/slow"), nullptr, -1, {});
    dropped->Retain();
    ASSERT_TRUE(PumpUntil([&] { return dropped->GetSize() > 0; }));
    // The last reference goes while the answer is held back: the request is freed and its transfer stopped.
    dropped->Release();
    EXPECT_TRUE(other.WaitForAbandonedAnswer());
}

TEST_F(WebRequestTest, AWebStreamServedOverHttpIsHandedToAWebStream)
{
    OxbelWebWriter writer;
    writer.AddFile("level", std::vector<unsigned char>(3000, 7));
    std::vector<unsigned char> bytes = writer.Write();
    m_Server.Answer("/data.oxbelweb", Text(std::string(bytes.begin(), bytes.end())));
    m_Server.Answer("/plain", Text("plain"));
    Download stream(m_Server.GetURL("/data.oxbelweb"));
    Download plain(m_Server.GetURL("/plain"));
    ASSERT_TRUE(stream.Finish() && plain.Finish());
    ASSERT_NE(stream->GetStream(), nullptr);
    stream->StopStreamThread();
    EXPECT_TRUE(stream->GetStream()->IsDone());
    EXPECT_EQ(stream->GetStream()->GetError(), nullptr);
    EXPECT_EQ(plain->GetStream(), nullptr);
    EXPECT_EQ(plain.Text(), "plain");
}

namespace
{
// A TLS server on 127.0.0.1 with a self-signed certificate made on the spot, which no client should trust. It
// serves one handshake.
class SelfSignedTlsServer
{
public:
    SelfSignedTlsServer()
    {
        m_Key = EVP_EC_gen("P-256");
        m_Certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(m_Certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_Certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_Certificate), 3600);
        X509_set_pubkey(m_Certificate, m_Key);
        X509_NAME* name = X509_get_subject_name(m_Certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(m_Certificate, name);
        X509_sign(m_Certificate, m_Key, EVP_sha256());
        m_Context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_Context, m_Certificate);
        SSL_CTX_use_PrivateKey(m_Context, m_Key);

        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_Listener, 1);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { ServeOneHandshake(); });
    }
    ~SelfSignedTlsServer()
    {
        m_Thread.join();
        close(m_Listener);
        SSL_CTX_free(m_Context);
        X509_free(m_Certificate);
        EVP_PKEY_free(m_Key);
    }
    std::string GetURL() const { return "https://127.0.0.1:" + std::to_string(m_Port) + "/secret"; }

private:
    void ServeOneHandshake()
    {
        pollfd entry{m_Listener, POLLIN, 0};
        if (poll(&entry, 1, 20000) <= 0)
            return;
        int connection = accept(m_Listener, nullptr, nullptr);
        SSL* session = SSL_new(m_Context);
        SSL_set_fd(session, connection);
        if (SSL_accept(session) == 1)
        {
            const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret";
            SSL_write(session, kAnswer, sizeof(kAnswer) - 1);
        }
        SSL_free(session);
        close(connection);
    }

    EVP_PKEY* m_Key;
    X509* m_Certificate;
    SSL_CTX* m_Context;
    int m_Listener;
    int m_Port = 0;
    std::thread m_Thread;
};
} // namespace

TEST_F(WebRequestTest, AServerWhoseCertificateIsNotTrustedGetsNoRequest)
{
    SelfSignedTlsServer server;
    Download download(server.GetURL());
    ASSERT_TRUE(download.Finish());
    EXPECT_NE(download.Error().find("certificate"), std::string::npos) << download.Error();
    EXPECT_EQ(download->GetSize(), 0u);
}
