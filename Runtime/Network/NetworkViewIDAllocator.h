#pragma once
#include <cstdint>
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

    // Server: the next new batch number, recorded as the player's; -1 when its identifiers would pass the largest
    // number the wire form carries. A batch is never handed out twice while the server runs, not even one of a
    // player who left, so that a late state or call naming an old view cannot reach a new player's object.
    int AllocateBatch(int player);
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
