/*
 * Checks where remote calls go: straight to players, through the server to other clients, and into
 * the server's buffer that is replayed to clients that join later. The socket tests send calls
 * tagged with a marker byte and compare the markers that raw peers receive. The RPCBuffer tests
 * fill the buffer of a server on a MemoryTransport and check which call names are left after a
 * removal, a limit or a disconnect. The last test takes the client's side and inspects the bytes
 * it sends.
 */
#include <thread>
#include <vector>

#include "AllocatedViewID.h"
#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Support/MemoryTransport.h"

namespace
{
using NetKit::PeerAddress;

const char* const kCall = "TestCall";

// A call's data: its mode in the first byte, then a marker.
NetKit::BitStream CallData(uint8_t mode, uint8_t marker)
{
    NetKit::BitStream data;
    data.WriteUInt8(mode);
    data.WriteUInt8(marker);
    return data;
}

// What the script side does with a call it receives on a server: forward and buffer by mode.
void ForwardingHandler(const NetKit::RPCCall& call, void* manager)
{
    // A call shorter than one byte has no mode to read and is treated as meant for the server
    // only.
    const RPCMode mode = call.bitCount >= 8 ? static_cast<RPCMode>(call.data[0]) : kRPCServer;
    static_cast<NetworkManager*>(manager)->GetRPC().ForwardRPC(call.name, mode, NetworkViewID::Unassigned(), 0,
                                                               call.time, call.sender, call.data, call.bitCount);
}

// Relays the call to the player named by its second byte, as the script side does for calls
// meant for one player.
void RelayingHandler(const NetKit::RPCCall& call, void* manager)
{
    NetKit::BitStream data;
    data.WriteBits(call.data, call.bitCount, false);
    static_cast<NetworkManager*>(manager)->GetRPC().RelayRPCToPlayer(call.name, data, call.data[1]);
}

// Sends from a raw peer and not through a manager, so the server sees what a remote client would
// send. Without a time the call carries no timestamp. The length is given in bits, as RPC counts
// it.
bool SendCall(NetKit::NetPeer& client, uint16_t serverPort, const NetKit::BitStream& data,
              std::optional<NetKit::NetTime> time = std::nullopt, const char* name = kCall)
{
    return client.RPC(name, data.GetData(), static_cast<uint32_t>(data.GetNumberOfBitsUsed()), NetKit::kPriorityHigh,
                      NetKit::kReliableOrdered, 0, NetKit::PeerAddress::FromDotted("127.0.0.1", serverPort), time);
}

// Reduces calls to their second byte, in order of arrival. A call without a second byte gives 0,
// which no test here uses as a marker, so it shows up as a mismatch.
std::vector<uint8_t> Markers(const std::vector<ReceivedCall>& calls)
{
    std::vector<uint8_t> markers;
    for (const ReceivedCall& call : calls)
        markers.push_back(call.arguments.size() > 1 ? call.arguments[1] : 0);
    return markers;
}

// Both calls reach the client that is already there, but only the buffered one, marker 1, is kept
// and replayed to the client that joins later.
TEST_F(NetworkManagerTest, AServersBufferedCallReachesLaterClientsAndAnUnbufferedOneDoesNot)
{
    NetworkManager& server = MakeManager();
    const uint16_t port = StartServer(server);
    NetKit::NetPeer* const early = JoinAsClient(server, port);
    ASSERT_NE(early, nullptr);
    server.GetRPC().SendRPCByMode(kCall, kRPCAllBuffered, CallData(kRPCAllBuffered, 1), Allocated(5), 0);
    server.GetRPC().SendRPCByMode(kCall, kRPCAll, CallData(kRPCAll, 2), Allocated(5), 0);
    ASSERT_TRUE(PumpUntil([&] { return CallsReceived(*early, kCall).size() == 2; }));
    EXPECT_EQ(Markers(CallsReceived(*early, kCall)), (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(server.GetRPC().GetBuffer().GetCalls().size(), 1u);
    // Player 0 is the server itself.
    EXPECT_EQ(server.GetRPC().GetBuffer().GetCalls()[0].sender, 0);
    EXPECT_TRUE(server.GetRPC().GetBuffer().GetCalls()[0].viewID == Allocated(5));

    // Puts a gap between the original call and the join, so that the time check at the end can
    // tell the two apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const NetKit::NetTime beforeJoin = NetKit::GetNetTime();
    NetKit::NetPeer* const late = JoinAsClient(server, port);
    ASSERT_NE(late, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !CallsReceived(*late, kCall).empty(); }));
    // Keeps receiving for a while, so that a wrongly replayed marker 2 would be seen.
    PumpFor(std::chrono::milliseconds(50));
    const std::vector<ReceivedCall> replayed = CallsReceived(*late, kCall);
    EXPECT_EQ(Markers(replayed), std::vector<uint8_t>{1});
    ASSERT_TRUE(replayed[0].time.has_value());
    // A replayed call carries the time of the replay and not the time at which it was first sent.
    EXPECT_GE(*replayed[0].time, beforeJoin);
}

// The server's handler passes the call on by its mode. The two other clients get it, the sender
// does not, and the buffer files it under player 1, the first to join.
TEST_F(NetworkManagerTest, AClientsBufferedCallIsForwardedToTheOthersAndBufferedUnderItsPlayer)
{
    NetworkManager& server = MakeManager();
    // The handler is a plain function, so the manager it works on is handed over as its user
    // pointer.
    server.GetContext().Peer().RegisterRPC(kCall, &ForwardingHandler, &server);
    const uint16_t port = StartServer(server);
    NetKit::NetPeer* const sender = JoinAsClient(server, port);
    NetKit::NetPeer* const other = JoinAsClient(server, port);
    NetKit::NetPeer* const third = JoinAsClient(server, port);
    ASSERT_TRUE(sender != nullptr && other != nullptr && third != nullptr);
    ASSERT_TRUE(SendCall(*sender, port, CallData(kRPCOthersBuffered, 7)));
    ASSERT_TRUE(PumpUntil([&] { return !CallsReceived(*other, kCall).empty() && !CallsReceived(*third, kCall).empty(); }));
    // Leaves time for an echo to the sender, which would be wrong, to arrive.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(CallsReceived(*sender, kCall).empty());
    ASSERT_EQ(server.GetRPC().GetBuffer().GetCalls().size(), 1u);
    EXPECT_EQ(server.GetRPC().GetBuffer().GetCalls()[0].sender, 1);
    EXPECT_EQ(server.GetRPC().GetBuffer().GetCalls()[0].name, kCall);
}

// The marker 2 is also the target's player ID, since the target is the second client to join.
TEST_F(NetworkManagerTest, ACallForAnotherClientArrivesWithTheTimeOfTheServersRelay)
{
    NetworkManager& server = MakeManager();
    server.GetContext().Peer().RegisterRPC(kCall, &RelayingHandler, &server);
    const uint16_t port = StartServer(server);
    NetKit::NetPeer* const sender = JoinAsClient(server, port);
    NetKit::NetPeer* const target = JoinAsClient(server, port);
    ASSERT_TRUE(sender != nullptr && target != nullptr);
    // The call is stamped 5000 in the past. The relayed time must be at least sent + 5000, the
    // moment read here, so passing the sender's stamp along would fail the test.
    const NetKit::NetTime sent = NetKit::GetNetTime() - 5000;
    ASSERT_TRUE(SendCall(*sender, port, CallData(kRPCSpecificTarget, 2), sent));
    ASSERT_TRUE(PumpUntil([&] { return !CallsReceived(*target, kCall).empty(); }));
    const ReceivedCall relayed = CallsReceived(*target, kCall)[0];
    ASSERT_TRUE(relayed.time.has_value());
    EXPECT_GE(*relayed.time, sent + 5000);
}

// Group 3 is switched off for player 1. Markers 1 and 2 go out in that group and are held back,
// while marker 3 in group 4 gets through.
TEST_F(NetworkManagerTest, APlayersSendMaskBlocksCallsOfTheGroupButNotTheReplayAtItsJoin)
{
    NetworkManager& server = MakeManager();
    const uint16_t port = StartServer(server);
    NetKit::NetPeer* const client = JoinAsClient(server, port);
    ASSERT_NE(client, nullptr);
    server.GetSession().SetSendingEnabledForPlayer(1, 3, false);
    // The mask stops the sending only: the call is still buffered, which the replay below depends
    // on.
    server.GetRPC().SendRPCByMode(kCall, kRPCAllBuffered, CallData(kRPCAllBuffered, 1), Allocated(5), 3);
    server.GetRPC().SendRPCToPlayer(kCall, *server.GetSession().FindPlayerByID(1), CallData(kRPCSpecificTarget, 2), 3);
    server.GetRPC().SendRPCToPlayer(kCall, *server.GetSession().FindPlayerByID(1), CallData(kRPCSpecificTarget, 3), 4);
    ASSERT_TRUE(PumpUntil([&] { return !CallsReceived(*client, kCall).empty(); }));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(Markers(CallsReceived(*client, kCall)), std::vector<uint8_t>{3});

    // The replay a joining player gets does not look at its masks.
    NetworkPlayerRecord record = *server.GetSession().FindPlayerByID(1);
    server.GetRPC().SendBufferedRPCs(record);
    ASSERT_TRUE(PumpUntil([&] { return CallsReceived(*client, kCall).size() == 2; }));
    // Marker 1 comes second, because it arrives only with the replay.
    EXPECT_EQ(Markers(CallsReceived(*client, kCall)), (std::vector<uint8_t>{3, 1}));
}

// A server on the in-memory transport whose buffer holds calls of the server and of client 1.
class RPCBuffer : public NetworkManagerTest
{
protected:
    // The four calls differ in sender, view and group, so a removal by any one of these takes a
    // different set. The client must have joined as player 1 before calls are stored under that
    // ID.
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        manager = &MakeManagerOnMemory(transport);
        ASSERT_EQ(manager->InitializeServer(4, 0, false), kConnectionNoError);
        transport->AddLink(kClient, NetKit::PeerGuid());
        const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
        transport->Arrive(hello, sizeof(hello), kClient);
        manager->NetworkUpdate();
        const uint8_t data[] = {0};
        // The arguments are name, sender, view, group, data and its length in bits.
        manager->GetRPC().AddRPCToBuffer("ServerOnView", 0, Allocated(10), 0, data, 8);
        manager->GetRPC().AddRPCToBuffer("ServerInGroup2", 0, NetworkViewID::Unassigned(), 2, data, 8);
        manager->GetRPC().AddRPCToBuffer("ClientOnView", 1, Allocated(60), 1, data, 8);
        manager->GetRPC().AddRPCToBuffer("ClientUnassigned", 1, NetworkViewID::Unassigned(), 1, data, 8);
    }

    // Lists the calls in buffer order, so the comparisons check the order of what is left as well.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const BufferedRPC& call : manager->GetRPC().GetBuffer().GetCalls())
            names.push_back(call.name.c_str());
        return names;
    }

    static inline const PeerAddress kClient = PeerAddress::FromDotted("192.168.1.20", 41000);
    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;
};

// The three filters given to RemoveRPCs and the names that must remain afterwards.
struct Removal
{
    NetworkPlayer player;
    NetworkViewID viewID;
    uint32_t groupMask;
    std::vector<std::string> left;
};

class RPCRemoval : public RPCBuffer, public testing::WithParamInterface<Removal>
{
};

// A call goes only when player, view and group all match. kNoPlayer and an unassigned view match
// any player and any view, and a mask matches when it has the bit of the call's group.
TEST_P(RPCRemoval, TakesTheMatchingCallsOnly)
{
    manager->GetRPC().RemoveRPCs(GetParam().player, GetParam().viewID, GetParam().groupMask);
    EXPECT_EQ(Names(), GetParam().left);
}

// GroupBit(1) takes both client calls, as the server's are in groups 0 and 2, and GroupBit(5)
// takes none. Player 1 with view 10 takes nothing either: the view matches only a call of the
// server, and the player only calls on other views.
INSTANTIATE_TEST_SUITE_P(
    Table, RPCRemoval,
    testing::Values(Removal{0, NetworkViewID::Unassigned(), kAllGroups, {"ClientOnView", "ClientUnassigned"}},
                    Removal{kNoPlayer, NetworkViewID::Unassigned(), kAllGroups, {}},
                    Removal{kNoPlayer, NetworkViewID::Unassigned(), GroupBit(1), {"ServerOnView", "ServerInGroup2"}},
                    Removal{kNoPlayer, NetworkViewID::Unassigned(), GroupBit(5), {"ServerOnView", "ServerInGroup2",
                                                                                  "ClientOnView", "ClientUnassigned"}},
                    Removal{kNoPlayer, Allocated(60), kAllGroups, {"ServerOnView", "ServerInGroup2", "ClientUnassigned"}},
                    Removal{1, Allocated(10), kAllGroups, {"ServerOnView", "ServerInGroup2", "ClientOnView",
                                                           "ClientUnassigned"}}));

// The request names any player, any view and all groups, which would empty the buffer if the
// server asked for it itself. Coming from a client, it is narrowed to the calls of player 1.
TEST_F(RPCBuffer, AClientsRemovalRequestTakesOnlyTheCallsItSent)
{
    NetKit::BitStream request;
    // The fields are the ID, the player, the view and the group mask, in the order in which a
    // client's own RemoveRPCs writes them.
    request.WriteUInt8(kMsgRemoveRPCs);
    request.WriteInt32(kNoPlayer);
    NetworkViewID::Unassigned().Write(request);
    request.WriteUInt32(kAllGroups);
    transport->Arrive(request.GetData(), request.GetNumberOfBytesUsed(), kClient);
    manager->NetworkUpdate();
    EXPECT_EQ(Names(), (std::vector<std::string>{"ServerOnView", "ServerInGroup2"}));
}

// The client already holds two calls from SetUp. With a limit of 3, "More" is the third and is
// kept, while "TooMany" is dropped with a log line.
TEST_F(RPCBuffer, AClientsBufferedCallsStopAtItsLimit)
{
    NetworkManagerSettings settings;
    settings.maxBufferedRPCsPerPlayer = 3;
    manager->SetSettings(settings);
    const uint8_t data[] = {kRPCOthersBuffered};
    LogCapture log;
    // The sender is given as an address, which the server resolves to player 1.
    manager->GetRPC().ForwardRPC("More", kRPCOthersBuffered, NetworkViewID::Unassigned(), 0, std::nullopt, kClient,
                                 data, 8);
    manager->GetRPC().ForwardRPC("TooMany", kRPCOthersBuffered, NetworkViewID::Unassigned(), 0, std::nullopt, kClient,
                                 data, 8);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ServerOnView", "ServerInGroup2", "ClientOnView", "ClientUnassigned",
                                                 "More"}));
    EXPECT_TRUE(log.Contains("Player 1 holds 3 buffered RPC calls, the most one player may: 'TooMany' was not buffered"));
    // The server's own calls have no limit.
    manager->GetRPC().AddRPCToBuffer("Server", 0, NetworkViewID::Unassigned(), 0, data, 8);
    EXPECT_EQ(Names().back(), "Server");
}

// Buffered calls belong to one game and must not be replayed to the clients of the next.
TEST_F(RPCBuffer, DisconnectEmptiesTheBuffer)
{
    manager->Disconnect(0);
    EXPECT_TRUE(manager->GetRPC().GetBuffer().GetCalls().empty());
}

// On a client, neither the call nor the removal is handled locally: each becomes one packet to the
// server, and the client's own buffer stays empty even for a buffered mode.
TEST_F(NetworkManagerTest, AClientSendsItsCallsAndRemovalRequestsToTheServer)
{
    MemoryTransport* transport = nullptr;
    NetworkManager& client = MakeManagerOnMemory(transport);
    const PeerAddress server = PeerAddress::FromDotted("127.0.0.1", 25000);
    ASSERT_EQ(client.Connect("127.0.0.1", 25000, 0, ""), kConnectionNoError);
    transport->AddLink(server, NetKit::PeerGuid());
    const uint8_t accepted = NetKit::kMessageConnectionAccepted;
    // The acceptance has to arrive before the welcome. Both are queued here and handled by the
    // single update below.
    transport->Arrive(&accepted, 1, server);
    NetKit::BitStream welcome;
    welcome.WriteUInt8(kMsgClientWelcome);
    // A leading 1, the server's ID 0, the client's own ID 1, batch size 50, then a count of 2 and
    // the batch indices 1 and 2.
    for (int32_t field : {1, 0, 1, 50, 2, 1, 2})
        welcome.WriteInt32(field);
    transport->Arrive(welcome.GetData(), welcome.GetNumberOfBytesUsed(), server);
    client.NetworkUpdate();
    ASSERT_TRUE(client.GetSession().IsClient());
    // Drops what was sent while joining, so that the two packets below are at positions 0 and 1.
    transport->sent.clear();

    client.GetRPC().SendRPCByMode(kCall, kRPCAllBuffered, CallData(kRPCAllBuffered, 4), Allocated(60), 0);
    client.GetRPC().RemoveRPCs(kNoPlayer, Allocated(60), GroupBit(2));
    ASSERT_EQ(transport->sent.size(), 2u);
    EXPECT_EQ(transport->sent[0].to, server);
    NetKit::BitStream call(transport->sent[0].bytes.data(), transport->sent[0].bytes.size());
    NetKit::RPCHeader header;
    ASSERT_TRUE(NetKit::ReadRPCHeader(call, header));
    EXPECT_EQ(header.name, kCall);
    // The call is stamped with a time although none was passed in.
    EXPECT_TRUE(header.time.has_value());
    EXPECT_TRUE(client.GetRPC().GetBuffer().GetCalls().empty());

    NetKit::BitStream expected;
    expected.WriteUInt8(kMsgRemoveRPCs);
    expected.WriteInt32(kNoPlayer);
    Allocated(60).Write(expected);
    expected.WriteUInt32(GroupBit(2));
    // The whole packet is compared, so a change in field order or width fails here.
    EXPECT_EQ(transport->sent[1].bytes,
              NetKit::NetBytes(expected.GetData(), expected.GetData() + expected.GetNumberOfBytesUsed()));
}
}
