#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPacket.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/PacketBatch.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Platform/NetKit/RPCRegistry.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace NetKit
{
class DatagramFilter;
class NetPlugin;
class PeerService;
struct PeerCommand;
struct PeerShared;

// A transport peer: it listens, connects to other peers, joins them with the kit's handshake
// (GUIDs, nonces, password proof, the address each side sees of the other, optional sealing),
// and hands their messages and its link events out as packets. ENet runs on the peer's own
// service thread; every operation here belongs to one caller thread (the engine's main thread)
// and only queues work or reads what the service thread published.
class NetPeer final : public NetPeerInterface
{
public:
    // Draws the peer's GUID.
    NetPeer();
    // Shuts down without waiting.
    ~NetPeer() override;
    NetPeer(const NetPeer&) = delete;
    NetPeer& operator=(const NetPeer&) = delete;

    bool Startup(const PeerStartup& startup) override;
    // With a block time, joined links are closed with notification and the peer waits up to that
    // long for the remotes to confirm; without one the closes are sent once, unconfirmed. Nothing
    // is reported for the links; queued packets are dropped.
    void Shutdown(uint32_t blockMilliseconds) override;
    bool IsActive() const override { return m_Service != nullptr; }

    // False also when the peer holds its maximum of links.
    bool Connect(const ConnectDesc& connect) override;
    void CloseConnection(const PeerAddress& address, bool notify) override;
    bool IsConnected(const PeerAddress& address) const override;
    bool HasFreeLink() const override;
    uint16_t GetConnectionCount() const;
    uint16_t GetMaximumConnections() const { return m_MaxConnections; }

    // 0 at first.
    void SetMaximumIncomingConnections(uint16_t count) override;
    uint16_t GetMaximumIncomingConnections() const override;
    void SetIncomingPassword(const uint8_t* password, size_t length) override;
    NetBytes GetIncomingPassword() const override;
    // Connect attempts from the dotted address are refused as 22.
    void AddToBanList(const char* dotted);
    void RemoveFromBanList(const char* dotted);
    // A joined link that hears nothing this long ends (20); 10000 at first, 100 to 600000 (others
    // are clamped). Applies to the links joined now and later.
    void SetTimeout(uint32_t milliseconds);

    bool InitializeSecurity() override;
    bool DisableSecurity() override;
    bool IsSecurityInitialized() const { return m_Secure; }
    const PublicKey& GetPublicKey() const { return m_Keys.publicKey; }

    bool Ping(const char* host, uint16_t port) override;

    // The priority is accepted and does not change delivery.
    bool Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability,
              uint8_t orderingChannel, const PeerAddress& address) override;
    using NetPeerInterface::Send;

    void RegisterRPC(const char* name, RPCHandler handler, void* userData) override;
    bool RPC(const char* name, const uint8_t* arguments, uint32_t bitCount, PacketPriority priority,
             PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& target,
             std::optional<NetTime> time) override;
    bool HandleRPCPacket(const uint8_t* data, size_t length, const PeerAddress& sender, NetString& error) override;

    // Errors of the service thread are logged here, on the caller's thread.
    OwnedPtr<NetPacket, kMemNetwork> Receive(ReceiveMode mode) override;
    void PushBackPacket(OwnedPtr<NetPacket, kMemNetwork> packet) override;

    // For every interface: the first interface address, else 127.0.0.1.
    PeerAddress GetInternalAddress() const override { return m_InternalAddress; }
    uint16_t GetBoundPort() const override { return IsActive() ? m_InternalAddress.port : 0; }
    PeerAddress GetExternalAddress(const PeerAddress& target) const override;
    PeerGuid GetGuid() const override { return PeerGuid{m_Guid, 0xFFFF}; }
    PeerGuid GetGuidFromAddress(const PeerAddress& address) const override;
    int32_t GetLastPing(const PeerAddress& address) const override;

    void AttachPlugin(NetPlugin& plugin) override;
    void DetachPlugin(NetPlugin& plugin) override;

    // Puts the filter on the path of every datagram this peer receives, from now on and in every
    // later start (null: none). The filter outlives the peer's activity.
    void SetDatagramFilter(DatagramFilter* filter);

private:
    // Queues a command and the bytes it carries for the service thread, which is woken when
    // the queue was empty.
    void Queue(PeerCommand& command, const uint8_t* bytes = nullptr, size_t length = 0);
    void QueueLocked(PeerCommand& command, const uint8_t* bytes, size_t length, bool& wake);

    uint64_t m_Guid = 0;
    bool m_Secure = false;
    KeyPair m_Keys;
    uint16_t m_MaxConnections = 0;
    uint32_t m_Timeout = 10000;
    DatagramFilter* m_Filter = nullptr;
    PeerAddress m_InternalAddress;
    OwnedPtr<PeerShared, kMemNetwork> m_Shared;
    OwnedPtr<PeerService, kMemNetwork> m_Service;
    RPCRegistry m_RPCs;
    // Packets taken from the service thread in one go, handed out one by one from the next.
    PacketBatch m_Received;
    size_t m_NextReceived = 0;
    NetVector<PacketPtr> m_Pushed;
    NetVector<NetPlugin*> m_Plugins;
};
}
