/*
 * Declares a peer whose network side is played by the test through plain calls and public fields.
 * A test usually sets the outcome switches, calls Startup, adds links and packets, lets the code
 * that owns the peer run, and then reads the records. The private state holds the links, the two
 * packet queues, the registered calls and the attached plug-ins.
 */
#pragma once

#include <vector>

#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/NetPlugin.h"
#include "Platform/NetKit/RPCRegistry.h"

// A transport peer without sockets: what arrives is handed in by the test, what is sent is kept.
// Calls run through the kit's own call format and the handlers registered by name; plug-ins see
// every packet first, as with the kit's peer.
class MemoryTransport : public NetKit::NetPeerInterface
{
public:
    // One accepted send: its target and its bytes, in the order the sends were made.
    struct Sent
    {
        NetKit::PeerAddress to;
        NetKit::NetBytes bytes;
    };

    MemoryTransport();

    // A packet from the sender, handed out by a later Receive.
    void Arrive(const uint8_t* data, size_t length, const NetKit::PeerAddress& sender,
                const NetKit::PeerGuid& guid = NetKit::PeerGuid());
    // A link the sends and the link queries find.
    void AddLink(const NetKit::PeerAddress& address, const NetKit::PeerGuid& guid);

    bool Startup(const NetKit::PeerStartup& startup) override;
    void Shutdown(uint32_t blockMilliseconds) override;
    bool IsActive() const override { return m_Active; }
    bool Connect(const NetKit::ConnectDesc& connect) override;
    void CloseConnection(const NetKit::PeerAddress& address, bool notify) override;
    bool IsConnected(const NetKit::PeerAddress& address) const override;
    // There is no limit on links, so a free one is always reported.
    bool HasFreeLink() const override { return true; }
    // The count is stored and given back; it does not limit AddLink or Arrive.
    void SetMaximumIncomingConnections(uint16_t count) override { m_MaxIncoming = count; }
    uint16_t GetMaximumIncomingConnections() const override { return m_MaxIncoming; }
    void SetIncomingPassword(const uint8_t* password, size_t length) override;
    NetKit::NetBytes GetIncomingPassword() const override { return m_Password; }
    // Both security calls succeed only while the transport is inactive and change nothing else.
    bool InitializeSecurity() override { return !m_Active; }
    bool DisableSecurity() override { return !m_Active; }
    bool Ping(const char* host, uint16_t port) override;
    bool Send(const uint8_t* data, size_t length, NetKit::PacketPriority priority, NetKit::PacketReliability reliability,
              uint8_t orderingChannel, const NetKit::PeerAddress& address) override;
    using NetPeerInterface::Send;
    void RegisterRPC(const char* name, NetKit::RPCHandler handler, void* userData) override;
    bool RPC(const char* name, const uint8_t* arguments, uint32_t bitCount, NetKit::PacketPriority priority,
             NetKit::PacketReliability reliability, uint8_t orderingChannel, const NetKit::PeerAddress& target,
             std::optional<NetKit::NetTime> time) override;
    bool HandleRPCPacket(const uint8_t* data, size_t length, const NetKit::PeerAddress& sender,
                         NetKit::NetString& error) override;
    // The mode makes no difference; the call returns at once, with null when no packet is left.
    OwnedPtr<NetKit::NetPacket, kMemNetwork> Receive(NetKit::ReceiveMode mode) override;
    void PushBackPacket(OwnedPtr<NetKit::NetPacket, kMemNetwork> packet) override;
    NetKit::PeerAddress GetInternalAddress() const override;
    // The port of internalAddress, which is 25000 unless the test changes it, and 0 while
    // inactive.
    uint16_t GetBoundPort() const override { return m_Active ? internalAddress.port : 0; }
    NetKit::PeerAddress GetExternalAddress(const NetKit::PeerAddress& target) const override;
    // Unlike the addresses, the identity is also given while the transport is inactive.
    NetKit::PeerGuid GetGuid() const override { return guid; }
    NetKit::PeerGuid GetGuidFromAddress(const NetKit::PeerAddress& address) const override;
    int32_t GetLastPing(const NetKit::PeerAddress& address) const override;
    void AttachPlugin(NetKit::NetPlugin& plugin) override;
    void DetachPlugin(NetKit::NetPlugin& plugin) override;

    // What the test sets.
    bool startupSucceeds = true;
    // When false, Connect fails and records nothing.
    bool connectSucceeds = true;
    // Reported as both the internal and the external address while active.
    NetKit::PeerAddress internalAddress;
    NetKit::PeerGuid guid;

    // What the owner did.
    std::vector<Sent> sent;
    // Targets of accepted connects, including those that never became links.
    std::vector<NetKit::PeerAddress> connects;
    std::vector<NetKit::PeerAddress> pings;
    // Counts every Receive, also those that return null.
    int receiveCalls = 0;

private:
    // An address the transport counts as connected, with the identity reported for it.
    struct Link
    {
        NetKit::PeerAddress address;
        NetKit::PeerGuid guid;
    };

    bool m_Active = false;
    uint16_t m_MaxIncoming = 0;
    NetKit::NetBytes m_Password;
    std::vector<Link> m_Links;
    NetKit::RPCRegistry m_RPCs;
    // Packets from Arrive that the plug-ins have not seen yet.
    std::vector<NetKit::PacketPtr> m_Arrived;
    // Packets put back by PushBackPacket, returned in order ahead of the arrived ones.
    std::vector<NetKit::PacketPtr> m_Pushed;
    // Not owned: a plug-in must be detached before it is destroyed, or Receive would call into a
    // dead object.
    std::vector<NetKit::NetPlugin*> m_Plugins;
};
