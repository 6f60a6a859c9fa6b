#pragma once

#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"
#include "Tools/NetServices/NetService.h"

namespace NetServices
{
// The relay proxy's engine messages.
enum ProxyMessage : uint8_t
{
    kProxyClientHello = 132, // client: int32 1, server's packed address, password, use NAT, int32 1
    kProxyToServer = 133,    // client: the message for its server follows
    kProxyToPlayer = 134,    // server: the client's packed address, then the message for it
    kProxyRelayed = 135,     // to a server: the client's packed address, then the client's message
    kProxyServerHello = 136, // server: int32 1; answered with int32 version and uint16 relay port
    // Inside a server's message for a client: the server refused the client's join (its password,
    // or no slot); the proxy passes it on and ends the client's link.
    kRelayedJoinRefused = 139
};

inline constexpr int32_t kProxyVersion = 1;

struct RelayProxyDesc
{
    NetServiceDesc service;
    uint16_t firstRelayPort = 10747; // the relay port granted to the first server
    uint16_t relayPortCount = 8;     // servers granted a port; later ones are told 0

    bool IsValid() const { return service.IsValid() && firstRelayPort + uint32_t(relayPortCount) <= 65536u; }
};

// Carries the traffic between clients and servers that cannot reach each other: a server
// registers (136) and is granted a relay port; a client names its server (132) and is joined
// to it, the server seeing the client's messages behind 135 and answering behind 134. The
// server checks the client's password itself through the relay; a client it refuses is let go
// once the refusal went out. Whatever is not for a registered server or one of its clients is
// dropped.
class RelayProxy : public NetService
{
public:
    bool Start(const RelayProxyDesc& desc);

protected:
    void Handle(const NetKit::NetPacket& packet) override;

private:
    struct Server
    {
        NetKit::PeerAddress address;
        uint16_t relayPort = 0;
    };
    struct Client
    {
        NetKit::PeerAddress address;
        NetKit::PeerAddress server;
    };

    void RegisterServer(const NetKit::PeerAddress& address);
    void JoinClient(const NetKit::NetPacket& packet);
    void RelayToServer(const NetKit::NetPacket& packet);
    void RelayToClient(const NetKit::NetPacket& packet);
    void LinkEnded(const NetKit::PeerAddress& address);
    const Server* FindServer(const NetKit::PeerAddress& address) const;
    const Client* FindClient(const NetKit::PeerAddress& address) const;

    RelayProxyDesc m_Desc;
    NetKit::NetVector<Server> m_Servers;
    NetKit::NetVector<Client> m_Clients;
    uint32_t m_GrantedPorts = 0;
};
}
