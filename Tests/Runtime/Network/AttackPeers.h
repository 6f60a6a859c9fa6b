#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "Platform/NetKit/NetPeer.h"

struct _ENetHost;

// Peers of the test process that treat a server on 127.0.0.1 as an attacker on the same machine
// would, and the honest client that has to be served meanwhile. Each is stepped by the test's
// pump on the test's thread: nothing here runs on a thread of its own.
namespace AttackPeers
{
using Clock = std::chrono::steady_clock;

// What the process's heap holds in use, in bytes: every block allocated and not yet freed. Under a
// sanitizer its own count, which leaves out the freed blocks its quarantine keeps resident.
size_t HeapBytesInUse();

// A bare ENet host that opens connections to the server and never says a word of the join; every
// period it drops them and opens as many new ones.
class HalfOpenAttacker
{
public:
    HalfOpenAttacker(uint16_t port, size_t connections, std::chrono::milliseconds period);
    ~HalfOpenAttacker();
    HalfOpenAttacker(const HalfOpenAttacker&) = delete;
    HalfOpenAttacker& operator=(const HalfOpenAttacker&) = delete;

    void Step();
    // Connections the server let come up.
    size_t GetConnected() const { return m_Connected; }

private:
    void Open();

    _ENetHost* m_Host = nullptr;
    uint16_t m_Port = 0;
    size_t m_Connections = 0;
    std::chrono::milliseconds m_Period;
    Clock::time_point m_NextOpen;
    size_t m_Connected = 0;
};

// A UDP socket that sends the server's port what no peer would.
class DatagramAttacker
{
public:
    enum Kind
    {
        kConnects, // ENet connects, each with a new connect ID, never followed up
        kGarbage   // random bytes, cut-short ENet headers and commands for every slot
    };

    DatagramAttacker(uint16_t port, Kind kind, size_t perStep);
    ~DatagramAttacker();
    DatagramAttacker(const DatagramAttacker&) = delete;
    DatagramAttacker& operator=(const DatagramAttacker&) = delete;

    void Step();
    size_t GetSent() const { return m_Sent; }

private:
    void SendConnect();
    void SendGarbage();

    int m_Socket = -1;
    uint16_t m_Port = 0;
    Kind m_Kind;
    size_t m_PerStep = 0;
    size_t m_Sent = 0;
    std::mt19937 m_Random{195};
};

// A client of a kit peer of its own that joins a server, directly or through the relay proxy, as
// the engine's client does: the kit's join with the password (direct), or the proxy's hello and the
// answer to the server's password challenge (relayed); then the hello and the welcome; then one
// call, a view ID batch asked for and received. An attacker's plan stops short or lies.
struct ClientPlan
{
    uint16_t serverPort = 0;
    // Relayed: the proxy's port; the server is named to the proxy by its own port.
    std::optional<uint16_t> proxyPort;
    std::string password;
    bool answerChallenge = true; // relayed: false never answers the server's challenge
    bool exchangeCall = true;
};

class TestClient
{
public:
    enum Stage
    {
        kJoining,
        kWelcomed,  // the hello was answered; the call, when planned, is under way
        kServed,    // joined and the call answered
        kRefused,   // the transport's or the server's refusal, in GetRefusal
        kLinkEnded  // the link ended without a refusal
    };

    explicit TestClient(const ClientPlan& plan);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // Starts an attempt (again, after one ended).
    void Start();
    void Step();
    Stage GetStage() const { return m_Stage; }
    bool HasEnded() const { return m_Stage == kRefused || m_Stage == kLinkEnded; }
    uint8_t GetRefusal() const { return m_Refusal; }
    NetKit::PeerAddress GetAddress() const;
    NetKit::NetPeer& GetPeer() { return m_Peer; }

private:
    void Handle(const NetKit::NetPacket& packet);
    void HandleFromProxy(const NetKit::NetPacket& packet);
    void SendToServer(const NetKit::BitStream& message);
    void SendHello();
    void SendCall();
    bool IsAnswerToCall(const uint8_t* data, size_t length) const;

    ClientPlan m_Plan;
    NetKit::NetPeer m_Peer;
    NetKit::PeerAddress m_Target;
    Stage m_Stage = kLinkEnded;
    uint8_t m_Refusal = 0;
};
}
