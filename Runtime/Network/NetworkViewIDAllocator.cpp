/*
 * Tracks view-identifier batches. Batch b covers identifiers b*size through (b+1)*size-1. On the
 * server, m_BatchOwners is indexed by batch number and records each batch's player. A client lists
 * the batches it received and their free (first, count) ranges. FindOwner chooses between these
 * records by whether any own batch exists.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <algorithm>

#include "Runtime/Network/NetworkViewID.h"

void NetworkViewIDAllocator::Initialize(int batchSize, int minimumAvailable, int serverPlayer, int ownPlayer)
{
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_AvailableRanges.clear();
    // Keeps the batch size positive, because FindOwner divides by it.
    m_BatchSize = std::max(1, batchSize);
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_OutstandingRequests = 0;
}

bool NetworkViewIDAllocator::IsBatchInWireRange(uint64_t batch) const
{
    // For example, at size 50, batch 10737417 ends at ID 536870899 and fits; batch 10737418 would
    // end at 536870949, past the 29-bit maximum.
    uint64_t lastID = (batch + 1) * static_cast<uint64_t>(m_BatchSize) - 1;
    return lastID <= NetworkViewID::kMaxAllocatedID;
}

int NetworkViewIDAllocator::AllocateBatch(int player)
{
    // The next batch number is always the current count, so numbers are never reused.
    if (!IsBatchInWireRange(m_BatchOwners.size()))
        return -1;
    m_BatchOwners.push_back(player);
    return static_cast<int>(m_BatchOwners.size()) - 1;
}

int NetworkViewIDAllocator::CountBatchesOf(int player) const
{
    return static_cast<int>(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), player));
}

bool NetworkViewIDAllocator::AddBatch(uint32_t batch)
{
    // The check also keeps batch * size within 32 bits.
    if (!IsBatchInWireRange(batch))
        return false;
    m_OwnBatches.push_back(batch);
    uint32_t size = static_cast<uint32_t>(m_BatchSize);
    m_AvailableRanges.emplace_back(batch * size, size);
    return true;
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.IsScene())
        return m_ServerPlayer;
    uint32_t batch = id.m_ID / static_cast<uint32_t>(m_BatchSize);
    // With no own batches, the server's owner table is used, and a batch beyond it has no owner.
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : kNoOwner;
    bool isOwn = std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end();
    // On a client, an allocated identifier outside its own batches is attributed to the server.
    return isOwn ? m_OwnPlayer : m_ServerPlayer;
}
