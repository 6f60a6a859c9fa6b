// A server's view whose observed state stops being finite, sent to a client of the kit's own over
// 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "LogCapture.h"
#include "NetworkViewFixture.h"
#include "Platform/NetKit/NetPeer.h"

namespace
{
struct NonFiniteState
{
    const char* name;
    NetworkStateSynchronization mode;
};

// The server is the fixture's manager on a real peer. The client is a bare NetPeer with no views
// behind it, which goes through the join by hand and then only counts the state messages that
// reach it.
class KitViewServer : public NetworkViewTest, public testing::WithParamInterface<NonFiniteState>
{
protected:
    void SetUp() override
    {
        // The manager comes from the base fixture, and its transport has to be replaced before
        // StartServer so that the server opens a real socket.
        NetworkViewTest::SetUp();
        manager->ReplaceTransport(TAMSO_NEW_OWNED(NetKit::NetPeer, kMemNetwork)());
        // The real clock: state passes at the send rate, joins in their real time.
        manager->SetClock(nullptr);
        StartServer();
        NetKit::PeerStartup startup;
        startup.bindAddress = "127.0.0.1";
        ASSERT_TRUE(client.Startup(startup));
        // The port is whichever one the server's peer reports as bound, so it is read after
        // StartServer.
        server = PeerAddress::FromDotted("127.0.0.1", manager->GetContext().Peer().GetBoundPort());
        NetKit::ConnectDesc connect;
        connect.host = "127.0.0.1";
        connect.port = server.port;
        ASSERT_TRUE(client.Connect(connect));
        // The hello goes over the accepted connection, so the accept is awaited first.
        ASSERT_TRUE(PumpUntil([&] { return joined; }));
        NetKit::BitStream hello;
        hello.WriteUInt8(kMsgClientHello);
        hello.WriteInt32(NetworkManager::kProtocolVersion);
        ASSERT_TRUE(client.Send(hello, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, server));
        ASSERT_TRUE(PumpUntil([&] { return welcomed; }));
    }

    void TearDown() override
    {
        client.Shutdown(0);
        NetworkViewTest::TearDown();
    }

    // State passes, and what the client receives, until done answers true or the time is over.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            StatePass();
            while (const NetKit::PacketPtr packet = client.Receive(NetKit::kReceiveLeavingRPC))
            {
                // A timestamped packet has the marker byte and an 8 byte time ahead of its
                // message: 1 + 8 puts the ID at index 9, which the length check makes readable.
                const uint8_t id = packet->GetLength() > 9 && packet->GetFirstByte() == NetKit::kMessageTimestamp
                                       ? packet->GetData()[9]
                                       : packet->GetFirstByte();
                joined |= id == NetKit::kMessageConnectionAccepted;
                welcomed |= id == kMsgClientWelcome;
                states += id == kStateUpdateMessage || id == kStateInitialMessage ? 1 : 0;
            }
            // Asked after a pass and a full drain, and before the deadline, so even a zero limit
            // gives one round.
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    NetKit::NetPeer client;
    PeerAddress server;
    bool joined = false;
    bool welcomed = false;
    size_t states = 0;
};

TEST_P(KitViewServer, AStateThatIsNotFiniteIsNotSentAndToldOnceUntilItIsFiniteAgain)
{
    NetworkView& view = MakeView(manager->GetInstantiation().AllocateViewID(), GetParam().mode);
    // Proof that this view's states do reach the client; without it the zero expected below would
    // say nothing.
    ASSERT_TRUE(PumpUntil([&] { return states > 0; }));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const char* const told = "holds a value that is not a finite number: the state is not sent until it is finite again";
    // Raised to 6 in the first round and 7 in the second, so the two positions sent on recovery
    // differ.
    float finite = 5.0F;
    for (const Vector3f& notFinite : {Vector3f(nan, 2.0F, 3.0F), Vector3f(1.0F, std::numeric_limits<float>::infinity(), 3.0F)})
    {
        SCOPED_TRACE(std::isnan(notFinite.x) ? "NaN" : "infinity");
        LogCapture log;
        TransformOf(view).SetLocalPosition(notFinite);
        PumpUntil([&] { return states > 0; }, std::chrono::milliseconds(50));
        states = 0;
        // The predicate is false throughout, so this runs for the whole 500 ms and many passes; a
        // single report in that time shows that it is not repeated with each pass.
        PumpUntil([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_EQ(states, 0u) << GetParam().name;
        EXPECT_EQ(log.Count(told), 1) << GetParam().name << log.Text();
        // Finite again, and not what was sent last, it is sent.
        finite += 1.0F;
        TransformOf(view).SetLocalPosition(Vector3f(finite, 6.0F, 7.0F));
        EXPECT_TRUE(PumpUntil([&] { return states > 0; })) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KitViewServer,
                         testing::Values(NonFiniteState{"reliable delta compressed", kStateSyncReliableDeltaCompressed},
                                         NonFiniteState{"unreliable", kStateSyncUnreliable}));
}
