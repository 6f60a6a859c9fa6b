/*
 * Keeps a table of connected peers, fed by the arrival and loss messages that NetService::Update
 * hands to Handle, and answers punch-through requests from it. When the target is found, one
 * message goes to each side, so both learn the other's address; otherwise the requester alone gets
 * an answer.
 */
#include "Tools/NetServices/NatFacilitator.h"

#include <algorithm>

#include "Platform/NetKit/NatPunchthroughClient.h"

namespace NetServices
{
void NatFacilitator::Handle(const NetKit::NetPacket& packet)
{
    switch (packet.GetFirstByte())
    {
    case NetKit::kMessageNewIncomingConnection:
        // Dropping an older entry first keeps one member per address, even when an address comes
        // back without its loss having been seen.
        Forget(packet.sender);
        m_Members.push_back({packet.guid, packet.sender});
        break;
    case NetKit::kMessageDisconnectionNotification:
    case NetKit::kMessageConnectionLost:
        Forget(packet.sender);
        break;
    case NetKit::kMessageNatPunchthroughRequest:
    {
        NetKit::PeerGuid target;
        if (!NetKit::ReadNatGuidMessage(packet.GetData(), packet.GetLength(), target))
            break;
        const Member* const member = FindMember(target);
        NetKit::BitStream answer;
        // A peer that names its own GUID gets the same answer as for an unknown one.
        if (member == nullptr || member->address == packet.sender)
        {
            NetKit::WriteNatGuidMessage(answer, NetKit::kMessageNatTargetNotConnected, target);
            SendTo(answer, packet.sender);
            break;
        }
        NetKit::WriteNatConnectTo(answer, member->guid, member->address, true);
        SendTo(answer, packet.sender);
        // Without the reset the second message would be written behind the first.
        answer.Reset();
        NetKit::WriteNatConnectTo(answer, packet.guid, packet.sender, false);
        SendTo(answer, member->address);
        break;
    }
    default:
        break;
    }
}

const NatFacilitator::Member* NatFacilitator::FindMember(const NetKit::PeerGuid& guid) const
{
    const auto found =
        std::find_if(m_Members.begin(), m_Members.end(), [&guid](const Member& member) { return member.guid == guid; });
    return found != m_Members.end() ? &*found : nullptr;
}

void NatFacilitator::Forget(const NetKit::PeerAddress& address)
{
    m_Members.erase(std::remove_if(m_Members.begin(), m_Members.end(),
                                   [&address](const Member& member) { return member.address == address; }),
                    m_Members.end());
}
}
