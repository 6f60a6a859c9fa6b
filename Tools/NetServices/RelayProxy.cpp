/*
 * Forwards messages between clients and servers by means of two tables keyed by peer address. A
 * server must have registered before a client can join it, and each client entry holds its
 * server's address rather than a pointer, so the server table may grow or shrink freely. Messages
 * towards a server gain a header naming the client; messages towards a client lose theirs. When a
 * link ends, LinkEnded takes the entries that depend on it out of the tables.
 */
#include "Tools/NetServices/RelayProxy.h"

#include <algorithm>

namespace NetServices
{
bool RelayProxy::Start(const RelayProxyDesc& desc)
{
    if (!desc.IsValid())
        return false;
    // The description is checked before this point, so a refused one leaves the earlier
    // description and tables as they were.
    m_Desc = desc;
    m_Servers.clear();
    m_Clients.clear();
    m_GrantedPorts = 0;
    return NetService::Start(desc.service);
}

void RelayProxy::Handle(const NetKit::NetPacket& packet)
{
    switch (packet.GetFirstByte())
    {
    case kProxyServerHello:
        RegisterServer(packet.sender);
        break;
    case kProxyClientHello:
        JoinClient(packet);
        break;
    case kProxyToServer:
        RelayToServer(packet);
        break;
    case kProxyToPlayer:
        RelayToClient(packet);
        break;
    case NetKit::kMessageDisconnectionNotification:
    case NetKit::kMessageConnectionLost:
        LinkEnded(packet.sender);
        break;
    default:
        break;
    }
}

void RelayProxy::RegisterServer(const NetKit::PeerAddress& address)
{
    // A repeated hello finds the entry already there and is told the same port again instead of
    // using up another.
    if (FindServer(address) == nullptr)
    {
        Server server;
        server.address = address;
        // With the defaults the first server gets 10747 and the eighth 10754; the ninth keeps 0.
        // RelayProxyDesc::IsValid bounds the sum by 65536, so the cast to 16 bits loses nothing.
        if (m_GrantedPorts < m_Desc.relayPortCount)
            server.relayPort = static_cast<uint16_t>(m_Desc.firstRelayPort + m_GrantedPorts++);
        m_Servers.push_back(server);
    }
    NetKit::BitStream answer;
    answer.WriteUInt8(kProxyServerHello);
    answer.WriteInt32(kProxyVersion);
    answer.WriteUInt16(FindServer(address)->relayPort);
    SendTo(answer, address);
}

void RelayProxy::JoinClient(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    int32_t version = 0;
    NetKit::PeerAddress server;
    // The first 8 bits are the message type. A hello that is cut short, names an unregistered
    // server or comes from a client already joined ends the sender's link.
    if (!in.IgnoreBits(8) || !in.ReadInt32(version) || !in.ReadAddress(server) || FindServer(server) == nullptr ||
        FindClient(packet.sender) != nullptr)
    {
        m_Peer.CloseConnection(packet.sender, true);
        return;
    }
    m_Clients.push_back({packet.sender, server});
    // The server hears a hello of the client's, behind the relay header.
    NetKit::BitStream hello;
    hello.WriteUInt8(kProxyRelayed);
    hello.WriteAddress(packet.sender);
    hello.WriteUInt8(131);
    hello.WriteInt32(kProxyVersion);
    hello.WriteInt32(1);
    SendTo(hello, server);
}

void RelayProxy::RelayToServer(const NetKit::NetPacket& packet)
{
    const Client* const client = FindClient(packet.sender);
    // A length of 1 is the type byte alone, with nothing to pass on.
    if (client == nullptr || packet.GetLength() <= 1)
        return;
    NetKit::BitStream relayed;
    relayed.WriteUInt8(kProxyRelayed);
    relayed.WriteAddress(client->address);
    // Only the type byte is cut off: a 10 byte packet puts 9 bytes behind the relay header.
    relayed.WriteBytes(packet.GetData() + 1, packet.GetLength() - 1);
    SendTo(relayed, client->server);
}

void RelayProxy::RelayToClient(const NetKit::NetPacket& packet)
{
    NetKit::BitStream in(packet.GetData(), packet.GetLength());
    NetKit::PeerAddress destination;
    // The type byte and the 6 bytes of a packed address. A packet of exactly 7 bytes carries no
    // message and is dropped, so the byte at kHeader read further down exists.
    constexpr size_t kHeader = 1 + 6;
    if (packet.GetLength() <= kHeader || !in.IgnoreBits(8) || !in.ReadAddress(destination))
        return;
    const Client* const client = FindClient(destination);
    // A server can reach only the clients joined to it, not those of another server.
    if (client == nullptr || client->server != packet.sender)
        return;
    m_Peer.Send(packet.GetData() + kHeader, packet.GetLength() - kHeader, NetKit::kPriorityHigh,
                NetKit::kReliableOrdered, 0, destination);
    if (packet.GetData()[kHeader] != kRelayedJoinRefused)
        return;
    // The refusal leaves before the close: the client hears why, and its server hears nothing more.
    m_Clients.erase(m_Clients.begin() + (client - m_Clients.data()));
    // The erase has made the client pointer stale; destination is a local copy and still holds.
    m_Peer.CloseConnection(destination, true);
}

void RelayProxy::LinkEnded(const NetKit::PeerAddress& address)
{
    if (const Client* const client = FindClient(address))
    {
        NetKit::BitStream gone;
        gone.WriteUInt8(kProxyRelayed);
        gone.WriteAddress(client->address);
        gone.WriteUInt8(NetKit::kMessageDisconnectionNotification);
        // Sent before the erase, since the server's address is read from the entry about to go. To
        // the server it looks like a disconnection message from the client itself.
        SendTo(gone, client->server);
        m_Clients.erase(m_Clients.begin() + (client - m_Clients.data()));
        return;
    }
    if (FindServer(address) == nullptr)
        return;
    m_Servers.erase(std::remove_if(m_Servers.begin(), m_Servers.end(),
                                   [&address](const Server& server) { return server.address == address; }),
                    m_Servers.end());
    // The links are closed while the entries still supply their addresses; the entries go
    // afterwards, so no client is left pointing at a server that is gone.
    for (const Client& client : m_Clients)
    {
        if (client.server == address)
            m_Peer.CloseConnection(client.address, true);
    }
    m_Clients.erase(std::remove_if(m_Clients.begin(), m_Clients.end(),
                                   [&address](const Client& client) { return client.server == address; }),
                    m_Clients.end());
}

const RelayProxy::Server* RelayProxy::FindServer(const NetKit::PeerAddress& address) const
{
    const auto found = std::find_if(m_Servers.begin(), m_Servers.end(),
                                    [&address](const Server& server) { return server.address == address; });
    return found != m_Servers.end() ? &*found : nullptr;
}

const RelayProxy::Client* RelayProxy::FindClient(const NetKit::PeerAddress& address) const
{
    const auto found = std::find_if(m_Clients.begin(), m_Clients.end(),
                                    [&address](const Client& client) { return client.address == address; });
    return found != m_Clients.end() ? &*found : nullptr;
}
}
