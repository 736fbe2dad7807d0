#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Receives the events of one URL connection, on the main run loop's thread, in this order: the response (once),
// pieces of its body, then either the end or a failure. After URLConnection::Cancel nothing more arrives.
class URLConnectionDelegate
{
public:
    // The final response's headers arrived; expectedLength is its body's length in bytes, -1 when unknown.
    virtual void DidReceiveResponse(int64_t expectedLength) = 0;
    virtual void DidReceiveData(const unsigned char* bytes, size_t size) = 0;
    virtual void DidFinishLoading() = 0;
    // The transfer failed (no answer, a refused certificate, an aborted body...); description says why.
    virtual void DidFail(const std::string& description) = 0;

protected:
    ~URLConnectionDelegate() = default;
};
