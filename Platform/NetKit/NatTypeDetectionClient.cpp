/*
 * Sends the one-byte detection request over an existing link; the answer is left to Receive, with
 * no state kept here.
 */
#include "Platform/NetKit/NatTypeDetectionClient.h"

#include "Platform/NetKit/NetPeerInterface.h"

namespace NetKit
{
bool NatTypeDetectionClient::DetectNatType(const PeerAddress& server)
{
    if (m_Peer == nullptr)
        return false;
    const uint8_t request = kMessageNatTypeRequest;
    return m_Peer->Send(&request, 1, kPriorityHigh, kReliableOrdered, 0, server);
}
}
