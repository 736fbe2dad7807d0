// Turns a web stream fed in chunks into decompressed files and published levels. Feed copies bytes
// into pooled fixed-size blocks under a block mutex. A per-stream thread takes full blocks in
// order, parses the header from the first, passes the rest to a memory or disk-cache decompressor,
// and finishes once all data is fed. Update, called on the main thread through UpdateWebStreams,
// counts the levels whose end offset has been decompressed, registers memory-held files with the
// persistent manager, and unlinks the stream when every level is ready. The last Release deletes
// the stream, which stops the thread and unloads the registered files.
#define OXBEL_LOG_FILE "Runtime/Serialize/OxbelWebStream"
#include "Runtime/Serialize/OxbelWebStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/CompressedFileStreamDiskCache.h"
#include "Runtime/Serialize/CompressedFileStreamMemory.h"
#include "Runtime/Serialize/PersistentManager.h"

const char* const kCantParseHeaderError = "Invalid Oxbel Web File (Can't parse header).";
const char* const kBadFileLengthError = "Bad file length.";

namespace
{
// Freed block buffers beyond this count are deleted instead of being kept for reuse.
const int kMaxPooledBlocks = 4;
// The thread re-checks for data and for stop at least this often, even without a notification.
const auto kPollInterval = std::chrono::milliseconds(50);

// The streams that still have levels to publish, and the free block buffers shared by all streams.
struct StreamGlobals
{
    Mutex streamMutex; // guards streams and every stream's reference count
    std::vector<OxbelWebStream*> streams;
    Mutex poolMutex;
    std::vector<unsigned char*> pool;

    ~StreamGlobals()
    {
        for (unsigned char* buffer : pool)
            delete[] buffer;
    }
};

StreamGlobals& Globals()
{
    static StreamGlobals globals;
    return globals;
}

unsigned char* TakePooledBuffer()
{
    StreamGlobals& globals = Globals();
    {
        Mutex::AutoLock lock(globals.poolMutex);
        if (!globals.pool.empty())
        {
            unsigned char* buffer = globals.pool.back();
            globals.pool.pop_back();
            return buffer;
        }
    }
    // Allocated outside the pool lock, so other streams returning buffers are not held up by it.
    return new unsigned char[OxbelWebStream::kBlockSize];
}

void ReturnPooledBuffer(unsigned char* buffer)
{
    StreamGlobals& globals = Globals();
    {
        Mutex::AutoLock lock(globals.poolMutex);
        if (static_cast<int>(globals.pool.size()) < kMaxPooledBlocks)
        {
            globals.pool.push_back(buffer);
            return;
        }
    }
    delete[] buffer;
}
} // namespace

OxbelWebStream* OxbelWebStream::Create(const char* cacheURL, int cacheVersion)
{
    OxbelWebStream* stream = new OxbelWebStream(cacheURL, cacheVersion);
    // The thread is started before the stream enters the global list that UpdateWebStreams walks.
    stream->m_Thread.Run(&DecompressionThread, stream);
    StreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.streamMutex);
    globals.streams.push_back(stream);
    // Marks the stream for Unlink, which removes it once and ignores later calls.
    stream->m_IsListed = true;
    return stream;
}

OxbelWebStream::OxbelWebStream(const char* cacheURL, int cacheVersion)
{
    if (cacheURL)
        m_Decompressor = std::make_unique<CompressedFileStreamDiskCache>(cacheURL, cacheVersion);
    else
        m_Decompressor = std::make_unique<CompressedFileStreamMemory>();
}

OxbelWebStream::~OxbelWebStream()
{
    {
        std::lock_guard<std::mutex> lock(m_WakeMutex);
        // Set under the wait mutex, so a thread between checking its predicate and waiting cannot
        // miss the wake-up.
        m_Stop.store(true, std::memory_order_release);
    }
    m_WakeCondition.notify_all();
    m_Thread.WaitForExit(true);
    // Registered files read from the blocks that are freed with the decompressor.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        for (const std::string& path : m_LoadedPaths)
            manager->UnloadStream(path);
    m_Decompressor.reset();
    // Blocks the thread never took still hold pooled buffers; they go back to the pool after the
    // decompressor is gone.
    for (Block& block : m_Blocks)
        ReturnPooledBuffer(block.buffer);
}

void OxbelWebStream::Retain()
{
    Mutex::AutoLock lock(Globals().streamMutex);
    ++m_RefCount;
}

void OxbelWebStream::Release()
{
    {
        Mutex::AutoLock lock(Globals().streamMutex);
        // The last release unlists the stream before deleting it, so no update picks it up
        // afterwards.
        if (--m_RefCount > 0)
            return;
        Unlink();
    }
    // Joining the thread under the global lock would stall every other stream's update meanwhile.
    delete this;
}

void OxbelWebStream::Unlink()
{
    StreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.streamMutex);
    if (!m_IsListed)
        return;
    globals.streams.erase(std::find(globals.streams.begin(), globals.streams.end(), this));
    m_IsListed = false;
}

void OxbelWebStream::Feed(const unsigned char* bytes, int length, bool last)
{
    while (length > 0)
    {
        Block* block;
        {
            Mutex::AutoLock lock(m_BlocksMutex);
            // A new buffer is started when the list is empty or its last block is full; otherwise
            // the partly used last block is filled further.
            if (m_Blocks.empty() || m_Blocks.back().used.load(std::memory_order_relaxed) == kBlockSize)
                m_Blocks.emplace_back(TakePooledBuffer());
            block = &m_Blocks.back();
        }
        // The feeder alone writes the last, unfull block; the thread takes it only once it is full or all data
        // was fed, and the release store publishes the copied bytes with the new size.
        int used = block->used.load(std::memory_order_relaxed);
        // E.g. with 30 bytes of room in the block and 100 to feed: 30 go here, and the loop takes
        // a new block for the other 70.
        int piece = std::min(length, kBlockSize - used);
        memcpy(block->buffer + used, bytes, static_cast<size_t>(piece));
        block->used.store(used + piece, std::memory_order_release);
        bytes += piece;
        length -= piece;
    }
    // Set after every byte is stored, so a thread that sees it also sees every final block size.
    if (last)
        m_AllDataFed.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_WakeMutex);
        // Kept under the wait mutex, so the thread can tell that a feed arrived after its last
        // look.
        ++m_FeedCount;
    }
    m_WakeCondition.notify_all();
}

std::list<int> OxbelWebStream::GetQueuedBlockSizes()
{
    Mutex::AutoLock lock(m_BlocksMutex);
    std::list<int> sizes;
    for (const Block& block : m_Blocks)
        sizes.push_back(block.used.load(std::memory_order_acquire));
    return sizes;
}

void* OxbelWebStream::DecompressionThread(void* self)
{
    static_cast<OxbelWebStream*>(self)->RunDecompression();
    return nullptr;
}

void OxbelWebStream::RunDecompression()
{
    while (!m_Stop.load(std::memory_order_acquire))
    {
        // Read before blocks are taken: a feed that arrives during decoding changes the count, so
        // the wait below returns at once.
        int feedCount = GetFeedCount();
        bool allDataFed = m_AllDataFed.load(std::memory_order_acquire);
        unsigned char* buffer;
        int used;
        // Blocks are decoded in feed order; the loop stops at a partial block unless all data was
        // fed.
        while (TakeBlock(allDataFed, buffer, used))
        {
            DecodeBlock(buffer, used);
            ReturnPooledBuffer(buffer);
            if (IsDone())
                return;
        }
        // With everything fed and every block decoded, the stream is completed or failed exactly
        // once here.
        if (allDataFed && !IsDone())
        {
            bool empty;
            {
                Mutex::AutoLock lock(m_BlocksMutex);
                empty = m_Blocks.empty();
            }
            if (empty)
                return FinishDecompression();
        }
        WaitForData(feedCount);
    }
}

bool OxbelWebStream::TakeBlock(bool allDataFed, unsigned char*& buffer, int& used)
{
    Mutex::AutoLock lock(m_BlocksMutex);
    if (m_Blocks.empty())
        return false;
    used = m_Blocks.front().used.load(std::memory_order_acquire);
    // A partly filled front block can still grow, so it is taken only after the last feed.
    if (used < kBlockSize && !allDataFed)
        return false;
    buffer = m_Blocks.front().buffer;
    m_Blocks.pop_front();
    return true;
}

int OxbelWebStream::GetFeedCount()
{
    std::lock_guard<std::mutex> lock(m_WakeMutex);
    return m_FeedCount;
}

void OxbelWebStream::WaitForData(int feedCountSeen)
{
    std::unique_lock<std::mutex> lock(m_WakeMutex);
    m_WakeCondition.wait_for(lock, kPollInterval,
                             [&] { return m_FeedCount != feedCountSeen || m_Stop.load(std::memory_order_acquire); });
}

void OxbelWebStream::EndWithError(const char* message)
{
    const char* none = nullptr;
    // Only the first error is kept; later calls still stop the thread and mark the stream done.
    m_Error.compare_exchange_strong(none, message, std::memory_order_acq_rel);
    m_Stop.store(true, std::memory_order_release);
    m_Done.store(true, std::memory_order_release);
}

void OxbelWebStream::DecodeBlock(unsigned char* buffer, int used)
{
    const unsigned char* body = buffer;
    int length = used;
    // The first block taken carries the header; its headerSize bytes are skipped and the rest is
    // body.
    if (!IsHeaderParsed())
    {
        // The header must lie within the first block.
        if (ParseOxbelWebHeader(m_Header, buffer, buffer + used) != kOxbelWebParsed)
            return EndWithError(kCantParseHeaderError);
        // Published with release, so Update on the main thread reads a complete header once it
        // sees this flag.
        m_HeaderParsed.store(true, std::memory_order_release);
        body += m_Header.headerSize;
        length -= static_cast<int>(m_Header.headerSize);
    }
    if (length > 0)
        m_Decompressor->Process(body, length);
    if (const char* error = m_Decompressor->GetError())
        return EndWithError(error);
    // Counts compressed body bytes only, never the header.
    m_BytesProcessed.fetch_add(std::max(length, 0), std::memory_order_release);
}

void OxbelWebStream::FinishDecompression()
{
    CompressedFileStream& decompressor = *m_Decompressor;
    // A stream that failed stores nothing (a cache entry of a broken download must not appear), and neither does
    // one shorter than its level table: the levels past its end would wait forever.
    if (GetError() || !decompressor.IsDecoderReady() ||
        decompressor.GetDecompressedBytes() != decompressor.GetUncompressedSize() ||
        !HoldsEveryLevel(decompressor.GetDecompressedBytes()))
        return EndWithError(kBadFileLengthError);
    // Finish runs only after every check above passes, and an error of its own still fails the
    // stream.
    decompressor.Finish();
    if (const char* error = decompressor.GetError())
        return EndWithError(error);
    m_Done.store(true, std::memory_order_release);
}

bool OxbelWebStream::HoldsEveryLevel(int decompressedBytes) const
{
    // E.g. level offsets 1000 and 5000 with 4000 bytes decompressed: false, because the second
    // level is not covered.
    return std::all_of(m_Header.levels.begin(), m_Header.levels.end(),
                       [&](const auto& level) { return level.second <= static_cast<unsigned int>(decompressedBytes); });
}

void OxbelWebStream::Update()
{
    if (GetError() || !IsHeaderParsed())
        return;
    int levelCount = static_cast<int>(m_Header.levels.size());
    if (m_LevelsReady == levelCount)
        return;
    int decompressed = m_Decompressor->GetDecompressedBytes();
    int ready = m_LevelsReady;
    // Counts on from the first unpublished level and stops at the first whose offset is not yet
    // decompressed; e.g. offsets 1000, 5000 and 9000 with 6000 decompressed move ready from 0 to
    // 2.
    while (ready < levelCount &&
           m_Header.levels[static_cast<size_t>(ready)].second <= static_cast<unsigned int>(decompressed))
        ++ready;
    if (ready == m_LevelsReady)
        return;
    // A disk-cache stream publishes levels only after the thread has finished; until then ready is
    // recomputed on every update.
    if (m_Decompressor->IsDiskCache())
    {
        // Cached files are readable only once the entry is complete and in place.
        if (!IsDone())
            return;
    }
    else
    {
        // The thread may have finished already: the directory's error must end the stream here.
        if (!static_cast<CompressedFileStreamMemory&>(*m_Decompressor).UpdateDirectory())
            return EndWithError(m_Decompressor->GetError());
        if (m_RegisterFiles)
            RegisterPublishedFiles();
    }
    // Advanced only after the directory and registration step or the completion check above, so a
    // level never counts as ready earlier.
    m_LevelsReady = ready;
    // Playable from the minimum level count on; e.g. a minimum of 1 makes the stream playable once
    // level 0 is covered.
    m_Playable = m_LevelsReady >= static_cast<int>(m_Header.minimumLevelCount);
    // A fully published stream leaves the global list, so UpdateWebStreams stops visiting it.
    if (m_LevelsReady == levelCount)
        Unlink();
}

void OxbelWebStream::RegisterPublishedFiles()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (!manager)
        return;
    const auto& memory = static_cast<CompressedFileStreamMemory&>(*m_Decompressor);
    // The manager's lock is held across the whole registration pass.
    manager->Lock();
    for (const auto& file : memory.GetFiles())
    {
        // Each file is tried once: a damaged one is reported when it is refused, not again at every level.
        if (!m_TriedPaths.insert(file.first).second || manager->IsStreamLoaded(file.first))
            continue;
        int start = file.second.start;
        int end = file.second.end;
        std::vector<unsigned char*> blocks = memory.GetBlocks(end);
        // Asset files align their data to 4 bytes of the position they are read at: a file placed at an
        // unaligned offset is read from a copy of its own.
        if (start % 4 != 0)
        {
            // E.g. start 6, end 250006: the copy covers 250000 bytes in memory-sized blocks, and
            // the file then runs from 0 to 250000 in them.
            blocks = CopyToOwnBlocks(start, end);
            end -= start;
            start = 0;
        }
        // Only files the manager accepted are remembered, to be unloaded when the stream is
        // destroyed.
        if (manager->LoadMemoryBlockStream(file.first, blocks, start, end))
            m_LoadedPaths.push_back(file.first);
    }
    manager->Unlock();
}

std::vector<unsigned char*> OxbelWebStream::CopyToOwnBlocks(int start, int end)
{
    const auto& memory = static_cast<CompressedFileStreamMemory&>(*m_Decompressor);
    std::vector<unsigned char*> blocks;
    for (int position = start; position < end; position += CompressedFileStreamMemory::kBlockSize)
    {
        // The copies are owned by the stream, so they live as long as the stream that registered
        // the file.
        m_CopiedBlocks.emplace_back(new unsigned char[CompressedFileStreamMemory::kBlockSize]);
        int count = std::min(end - position, CompressedFileStreamMemory::kBlockSize);
        // The last block may be only partly filled, when end minus position is below the block
        // size.
        memory.CopyDecompressed(position, count, m_CopiedBlocks.back().get());
        blocks.push_back(m_CopiedBlocks.back().get());
    }
    return blocks;
}

void OxbelWebStream::StopThread()
{
    m_Thread.WaitForExit(false);
    // Publishes whatever levels the thread's output already covers.
    Update();
}

void UpdateWebStreams()
{
    StreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.streamMutex);
    // An update may unlink its stream; none is destroyed while the lock is held.
    std::vector<OxbelWebStream*> streams = globals.streams;
    for (OxbelWebStream* stream : streams)
        stream->Update();
}

int GetActiveWebStreamCount()
{
    StreamGlobals& globals = Globals();
    Mutex::AutoLock lock(globals.streamMutex);
    return static_cast<int>(globals.streams.size());
}
