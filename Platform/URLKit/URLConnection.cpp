#include "Platform/URLKit/URLConnection.h"

#include "Platform/URLKit/CurlLibrary.h"
#include "Platform/URLKit/URLLoadingThread.h"
#include "Platform/URLKit/URLTransfer.h"

namespace
{
// A URL part decoded, or empty when the URL has none.
std::string GetURLPart(const CurlLibrary& curl, CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl.UrlGet(url, part, &text, CURLU_URLDECODE) != CURLUE_OK)
        return std::string();
    std::string value(text);
    curl.Free(text);
    return value;
}
} // namespace

std::unique_ptr<URLConnection> URLConnection::Start(const URLRequest& request, URLConnectionDelegate& delegate)
{
    URLLoadingThread& loadingThread = URLLoadingThread::Shared();
    std::unique_ptr<URLConnection> connection(new URLConnection());
    connection->m_Transfer = URLTransfer::Create(request, delegate);
    loadingThread.Add(connection->m_Transfer);
    return connection;
}

URLConnection::~URLConnection()
{
    Cancel();
}

void URLConnection::Cancel()
{
    if (!m_Transfer)
        return;
    m_Transfer->DetachDelegate();
    URLLoadingThread::Shared().Remove(m_Transfer);
    m_Transfer.reset();
}

URLWithoutUserInfo URLConnection::SplitUserInfo(const std::string& url)
{
    URLWithoutUserInfo result{url, std::string(), std::string()};
    // Without libcurl no request can be made, so the URL is passed on as it stands.
    const CurlLibrary* library = CurlLibrary::TryOpen();
    if (!library)
        return result;
    const CurlLibrary& curl = *library;
    CURLU* parsed = curl.Url();
    if (parsed && curl.UrlSet(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* user = nullptr;
        const bool hasUserInfo = curl.UrlGet(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
        curl.Free(user);
        if (hasUserInfo)
        {
            result.user = GetURLPart(curl, parsed, CURLUPART_USER);
            result.password = GetURLPart(curl, parsed, CURLUPART_PASSWORD);
            curl.UrlSet(parsed, CURLUPART_USER, nullptr, 0);
            curl.UrlSet(parsed, CURLUPART_PASSWORD, nullptr, 0);
            char* stripped = nullptr;
            if (curl.UrlGet(parsed, CURLUPART_URL, &stripped, 0) == CURLUE_OK)
                result.url = stripped;
            curl.Free(stripped);
        }
    }
    curl.UrlCleanup(parsed);
    return result;
}
