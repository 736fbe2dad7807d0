#pragma once
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Serialize/OxbelWebStream.h"

// Bytes that LZMA cannot shrink, the same for a given seed.
inline std::vector<unsigned char> NoiseBytes(size_t count, unsigned int seed)
{
    std::vector<unsigned char> bytes(count);
    unsigned int state = seed * 2654435761u + 1;
    for (unsigned char& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state);
    }
    return bytes;
}

// Feeds a whole stream in chunks of the given size and waits for its thread; the stream stays retained by
// the caller's holder.
inline void FeedAll(OxbelWebStream& stream, const std::vector<unsigned char>& bytes, size_t chunk = 1 << 30)
{
    for (size_t offset = 0; offset < bytes.size(); offset += chunk)
    {
        size_t length = std::min(chunk, bytes.size() - offset);
        stream.Feed(bytes.data() + offset, static_cast<int>(length), offset + length == bytes.size());
    }
    if (bytes.empty())
        stream.Feed(nullptr, 0, true);
    stream.StopThread();
}

// Polls until the condition holds or two seconds passed.
template <class Condition> bool WaitUntil(Condition condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

// Retains a stream for a test's scope.
class StreamHolder
{
public:
    explicit StreamHolder(const char* cacheURL = nullptr, int version = 0)
        : m_Stream(OxbelWebStream::Create(cacheURL, version))
    {
        m_Stream->Retain();
    }
    ~StreamHolder() { m_Stream->Release(); }
    StreamHolder(const StreamHolder&) = delete;
    StreamHolder& operator=(const StreamHolder&) = delete;
    OxbelWebStream* operator->() const { return m_Stream; }
    OxbelWebStream& operator*() const { return *m_Stream; }

private:
    OxbelWebStream* m_Stream;
};
