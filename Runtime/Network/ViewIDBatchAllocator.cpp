/*
 * Splits the allocated view IDs into batches of equal size, tracks who owns each batch and hands
 * out single IDs from those fed to this peer. On the server AllocateBatch picks an index and
 * records its owner; on a client ReceiveBatch takes an index given by the server. FeedBatch turns
 * an index into a free range, which TakeID uses up from the front. Whether m_ReceivedBatches is
 * empty decides if GetOwner answers from the server's records or from the client's view.
 */
#include "Runtime/Network/ViewIDBatchAllocator.h"

#include <algorithm>

void ViewIDBatchAllocator::Reset(int32_t batchSize, int32_t minimum, NetworkPlayer serverPlayer,
                                 NetworkPlayer ownPlayer)
{
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_FreeRanges.clear();
    // GetOwner and BatchesNeeded divide by the batch size, so it must not be 0.
    m_BatchSize = std::max(batchSize, 1);
    m_Minimum = minimum;
    m_Outstanding = 0;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
}

bool ViewIDBatchAllocator::IsValidBatch(int64_t batch) const
{
    // The last ID of the batch must fit, computed in 64 bits so that a large index cannot
    // overflow. With size 50, batch 1 ends at (1 + 1) * 50 - 1 = 99.
    return batch >= 0 && (batch + 1) * m_BatchSize - 1 <= int64_t(NetworkViewID::kMaxAllocatedID);
}

int32_t ViewIDBatchAllocator::AllocateBatch(NetworkPlayer player)
{
    if (!IsValidBatch(int64_t(m_BatchOwners.size())))
        return -1;
    m_BatchOwners.push_back(player);
    return static_cast<int32_t>(m_BatchOwners.size() - 1);
}

bool ViewIDBatchAllocator::FeedBatch(int32_t batch)
{
    if (!IsValidBatch(batch))
        return false;
    // With size 50, batch 2 gives 100 to 149 and batch 0 gives 1 to 49. Batch 0 of size 1 holds
    // only ID 0, so it adds no range but still counts as success.
    const uint32_t first = static_cast<uint32_t>(batch) * static_cast<uint32_t>(m_BatchSize);
    if (first != 0)
        m_FreeRanges.push_back({first, m_BatchSize});
    else if (m_BatchSize > 1)
        m_FreeRanges.push_back({1, m_BatchSize - 1});
    return true;
}

bool ViewIDBatchAllocator::ReceiveBatch(int32_t batch)
{
    if (!FeedBatch(batch))
        return false;
    // The first entry here switches GetOwner to the client's view, so a server feeds its own
    // batches through FeedBatch instead.
    m_ReceivedBatches.push_back(batch);
    return true;
}

NetworkViewID ViewIDBatchAllocator::TakeID()
{
    if (m_FreeRanges.empty())
        return NetworkViewID::Unassigned();
    FreeRange& range = m_FreeRanges.front();
    NetworkViewID id;
    id.SetAllocatedID(range.first);
    ++range.first;
    // Empty ranges are removed at once, so the front range has an ID left whenever the list is not
    // empty. The reference range is invalid after the erase.
    if (--range.count == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    return id;
}

int64_t ViewIDBatchAllocator::GetFreeCount() const
{
    int64_t free = 0;
    for (const FreeRange& range : m_FreeRanges)
        free += range.count;
    return free;
}

int32_t ViewIDBatchAllocator::BatchesNeeded() const
{
    const int64_t free = GetFreeCount() + int64_t(m_BatchSize) * m_Outstanding;
    if (free >= m_Minimum)
        return 0;
    // The shortfall divided by the batch size, rounded up. With minimum 100, size 50 and 49 free
    // IDs, 51 are missing: (51 - 1) / 50 + 1 = 2 batches.
    return static_cast<int32_t>((m_Minimum - free - 1) / m_BatchSize + 1);
}

NetworkPlayer ViewIDBatchAllocator::GetOwner(const NetworkViewID& id) const
{
    if (id.IsSceneID())
        return m_ServerPlayer;
    const uint32_t batch = id.GetIDValue() / static_cast<uint32_t>(m_BatchSize);
    if (m_ReceivedBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : kNoPlayer;
    const bool mine =
        std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), static_cast<int32_t>(batch)) !=
        m_ReceivedBatches.end();
    return mine ? m_OwnPlayer : m_ServerPlayer;
}

int32_t ViewIDBatchAllocator::CountBatchesOf(NetworkPlayer player) const
{
    return static_cast<int32_t>(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), player));
}
