#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/URLKit/URLConnectionDelegate.h"
#include "Runtime/Network/WWW.h"

class URLConnection;
struct URLWithoutUserInfo;

// The request kind of every URL that is no local file: one HTTP or HTTPS request over a URL connection, its
// answer collected in memory as it arrives and handed on to the web stream hand-off. Credentials written into
// the URL ("http://user:password@host/...") answer the authentication challenges of that host and are kept out
// of the URL the request reports. Main thread, destruction included (the connection's events arrive there).
class iPhoneWWW : public WWW, private URLConnectionDelegate
{
public:
    // Every request is bounded: a larger answer body, or a request not ended in time, fails it with an error that
    // says so. The player's preferences may set either bound under these keys (0 or less: the default).
    static const char* const kMaxDownloadBytesKey;
    static const char* const kTimeoutSecondsKey;
    static constexpr int kDefaultMaxDownloadBytes = 64 << 20;
    static constexpr int kDefaultTimeoutSeconds = 300;

    // A POST of the post data when postLength is above 0, else a GET; the headers go with either.
    iPhoneWWW(const std::string& url, const unsigned char* postData, int postLength,
              const std::map<std::string, std::string>& headers);
    ~iPhoneWWW() override;

    const unsigned char* GetData() const override { return m_Data.data(); }
    size_t GetSize() const override { return m_Data.size(); }
    bool IsDone() const override { return m_IsFinished; }
    // 0 until every expected byte arrived, then 1; 0 throughout when the length is unknown.
    float GetProgress() const override;
    float GetUploadProgress() const override { return m_IsUploadFinished ? 1.0F : 0.0F; }
    double GetTimeLeft() const override { return m_IsFinished ? 0.0 : m_TimeLeft; }
    const char* GetError() const override { return m_HasError ? m_Error.c_str() : nullptr; }
    void Cancel() override;

private:
    iPhoneWWW(const URLWithoutUserInfo& url, const unsigned char* postData, int postLength,
              const std::map<std::string, std::string>& headers);

    void DidReceiveResponse(int64_t expectedLength) override;
    void DidReceiveData(const unsigned char* bytes, size_t size) override;
    void DidFinishLoading() override;
    void DidFail(const std::string& description) override;
    // Ends the download with an error, stopping the transfer.
    void Fail(const std::string& description);

    std::unique_ptr<URLConnection> m_Connection; // null once the transfer ended or was stopped
    std::vector<unsigned char> m_Data;
    int64_t m_EstimatedSize = 0; // the response's content length, -1 when unknown
    double m_TimeLeft;
    std::chrono::steady_clock::time_point m_StartTime;
    bool m_IsFinished = false;
    bool m_IsUploadFinished = false;
    bool m_HasError = false;
    std::string m_Error;
};
