#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "NetworkTestClasses.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"

// One call a raw peer received: its argument bytes and time.
struct ReceivedCall
{
    std::vector<uint8_t> arguments;
    uint32_t bitCount = 0;
    std::optional<NetKit::NetTime> time;
};

// Managers of the test process, with a scene whose script hears their messages, raw kit peers on
// 127.0.0.1 that play the other side, and bounded waits.
class NetworkManagerTest : public testing::Test
{
protected:
    static constexpr std::chrono::seconds kDeadline{10};

    void SetUp() override;
    void TearDown() override;

    // A fresh manager; the first one of a test is the one in its slot and the one the test views
    // link into.
    NetworkManager& MakeManager();
    // A manager on the in-memory transport, active and with no links.
    NetworkManager& MakeManagerOnMemory(class MemoryTransport*& transport);
    // A raw kit peer on 127.0.0.1.
    NetKit::NetPeer& MakePeer(uint16_t maxConnections = 8);
    Tamso::GameObject& MakeGameObject(const char* name, bool active = true);
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        return static_cast<T&>(AddComponentOfClass(gameObject, T::kClassID));
    }
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);

    // Updates the managers and keeps what the peers receive until done answers true or the
    // deadline passes; the answer of done.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kDeadline);
    // Updates the managers for a while.
    void PumpFor(std::chrono::milliseconds time);
    // What a raw peer received, in order, kept by the pumps.
    std::vector<NetKit::PacketPtr>& Received(NetKit::NetPeer& peer);
    // The first kept packet of the peer with the ID (behind a timestamp too), or null.
    const NetKit::NetPacket* FindReceived(NetKit::NetPeer& peer, uint8_t id);
    size_t CountReceived(NetKit::NetPeer& peer, uint8_t id);
    // The calls of that name a peer received.
    std::vector<ReceivedCall> CallsReceived(NetKit::NetPeer& peer, const char* name);

    // A server manager on a port the system picks, with that port.
    uint16_t StartServer(NetworkManager& manager, int connections = 8, bool useNat = false);
    // A raw peer joined to the manager's server as a client: its hello sent and the welcome
    // received. Null when that did not happen within the deadline.
    NetKit::NetPeer* JoinAsClient(NetworkManager& server, uint16_t port);
    // The address a raw peer is reached at.
    static NetKit::PeerAddress AddressOf(const NetKit::NetPeer& peer);
    static NetKit::PeerAddress LoopbackAddress(uint16_t port);

    // The clock the managers read while a test steers it.
    static double s_FakeTime;
    static double FakeClock() { return s_FakeTime; }

private:
    struct PeerRecord
    {
        std::unique_ptr<NetKit::NetPeer> peer;
        std::vector<NetKit::PacketPtr> received;
    };
    void DrainPeers();

    std::vector<NetworkManager*> m_Managers;
    std::vector<PeerRecord> m_Peers;
    std::vector<Object*> m_Objects;
    std::set<int> m_GameObjectsBefore;
};

// The argument bits of a welcome: ID 129 then int32 1, server ID, own ID, batch size, count and
// the batch indices.
struct WelcomeFields
{
    int32_t leading = 0;
    int32_t serverPlayer = 0;
    int32_t ownPlayer = 0;
    int32_t batchSize = 0;
    std::vector<int32_t> batches;
};
bool ReadWelcome(const NetKit::NetPacket& packet, WelcomeFields& fields);
