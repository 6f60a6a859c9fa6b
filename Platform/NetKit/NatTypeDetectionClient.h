#pragma once

#include "Platform/NetKit/NetPlugin.h"
#include "Platform/NetKit/PeerAddress.h"

// NAT-type detection: a peer joined to a detection server asks which kind of NAT it sits behind.
// The request is 107 on the link; the server answers 108 with the type in byte 1, which Receive
// hands out like any packet.
namespace NetKit
{
enum NatType : uint8_t
{
    kNatNone = 0,
    kNatFullCone = 1,
    kNatAddressRestricted = 2,
    kNatPortRestricted = 3,
    kNatSymmetric = 4
};

class NatTypeDetectionClient : public NetPlugin
{
public:
    // Sends the request to the server, which the attached peer must be joined to. False when
    // detached or the request cannot be sent.
    bool DetectNatType(const PeerAddress& server);

    void OnAttach(NetPeerInterface& peer) override { m_Peer = &peer; }
    void OnDetach(NetPeerInterface&) override { m_Peer = nullptr; }

private:
    NetPeerInterface* m_Peer = nullptr;
};
}
