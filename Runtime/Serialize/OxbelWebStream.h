#pragma once
#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Serialize/OxbelWebHeader.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

class CompressedFileStream;

// Reads a web stream file (OxbelWebHeader, then an LZMA body holding a directory and contained files) while it
// arrives. The feeder hands over bytes with Feed (any one thread); the stream's decompression thread decodes
// them into its CompressedFileStream; the main thread's per-frame UpdateWebStreams publishes each level whose
// share of the decompressed data is complete (optionally registering its files with the persistent manager, so
// levels load from the decompressed blocks in place). Reference counted under the global stream lock; the
// creator retains it after Create.
class OxbelWebStream
{
public:
    static constexpr int kBlockSize = 0x20000;

    // Starts a stream: a disk-cache decompressor writing the entry of cacheURL and cacheVersion into the current
    // web cache when cacheURL is given, else an in-memory one. The thread runs and the stream is in the global
    // list on return, with a reference count of 0.
    static OxbelWebStream* Create(const char* cacheURL, int cacheVersion);

    void Retain();
    // The last release destroys the stream: its thread uses up the blocks it holds and is joined, outside the
    // global lock.
    void Release();

    // Appends bytes; last marks the end of the data.
    void Feed(const unsigned char* bytes, int length, bool last);
    // Main thread: publishes the levels whose data is complete.
    void Update();
    // Main thread: waits until the decompression thread has used up all data (once all is fed) or failed, then
    // updates once.
    void StopThread();
    void SetThreadPriority(int kind) { m_Thread.SetPriority(kind); }
    // Main thread, before data arrives: published files become streams of the persistent manager. They are
    // unloaded again when the stream is destroyed, since they read from its blocks.
    void SetRegisterFiles(bool registerFiles) { m_RegisterFiles = registerFiles; }

    const char* GetError() const { return m_Error.load(std::memory_order_acquire); }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    bool IsPlayable() const { return m_Playable; }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    int GetLevelsReady() const { return m_LevelsReady; }
    // Body bytes handed to the decompressor so far.
    int GetBytesProcessed() const { return m_BytesProcessed.load(std::memory_order_acquire); }
    // Valid once the header is parsed.
    const OxbelWebHeader& GetHeader() const { return m_Header; }
    CompressedFileStream& GetDecompressor() { return *m_Decompressor; }
    // The current blocks' used sizes, oldest first (tests of the feeding).
    std::list<int> GetQueuedBlockSizes();

private:
    struct Block
    {
        explicit Block(unsigned char* data) : buffer(data) {}
        std::atomic<int> used{0};
        unsigned char* buffer;
    };

    OxbelWebStream(const char* cacheURL, int cacheVersion);
    ~OxbelWebStream();
    static void* DecompressionThread(void* self);
    void RunDecompression();
    // Takes the oldest block that may be decoded now; false when there is none (yet).
    bool TakeBlock(bool allDataFed, unsigned char*& buffer, int& used);
    void DecodeBlock(unsigned char* buffer, int used);
    void FinishDecompression();
    // Whether every level of the header ends within that many decompressed bytes.
    bool HoldsEveryLevel(int decompressedBytes) const;
    int GetFeedCount();
    // Sleeps until more data is fed, the stream stops, or the poll interval passed.
    void WaitForData(int feedCountSeen);
    // Either thread: records the error unless one came first, and ends decompression.
    void EndWithError(const char* message);
    void RegisterPublishedFiles();
    std::vector<unsigned char*> CopyToOwnBlocks(int start, int end);
    void Unlink();

    int m_LevelsReady = 0;
    int m_RefCount = 0;
    std::atomic<int> m_BytesProcessed{0};
    bool m_RegisterFiles = false;
    bool m_Playable = false;
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_AllDataFed{false};
    std::atomic<bool> m_Done{false};
    std::atomic<const char*> m_Error{nullptr};
    OxbelWebHeader m_Header;
    Thread m_Thread;
    bool m_IsListed = false;
    std::unique_ptr<CompressedFileStream> m_Decompressor;
    std::list<Block> m_Blocks;
    Mutex m_BlocksMutex;
    // Wakes the decompression thread early when data arrives; it polls every 0.05 s otherwise.
    std::mutex m_WakeMutex;
    std::condition_variable m_WakeCondition;
    int m_FeedCount = 0; // Feed calls so far, under m_WakeMutex
    // Published files offered to the persistent manager, and those it took.
    std::set<std::string> m_TriedPaths;
    std::vector<std::string> m_LoadedPaths;
    std::vector<std::unique_ptr<unsigned char[]>> m_CopiedBlocks;
};

// Main thread, once per frame: updates every stream that still has levels to publish.
void UpdateWebStreams();
// Streams that still have levels to publish.
int GetActiveWebStreamCount();

extern const char* const kCantParseHeaderError;
extern const char* const kBadFileLengthError;
