#include "Platform/URLKit/URLConnection.h"

#include <curl/curl.h>

#include "Platform/URLKit/URLLoadingThread.h"
#include "Platform/URLKit/URLTransfer.h"

namespace
{
// A URL part decoded, or empty when the URL has none.
std::string GetURLPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, CURLU_URLDECODE) != CURLUE_OK)
        return std::string();
    std::string value(text);
    curl_free(text);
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
    CURLU* parsed = curl_url();
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        char* user = nullptr;
        const bool hasUserInfo = curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
        curl_free(user);
        if (hasUserInfo)
        {
            result.user = GetURLPart(parsed, CURLUPART_USER);
            result.password = GetURLPart(parsed, CURLUPART_PASSWORD);
            curl_url_set(parsed, CURLUPART_USER, nullptr, 0);
            curl_url_set(parsed, CURLUPART_PASSWORD, nullptr, 0);
            char* stripped = nullptr;
            if (curl_url_get(parsed, CURLUPART_URL, &stripped, 0) == CURLUE_OK)
                result.url = stripped;
            curl_free(stripped);
        }
    }
    curl_url_cleanup(parsed);
    return result;
}
