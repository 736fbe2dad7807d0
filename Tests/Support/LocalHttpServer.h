#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 at a free port, for tests of web requests. Each connection is served by
// a thread of its own and gets one answer, then is closed. Requests are recorded for the test to inspect.
class LocalHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };
    struct Response
    {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // The last heldBack bytes of the body are sent only after ReleaseHeldBack.
        size_t heldBack = 0;
        // Without a Content-Length the body ends when the connection closes.
        bool hasLength = true;
    };
    typedef std::function<Response(const Request&)> Handler;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port><path>"
    std::string GetURL(const std::string& path) const;
    // Answers requests of path; unknown paths get 404 "not found".
    void Route(const std::string& path, Handler handler);
    void Answer(const std::string& path, const Response& response);

    std::vector<Request> TakeRequests();
    // Waits (up to 20 s) until count requests arrived since the last TakeRequests.
    bool WaitForRequests(size_t count);
    void ReleaseHeldBack();
    // Waits (up to 20 s) until a client closed a connection while its answer was held back.
    bool WaitForAbandonedAnswer();

private:
    void AcceptConnections();
    void Serve(int socket);
    Response Respond(const Request& request);
    bool WaitForRelease(int socket);

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_IsStopping{false};
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::map<std::string, Handler> m_Routes;
    std::vector<Request> m_Requests;
    bool m_IsReleased = false;
    int m_AbandonedCount = 0;
    std::vector<std::thread> m_Connections;
    std::thread m_Acceptor;
};

// "Basic <base64 of user:password>", as a client sends it.
std::string BasicAuthorization(const std::string& user, const std::string& password);
