#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct CurlLibrary;
struct URLRequest;
struct curl_slist;
class URLConnectionDelegate;

// One request's libcurl transfer, shared by the URL loading thread, which runs it and collects what arrives,
// and the main thread, which hands that to the delegate in posts to the main run loop (one post at a time).
// Kit-internal: connections own transfers through URLConnection.
class URLTransfer : public std::enable_shared_from_this<URLTransfer>
{
public:
    // Main thread. Prepares the transfer; the loading thread starts it once added.
    static std::shared_ptr<URLTransfer> Create(const URLRequest& request, URLConnectionDelegate& delegate);
    ~URLTransfer();
    URLTransfer(const URLTransfer&) = delete;
    URLTransfer& operator=(const URLTransfer&) = delete;

    // The libcurl easy handle.
    void* GetHandle() const { return m_Handle; }
    // Main thread: the delegate hears nothing more, and the body still arriving is refused.
    void DetachDelegate();
    // Loading thread, after libcurl ended the transfer with result (a CURLcode).
    void Complete(int result);

    // What a transfer that libcurl stopped for time reports after elapsedSeconds: the request's deadline (0: none)
    // when it ran that long, else the rule that a connection receiving nothing for a minute fails.
    static std::string TimeoutText(double elapsedSeconds, long deadlineSeconds, const std::string& detail);

private:
    enum class Outcome
    {
        Running,
        Finished,
        Failed,
    };

    URLTransfer(const URLRequest& request, URLConnectionDelegate& delegate, const CurlLibrary* curl);
    void SetOptions(const URLRequest& request);
    static size_t ReceiveBody(char* bytes, size_t size, size_t count, void* transfer);
    // What a failed transfer reports, from libcurl's result and its error text.
    std::string FailureText(int result) const;
    std::string TooLargeError() const;
    // Loading thread, under m_Lock.
    void NoteResponse();
    void PostDelivery();
    // Main thread.
    void Deliver();

    void* m_Handle = nullptr;    // null when libcurl could not be loaded or made no handle
    int64_t m_MaxBodyBytes;      // 0: no bound
    long m_TimeoutSeconds;       // 0: no bound
    int64_t m_ReceivedBytes = 0; // loading thread only
    curl_slist* m_HeaderList = nullptr;
    std::vector<unsigned char> m_Body; // the POST body libcurl reads from
    std::vector<char> m_ErrorText;     // libcurl's description of a failure
    URLConnectionDelegate* m_Delegate; // main thread only; null once detached
    std::atomic<bool> m_IsDetached{false};

    std::mutex m_Lock; // guards what the loading thread hands to the main thread, below
    bool m_HasResponse = false;
    bool m_IsResponseDelivered = false;
    int64_t m_ExpectedLength = -1;
    std::vector<unsigned char> m_Pending; // body bytes not yet delivered
    Outcome m_Outcome = Outcome::Running;
    bool m_IsOutcomeDelivered = false;
    std::string m_Error;
    bool m_IsDeliveryPosted = false;
};
