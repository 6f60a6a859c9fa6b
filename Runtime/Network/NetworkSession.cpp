/*
 * Keeps the state of one game session: the player table, this side's own player number and the
 * group masks that filter traffic. BeginServer or BeginClient opens a session; EndClient drops the
 * connection state and the table, while Reset also clears the numbering, password, level prefix
 * and slots. Lookups search the table from the front and hand out pointers into it, which hold
 * only until the table next changes. AllocateInitIndex gives a player a slot in the bits of the
 * views, and RemovePlayer frees that slot for the next one.
 */
#include "Runtime/Network/NetworkSession.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Network/NetworkLog.h"

namespace
{
// The bit a script's group switch sets or clears: the group is taken by its low byte, so 256 is
// group 0 while 32 to 255 name no group.
uint32_t SwitchedGroupBit(int group)
{
    return GroupBit(static_cast<uint8_t>(group));
}
}

void NetworkSession::BeginServer()
{
    // The server takes number 0 for itself and adds no record of its own, so the table starts
    // without it.
    m_PlayerID = kServerPlayer;
    m_LastPlayerID = 0;
    m_SendingGroups = kAllGroups;
    m_PeerType = kPeerServer;
}

void NetworkSession::BeginClient(NetworkPlayer ownPlayer, const NetworkPlayerRecord& server)
{
    m_PlayerID = ownPlayer;
    // On a client the table gets the server's record here, which lets the same lookups by address
    // and number work on both sides.
    m_Players.push_back(server);
    m_PeerType = kPeerClient;
    m_SendingGroups = kAllGroups;
}

void NetworkSession::EndClient()
{
    m_PeerType = kPeerDisconnected;
    m_Players.clear();
}

void NetworkSession::Reset()
{
    m_Players.clear();
    m_PeerType = kPeerDisconnected;
    m_MessageQueueRunning = true;
    // No group is sent while disconnected; BeginServer and BeginClient open all of them again.
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = NetKit::PeerAddress::Unassigned();
    m_ConnectPassword.clear();
    m_PlayerID = kNoPlayer;
    m_LastPlayerID = 0;
    m_DirectConnectPending = false;
    m_InitIndices.Resize(0);
}

std::vector<NetworkPlayer> NetworkSession::GetConnectionIDs() const
{
    std::vector<NetworkPlayer> players;
    players.reserve(m_Players.size());
    for (const NetworkPlayerRecord& record : m_Players)
        players.push_back(record.playerID);
    return players;
}

// Null when no record matches, which includes an empty table. The pointer goes into the vector, so
// don't keep it across adding or removing a player.
const NetworkPlayerRecord* NetworkSession::FindPlayerByAddress(const NetKit::PeerAddress& address) const
{
    const auto found = std::find_if(m_Players.begin(), m_Players.end(),
                                    [&address](const NetworkPlayerRecord& record) { return record.address == address; });
    return found != m_Players.end() ? &*found : nullptr;
}

const NetworkPlayerRecord* NetworkSession::FindPlayerByID(NetworkPlayer player) const
{
    const auto found = std::find_if(m_Players.begin(), m_Players.end(),
                                    [player](const NetworkPlayerRecord& record) { return record.playerID == player; });
    return found != m_Players.end() ? &*found : nullptr;
}

NetworkPlayerRecord* NetworkSession::FindRecordByAddress(const NetKit::PeerAddress& address)
{
    return const_cast<NetworkPlayerRecord*>(FindPlayerByAddress(address));
}

NetworkPlayer NetworkSession::GetPlayerIDFromAddress(const NetKit::PeerAddress& address) const
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(address);
    return record != nullptr ? record->playerID : kNoPlayer;
}

NetKit::PeerAddress NetworkSession::GetPlayerAddress(NetworkPlayer player) const
{
    const NetworkPlayerRecord* const record = FindPlayerByID(player);
    return record != nullptr ? record->address : NetKit::PeerAddress::Unassigned();
}

void NetworkSession::RemovePlayer(const NetworkPlayerRecord& record)
{
    // The range check matters on a client, where the server's record has index 0 but no slot need
    // have been allocated.
    if (record.initIndex >= 0 && static_cast<size_t>(record.initIndex) < m_InitIndices.BitCount())
        m_InitIndices.Assign(static_cast<size_t>(record.initIndex), false);
    // The record must be an element of m_Players itself, not a copy, since its position is
    // computed from its address. The slot is freed first because after the erase the reference no
    // longer names this player.
    m_Players.erase(m_Players.begin() + (&record - m_Players.data()));
}

// Hands out the lowest free slot, or appends one. With slots 0 and 2 taken it returns 1; with 0, 1
// and 2 taken it grows the set and returns 3.
int32_t NetworkSession::AllocateInitIndex(const NetworkViewInterface::ViewList& allViews)
{
    for (size_t bit = 0; bit < m_InitIndices.BitCount(); ++bit)
    {
        if (m_InitIndices.Test(bit))
            continue;
        m_InitIndices.Assign(bit, true);
        const int32_t index = static_cast<int32_t>(bit);
        for (NetworkViewInterface::Node* node = allViews.Begin(); node != allViews.End(); node = node->GetNext())
        {
            // A reused slot may still carry the marks of the player who had it before. Without
            // clearing them, a view would count its initial state as already sent to the newcomer.
            node->GetOwner()->SetInitialStateSent(index, false);
            node->GetOwner()->SetScopeIndex(index, true);
        }
        return index;
    }
    const int32_t index = static_cast<int32_t>(m_InitIndices.BitCount());
    m_InitIndices.Resize(m_InitIndices.BitCount() + 1, true);
    for (NetworkViewInterface::Node* node = allViews.Begin(); node != allViews.End(); node = node->GetNext())
        node->GetOwner()->SetScopeIndex(index, true);
    return index;
}

void NetworkSession::SetReceivingEnabled(NetworkPlayer player, int group, bool enabled)
{
    NetworkPlayerRecord* const record = const_cast<NetworkPlayerRecord*>(FindPlayerByID(player));
    if (record == nullptr)
    {
        m_Log.Error("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    const uint32_t bit = SwitchedGroupBit(group);
    // Group 3 has bit 8, so disabling it turns 0xFFFFFFFF into 0xFFFFFFF7. A number that names no
    // group gives bit 0 and leaves the mask as it was.
    record->receiveGroups = enabled ? (record->receiveGroups | bit) : (record->receiveGroups & ~bit);
}

// Changes the session-wide mask only; the sendGroups of the single players stay as they are.
void NetworkSession::SetSendingEnabledGlobal(int group, bool enabled)
{
    const uint32_t bit = SwitchedGroupBit(group);
    m_SendingGroups = enabled ? (m_SendingGroups | bit) : (m_SendingGroups & ~bit);
}

void NetworkSession::SetSendingEnabledForPlayer(NetworkPlayer player, int group, bool enabled)
{
    NetworkPlayerRecord* const record = const_cast<NetworkPlayerRecord*>(FindPlayerByID(player));
    if (record == nullptr)
    {
        m_Log.Error("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    m_Log.Info(enabled ? "Enabling sending group %d for player %d" : "Disabling sending group %d for player %d", group,
               player);
    const uint32_t bit = SwitchedGroupBit(group);
    record->sendGroups = enabled ? (record->sendGroups | bit) : (record->sendGroups & ~bit);
}

bool NetworkSession::IsPlayerReceivingGroup(const NetKit::PeerAddress& address, int group) const
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(address);
    // An unknown address receives nothing, and a group outside 0 to 31 selects no bit, so both
    // answer false.
    return record != nullptr && (record->receiveGroups & GroupBit(group)) != 0;
}

bool NetworkSession::IsPlayerSendingGroup(const NetKit::PeerAddress& address, int group) const
{
    const NetworkPlayerRecord* const record = FindPlayerByAddress(address);
    if (record == nullptr)
    {
        m_Log.Info("NetworkPlayer instance not found for address %s, probably not connected",
                   address.ToString().c_str());
        return false;
    }
    // Looks at the player's own mask alone; m_SendingGroups plays no part in this answer.
    return (record->sendGroups & GroupBit(group)) != 0;
}
