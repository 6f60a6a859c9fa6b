#pragma once

#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/NetPlugin.h"
#include "Platform/NetKit/PeerAddress.h"

// NAT punch-through: a peer joined to a facilitator asks it for a route to another peer joined
// there, named by GUID. The facilitator tells both sides where the other is (70); each then
// sends unconnected pings to the other until one is answered, which opens the path through
// both NATs. Results come out of Receive as packets:
//   69 the target holds no link to the facilitator (ID, 64-bit GUID);
//   71 the facilitator link ended while the request was open (ID, 64-bit GUID);
//   73 no ping was answered (ID, one bit: we initiated; the packet's GUID and sender name the
//      other side);
//   74 the path is open (ID, byte 1 non-zero when we initiated; the sender is the other side).
namespace NetKit
{
struct PunchthroughDesc
{
    uint32_t attempts = 20;               // pings sent to the other side, 1 to 1000
    uint32_t intervalMilliseconds = 100;  // between them, 1 to 10000

    bool IsValid() const;
};

class NatPunchthroughClient : public NetPlugin
{
public:
    explicit NatPunchthroughClient(const PunchthroughDesc& desc = PunchthroughDesc());

    // Asks the facilitator, which the peer this plug-in is attached to must be joined to, for a
    // route to the target. False when detached or the request cannot be sent.
    bool OpenNAT(const PeerGuid& target, const PeerAddress& facilitator);

    void OnAttach(NetPeerInterface& peer) override;
    void OnDetach(NetPeerInterface& peer) override;
    void Update(NetPeerInterface& peer) override;
    PluginResult OnReceive(NetPeerInterface& peer, const NetPacket& packet) override;

private:
    struct Request
    {
        PeerGuid target;
        PeerAddress facilitator;
    };
    struct Attempt
    {
        PeerGuid remoteGuid;
        PeerAddress remote;
        bool initiated = false;
        uint32_t pingsLeft = 0;
        NetTime nextPing = 0;
    };

    void PushResult(NetPeerInterface& peer, BitStream& message, const PeerAddress& sender, const PeerGuid& guid);
    void ForgetRequest(const PeerGuid& target);

    PunchthroughDesc m_Desc;
    NetPeerInterface* m_Peer = nullptr;
    NetVector<Request> m_Requests;
    NetVector<Attempt> m_Attempts;
};

// The facilitator's side of the messages, for the facilitator service.
// 70: the other side's GUID, its address as the facilitator sees it, one bit: you initiated.
void WriteNatConnectTo(BitStream& out, const PeerGuid& other, const PeerAddress& otherAddress, bool initiated);
// 68 and 69 carry one GUID; false when the message is too short.
void WriteNatGuidMessage(BitStream& out, MessageID id, const PeerGuid& guid);
bool ReadNatGuidMessage(const uint8_t* data, size_t length, PeerGuid& guid);
}
