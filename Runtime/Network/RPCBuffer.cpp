/*
 * Keeps the calls in one vector in the order they were added. Add counts the sender's calls by
 * walking that vector, so there is no separate counter to keep in step when calls are removed.
 */
#include "Runtime/Network/RPCBuffer.h"

#include "Runtime/Network/NetworkLog.h"

size_t RPCBuffer::CountCallsOf(NetworkPlayer player) const
{
    size_t count = 0;
    for (const BufferedRPC& call : m_Calls)
        count += call.sender == player ? 1 : 0;
    return count;
}

bool RPCBuffer::Add(const char* name, NetworkPlayer sender, NetworkPlayer ownPlayer, int32_t limit,
                    const NetworkViewID& viewID, int group, const uint8_t* data, uint32_t bitCount)
{
    if (sender != ownPlayer)
    {
        const size_t held = CountCallsOf(sender);
        if (held >= static_cast<size_t>(limit))
        {
            m_Log.Error("Player %d holds %d buffered RPC calls, the most one player may: '%s' was not buffered", sender,
                        static_cast<int>(held), name);
            return false;
        }
    }
    BufferedRPC call;
    call.name = name;
    call.viewID = viewID;
    call.sender = sender;
    call.group = group;
    // Rounds up to whole bytes: 13 bits take (13 + 7) / 8 = 2. The exact bit count is not kept, so
    // a replay sends 16 bits.
    call.arguments.assign(data, data + (bitCount + 7) / 8);
    m_Calls.push_back(std::move(call));
    m_Log.Info("Added RPC '%s' to buffer.", name);
    return true;
}

void RPCBuffer::Remove(std::optional<NetworkPlayer> sender, NetworkPlayer player, const NetworkViewID& viewID,
                       uint32_t groupMask)
{
    const bool anyView = viewID == NetworkViewID::Unassigned();
    int removed = 0;
    for (auto call = m_Calls.begin(); call != m_Calls.end();)
    {
        // All the filters must agree. With sender 3, player -1 takes that sender's calls, while
        // player 5 takes none, since a call has one sender.
        const bool matches = (groupMask & GroupBit(call->group)) != 0 && (anyView || call->viewID == viewID) &&
                             (player == kNoPlayer || player == call->sender) &&
                             (!sender.has_value() || *sender == call->sender);
        if (!matches)
        {
            ++call;
            continue;
        }
        m_Log.Info("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", call->name.c_str(),
                   call->viewID.ToString().c_str(), call->sender, call->group);
        // erase returns the call after the removed one, so the loop must not advance here.
        call = m_Calls.erase(call);
        ++removed;
    }
    m_Log.Info("%d RPC function were removed with RemoveRPC", removed);
}
