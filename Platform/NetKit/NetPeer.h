#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPacket.h"
#include "Platform/NetKit/PacketBatch.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace NetKit
{
class NetPeer;
class NetPlugin;
class PeerService;
struct PeerCommand;
struct PeerShared;

// What a peer starts with.
struct PeerStartup
{
    uint16_t maxConnections = 1;       // links of both directions at once, 1 to kMaxConnections
    uint16_t localPort = 0;            // 0: a free port the system picks
    const char* bindAddress = nullptr; // dotted IPv4 the socket binds to; null or empty: every interface
    uint32_t sleepMilliseconds = 1;    // the service thread's longest wait for traffic, 0 to 1000

    static constexpr uint16_t kMaxConnections = 4000;
    bool IsValid() const;
};

// One connect attempt.
struct ConnectDesc
{
    const char* host = nullptr;         // dotted IPv4, "localhost" or a host name
    uint16_t port = 0;
    const uint8_t* password = nullptr;  // the first kMaxPasswordLength bytes count
    size_t passwordLength = 0;
    // The attempt ends as 15 when the join has not completed after attempts x interval.
    uint32_t attempts = 12;                    // 1 to 100
    uint32_t attemptIntervalMilliseconds = 500; // 10 to 10000
    const PublicKey* serverKey = nullptr;      // when set, a remote with another key is refused (21)

    bool IsValid() const;
};

inline constexpr size_t kMaxPasswordLength = 255;

// A call as its handler sees it. The bits and the name live only during the call.
struct RPCCall
{
    const char* name = nullptr;
    const uint8_t* data = nullptr;  // bitCount bits from the first byte's top bit down
    uint32_t bitCount = 0;
    PeerAddress sender;
    PeerGuid senderGuid;
    std::optional<NetTime> time;    // the send time on our clock, when the sender gave one
    NetPeer* peer = nullptr;
};
typedef void (*RPCHandler)(const RPCCall& call, void* userData);

enum ReceiveMode
{
    kReceiveHandlingRPC, // calls go to their handlers and are not handed out
    kReceiveLeavingRPC   // calls are handed out like every other packet
};

// A transport peer: it listens, connects to other peers, joins them with the kit's handshake
// (GUIDs, nonces, password proof, the address each side sees of the other, optional sealing),
// and hands their messages and its link events out as packets. ENet runs on the peer's own
// service thread; every operation here belongs to one caller thread (the engine's main thread)
// and only queues work or reads what the service thread published.
class NetPeer
{
public:
    // Draws the peer's GUID.
    NetPeer();
    // Shuts down without waiting.
    ~NetPeer();
    NetPeer(const NetPeer&) = delete;
    NetPeer& operator=(const NetPeer&) = delete;

    // Binds the socket and starts the service thread. False when the description is invalid,
    // the peer is active already or the socket cannot be bound (a port in use).
    bool Startup(const PeerStartup& startup);
    // Ends every link and stops. With a block time, joined links are closed with notification
    // and the peer waits up to that long for the remotes to confirm; without one the closes are
    // sent once, unconfirmed. Nothing is reported for the links; queued packets are dropped.
    void Shutdown(uint32_t blockMilliseconds);
    bool IsActive() const { return m_Service != nullptr; }

    // Queues an attempt; its end arrives as a packet (14, or 15, 16, 18, 21, 22, 23). False when
    // inactive, the description is invalid, the host cannot be resolved or the peer holds its
    // maximum of links.
    bool Connect(const ConnectDesc& connect);
    // Ends the link to the address: with notify the remote hears 19, without it the remote
    // times out (20). Here it is reported as 19 at once, unless no link is joined there.
    void CloseConnection(const PeerAddress& address, bool notify);
    // A joined link to the address.
    bool IsConnected(const PeerAddress& address) const;
    uint16_t GetConnectionCount() const;
    uint16_t GetMaximumConnections() const { return m_MaxConnections; }

    // Links a remote may open to us (refused as 18 beyond it); 0 at first.
    void SetMaximumIncomingConnections(uint16_t count);
    uint16_t GetMaximumIncomingConnections() const;
    // The password connectors must prove; empty means none. Longer ones keep their first
    // kMaxPasswordLength bytes.
    void SetIncomingPassword(const uint8_t* password, size_t length);
    NetBytes GetIncomingPassword() const;
    // Connect attempts from the dotted address are refused as 22.
    void AddToBanList(const char* dotted);
    void RemoveFromBanList(const char* dotted);
    // A joined link that hears nothing this long ends (20); 10000 at first, 100 to 600000 (others
    // are clamped). Applies to the links joined now and later.
    void SetTimeout(uint32_t milliseconds);

    // Links this peer accepts are sealed with keys it generates now. Only while inactive.
    bool InitializeSecurity();
    bool DisableSecurity();
    bool IsSecurityInitialized() const { return m_Secure; }
    const PublicKey& GetPublicKey() const { return m_Keys.publicKey; }

    // An unconnected ping to a host's kit socket; the answer arrives as a pong (28). False when
    // inactive or the host cannot be resolved.
    bool Ping(const char* host, uint16_t port);

    // Queues one message to a joined link. The priority is accepted and does not change delivery.
    // False when inactive, nothing is to be sent, the reliability or channel is out of range, or
    // no link to the address is joined.
    bool Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability,
              uint8_t orderingChannel, const PeerAddress& address);
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t orderingChannel,
              const PeerAddress& address)
    {
        return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, orderingChannel, address);
    }

    // Calls by name: an empty name or a missing handler is ignored; a name registered again
    // takes the new handler.
    void RegisterRPC(const char* name, RPCHandler handler, void* userData);
    // Sends a call; false as Send, or for a name that cannot travel.
    bool RPC(const char* name, const uint8_t* arguments, uint32_t bitCount, PacketPriority priority,
             PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& target,
             std::optional<NetTime> time);
    // Runs a received call (ID 11, or 27 with a time and then 11) through its handler. False
    // with the reason in error for a damaged call or an unknown name.
    bool HandleRPCPacket(const uint8_t* data, size_t length, const PeerAddress& sender, NetString& error);

    // The next packet, after the plug-ins had it; null when none is waiting. Errors of the
    // service thread are logged here, on the caller's thread.
    OwnedPtr<NetPacket, kMemNetwork> Receive(ReceiveMode mode);
    // A packet a plug-in made (the result of its work): Receive hands it out before any other,
    // in the order pushed, without showing it to the plug-ins again.
    void PushBackPacket(OwnedPtr<NetPacket, kMemNetwork> packet);

    // The address this peer is bound to (for every interface: the first interface address, else
    // 127.0.0.1), with the bound port; unassigned while inactive.
    PeerAddress GetInternalAddress() const { return m_InternalAddress; }
    uint16_t GetBoundPort() const { return IsActive() ? m_InternalAddress.port : 0; }
    // This peer as the remote at the address saw it when it joined; for the unassigned address,
    // as the first joined remote saw it. Unassigned when no remote told.
    PeerAddress GetExternalAddress(const PeerAddress& target) const;
    PeerGuid GetGuid() const { return PeerGuid{m_Guid, 0xFFFF}; }
    // The GUID of the remote joined at the address; unassigned when none is.
    PeerGuid GetGuidFromAddress(const PeerAddress& address) const;
    // The last measured round trip to the address in milliseconds; -1 when no link is joined.
    int32_t GetLastPing(const PeerAddress& address) const;

    void AttachPlugin(NetPlugin& plugin);
    void DetachPlugin(NetPlugin& plugin);

    // Test hooks: drop every datagram arriving from the address (the unassigned address stops
    // it), and alter one byte of the next sealed packet this peer sends.
    void TestDropDatagramsFrom(const PeerAddress& address);
    void TestTamperNextSealedPacket();

private:
    struct RPCEntry
    {
        NetString name;
        RPCHandler handler;
        void* userData;
    };

    // Queues a command and the bytes it carries for the service thread, which is woken when
    // the queue was empty.
    void Queue(PeerCommand& command, const uint8_t* bytes = nullptr, size_t length = 0);
    void QueueLocked(PeerCommand& command, const uint8_t* bytes, size_t length, bool& wake);

    uint64_t m_Guid = 0;
    bool m_Secure = false;
    KeyPair m_Keys;
    uint16_t m_MaxConnections = 0;
    uint32_t m_Timeout = 10000;
    PeerAddress m_InternalAddress;
    OwnedPtr<PeerShared, kMemNetwork> m_Shared;
    OwnedPtr<PeerService, kMemNetwork> m_Service;
    NetVector<RPCEntry> m_RPCs;
    // Packets taken from the service thread in one go, handed out one by one from the next.
    PacketBatch m_Received;
    size_t m_NextReceived = 0;
    NetVector<PacketPtr> m_Pushed;
    NetVector<NetPlugin*> m_Plugins;
};
}
