#pragma once

// What the network manager's fuzz target does with one input: its first byte picks the side and
// the sender, the rest is a run of packets, each a length byte and that many bytes (the last one
// takes what is left). A server-mode manager hears them from its one connected client (player 1)
// or, serving through a relay proxy, from the proxy; a client-mode one, whose hello is out and
// that waits for the welcome, from its server, from the proxy it joins through, or from the NAT
// facilitator of a connect by GUID. Both run on an in-memory transport, update once per packet
// and are disconnected afterwards, with what they cloned destroyed. Nothing may crash, hang or
// read outside the packet. The server-mode manager also hears its master server, whose packets
// it hands to the master-server interface of the context; and a connection tester running a NAT
// test on an in-memory transport hears its tester.
#include <cstddef>
#include <cstdint>
#include <set>

namespace NetworkMessagesFuzzing
{
enum InputSide : uint8_t
{
    kToServerFromClient = 0,
    kToClientFromServer = 1,
    kToServerFromProxy = 2,
    kToClientFromProxy = 3,
    kToClientFromFacilitator = 4,
    kToServerFromMasterServer = 5,
    kToTesterFromTester = 6,
    kInputSideCount = 7
};

// The prefab the managers can instantiate, under the GUID 11111111-22222222-33333333-44444444.
constexpr uint32_t kPrefabGUID[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
// The addresses and ports the packets come from: the client, the server (which the client
// connected to), the proxy and the facilitator.
constexpr const char* kClientHost = "192.168.1.20";
constexpr uint16_t kClientPort = 41000;
constexpr const char* kServerHost = "127.0.0.1";
constexpr uint16_t kServerPort = 25000;
constexpr const char* kServiceHost = "127.0.0.2";
constexpr uint16_t kProxyPort = 10746;
constexpr uint16_t kFacilitatorPort = 50005;
constexpr uint16_t kMasterServerPort = 23466;
constexpr uint16_t kTesterPort = 10737;

// The instance IDs of the live game objects.
std::set<int> GameObjectIDs();
// Destroys the root game objects made since the snapshot, with their children.
void DestroyGameObjectsSince(const std::set<int>& before);

// Needs the object model with the scene classes, the network manager and the master-server
// interface; makes the managers, the interface and the prefab on first use. The server and the
// interface stand in the context's slots during each input.
void Exercise(const uint8_t* data, size_t size);
// Deletes what the first Exercise made.
void Release();
}
