// Performs a network download as a URLConnection whose callbacks drive the WWW state. The
// constructor splits user info off the URL, builds a request with limits from the player
// preferences and only well-formed headers, and starts the connection with this object as
// receiver. DidReceiveResponse, DidReceiveData, DidFinishLoading and DidFail update the size
// estimate, data, time left and completion, and data is passed on through StartWebStream. Cancel
// and out-of-memory go through Fail, which stops the connection and then follows the same path as
// a reported failure.
#define OXBEL_LOG_FILE "Runtime/Network/iPhoneWWW"
#include "Runtime/Network/iPhoneWWW.h"

#include <algorithm>
#include <limits>
#include <new>

#include "Platform/URLKit/URLConnection.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

const char* const iPhoneWWW::kMaxDownloadBytesKey = "OxbelWWWMaxDownloadBytes";
const char* const iPhoneWWW::kTimeoutSecondsKey = "OxbelWWWTimeoutSeconds";

namespace
{
// A setting of the player's preferences; missing, 0 or less takes the default.
int PositiveSetting(const char* key, int fallback)
{
    int value = PlayerPrefsGetInt(key, fallback);
    // For example, a stored value of -5 or 0 falls back to the default.
    return value > 0 ? value : fallback;
}

// A header name is a token: no separators, spaces or control characters.
bool IsHeaderName(const std::string& name)
{
    const char kSeparators[] = "()<>@,;:\\\"/[]?={} \t";
    // Only printable ASCII from 33 to 126 outside the separator set passes. "X-Token" is accepted;
    // "Content Type" is refused for its space.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(),
                       [&](char c)
                       { return c > 32 && c < 127 && std::string(kSeparators).find(c) == std::string::npos; });
}

// A line break in a value would end the header and start another one of the caller's making.
bool IsHeaderValue(const std::string& value)
{
    // A NUL byte is refused as well.
    return value.find_first_of("\r\n", 0) == std::string::npos && value.find('\0') == std::string::npos;
}

URLRequest MakeRequest(const URLWithoutUserInfo& url, const unsigned char* postData, int postLength,
                       const std::map<std::string, std::string>& headers)
{
    URLRequest request;
    request.url = url.url;
    request.user = url.user;
    request.password = url.password;
    request.maxBodyBytes = PositiveSetting(iPhoneWWW::kMaxDownloadBytesKey, iPhoneWWW::kDefaultMaxDownloadBytes);
    request.timeoutSeconds = PositiveSetting(iPhoneWWW::kTimeoutSecondsKey, iPhoneWWW::kDefaultTimeoutSeconds);
    // A post length of 0 or -1, or a null pointer, sends no body.
    request.hasBody = postData && postLength > 0;
    if (request.hasBody)
        request.body.assign(postData, postData + postLength);
    for (const auto& [name, value] : headers)
    {
        // A bad header is dropped with a warning; the request still goes out without it.
        if (IsHeaderName(name) && IsHeaderValue(value))
            request.headers.emplace_back(name, value);
        else
            WarningString(Format("WWW: the header \"%s\" is left out of the request to %s: header names are "
                                 "words without separators, and neither holds a line break",
                                 name.c_str(), url.url.c_str()));
    }
    return request;
}
} // namespace

iPhoneWWW::iPhoneWWW(const std::string& url, const unsigned char* postData, int postLength,
                     const std::map<std::string, std::string>& headers)
    : iPhoneWWW(URLConnection::SplitUserInfo(url), postData, postLength, headers)
{
}

iPhoneWWW::iPhoneWWW(const URLWithoutUserInfo& url, const unsigned char* postData, int postLength,
                     const std::map<std::string, std::string>& headers)
    : WWW(url.url), m_TimeLeft(std::numeric_limits<double>::infinity()), m_StartTime(std::chrono::steady_clock::now())
{
    // The user and password travel as separate request fields, while the WWW keeps url.url as its
    // URL.
    m_Connection = URLConnection::Start(MakeRequest(url, postData, postLength, headers), *this);
}

// Out of line: URLConnection is complete here.
iPhoneWWW::~iPhoneWWW() = default;

float iPhoneWWW::GetProgress() const
{
    if (m_EstimatedSize <= 0)
        return 0.0F;
    // The result is only 0 or 1: 0 while no positive size is known or fewer bytes have arrived.
    // For example, 500 of 1000 bytes gives 0.
    return m_Data.size() >= static_cast<uint64_t>(m_EstimatedSize) ? 1.0F : 0.0F;
}

void iPhoneWWW::Cancel()
{
    // A finished download keeps its result; cancelling it changes nothing.
    if (!m_IsFinished)
        Fail("WWW request was cancelled");
}

void iPhoneWWW::DidReceiveResponse(int64_t expectedLength)
{
    // An unknown length leaves the estimate at 0 or below, so GetProgress stays 0.
    m_EstimatedSize = expectedLength;
    m_IsUploadFinished = true;
}

void iPhoneWWW::DidReceiveData(const unsigned char* bytes, size_t size)
{
    try
    {
        // A size that cannot be added is treated like a failed allocation and ends the download as
        // out of memory.
        if (size > m_Data.max_size() - m_Data.size())
            throw std::bad_alloc();
        m_Data.insert(m_Data.end(), bytes, bytes + size);
    }
    catch (const std::bad_alloc&)
    {
        Fail(Format("Out of memory: the download of %s does not fit in memory", GetUrl().c_str()));
        return;
    }
    const double elapsed =
        std::max(std::chrono::duration<double>(std::chrono::steady_clock::now() - m_StartTime).count(), 0.1);
    const double bytesPerSecond = static_cast<double>(m_Data.size()) / elapsed;
    // With an unknown length nothing counts as left, so the time left becomes 0.
    const double bytesLeft = std::max(static_cast<double>(m_EstimatedSize) - static_cast<double>(m_Data.size()), 0.0);
    m_TimeLeft = bytesLeft / bytesPerSecond;
    StartWebStream(false);
}

void iPhoneWWW::DidFinishLoading()
{
    // The connection is released before the final feed; no further callbacks are expected.
    m_Connection.reset();
    m_IsFinished = true;
    StartWebStream(true);
}

void iPhoneWWW::DidFail(const std::string& description)
{
    m_Connection.reset();
    m_Error = description;
    m_HasError = true;
    // A failure sets no final feed, so the stream is not told the data is complete.
    m_IsFinished = true;
}

void iPhoneWWW::Fail(const std::string& description)
{
    // The connection is cancelled first so it sends nothing more; DidFail then releases it.
    if (m_Connection)
        m_Connection->Cancel();
    DidFail(description);
}
