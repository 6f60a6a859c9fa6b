/*
 * Runs the client's side of NAT punch-through on top of an attached peer. A request stays in
 * m_Requests until the facilitator answers or its link ends; the answer that names the other side
 * starts an entry in m_Attempts, on the asked side as well as the asking one. Update pings each
 * attempt at its interval, and OnReceive ends it when a pong comes from its address. Results are
 * pushed back into the peer as packets, so the caller gets them from Receive like messages.
 */
#include "Platform/NetKit/NatPunchthroughClient.h"

#include <algorithm>

#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/NetPacket.h"
#include "Platform/NetKit/NetPeerInterface.h"

namespace NetKit
{
bool PunchthroughDesc::IsValid() const
{
    return attempts >= 1 && attempts <= 1000 && intervalMilliseconds >= 1 && intervalMilliseconds <= 10000;
}

// Settings with one value out of range are replaced as a whole by the defaults, not clamped one by
// one.
NatPunchthroughClient::NatPunchthroughClient(const PunchthroughDesc& desc)
    : m_Desc(desc.IsValid() ? desc : PunchthroughDesc())
{
}

bool NatPunchthroughClient::OpenNAT(const PeerGuid& target, const PeerAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    WriteNatGuidMessage(request, kMessageNatPunchthroughRequest, target);
    if (!m_Peer->Send(request, kPriorityHigh, kReliableOrdered, 0, facilitator))
        return false;
    // Recorded only after the send was accepted, so a refused request leaves nothing that could
    // later be reported as lost.
    m_Requests.push_back({target, facilitator});
    return true;
}

void NatPunchthroughClient::OnAttach(NetPeerInterface& peer)
{
    m_Peer = &peer;
}

void NatPunchthroughClient::OnDetach(NetPeerInterface&)
{
    m_Peer = nullptr;
    m_Requests.clear();
    m_Attempts.clear();
}

void NatPunchthroughClient::Update(NetPeerInterface& peer)
{
    const NetTime now = GetNetTime();
    for (size_t i = 0; i < m_Attempts.size();)
    {
        Attempt& attempt = m_Attempts[i];
        if (now < attempt.nextPing)
        {
            ++i;
            continue;
        }
        // The last ping also gets a full interval to be answered. With the defaults, pings go out
        // at 0, 100 and so on to 1900 ms, and the failure comes at 2000 ms at the earliest.
        if (attempt.pingsLeft == 0)
        {
            BitStream failed;
            failed.WriteUInt8(kMessageNatPunchthroughFailed);
            failed.WriteBit(attempt.initiated);
            // Copied because the erase ends the life of what the reference names. The index stays,
            // since the next attempt moves into this place.
            const Attempt ended = attempt;
            m_Attempts.erase(m_Attempts.begin() + i);
            PushResult(peer, failed, ended.remote, ended.remoteGuid);
            continue;
        }
        peer.Ping(attempt.remote.ToString(false).c_str(), attempt.remote.port);
        --attempt.pingsLeft;
        attempt.nextPing = now + m_Desc.intervalMilliseconds;
        ++i;
    }
}

PluginResult NatPunchthroughClient::OnReceive(NetPeerInterface& peer, const NetPacket& packet)
{
    switch (packet.GetFirstByte())
    {
    case kMessageNatConnectTo:
    {
        BitStream in(packet.GetData(), packet.GetLength());
        uint64_t guid = 0;
        Attempt attempt;
        in.IgnoreBits(8);
        // A truncated message starts no attempt, yet is still consumed, so the caller does not see
        // it.
        if (!in.ReadUInt64(guid) || !in.ReadAddress(attempt.remote) || !in.ReadBit(attempt.initiated))
            return kPluginConsumed;
        attempt.remoteGuid.value = guid;
        attempt.pingsLeft = m_Desc.attempts;
        // Zero lies before any clock reading, so the next Update sends the first ping at once.
        attempt.nextPing = 0;
        // Only the side that asked holds a request; the other side has nothing to drop.
        if (attempt.initiated)
            ForgetRequest(attempt.remoteGuid);
        m_Attempts.push_back(attempt);
        return kPluginConsumed;
    }
    case kMessageNatTargetNotConnected:
    {
        PeerGuid target;
        if (ReadNatGuidMessage(packet.GetData(), packet.GetLength(), target))
            ForgetRequest(target);
        return kPluginPassOn;
    }
    case kMessagePong:
    {
        // Pongs are matched by address alone. One from an address without an attempt answers some
        // other ping and is passed on to the caller.
        const auto found = std::find_if(m_Attempts.begin(), m_Attempts.end(),
                                        [&packet](const Attempt& attempt) { return attempt.remote == packet.sender; });
        if (found == m_Attempts.end())
            return kPluginPassOn;
        const Attempt done = *found;
        m_Attempts.erase(found);
        BitStream succeeded;
        succeeded.WriteUInt8(kMessageNatPunchthroughSucceeded);
        succeeded.WriteUInt8(done.initiated ? 1 : 0);
        PushResult(peer, succeeded, done.remote, done.remoteGuid);
        return kPluginConsumed;
    }
    case kMessageDisconnectionNotification:
    case kMessageConnectionLost:
    {
        // Requests through that facilitator will never be answered.
        for (size_t i = 0; i < m_Requests.size();)
        {
            if (m_Requests[i].facilitator != packet.sender)
            {
                ++i;
                continue;
            }
            BitStream lost;
            WriteNatGuidMessage(lost, kMessageNatTargetConnectionLost, m_Requests[i].target);
            // The target is copied before the erase, as PushResult still needs it. The link event
            // itself is passed on, so the caller sees it besides one result for each open request.
            const PeerGuid target = m_Requests[i].target;
            m_Requests.erase(m_Requests.begin() + i);
            PushResult(peer, lost, packet.sender, target);
        }
        return kPluginPassOn;
    }
    default:
        return kPluginPassOn;
    }
}

void NatPunchthroughClient::PushResult(NetPeerInterface& peer, BitStream& message, const PeerAddress& sender,
                                       const PeerGuid& guid)
{
    // The packet gets its own copy of the bytes, so the stream may go out of scope after the call.
    PacketPtr packet = NetPacket::Create(message.GetData(), message.GetNumberOfBytesUsed());
    packet->sender = sender;
    packet->guid = guid;
    peer.PushBackPacket(std::move(packet));
}

void NatPunchthroughClient::ForgetRequest(const PeerGuid& target)
{
    // Matches the target only, not the facilitator, and removes one entry: a target asked for
    // twice needs two answers.
    const auto found = std::find_if(m_Requests.begin(), m_Requests.end(),
                                    [&target](const Request& request) { return request.target == target; });
    if (found != m_Requests.end())
        m_Requests.erase(found);
}

void WriteNatConnectTo(BitStream& out, const PeerGuid& other, const PeerAddress& otherAddress, bool initiated)
{
    // The order and widths must match the reads in OnReceive: 8 bits of ID, the 64-bit GUID, the
    // address, then one bit.
    out.WriteUInt8(kMessageNatConnectTo);
    out.WriteUInt64(other.value);
    out.WriteAddress(otherAddress);
    out.WriteBit(initiated);
}

void WriteNatGuidMessage(BitStream& out, MessageID id, const PeerGuid& guid)
{
    out.WriteUInt8(id);
    out.WriteUInt64(guid.value);
}

bool ReadNatGuidMessage(const uint8_t* data, size_t length, PeerGuid& guid)
{
    BitStream in(data, length);
    uint64_t value = 0;
    // The ID is skipped unchecked, so the caller must have looked at it first. On failure the GUID
    // is left as it was.
    if (!in.IgnoreBits(8) || !in.ReadUInt64(value))
        return false;
    guid.value = value;
    return true;
}
}
