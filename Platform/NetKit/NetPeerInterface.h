#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPacket.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Platform/NetKit/PeerBounds.h"
#include "Runtime/Allocator/OwnedPtr.h"

namespace NetKit
{
class NetPeerInterface;
class NetPlugin;

// What a peer starts with.
struct PeerStartup
{
    uint16_t maxConnections = 1;       // links of both directions at once, 1 to kMaxConnections
    uint16_t localPort = 0;            // 0: a free port the system picks
    const char* bindAddress = nullptr; // dotted IPv4 the socket binds to; null or empty: every interface
    uint32_t sleepMilliseconds = 1;    // the service thread's longest wait for traffic, 0 to 1000
    PeerBounds bounds;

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
    NetPeerInterface* peer = nullptr;
};
typedef void (*RPCHandler)(const RPCCall& call, void* userData);

enum ReceiveMode
{
    kReceiveHandlingRPC, // calls go to their handlers and are not handed out
    kReceiveLeavingRPC   // calls are handed out like every other packet
};

// The operations of a transport peer that its users call (NetPeer is the kit's; a test can
// stand another in). Every operation belongs to one caller thread.
class NetPeerInterface
{
public:
    virtual ~NetPeerInterface() = default;

    // Binds the socket and starts. False when the description is invalid, the peer is active
    // already or the socket cannot be bound (a port in use).
    virtual bool Startup(const PeerStartup& startup) = 0;
    // Ends every link and stops; with a block time the remotes are given that long to confirm.
    virtual void Shutdown(uint32_t blockMilliseconds) = 0;
    virtual bool IsActive() const = 0;

    // Queues an attempt; its end arrives as a packet (14, or 15, 16, 18, 21, 22, 23). False when
    // inactive, the description is invalid, the host cannot be resolved or no link is free.
    virtual bool Connect(const ConnectDesc& connect) = 0;
    // Ends the link to the address: with notify the remote hears 19, without it the remote
    // times out (20). Here it is reported as 19 at once, unless no link is joined there.
    virtual void CloseConnection(const PeerAddress& address, bool notify) = 0;
    // A joined link to the address.
    virtual bool IsConnected(const PeerAddress& address) const = 0;
    // Fewer links, joined or being made, than the peer may hold: a connect is not refused for
    // want of a link.
    virtual bool HasFreeLink() const = 0;

    // Links a remote may open to us (refused as 18 beyond it).
    virtual void SetMaximumIncomingConnections(uint16_t count) = 0;
    virtual uint16_t GetMaximumIncomingConnections() const = 0;
    // The password connectors must prove; empty means none. Longer ones keep their first
    // kMaxPasswordLength bytes.
    virtual void SetIncomingPassword(const uint8_t* password, size_t length) = 0;
    virtual NetBytes GetIncomingPassword() const = 0;

    // Links this peer accepts are sealed with keys it generates now. Only while inactive.
    virtual bool InitializeSecurity() = 0;
    virtual bool DisableSecurity() = 0;

    // An unconnected ping to a host's kit socket; the answer arrives as a pong (28). False when
    // inactive or the host cannot be resolved.
    virtual bool Ping(const char* host, uint16_t port) = 0;

    // Queues one message to a joined link. False when inactive, nothing is to be sent, the
    // reliability or channel is out of range, or no link to the address is joined.
    virtual bool Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability,
                      uint8_t orderingChannel, const PeerAddress& address) = 0;
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t orderingChannel,
              const PeerAddress& address)
    {
        return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, orderingChannel, address);
    }

    // Calls by name: an empty name or a missing handler is ignored; a name registered again
    // takes the new handler.
    virtual void RegisterRPC(const char* name, RPCHandler handler, void* userData) = 0;
    // Sends a call; false as Send, or for a name that cannot travel.
    virtual bool RPC(const char* name, const uint8_t* arguments, uint32_t bitCount, PacketPriority priority,
                     PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& target,
                     std::optional<NetTime> time) = 0;
    // Runs a received call (ID 11, or 27 with a time and then 11) through its handler. False
    // with the reason in error for a damaged call or an unknown name.
    virtual bool HandleRPCPacket(const uint8_t* data, size_t length, const PeerAddress& sender, NetString& error) = 0;

    // The next packet, after the plug-ins had it; null when none is waiting.
    virtual OwnedPtr<NetPacket, kMemNetwork> Receive(ReceiveMode mode) = 0;
    // A packet a plug-in made: Receive hands it out before any other, in the order pushed,
    // without showing it to the plug-ins again.
    virtual void PushBackPacket(OwnedPtr<NetPacket, kMemNetwork> packet) = 0;

    // The address this peer is bound to, with the bound port; unassigned while inactive.
    virtual PeerAddress GetInternalAddress() const = 0;
    // The bound port; 0 while inactive.
    virtual uint16_t GetBoundPort() const = 0;
    // This peer as the remote at the address saw it when it joined; for the unassigned address,
    // as the first joined remote saw it. Unassigned when no remote told.
    virtual PeerAddress GetExternalAddress(const PeerAddress& target) const = 0;
    virtual PeerGuid GetGuid() const = 0;
    // The GUID of the remote joined at the address; unassigned when none is.
    virtual PeerGuid GetGuidFromAddress(const PeerAddress& address) const = 0;
    // The last measured round trip to the address in milliseconds; -1 when no link is joined.
    virtual int32_t GetLastPing(const PeerAddress& address) const = 0;

    // The peer does not own its plug-ins; a plug-in is detached before it is destroyed.
    virtual void AttachPlugin(NetPlugin& plugin) = 0;
    virtual void DetachPlugin(NetPlugin& plugin) = 0;
};
}
