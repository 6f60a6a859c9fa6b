#pragma once

#include <cstdint>
#include <vector>

#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkTypes.h"
#include "Runtime/Network/NetworkViewInterface.h"
#include "Runtime/Utilities/EngineString.h"

class NetworkLog;

// The network manager's session: whether this peer serves or is a client, its own player ID,
// the player table with each player's slot in the views' per-player bits and group masks, the
// server it joins and the level prefix and message queue of the running game.
class NetworkSession
{
public:
    typedef std::vector<NetworkPlayerRecord, stl_allocator<NetworkPlayerRecord, kMemNetwork>> PlayerTable;

    explicit NetworkSession(const NetworkLog& log) : m_Log(log) {}

    NetworkPeerType GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kPeerServer; }
    bool IsClient() const { return m_PeerType == kPeerClient; }
    NetworkPlayer GetPlayerID() const { return m_PlayerID; }
    // A server's start: player 0, no clients numbered yet, every group sending.
    void BeginServer();
    // A client's welcome: its own ID, the server's record, every group sending.
    void BeginClient(NetworkPlayer ownPlayer, const NetworkPlayerRecord& server);
    // The server has gone: no peer type, no players.
    void EndClient();
    // Back to a peer that is not connected, with the queue running and no server.
    void Reset();

    // Players.
    const PlayerTable& GetPlayers() const { return m_Players; }
    std::vector<NetworkPlayer> GetConnectionIDs() const;
    const NetworkPlayerRecord* FindPlayerByAddress(const NetKit::PeerAddress& address) const;
    const NetworkPlayerRecord* FindPlayerByID(NetworkPlayer player) const;
    NetworkPlayerRecord* FindRecordByAddress(const NetKit::PeerAddress& address);
    NetworkPlayer GetPlayerIDFromAddress(const NetKit::PeerAddress& address) const;
    NetKit::PeerAddress GetPlayerAddress(NetworkPlayer player) const;
    // The next client's player ID (server).
    NetworkPlayer TakeNextPlayerID() { return ++m_LastPlayerID; }
    void AddPlayer(const NetworkPlayerRecord& record) { m_Players.push_back(record); }
    // Drops the record and frees its init index.
    void RemovePlayer(const NetworkPlayerRecord& record);
    // The lowest free init index, taken; every view gets that index in scope and, when the index
    // was used before, without its initial state.
    int32_t AllocateInitIndex(const NetworkViewInterface::ViewList& allViews);
    // Slots of the views' per-player bits, free ones included.
    size_t GetPlayerSlotCount() const { return m_InitIndices.BitCount(); }

    // Group masks: group g (0 to 31) is bit g.
    void SetReceivingEnabled(NetworkPlayer player, int group, bool enabled);
    void SetSendingEnabledGlobal(int group, bool enabled);
    void SetSendingEnabledForPlayer(NetworkPlayer player, int group, bool enabled);
    bool IsSendingGroupEnabled(int group) const { return (m_SendingGroups & GroupBit(group)) != 0; }
    uint32_t GetSendingGroups() const { return m_SendingGroups; }
    bool IsPlayerReceivingGroup(const NetKit::PeerAddress& address, int group) const;
    // Logs, and answers false, for an address without a record.
    bool IsPlayerSendingGroup(const NetKit::PeerAddress& address, int group) const;

    // What the server allows.
    int GetMaxConnections() const { return m_MaxConnections; }
    void SetMaxConnections(int connections) { m_MaxConnections = connections; }

    // The server being joined (a client through the proxy: the proxy), and the password and NAT
    // target of a join under way.
    const NetKit::PeerAddress& GetServerAddress() const { return m_ServerAddress; }
    void SetServerAddress(const NetKit::PeerAddress& address) { m_ServerAddress = address; }
    const EngineString& GetConnectPassword() const { return m_ConnectPassword; }
    void SetConnectPassword(const EngineString& password) { m_ConnectPassword = password; }
    const NetKit::PeerGuid& GetNatTarget() const { return m_NatTarget; }
    void SetNatTarget(const NetKit::PeerGuid& guid) { m_NatTarget = guid; }
    // A connect to a list of addresses waits for the first pong from this time on.
    bool IsDirectConnectPending() const { return m_DirectConnectPending; }
    double GetDirectConnectStart() const { return m_DirectConnectStart; }
    void BeginDirectConnect(double now)
    {
        m_DirectConnectPending = true;
        m_DirectConnectStart = now;
    }
    void EndDirectConnect() { m_DirectConnectPending = false; }

    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    bool IsMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }

private:
    const NetworkLog& m_Log;
    NetworkPeerType m_PeerType = kPeerDisconnected;
    NetworkPlayer m_PlayerID = kNoPlayer;
    NetworkPlayer m_LastPlayerID = 0;
    PlayerTable m_Players;
    DynamicBitset m_InitIndices;
    uint32_t m_SendingGroups = 0;
    int m_MaxConnections = 0;
    NetKit::PeerAddress m_ServerAddress;
    EngineString m_ConnectPassword;
    NetKit::PeerGuid m_NatTarget;
    bool m_DirectConnectPending = false;
    double m_DirectConnectStart = 0.0;
    int m_LevelPrefix = 0;
    bool m_MessageQueueRunning = true;
};
