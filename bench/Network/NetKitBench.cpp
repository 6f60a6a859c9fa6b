/*
 * Streams 20,000 small messages per iteration from a client to a server on the loopback address,
 * once through the kit's peers and once through ENet directly, and reports messages per second.
 * Each pair connects once, on first use, and is kept for all later runs. Both loops follow the
 * same pattern: top up the window, collect what has arrived, and repeat until the full count is in
 * or a deadline passes. The bare pair depends on the kit pair having been created first.
 */
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/NetKit/NetPeer.h"
#include "bench/Support/EngineMemory.h"

// 64-byte reliable ordered messages between two peers on 127.0.0.1: two kit peers, each on its
// service thread, against two bare ENet hosts serviced by one thread, in the same run. Each
// iteration streams a run of messages with at most a window of them (the argument) on their
// way, and ends when the last has arrived. The kit's messages cross three threads, so a small
// window measures its latency more than its throughput; bare ENet slows down as its queue
// grows.
namespace
{
constexpr int kRun = 20000;
constexpr size_t kMessageSize = 64;
constexpr std::chrono::seconds kDeadline{30};

// The two kit peers, joined once for every iteration.
struct KitPair
{
    KitPair()
    {
        StartEngineMemory();
        NetKit::PeerStartup startup;
        startup.maxConnections = 2;
        startup.bindAddress = "127.0.0.1";
        // Both peers must be up before the server's bound port is read below; the client learns
        // where to connect from it.
        joined = server.Startup(startup) && client.Startup(startup);
        server.SetMaximumIncomingConnections(1);
        NetKit::ConnectDesc connect;
        connect.host = "127.0.0.1";
        connect.port = server.GetBoundPort();
        joined = joined && client.Connect(connect);
        serverAddress = NetKit::PeerAddress::FromDotted("127.0.0.1", server.GetBoundPort());
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        bool accepted = false;
        bool incoming = false;
        // Each side reports the connection through its own message, so both are polled until both
        // have been seen. Messages of other kinds are dropped. A failed startup skips the wait,
        // and a timeout leaves joined false, which the benchmark checks.
        while (joined && !(accepted && incoming) && std::chrono::steady_clock::now() < deadline)
        {
            if (auto packet = client.Receive(NetKit::kReceiveLeavingRPC))
                accepted = accepted || packet->GetFirstByte() == NetKit::kMessageConnectionAccepted;
            if (auto packet = server.Receive(NetKit::kReceiveLeavingRPC))
                incoming = incoming || packet->GetFirstByte() == NetKit::kMessageNewIncomingConnection;
            std::this_thread::yield();
        }
        joined = joined && accepted && incoming;
    }

    NetKit::NetPeer server;
    NetKit::NetPeer client;
    NetKit::PeerAddress serverAddress;
    bool joined = false;
};

KitPair& Kit()
{
    static KitPair pair;
    return pair;
}

void BM_KitReliableOrderedMessages(benchmark::State& state)
{
    const int window = static_cast<int>(state.range(0));
    KitPair& kit = Kit();
    if (!kit.joined)
    {
        state.SkipWithError("the kit peers did not join");
        return;
    }
    uint8_t message[kMessageSize];
    std::memset(message, 'm', sizeof(message));
    // The first byte tells message kinds apart, as the joining loop above shows, so it is set to a
    // user value while the other 63 bytes keep the filler.
    message[0] = NetKit::kFirstUserMessage;
    for (auto _ : state)
    {
        int sent = 0;
        int received = 0;
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (received < kRun && std::chrono::steady_clock::now() < deadline)
        {
            for (; sent < kRun && sent - received < window; ++sent)
                kit.client.Send(message, sizeof(message), NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, kit.serverAddress);
            bool any = false;
            while (auto packet = kit.server.Receive(NetKit::kReceiveLeavingRPC))
            {
                // Only messages of the expected length count, so a notice from the kit itself does
                // not pass for one of the run.
                received += packet->GetLength() == kMessageSize ? 1 : 0;
                any = true;
            }
            // Gives the processor away only when nothing arrived, so the service threads can make
            // progress.
            if (!any)
                std::this_thread::yield();
        }
        // Reached with too few messages only when the deadline has passed; returning early also
        // leaves the rate unset.
        if (received < kRun)
        {
            state.SkipWithError("messages were lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_KitReliableOrderedMessages)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two bare hosts, as an application on ENet alone would have them.
struct RawPair
{
    RawPair()
    {
        Kit(); // ENet is set up once, by the kit, with the engine's allocator
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        // Port 0 lets the system choose, so both hosts can be created from the same address
        // without a clash. The server's real port is read from its host afterwards.
        address.port = 0;
        server = enet_host_create(&address, 2, 2, 0, 0);
        client = enet_host_create(&address, 2, 2, 0, 0);
        // Leaves joined false; the destructor still runs for the finished object and frees
        // whichever host was created.
        if (server == nullptr || client == nullptr)
            return;
        ENetAddress to = server->address;
        enet_address_set_host_ip(&to, "127.0.0.1");
        peer = enet_host_connect(client, &to, 2, 0);
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        bool clientUp = false;
        bool serverUp = false;
        ENetEvent event;
        // ENet does its sending and receiving inside enet_host_service, so the handshake advances
        // only while both hosts are serviced in turn, each waiting at most 1 ms.
        while (!(clientUp && serverUp) && std::chrono::steady_clock::now() < deadline)
        {
            if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                clientUp = true;
            if (enet_host_service(server, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                serverUp = true;
        }
        joined = clientUp && serverUp;
    }
    // The constructor calls Kit() first, so the kit's static is complete before this one and is
    // destroyed after it: the hosts go while the kit is still there. The peer belongs to the
    // client host and needs no release of its own.
    ~RawPair()
    {
        if (client != nullptr)
            enet_host_destroy(client);
        if (server != nullptr)
            enet_host_destroy(server);
    }

    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    bool joined = false;
};

void BM_RawENetReliableOrderedMessages(benchmark::State& state)
{
    const int window = static_cast<int>(state.range(0));
    static RawPair raw;
    if (!raw.joined)
    {
        state.SkipWithError("the ENet hosts did not connect");
        return;
    }
    uint8_t message[kMessageSize];
    std::memset(message, 'm', sizeof(message));
    for (auto _ : state)
    {
        int sent = 0;
        int received = 0;
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        ENetEvent event;
        while (received < kRun && std::chrono::steady_clock::now() < deadline)
        {
            for (; sent < kRun && sent - received < window; ++sent)
                enet_peer_send(raw.peer, 1, enet_packet_create(message, sizeof(message), ENET_PACKET_FLAG_RELIABLE));
            // Sends what was queued and takes in acknowledgements. It does not wait, since the
            // same thread must go on to service the server.
            enet_host_service(raw.client, &event, 0);
            while (enet_host_service(raw.server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    ++received;
                    // A received packet belongs to the receiver and would leak if it were not
                    // destroyed here.
                    enet_packet_destroy(event.packet);
                }
        }
        if (received < kRun)
        {
            state.SkipWithError("messages were lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRun);
}
BENCHMARK(BM_RawENetReliableOrderedMessages)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
}
