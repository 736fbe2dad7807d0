#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct NetworkViewID;

// Hands out view-identifier batches and tells who owns an identifier. The server records which player got
// each batch; a client records the batches it received. Owned by the network manager; main thread only.
class NetworkViewIDAllocator
{
public:
    static constexpr int kDefaultBatchSize = 50;
    static constexpr int kDefaultMinimumAvailable = 100;

    NetworkViewIDAllocator() { Initialize(kDefaultBatchSize, kDefaultMinimumAvailable, 0, -1); }

    // Forgets every batch. A batch size below 1 is taken as 1.
    void Initialize(int batchSize, int minimumAvailable, int serverPlayer, int ownPlayer);

    // Server: a batch recorded as the player's: the lowest released batch that isReusable accepts (none when it is
    // not given), else the next new number; -1 when a new batch's identifiers would pass the largest number the
    // wire form carries.
    int AllocateBatch(int player, const std::function<bool(int batch)>& isReusable = {});
    // Server: the player's batches are nobody's (FindOwner answers -1) until they are handed out again.
    void ReleaseBatchesOf(int player);
    int CountBatchesOf(int player) const;
    // Client: records a received batch and makes its identifiers available; false (nothing recorded) for a
    // batch outside the wire range.
    bool AddBatch(uint32_t batch);
    // Scene identifiers belong to the server. On the server: the player the batch went to, -1 when it was never
    // handed out. On a client: this peer for its own batches, else the server.
    int FindOwner(const NetworkViewID& id) const;

    int GetBatchSize() const { return m_BatchSize; }
    int GetMinimumAvailable() const { return m_MinimumAvailable; }
    int GetOwnPlayer() const { return m_OwnPlayer; }
    int GetServerPlayer() const { return m_ServerPlayer; }
    const std::vector<uint32_t>& GetOwnBatches() const { return m_OwnBatches; }
    // (first identifier, count) pairs this peer may still hand out.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetAvailableRanges() const { return m_AvailableRanges; }
    int GetOutstandingRequests() const { return m_OutstandingRequests; }
    void SetOutstandingRequests(int count) { m_OutstandingRequests = count; }

private:
    static constexpr int kNoOwner = -1;

    bool IsBatchInWireRange(uint64_t batch) const;

    std::vector<int> m_BatchOwners;
    std::vector<uint32_t> m_OwnBatches;
    std::vector<std::pair<uint32_t, uint32_t>> m_AvailableRanges;
    int m_BatchSize = kDefaultBatchSize;
    int m_MinimumAvailable = kDefaultMinimumAvailable;
    int m_OutstandingRequests = 0;
    int m_OwnPlayer = -1;
    int m_ServerPlayer = 0;
};
