#include <gtest/gtest.h>

#include <enet/enet.h>

#include "LogCapture.h"
#include "PeerFixture.h"
#include "Platform/NetKit/JoinHandshake.h"

using namespace NetKit;
using namespace PeerFixture;

namespace
{
// A bare ENet host on 127.0.0.1 that speaks the kit's channels but not its join: it sends the
// bytes it is given as its first control message.
class RawHost
{
public:
    RawHost()
    {
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        m_Host = enet_host_create(&address, 4, 34, 0, 0);
    }
    ~RawHost()
    {
        if (m_Host != nullptr)
            enet_host_destroy(m_Host);
    }

    uint16_t Port() const { return m_Host->address.port; }

    ENetPeer* Connect(uint16_t port)
    {
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        return enet_host_connect(m_Host, &address, 34, 0);
    }

    // Services for a while; on connect sends the control bytes; answers the disconnect data seen.
    uint32_t Run(const std::vector<uint8_t>& controlBytes, std::chrono::milliseconds time)
    {
        uint32_t disconnectData = 0;
        const Clock::time_point end = Clock::now() + time;
        ENetEvent event;
        while (Clock::now() < end)
        {
            if (enet_host_service(m_Host, &event, 1) <= 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                enet_peer_send(event.peer, 0,
                               enet_packet_create(controlBytes.data(), controlBytes.size(), ENET_PACKET_FLAG_RELIABLE));
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                return event.data;
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        return disconnectData;
    }

    // Services for a while, saying nothing: a connection that never joins.
    void Idle(std::chrono::milliseconds time)
    {
        const Clock::time_point end = Clock::now() + time;
        ENetEvent event;
        while (Clock::now() < end)
            if (enet_host_service(m_Host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
    }

private:
    ENetHost* m_Host = nullptr;
};

std::vector<uint8_t> DamagedChallenge()
{
    JoinChallenge challenge;
    challenge.guid = 5;
    BitStream stream;
    WriteJoinChallenge(challenge, stream);
    std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    bytes.resize(bytes.size() - 3);
    return bytes;
}
}

TEST(NetKitDamagedJoin, ADamagedChallengeEndsTheAttemptInsteadOfJoining)
{
    NetPeer client;
    ASSERT_TRUE(client.Startup(LoopbackStartup()));
    RawHost acceptor;
    ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = acceptor.Port();
    ASSERT_TRUE(client.Connect(connect));
    acceptor.Run(DamagedChallenge(), std::chrono::milliseconds(500));
    LogCapture log;
    const OwnedPtr<NetPacket, kMemNetwork> failed = WaitFor(client, kMessageConnectionAttemptFailed);
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(log.Contains("damaged join challenge")) << log.Text();
    EXPECT_FALSE(client.IsConnected(failed->sender));
}

TEST(NetKitDamagedJoin, ADamagedHelloIsRefusedAndNeverJoins)
{
    NetPeer server;
    ASSERT_TRUE(server.Startup(LoopbackStartup()));
    server.SetMaximumIncomingConnections(2);
    RawHost connector;
    ASSERT_NE(connector.Connect(server.GetBoundPort()), nullptr);
    // The raw host answers the connect with garbage on the control channel before any challenge
    // reaches it; the kit reads it as the hello.
    const uint32_t refusal = connector.Run({kJoinHello, 'T', 'N', 'K', 'J', 0}, std::chrono::seconds(5));
    EXPECT_EQ(refusal & 0xFF, kMessageConnectionAttemptFailed);
    LogCapture log;
    const std::vector<uint8_t> ids = DrainFor(server, std::chrono::milliseconds(100));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(log.Contains("damaged join hello")) << log.Text();
}

TEST(NetKitDamagedJoin, AConnectionThatNeverJoinsGivesItsSlotBackAtTheJoinDeadline)
{
    NetPeer server;
    PeerStartup startup = LoopbackStartup();
    startup.bounds.joinTimeoutMilliseconds = 1000;
    ASSERT_TRUE(server.Startup(startup));
    server.SetMaximumIncomingConnections(1);
    RawHost halfOpen;
    ASSERT_NE(halfOpen.Connect(server.GetBoundPort()), nullptr);
    halfOpen.Idle(std::chrono::milliseconds(1500));

    NetPeer client;
    ASSERT_TRUE(client.Startup(LoopbackStartup()));
    ASSERT_TRUE(Connect(client, server));
    std::vector<uint8_t> before;
    EXPECT_NE(WaitFor(client, kMessageConnectionAccepted, &before), nullptr);
    EXPECT_TRUE(before.empty());
    EXPECT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
}

