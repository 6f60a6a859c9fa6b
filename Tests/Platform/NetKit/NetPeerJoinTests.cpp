#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LogCapture.h"
#include "PeerFixture.h"
#include "TestTransport.h"
#include "Platform/NetKit/NetClock.h"

using namespace NetKit;
using namespace PeerFixture;

namespace
{
class NetPeerJoin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.SetDatagramFilter(&transport);
        ASSERT_TRUE(server.Startup(LoopbackStartup()));
        server.SetMaximumIncomingConnections(4);
        ASSERT_TRUE(client.Startup(LoopbackStartup()));
    }

    // Connects the client and answers what it reported.
    uint8_t ClientResult(const char* password = nullptr)
    {
        EXPECT_TRUE(Connect(client, server, password));
        for (const Clock::time_point deadline = Clock::now() + kDeadline; Clock::now() < deadline;)
        {
            OwnedPtr<NetPacket, kMemNetwork> packet = client.Receive(kReceiveLeavingRPC);
            if (packet != nullptr)
                return IDOf(*packet);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }

    // A close waits for the remote to acknowledge the messages sent before it. The client's
    // acknowledgements of the join travel ahead of a message it sends now: once the server has
    // that message, nothing the server sent waits for the client.
    void SettleJoin()
    {
        const uint8_t settled[1] = {kFirstUserMessage};
        ASSERT_TRUE(client.Send(settled, sizeof(settled), kPriorityHigh, kReliableOrdered, 0, AddressOf(server)));
        ASSERT_NE(WaitFor(server, kFirstUserMessage), nullptr);
    }

    TestTransport transport;
    NetPeer server;
    NetPeer client;
};
}

TEST_F(NetPeerJoin, AJoinIsAcceptedOnOneSideAndNewOnTheOther)
{
    ASSERT_TRUE(Connect(client, server));
    const OwnedPtr<NetPacket, kMemNetwork> accepted = WaitFor(client, kMessageConnectionAccepted);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->sender, AddressOf(server));
    EXPECT_EQ(accepted->guid, server.GetGuid());
    const OwnedPtr<NetPacket, kMemNetwork> incoming = WaitFor(server, kMessageNewIncomingConnection);
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(incoming->sender, AddressOf(client));
    EXPECT_EQ(incoming->guid, client.GetGuid());

    EXPECT_TRUE(client.IsConnected(AddressOf(server)));
    EXPECT_TRUE(server.IsConnected(AddressOf(client)));
    EXPECT_EQ(client.GetConnectionCount(), 1);
    EXPECT_EQ(client.GetGuidFromAddress(AddressOf(server)), server.GetGuid());
    EXPECT_TRUE(client.GetGuidFromAddress(PeerAddress::FromDotted("127.0.0.1", 1)).IsUnassigned());
    // Each side learnt how the other sees it.
    EXPECT_EQ(client.GetExternalAddress(PeerAddress::Unassigned()), AddressOf(client));
    EXPECT_EQ(server.GetExternalAddress(AddressOf(client)), AddressOf(server));
    EXPECT_GE(client.GetLastPing(AddressOf(server)), 0);
    EXPECT_EQ(client.GetLastPing(PeerAddress::FromDotted("127.0.0.1", 1)), -1);
    EXPECT_NE(client.GetGuid(), server.GetGuid());
    EXPECT_EQ(client.GetInternalAddress(), AddressOf(client));
}

TEST_F(NetPeerJoin, PasswordsAreProvedWithoutTravelling)
{
    const char password[] = "open sesame";
    server.SetIncomingPassword(reinterpret_cast<const uint8_t*>(password), sizeof(password) - 1);
    EXPECT_EQ(ClientResult("open Sesame"), kMessageInvalidPassword);
    EXPECT_EQ(ClientResult(), kMessageInvalidPassword);
    EXPECT_EQ(ClientResult(password), kMessageConnectionAccepted);
    EXPECT_EQ(server.GetIncomingPassword().size(), sizeof(password) - 1);

    const std::string tooLong(300, 'p');
    server.SetIncomingPassword(reinterpret_cast<const uint8_t*>(tooLong.data()), tooLong.size());
    EXPECT_EQ(server.GetIncomingPassword().size(), kMaxPasswordLength);
}

TEST_F(NetPeerJoin, AFullServerRefusesTheNextConnector)
{
    server.SetMaximumIncomingConnections(1);
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    NetPeer second;
    ASSERT_TRUE(second.Startup(LoopbackStartup()));
    ASSERT_TRUE(Connect(second, server));
    EXPECT_NE(WaitFor(second, kMessageNoFreeIncomingConnections), nullptr);
    EXPECT_TRUE(client.IsConnected(AddressOf(server)));
}

TEST_F(NetPeerJoin, ASecondConnectOfTheSamePeerIsRefusedAndTheFirstLinkStays)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    EXPECT_EQ(ClientResult(), kMessageAlreadyConnected);
    EXPECT_TRUE(client.IsConnected(AddressOf(server)));
    EXPECT_TRUE(server.IsConnected(AddressOf(client)));
}

TEST_F(NetPeerJoin, BannedAddressesAreRefused)
{
    server.AddToBanList("127.0.0.1");
    EXPECT_EQ(ClientResult(), kMessageBanned);
    server.RemoveFromBanList("127.0.0.1");
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
}

TEST_F(NetPeerJoin, AnAttemptNobodyAnswersFailsAfterItsAttempts)
{
    // A socket that never answers.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in bound = {};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(bound);
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&bound), sizeof(bound)), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&bound), &length), 0);

    ConnectDesc connect;
    connect.host = "localhost";
    connect.port = ntohs(bound.sin_port);
    connect.attempts = 3;
    connect.attemptIntervalMilliseconds = 100;
    const NetTime start = GetNetTime();
    ASSERT_TRUE(client.Connect(connect));
    const OwnedPtr<NetPacket, kMemNetwork> failed = WaitFor(client, kMessageConnectionAttemptFailed);
    close(silent);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->sender, PeerAddress::FromDotted("127.0.0.1", connect.port));
    EXPECT_GE(GetNetTime() - start, 250u);
    EXPECT_EQ(client.GetConnectionCount(), 0);
}

TEST_F(NetPeerJoin, ConnectAndSendAreRefusedWhereTheyCannotWork)
{
    NetPeer idle;
    ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = server.GetBoundPort();
    EXPECT_FALSE(idle.Connect(connect));
    connect.host = "host.invalid";
    EXPECT_FALSE(client.Connect(connect));
    connect.host = "127.0.0.1";
    connect.attempts = 0;
    EXPECT_FALSE(client.Connect(connect));
    const uint8_t message[1] = {kFirstUserMessage};
    EXPECT_FALSE(client.Send(message, 1, kPriorityHigh, kReliableOrdered, 0, AddressOf(server)));
    EXPECT_FALSE(idle.Ping("127.0.0.1", server.GetBoundPort()));

    NetPeer samePort;
    PeerStartup startup = LoopbackStartup();
    startup.localPort = server.GetBoundPort();
    EXPECT_FALSE(samePort.Startup(startup));
    EXPECT_FALSE(samePort.IsActive());
    EXPECT_FALSE(server.Startup(LoopbackStartup()));
    startup.maxConnections = 0;
    EXPECT_FALSE(samePort.Startup(startup));
}

TEST_F(NetPeerJoin, ClosingANotifiedLinkReportsOnBothSides)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
    client.CloseConnection(AddressOf(server), true);
    const OwnedPtr<NetPacket, kMemNetwork> local = WaitFor(client, kMessageDisconnectionNotification);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->sender, AddressOf(server));
    const OwnedPtr<NetPacket, kMemNetwork> remote = WaitFor(server, kMessageDisconnectionNotification);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->sender, AddressOf(client));
    EXPECT_FALSE(client.IsConnected(AddressOf(server)));
}

TEST_F(NetPeerJoin, AShutdownWithABlockTimeNotifiesTheRemotes)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
    server.Shutdown(200);
    EXPECT_FALSE(server.IsActive());
    EXPECT_EQ(server.GetBoundPort(), 0);
    EXPECT_NE(WaitFor(client, kMessageDisconnectionNotification), nullptr);
    EXPECT_EQ(server.Receive(kReceiveLeavingRPC), nullptr);
}

TEST_F(NetPeerJoin, ASilencedPeerIsLostAfterTheTimeOut)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
    server.SetTimeout(1000);
    transport.DropFrom(AddressOf(client));
    const NetTime start = GetNetTime();
    const OwnedPtr<NetPacket, kMemNetwork> lost = WaitFor(server, kMessageConnectionLost);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->sender, AddressOf(client));
    EXPECT_GE(GetNetTime() - start, 900u);
    EXPECT_FALSE(server.IsConnected(AddressOf(client)));
}

TEST_F(NetPeerJoin, AClosedUnnotifiedLinkIsLostOnTheOtherSide)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
    server.SetTimeout(500);
    client.CloseConnection(AddressOf(server), false);
    EXPECT_NE(WaitFor(client, kMessageDisconnectionNotification), nullptr);
    EXPECT_NE(WaitFor(server, kMessageConnectionLost), nullptr);
}

TEST_F(NetPeerJoin, UnconnectedPingsAreAnsweredWithPongs)
{
    const NetTime sent = GetNetTime();
    ASSERT_TRUE(client.Ping("localhost", server.GetBoundPort()));
    const OwnedPtr<NetPacket, kMemNetwork> pong = WaitFor(client, kMessagePong);
    ASSERT_NE(pong, nullptr);
    EXPECT_EQ(pong->sender, AddressOf(server));
    EXPECT_TRUE(pong->guid.IsUnassigned());
    ASSERT_EQ(pong->GetLength(), 9u);
    BitStream stream(pong->GetData(), pong->GetLength());
    uint8_t id = 0;
    NetTime time = 0;
    ASSERT_TRUE(stream.ReadUInt8(id) && stream.ReadUInt64(time));
    EXPECT_GE(time, sent);
    EXPECT_LE(time, GetNetTime());
    EXPECT_FALSE(client.IsConnected(AddressOf(server)));
}

TEST_F(NetPeerJoin, AReconnectRightAfterAClosedLinkIsNotEndedByThatLinksLastCommands)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
    // The close goes out at once.
    ASSERT_NO_FATAL_FAILURE(SettleJoin());
    // The server hears nothing from the client for a while: it sends its close again and again, as
    // when the confirmation is slow to come.
    transport.DropFrom(AddressOf(client));
    server.CloseConnection(AddressOf(client), true);
    ASSERT_NE(WaitFor(client, kMessageDisconnectionNotification), nullptr);
    ASSERT_TRUE(Connect(client, server));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    transport.DropFrom(PeerAddress::Unassigned());
    std::vector<uint8_t> before;
    EXPECT_NE(WaitFor(client, kMessageConnectionAccepted, &before), nullptr);
    EXPECT_TRUE(before.empty());
}

TEST_F(NetPeerJoin, ACloseIsSentThoughTheSilentRemoteLeftAKeepAliveUnconfirmed)
{
    EXPECT_EQ(ClientResult(), kMessageConnectionAccepted);
    ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
    ASSERT_NO_FATAL_FAILURE(SettleJoin());
    // Past the keep-alive interval of a link that hears nothing, the server asks the client for an
    // answer that never arrives. The close has no message to wait for and goes out all the same.
    transport.DropFrom(AddressOf(client));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    server.CloseConnection(AddressOf(client), true);
    EXPECT_NE(WaitFor(client, kMessageDisconnectionNotification), nullptr);
    EXPECT_FALSE(client.IsConnected(AddressOf(server)));
}
