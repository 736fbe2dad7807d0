#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class URLConnectionDelegate;
class URLTransfer;

// What a URL connection sends: a GET, or a POST when it has a body.
struct URLRequest
{
    std::string url; // without user information
    // Answer the authentication challenges of the URL's own host (never those of a host it redirects to).
    std::string user;
    std::string password;
    bool hasBody = false;
    std::vector<unsigned char> body;
    // Sent in this order; names and values must hold no line breaks.
    std::vector<std::pair<std::string, std::string>> headers;
    // A longer answer body fails the request, and so does a request that has not ended in time; 0: no bound.
    int64_t maxBodyBytes = 0;
    long timeoutSeconds = 0;
};

// A URL split into the address to request and the user information it carried ("scheme://user:password@host").
struct URLWithoutUserInfo
{
    std::string url;
    std::string user;
    std::string password;
};

// One HTTP or HTTPS request, sent by the URL loading thread and answered through its delegate on the main run
// loop's thread. Redirects are followed (to http and https only); server certificates are verified. Destroying
// the connection cancels it. Main thread.
class URLConnection
{
public:
    // Starts the request at once; the delegate must outlive the connection or its Cancel.
    static std::unique_ptr<URLConnection> Start(const URLRequest& request, URLConnectionDelegate& delegate);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Stops the transfer; the delegate hears nothing more.
    void Cancel();

    // Takes "user:password@" (percent escapes decoded) out of a URL's authority; a URL that cannot be parsed
    // comes back unchanged, without user information.
    static URLWithoutUserInfo SplitUserInfo(const std::string& url);

private:
    URLConnection() = default;

    std::shared_ptr<URLTransfer> m_Transfer;
};
