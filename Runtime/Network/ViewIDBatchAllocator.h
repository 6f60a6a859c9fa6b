#pragma once

#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewID.h"

// Hands out allocated view IDs in batches. The server owns batch 0 and gives each further batch
// to one player, recording who holds it, so that every peer can create objects without asking
// first and anyone can tell who owns an ID. Batch b covers the IDs b x size to b x size +
// size - 1; ID 0 is never handed out.
class ViewIDBatchAllocator
{
public:
    static constexpr int32_t kDefaultBatchSize = 50;
    static constexpr int32_t kDefaultMinimum = 100;

    // Empties every sequence and the outstanding count. A batch size below 1 is taken as 1.
    void Reset(int32_t batchSize, int32_t minimum, NetworkPlayer serverPlayer, NetworkPlayer ownPlayer);

    // Server: records the player as the next batch's owner and returns its index; -1, nothing
    // recorded, when the batch's IDs would pass the largest allocated ID.
    int32_t AllocateBatch(NetworkPlayer player);
    // Adds the batch's IDs to the free ranges (batch 0 without ID 0). False, nothing added, for
    // a batch outside the allocated IDs.
    bool FeedBatch(int32_t batch);
    // Client: a batch the server gave this peer; false as FeedBatch.
    bool ReceiveBatch(int32_t batch);
    // The next free ID, or the unassigned ID when none is free.
    NetworkViewID TakeID();
    // How many batches to ask for so that the free IDs, counting the outstanding batches, reach
    // the minimum.
    int32_t BatchesNeeded() const;
    // A scene ID belongs to the server. Before a client holds batches (and always on the server)
    // the owner is the batch's recorded owner, or -1 past the last batch handed out; a client
    // that holds batches owns those and takes every other ID for the server's.
    NetworkPlayer GetOwner(const NetworkViewID& id) const;
    // Batches handed to the player (server side).
    int32_t CountBatchesOf(NetworkPlayer player) const;

    void SetMinimum(int32_t minimum) { m_Minimum = minimum; }
    int32_t GetMinimum() const { return m_Minimum; }
    int32_t GetBatchSize() const { return m_BatchSize; }
    void AddOutstanding(int32_t count) { m_Outstanding += count; }
    void ReceivedOutstanding() { --m_Outstanding; }
    int32_t GetOutstanding() const { return m_Outstanding; }
    // IDs free to hand out now.
    int64_t GetFreeCount() const;

private:
    bool IsValidBatch(int64_t batch) const;

    struct FreeRange
    {
        uint32_t first;
        int32_t count;
    };

    NetKit::NetVector<NetworkPlayer> m_BatchOwners;
    NetKit::NetVector<int32_t> m_ReceivedBatches;
    NetKit::NetVector<FreeRange> m_FreeRanges;
    int32_t m_BatchSize = kDefaultBatchSize;
    int32_t m_Minimum = kDefaultMinimum;
    int32_t m_Outstanding = 0;
    NetworkPlayer m_OwnPlayer = kNoPlayer;
    NetworkPlayer m_ServerPlayer = kServerPlayer;
};
