#include "Platform/URLKit/URLTransfer.h"

#include <new>

#include "Platform/AppKit/RunLoop.h"
#include "Platform/URLKit/CurlLibrary.h"
#include "Platform/URLKit/URLConnection.h"
#include "Platform/URLKit/URLConnectionDelegate.h"

namespace
{
// Redirects a request follows before it fails.
const long kMaxRedirects = 16;
// A connection that cannot be made, or that receives nothing, for this long fails.
const long kStallSeconds = 60;
} // namespace

std::shared_ptr<URLTransfer> URLTransfer::Create(const URLRequest& request, URLConnectionDelegate& delegate)
{
    std::string libraryError;
    const CurlLibrary* curl = CurlLibrary::TryOpen(&libraryError);
    std::shared_ptr<URLTransfer> transfer(new URLTransfer(request, delegate, curl));
    if (transfer->m_Handle)
        transfer->SetOptions(request);
    else
    {
        std::lock_guard<std::mutex> lock(transfer->m_Lock);
        transfer->m_Outcome = Outcome::Failed;
        transfer->m_Error = "The request could not be made: " + (curl ? "libcurl is out of memory" : libraryError);
        transfer->PostDelivery();
    }
    return transfer;
}

URLTransfer::URLTransfer(const URLRequest& request, URLConnectionDelegate& delegate, const CurlLibrary* curl)
    : m_Handle(curl ? curl->EasyInit() : nullptr), m_MaxBodyBytes(request.maxBodyBytes),
      m_TimeoutSeconds(request.timeoutSeconds), m_Body(request.body), m_ErrorText(CURL_ERROR_SIZE, '\0'),
      m_Delegate(&delegate)
{
}

URLTransfer::~URLTransfer()
{
    if (!m_Handle)
        return;
    // The loading thread removed the handle from its transfers before it let go of this one.
    const CurlLibrary& curl = CurlLibrary::Get();
    curl.EasyCleanup(m_Handle);
    curl.SlistFreeAll(m_HeaderList);
}

void URLTransfer::SetOptions(const URLRequest& request)
{
    CURL* handle = m_Handle;
    const CurlLibrary& curl = CurlLibrary::Get();
    curl.EasySetopt(handle, CURLOPT_URL, request.url.c_str());
    curl.EasySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.EasySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.EasySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl.EasySetopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl.EasySetopt(handle, CURLOPT_CONNECTTIMEOUT, kStallSeconds);
    curl.EasySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.EasySetopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // A server trickling bytes keeps the transfer above any speed limit: the whole request has a deadline too.
    if (m_TimeoutSeconds > 0)
        curl.EasySetopt(handle, CURLOPT_TIMEOUT, m_TimeoutSeconds);
    // Refused before the body arrives when the server announces its length; ReceiveBody counts the rest.
    if (m_MaxBodyBytes > 0)
        curl.EasySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_MaxBodyBytes));
    // Signals would reach other threads of the process.
    curl.EasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.EasySetopt(handle, CURLOPT_ERRORBUFFER, m_ErrorText.data());
    curl.EasySetopt(handle, CURLOPT_WRITEFUNCTION, &URLTransfer::ReceiveBody);
    curl.EasySetopt(handle, CURLOPT_WRITEDATA, this);
    if (!request.user.empty() || !request.password.empty())
    {
        // Sent only when the server asks, and libcurl keeps credentials to the host (and port) they came with.
        curl.EasySetopt(handle, CURLOPT_USERNAME, request.user.c_str());
        curl.EasySetopt(handle, CURLOPT_PASSWORD, request.password.c_str());
        curl.EasySetopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    }
    if (request.hasBody)
    {
        curl.EasySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body.size()));
        curl.EasySetopt(handle, CURLOPT_POSTFIELDS, m_Body.data());
    }
    // No "Expect: 100-continue" round trip before a body.
    m_HeaderList = curl.SlistAppend(m_HeaderList, "Expect:");
    for (const auto& [name, value] : request.headers)
    {
        // libcurl sends "Name;" as a header with an empty value ("Name:" would remove the header).
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        m_HeaderList = curl.SlistAppend(m_HeaderList, line.c_str());
    }
    curl.EasySetopt(handle, CURLOPT_HTTPHEADER, m_HeaderList);
}

size_t URLTransfer::ReceiveBody(char* bytes, size_t size, size_t count, void* data)
{
    URLTransfer& transfer = *static_cast<URLTransfer*>(data);
    const size_t length = size * count; // libcurl passes size 1
    // Answering less than length makes libcurl end the transfer.
    if (transfer.m_IsDetached.load(std::memory_order_acquire))
        return 0;
    std::lock_guard<std::mutex> lock(transfer.m_Lock);
    transfer.NoteResponse();
    transfer.m_ReceivedBytes += static_cast<int64_t>(length);
    if (transfer.m_MaxBodyBytes > 0 && transfer.m_ReceivedBytes > transfer.m_MaxBodyBytes)
    {
        transfer.m_Error = transfer.TooLargeError();
        return 0;
    }
    std::vector<unsigned char>& pending = transfer.m_Pending;
    try
    {
        if (length > pending.max_size() - pending.size())
            throw std::bad_alloc();
        pending.insert(pending.end(), bytes, bytes + length);
    }
    catch (const std::bad_alloc&)
    {
        transfer.m_Error = "Out of memory for the downloaded data";
        return 0;
    }
    transfer.PostDelivery();
    return length;
}

void URLTransfer::NoteResponse()
{
    if (m_HasResponse)
        return;
    curl_off_t length = -1;
    CurlLibrary::Get().EasyGetinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_ExpectedLength = length;
    m_HasResponse = true;
}

void URLTransfer::Complete(int result)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (result == CURLE_OK)
    {
        NoteResponse();
        m_Outcome = Outcome::Finished;
    }
    else
    {
        m_Outcome = Outcome::Failed;
        if (m_Error.empty())
            m_Error = FailureText(result);
    }
    PostDelivery();
}

std::string URLTransfer::FailureText(int result) const
{
    if (result == CURLE_FILESIZE_EXCEEDED)
        return TooLargeError();
    std::string detail =
        m_ErrorText[0] ? m_ErrorText.data() : CurlLibrary::Get().EasyStrerror(static_cast<CURLcode>(result));
    if (result != CURLE_OPERATION_TIMEDOUT)
        return detail;
    curl_off_t elapsedMicroseconds = 0;
    CurlLibrary::Get().EasyGetinfo(m_Handle, CURLINFO_TOTAL_TIME_T, &elapsedMicroseconds);
    return TimeoutText(static_cast<double>(elapsedMicroseconds) / 1e6, m_TimeoutSeconds, detail);
}

std::string URLTransfer::TimeoutText(double elapsedSeconds, long deadlineSeconds, const std::string& detail)
{
    // libcurl gives one result for its time rules. The minute without data (or without a connection) can only
    // have ended a transfer that had not reached its deadline yet.
    if (deadlineSeconds > 0 &&
        (deadlineSeconds <= kStallSeconds || elapsedSeconds >= static_cast<double>(deadlineSeconds)))
        return "The request did not end within the " + std::to_string(deadlineSeconds) + " seconds allowed (" + detail +
               ")";
    return "Nothing was received for " + std::to_string(kStallSeconds) + " seconds (" + detail + ")";
}

std::string URLTransfer::TooLargeError() const
{
    return "The answer is larger than the " + std::to_string(m_MaxBodyBytes) + " bytes a download may have";
}

void URLTransfer::PostDelivery()
{
    if (m_IsDeliveryPosted)
        return;
    m_IsDeliveryPosted = true;
    RunLoop::Main().Perform([transfer = shared_from_this()] { transfer->Deliver(); }, false);
}

void URLTransfer::DetachDelegate()
{
    m_Delegate = nullptr;
    m_IsDetached.store(true, std::memory_order_release);
}

void URLTransfer::Deliver()
{
    bool isResponseNew;
    int64_t expectedLength;
    std::vector<unsigned char> data;
    Outcome outcome;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_IsDeliveryPosted = false;
        isResponseNew = m_HasResponse && !m_IsResponseDelivered;
        m_IsResponseDelivered = m_HasResponse;
        expectedLength = m_ExpectedLength;
        data.swap(m_Pending);
        outcome = m_IsOutcomeDelivered ? Outcome::Running : m_Outcome;
        m_IsOutcomeDelivered = m_Outcome != Outcome::Running;
        error = m_Error;
    }
    // Each call may cancel the connection, which detaches the delegate.
    if (isResponseNew && m_Delegate)
        m_Delegate->DidReceiveResponse(expectedLength);
    if (!data.empty() && m_Delegate)
        m_Delegate->DidReceiveData(data.data(), data.size());
    if (outcome == Outcome::Finished && m_Delegate)
        m_Delegate->DidFinishLoading();
    else if (outcome == Outcome::Failed && m_Delegate)
        m_Delegate->DidFail(error);
}
