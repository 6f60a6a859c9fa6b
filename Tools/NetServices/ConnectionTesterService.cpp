#include "Tools/NetServices/ConnectionTesterService.h"

namespace NetServices
{
bool ConnectionTesterService::Start(const ConnectionTesterDesc& desc)
{
    if (!desc.IsValid())
        return false;
    m_Desc = desc;
    return NetService::Start(desc.service);
}

void ConnectionTesterService::Handle(const NetKit::NetPacket& packet)
{
    switch (packet.GetFirstByte())
    {
    case NetKit::kMessageNatTypeRequest:
    {
        NetKit::BitStream answer;
        answer.WriteUInt8(NetKit::kMessageNatTypeResult);
        answer.WriteUInt8(m_Desc.natType);
        SendTo(answer, packet.sender);
        break;
    }
    case kTesterRequest:
    {
        NetKit::BitStream in(packet.GetData(), packet.GetLength());
        int32_t port = 0;
        in.IgnoreBits(8);
        if (!in.ReadInt32(port) || port <= 0 || port > 0xFFFF)
            break;
        if (m_Desc.portBlocked)
        {
            NetKit::BitStream answer;
            answer.WriteUInt8(kTesterPortBlocked);
            SendTo(answer, packet.sender);
            break;
        }
        NetKit::ConnectDesc connect;
        connect.host = "127.0.0.1";
        connect.port = static_cast<uint16_t>(port);
        m_Peer.Connect(connect);
        break;
    }
    default:
        break;
    }
}
}
