/*
 * Sends messages from a client peer to a server peer in the same process and checks what the
 * server hands back: order, reliability, timestamps, remote calls, sealed links, plugins and the
 * queue bound. SetUp joins the two before each test; Rejoin, or a Shutdown of both followed by
 * Join, makes the link anew with other options. Data leaves through SendText, Send or RPC and
 * comes out of the server's Receive, which the tests poll against a deadline because arrival is
 * asynchronous. The peers and the transport are fixture members, so each test starts with fresh
 * ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PeerFixture.h"
#include "TestTransport.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/NetPlugin.h"
#include "Platform/NetKit/RPCMessage.h"

using namespace NetKit;
using namespace PeerFixture;

namespace
{
// A server and a client joined on 127.0.0.1.
class NetPeerMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set once, before the server first starts. Tests that call Rejoin still alter or lose
        // datagrams through it, so it has to last through Shutdown and a new Startup.
        server.SetDatagramFilter(&transport);
        Join();
    }

    // Both peers must be down when this is called. The expected message may also be a refusal such
    // as kMessageKeyMismatch. It returns void because a failing ASSERT leaves the function with a
    // plain return.
    void Join(const PublicKey* serverKey = nullptr, uint8_t expected = kMessageConnectionAccepted,
              const PeerStartup& serverStartup = LoopbackStartup())
    {
        ASSERT_TRUE(server.Startup(serverStartup));
        server.SetMaximumIncomingConnections(4);
        ASSERT_TRUE(client.Startup(LoopbackStartup()));
        ConnectDesc connect;
        connect.host = "127.0.0.1";
        // The system picks the port, so it is known only once the server's Startup has succeeded.
        connect.port = server.GetBoundPort();
        connect.serverKey = serverKey;
        ASSERT_TRUE(client.Connect(connect));
        ASSERT_NE(WaitFor(client, expected), nullptr);
        // After a refusal there is no new connection for the server to report, so only an accepted
        // one is awaited there. Taking that report here also keeps it out of the packets a test
        // reads later.
        if (expected == kMessageConnectionAccepted)
        {
            ASSERT_NE(WaitFor(server, kMessageNewIncomingConnection), nullptr);
        }
    }

    // Security can be switched only while the server is down, hence the order: shut down,
    // initialize, join. Passing false for secure leaves the setting as it was and does not turn it
    // off.
    void Rejoin(bool secure, const PublicKey* serverKey = nullptr, uint8_t expected = kMessageConnectionAccepted)
    {
        client.Shutdown(0);
        server.Shutdown(0);
        if (secure)
        {
            ASSERT_TRUE(server.InitializeSecurity());
        }
        Join(serverKey, expected);
    }

    // Puts the one-byte message ID in front of the text and adds no terminator, so "u" travels as
    // two bytes. TextOf undoes this.
    bool SendText(const std::string& text, PacketReliability reliability = kReliableOrdered, uint8_t channel = 0)
    {
        std::string message(1, static_cast<char>(kFirstUserMessage));
        message += text;
        return client.Send(reinterpret_cast<const uint8_t*>(message.data()), message.size(), kPriorityHigh, reliability,
                           channel, AddressOf(server));
    }

    // The packet needs at least its ID byte, since the length minus one would wrap or go negative
    // on an empty one.
    static std::string TextOf(const NetPacket& packet)
    {
        return std::string(reinterpret_cast<const char*>(packet.GetData()) + 1, packet.GetLength() - 1);
    }

    // Declared before the peers, so it is destroyed after them: the server holds a pointer to it.
    TestTransport transport;
    NetPeer server;
    NetPeer client;
};

// What RecordCall saw last. Each call overwrites every field except calls, which adds up, so a
// test can wait on the count and then look at the newest call.
struct ReceivedCall
{
    std::string name;
    std::vector<uint8_t> data;
    uint32_t bitCount = 0;
    PeerAddress sender;
    PeerGuid senderGuid;
    std::optional<NetTime> time;
    int calls = 0;
};

void RecordCall(const RPCCall& call, void* userData)
{
    ReceivedCall& received = *static_cast<ReceivedCall*>(userData);
    received.name = call.name;
    // Arguments are counted in bits, so the byte count is rounded up: 12 bits give (12 + 7) / 8 =
    // 2 bytes, and 0 bits give none.
    received.data.assign(call.data, call.data + (call.bitCount + 7) / 8);
    received.bitCount = call.bitCount;
    received.sender = call.sender;
    received.senderGuid = call.senderGuid;
    received.time = call.time;
    ++received.calls;
}
}

TEST_F(NetPeerMessages, ReliableOrderedMessagesArriveInOrderOnEachChannel)
{
    // Multiples of three go on channel 7 and the rest on channel 0, which makes 100 and 200 of the
    // 300 messages. The number in the text tells the reader which channel it came by.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(SendText(std::to_string(i), kReliableOrdered, static_cast<uint8_t>(i % 3 == 0 ? 7 : 0)));
    std::vector<int> channelZero;
    std::vector<int> channelSeven;
    for (const Clock::time_point deadline = Clock::now() + kDeadline;
         channelZero.size() + channelSeven.size() < 300 && Clock::now() < deadline;)
    {
        const OwnedPtr<NetPacket, kMemNetwork> packet = server.Receive(kReceiveLeavingRPC);
        if (packet == nullptr)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ASSERT_EQ(IDOf(*packet), kFirstUserMessage);
        EXPECT_EQ(packet->sender, AddressOf(client));
        const int index = std::stoi(TextOf(*packet));
        (index % 3 == 0 ? channelSeven : channelZero).push_back(index);
    }
    // Order is promised only within a channel, so each is checked alone. The right counts together
    // with strictly rising numbers rule out both losses and duplicates.
    ASSERT_EQ(channelZero.size(), 200u);
    ASSERT_EQ(channelSeven.size(), 100u);
    for (size_t i = 1; i < channelZero.size(); ++i)
        EXPECT_LT(channelZero[i - 1], channelZero[i]);
    for (size_t i = 1; i < channelSeven.size(); ++i)
        EXPECT_LT(channelSeven[i - 1], channelSeven[i]);
}

TEST_F(NetPeerMessages, EveryReliabilityDelivers)
{
    ASSERT_TRUE(SendText("reliable", kReliable));
    ASSERT_TRUE(SendText("sequenced", kUnreliableSequenced, 3));
    ASSERT_TRUE(SendText("unsequenced", kUnreliable));
    // Channels run from 0 to kOrderingChannelCount - 1, so this is the first one out of range. An
    // empty message is refused too, as it has no ID byte.
    EXPECT_FALSE(SendText("bad channel", kReliableOrdered, kOrderingChannelCount));
    EXPECT_FALSE(client.Send(nullptr, 0, kPriorityHigh, kReliable, 0, AddressOf(server)));
    // Counted by text because the three kinds may arrive in any order. A duplicate taken before
    // the third text shows up as a count of 2.
    std::map<std::string, int> seen;
    for (const Clock::time_point deadline = Clock::now() + kDeadline; seen.size() < 3 && Clock::now() < deadline;)
        if (const OwnedPtr<NetPacket, kMemNetwork> packet = server.Receive(kReceiveLeavingRPC))
            ++seen[TextOf(*packet)];
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Loopback loses nothing, so even the unreliable ones arrive.
    EXPECT_EQ(seen, (std::map<std::string, int>{{"reliable", 1}, {"sequenced", 1}, {"unsequenced", 1}}));
}

TEST_F(NetPeerMessages, TimestampsArriveOnTheReceiversClock)
{
    const NetTime sent = GetNetTime();
    BitStream message;
    // A timestamped message is the marker byte, eight bytes of time, then the real ID at byte 9.
    // Its first byte is the marker, so the wait below looks for that and not for the user ID.
    message.WriteUInt8(kMessageTimestamp);
    message.WriteUInt64(sent);
    message.WriteUInt8(kFirstUserMessage);
    ASSERT_TRUE(client.Send(message, kPriorityHigh, kReliableOrdered, 0, AddressOf(server)));
    const OwnedPtr<NetPacket, kMemNetwork> packet = WaitFor(server, kMessageTimestamp);
    ASSERT_NE(packet, nullptr);
    BitStream read(packet->GetData(), packet->GetLength());
    uint8_t marker = 0;
    NetTime time = 0;
    uint8_t id = 0;
    ASSERT_TRUE(read.ReadUInt8(marker) && read.ReadUInt64(time) && read.ReadUInt8(id));
    // Both peers run on this machine's clock: no offset.
    EXPECT_EQ(time, sent);
    EXPECT_EQ(id, kFirstUserMessage);
}

TEST_F(NetPeerMessages, CallsByNameReachTheirHandler)
{
    ReceivedCall received;
    server.RegisterRPC("Greet", &RecordCall, &received);
    // Neither this registration nor the next may disturb "Greet". A call with an empty name is
    // already refused on the sending side, as checked below.
    server.RegisterRPC("", &RecordCall, &received);
    server.RegisterRPC("Ignored", nullptr, &received);
    const uint8_t arguments[2] = {0xCA, 0xF0};
    const NetTime sent = GetNetTime();
    ASSERT_TRUE(client.RPC("Greet", arguments, 12, kPriorityHigh, kReliableOrdered, 0, AddressOf(server), sent));
    // Sent second on the same ordered channel, so it is also handled second. Its zero bits and
    // missing time are what the record must show once both calls have run.
    ASSERT_TRUE(client.RPC("Greet", nullptr, 0, kPriorityHigh, kReliableOrdered, 0, AddressOf(server), std::nullopt));
    EXPECT_FALSE(client.RPC("", nullptr, 0, kPriorityHigh, kReliableOrdered, 0, AddressOf(server), std::nullopt));

    for (const Clock::time_point deadline = Clock::now() + kDeadline; received.calls < 2 && Clock::now() < deadline;)
    {
        // In this mode the handler runs inside Receive and no packet comes out, so progress shows
        // only in received.calls.
        EXPECT_EQ(server.Receive(kReceiveHandlingRPC), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(received.calls, 2);
    EXPECT_EQ(received.name, "Greet");
    EXPECT_EQ(received.sender, AddressOf(client));
    EXPECT_EQ(received.senderGuid, client.GetGuid());
    EXPECT_EQ(received.bitCount, 0u);
    EXPECT_FALSE(received.time.has_value());

    // Left to the caller, a call is a packet like others and runs when it is handed back.
    ASSERT_TRUE(client.RPC("Greet", arguments, 12, kPriorityHigh, kReliableOrdered, 0, AddressOf(server), sent));
    const OwnedPtr<NetPacket, kMemNetwork> call = WaitFor(server, kMessageTimestamp);
    ASSERT_NE(call, nullptr);
    // The call was sent with a time, so the marker and eight time bytes come first and the RPC ID
    // sits at index 1 + 8 = 9.
    EXPECT_EQ(call->GetData()[9], kMessageRPC);
    NetString error;
    // The handler runs before this returns, so the count can be checked at once, without polling.
    ASSERT_TRUE(server.HandleRPCPacket(call->GetData(), call->GetLength(), call->sender, error)) << error.c_str();
    EXPECT_EQ(received.calls, 3);
    EXPECT_EQ(received.bitCount, 12u);
    EXPECT_EQ(received.data, (std::vector<uint8_t>{0xCA, 0xF0}));
    ASSERT_TRUE(received.time.has_value());
    EXPECT_EQ(*received.time, sent);
}

TEST_F(NetPeerMessages, UnknownOrDamagedCallsAnswerAnErrorText)
{
    BitStream unknown;
    // The message is built and handed over directly, which skips the network and lets the test
    // read the error text that HandleRPCPacket gives back.
    ASSERT_TRUE(WriteRPCMessage(unknown, "Nobody", nullptr, 0, std::nullopt));
    NetString error;
    EXPECT_FALSE(server.HandleRPCPacket(unknown.GetData(), unknown.GetNumberOfBytesUsed(), AddressOf(client), error));
    EXPECT_NE(error.find("Unknown RPC function 'Nobody'"), NetString::npos) << error.c_str();
    const uint8_t damaged[2] = {kMessageRPC, 0xFF};
    // Emptied so that the check after the next call cannot pass on the text left by the first
    // failure.
    error.clear();
    EXPECT_FALSE(server.HandleRPCPacket(damaged, sizeof(damaged), AddressOf(client), error));
    EXPECT_FALSE(error.empty());

    // Over the link nobody is there to take an error text: Receive still returns null, and the
    // failure is seen only in the log. The capture starts before the call is sent so that it
    // cannot miss the line.
    LogCapture log;
    ASSERT_TRUE(client.RPC("Nobody", nullptr, 0, kPriorityHigh, kReliableOrdered, 0, AddressOf(server), std::nullopt));
    for (const Clock::time_point deadline = Clock::now() + kDeadline;
         !log.Contains("Unknown RPC function 'Nobody'") && Clock::now() < deadline;)
    {
        EXPECT_EQ(server.Receive(kReceiveHandlingRPC), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(log.Contains("Unknown RPC function 'Nobody'"));
}

TEST_F(NetPeerMessages, SealedLinksDeliverAndRefuseAlteredPackets)
{
    Rejoin(true);
    EXPECT_TRUE(server.IsSecurityInitialized());
    // The server is running with security on, and in that state neither call may change it.
    EXPECT_FALSE(server.InitializeSecurity());
    EXPECT_FALSE(server.DisableSecurity());
    ASSERT_TRUE(SendText("sealed"));
    OwnedPtr<NetPacket, kMemNetwork> packet = WaitFor(server, kFirstUserMessage);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(TextOf(*packet), "sealed");

    // Armed before the send, so it hits "altered". That message is reported as modified and is not
    // delivered later, although it was sent as reliable; the next user message is "after", and the
    // link stays up.
    transport.TamperNextMessageFrom(AddressOf(client));
    ASSERT_TRUE(SendText("altered"));
    ASSERT_TRUE(SendText("after"));
    std::vector<uint8_t> before;
    const OwnedPtr<NetPacket, kMemNetwork> modified = WaitFor(server, kMessageModifiedPacket, &before);
    ASSERT_NE(modified, nullptr);
    EXPECT_EQ(modified->sender, AddressOf(client));
    EXPECT_TRUE(before.empty());
    packet = WaitFor(server, kFirstUserMessage);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(TextOf(*packet), "after");
    EXPECT_TRUE(server.IsConnected(AddressOf(client)));
}

TEST_F(NetPeerMessages, APresetServerKeyMustMatch)
{
    Rejoin(true);
    // The server keeps its key pair through Shutdown and Startup, so a key read from this run is
    // still right for the next join.
    const PublicKey key = server.GetPublicKey();
    client.Shutdown(0);
    server.Shutdown(0);
    Join(&key, kMessageConnectionAccepted);

    PublicKey other = key;
    // One flipped bit is enough to make the key a different one, and the client must then report a
    // mismatch instead of connecting.
    other[0] ^= 1;
    client.Shutdown(0);
    server.Shutdown(0);
    Join(&other, kMessageKeyMismatch);
    client.Shutdown(0);
    server.Shutdown(0);
    // A server without security cannot prove any key, so a client that was given one must refuse
    // it as well. Join is used here because Rejoin has no way to switch security off.
    ASSERT_TRUE(server.DisableSecurity());
    Join(&key, kMessageKeyMismatch);
}

namespace
{
// Takes the first message of the engine's range, answers it with a result of its own, and
// counts what it sees.
class TakingPlugin : public NetPlugin
{
public:
    void OnAttach(NetPeerInterface&) override { ++attached; }
    void OnDetach(NetPeerInterface&) override { ++detached; }
    void Update(NetPeerInterface&) override { ++updates; }
    PluginResult OnReceive(NetPeerInterface& peer, const NetPacket& packet) override
    {
        ++seen;
        // Only the first user message is taken. Later ones pass on, which lets the test see
        // "second" arrive normally.
        if (packet.GetFirstByte() != kFirstUserMessage || taken > 0)
            return kPluginPassOn;
        ++taken;
        const uint8_t result = 74;
        PacketPtr made = NetPacket::Create(&result, 1);
        // A created packet has no sender of its own choosing, so the original one is carried over
        // before the packet is moved into the peer. After the move, made must not be used.
        made->sender = packet.sender;
        peer.PushBackPacket(std::move(made));
        return kPluginConsumed;
    }

    int attached = 0;
    int detached = 0;
    int updates = 0;
    int taken = 0;
    int seen = 0;
};
}

TEST_F(NetPeerMessages, PluginsSeePacketsFirst)
{
    TakingPlugin plugin;
    server.AttachPlugin(plugin);
    // Attaching twice must count as once, and so must detaching twice at the end.
    server.AttachPlugin(plugin);
    EXPECT_EQ(plugin.attached, 1);
    ASSERT_TRUE(SendText("first"));
    ASSERT_TRUE(SendText("second"));
    std::vector<uint8_t> before;
    const OwnedPtr<NetPacket, kMemNetwork> packet = WaitFor(server, kFirstUserMessage, &before);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(TextOf(*packet), "second");
    // The plugin's own packet takes the place of "first" and comes out ahead of "second".
    EXPECT_EQ(before, (std::vector<uint8_t>{74}));
    EXPECT_EQ(plugin.taken, 1);
    // Two and not three: the packet the plugin pushed back is not shown to it again.
    EXPECT_EQ(plugin.seen, 2);
    EXPECT_GT(plugin.updates, 0);
    // The plugin is a local of this test and the server outlives it, so it has to be detached
    // before the test ends.
    server.DetachPlugin(plugin);
    server.DetachPlugin(plugin);
    EXPECT_EQ(plugin.detached, 1);
}

TEST_F(NetPeerMessages, ARemoteCannotPassItsMessagesOffAsLinkEvents)
{
    LogCapture log;
    for (const uint8_t id : {kMessageDisconnectionNotification, kMessageConnectionAccepted, kMessagePong,
                             kMessageNatPunchthroughSucceeded})
    {
        const uint8_t bare[] = {id, 1};
        // The same claim hidden behind a timestamp: marker, eight time bytes, then the link
        // event's ID at byte 9. Four IDs in two forms make eight messages.
        const uint8_t behindTime[] = {kMessageTimestamp, 0, 0, 0, 0, 0, 0, 0, 1, id};
        EXPECT_TRUE(client.Send(bare, sizeof(bare), kPriorityHigh, kReliableOrdered, 0, AddressOf(server)));
        EXPECT_TRUE(client.Send(behindTime, sizeof(behindTime), kPriorityHigh, kReliableOrdered, 0, AddressOf(server)));
    }
    // Sent on the same ordered channel as the eight, so once it arrives they have all been dealt
    // with, and an empty list of skipped IDs proves that none got through.
    ASSERT_TRUE(SendText("after"));
    std::vector<uint8_t> before;
    OwnedPtr<NetPacket, kMemNetwork> after = WaitFor(server, kFirstUserMessage, &before);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(before.empty());
    // Eight are dropped; what a remote can send as often as it likes is told once a second at most.
    EXPECT_EQ(log.Count("A message claiming a link event was dropped from 127.0.0.1:"), 1);
    // The forged disconnection notification did not end the link either.
    EXPECT_TRUE(server.IsConnected(AddressOf(client)));
}

TEST_F(NetPeerMessages, ReliableMessagesOnASealedLinkArriveBehindManyUnreliableOnesThroughLoss)
{
    Rejoin(true);
    // Switched on only after the join, so the handshake itself runs without loss.
    transport.LoseOneIn(AddressOf(client), 5);
    // Each round: a reliable message of each reliable kind, then more unreliable ones, unsequenced
    // and sequenced on another channel, than one replay window holds. A lost reliable message
    // comes again after them.
    constexpr int kRounds = 30;
    constexpr int kUnreliablePerRound = 1100;
    for (int round = 0; round < kRounds; ++round)
    {
        ASSERT_TRUE(SendText("ordered " + std::to_string(round), kReliableOrdered, 0));
        ASSERT_TRUE(SendText("plain " + std::to_string(round), kReliable));
        for (int i = 0; i < kUnreliablePerRound; ++i)
            ASSERT_TRUE(SendText("u", i % 2 == 0 ? kUnreliable : kUnreliableSequenced, 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<int> ordered;
    // Plain reliable messages may arrive in any order, so a set collects them, while the ordered
    // ones go into a vector that keeps their arrival order.
    std::set<int> plain;
    size_t modified = 0;
    // Longer than kDeadline, since 30 rounds send 33000 unreliable messages and lost reliable ones
    // must be sent again.
    for (const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
         (ordered.size() < kRounds || plain.size() < kRounds) && Clock::now() < deadline;)
    {
        const OwnedPtr<NetPacket, kMemNetwork> packet = server.Receive(kReceiveLeavingRPC);
        if (packet == nullptr)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // A reliable message that comes late, behind a whole window of newer ones, must not be
        // mistaken for an altered or replayed one. That would show here.
        if (IDOf(*packet) == kMessageModifiedPacket)
            ++modified;
        if (IDOf(*packet) != kFirstUserMessage)
            continue;
        const std::string text = TextOf(*packet);
        if (text.rfind("ordered ", 0) == 0)
            ordered.push_back(std::stoi(text.substr(8)));
        else if (text.rfind("plain ", 0) == 0)
            plain.insert(std::stoi(text.substr(6)));
    }
    // Without a real loss nothing would have been sent again, and the test would prove nothing.
    EXPECT_GT(transport.GetLostCount(), 0u);
    EXPECT_EQ(modified, 0u);
    ASSERT_EQ(ordered.size(), size_t(kRounds));
    for (int round = 0; round < kRounds; ++round)
        EXPECT_EQ(ordered[round], round);
    EXPECT_EQ(plain.size(), size_t(kRounds));
    EXPECT_TRUE(server.IsConnected(AddressOf(client)));
}

TEST_F(NetPeerMessages, WhileNothingIsTakenUnreliableMessagesStopAtTheQueueBoundAndReliableOnesWait)
{
    client.Shutdown(0);
    server.Shutdown(0);
    PeerStartup bounded = LoopbackStartup();
    // The smallest bound allowed, so that the burst below is sure to pass it.
    bounded.bounds.receiveQueueBytes = PeerBounds::kMinReceiveQueueBytes;
    Join(nullptr, kMessageConnectionAccepted, bounded);
    // With its ID byte each filler message is 100 bytes, which makes the 400 of them 40000 bytes.
    const std::string filler(99, 'u');
    constexpr int kUnreliableCount = 400;
    constexpr int kReliableCount = 40;
    for (int i = 0; i < kUnreliableCount; ++i)
    {
        ASSERT_TRUE(SendText(filler, i % 2 == 0 ? kUnreliable : kUnreliableSequenced));
        // True for 0, 10 and so on up to 390, which gives the 40 reliable messages numbered 0 to
        // 39.
        if (i % 10 == 0)
        {
            ASSERT_TRUE(SendText("reliable " + std::to_string(i / 10), kReliableOrdered));
        }
    }
    // The caller takes nothing meanwhile, as while scripts stop the message queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    LogCapture log;
    size_t unreliable = 0;
    std::vector<int> reliable;
    for (const Clock::time_point deadline = Clock::now() + kDeadline;
         reliable.size() < size_t(kReliableCount) && Clock::now() < deadline;)
    {
        const OwnedPtr<NetPacket, kMemNetwork> packet = server.Receive(kReceiveLeavingRPC);
        if (packet == nullptr)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const std::string text = TextOf(*packet);
        if (text == filler)
            ++unreliable;
        else if (text.rfind("reliable ", 0) == 0)
            reliable.push_back(std::stoi(text.substr(9)));
    }
    ASSERT_EQ(reliable.size(), size_t(kReliableCount));
    for (int i = 0; i < kReliableCount; ++i)
        EXPECT_EQ(reliable[i], i);
    EXPECT_GT(unreliable, 0u);
    // Counts the ID byte of each message too. The fillers that were delivered all had to fit into
    // the queue's bound.
    EXPECT_LE(unreliable * (filler.size() + 1), PeerBounds::kMinReceiveQueueBytes);
    EXPECT_EQ(log.Count("the most the queue holds: unreliable messages from 127.0.0.1:"), 1) << log.Text();

    // Once taken, there is room again. After the burst the sender's flow control may still hold
    // back an unreliable message of its own accord: one is sent again until one arrives.
    OwnedPtr<NetPacket, kMemNetwork> after;
    for (const Clock::time_point deadline = Clock::now() + kDeadline; after == nullptr && Clock::now() < deadline;)
    {
        ASSERT_TRUE(SendText(filler, kUnreliable));
        after = WaitFor(server, kFirstUserMessage, nullptr, kReceiveLeavingRPC, std::chrono::milliseconds(100));
    }
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(TextOf(*after), filler);
}
