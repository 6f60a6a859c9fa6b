#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Threads/Thread.h"

// Stand-ins for the services a networked game talks to besides its peers: the NAT facilitator
// and the relay proxy. Each is one kit peer that answers the messages of its kind; a program
// (main.cpp) or a test thread drives it.
namespace NetServices
{
struct NetServiceDesc
{
    uint16_t port = 0;                    // 0: a free port the system picks
    const char* bindAddress = "127.0.0.1";
    uint16_t maxConnections = 64;         // 1 to NetKit::PeerStartup::kMaxConnections
    const char* password = nullptr;       // what connectors must give; null or empty: none

    bool IsValid() const;
};

class NetService
{
public:
    virtual ~NetService() = default;

    // Binds and listens. False when the description is invalid or the port cannot be bound.
    bool Start(const NetServiceDesc& desc);
    void Stop() { m_Peer.Shutdown(100); }
    // The bound port; 0 while stopped.
    uint16_t GetPort() const { return m_Peer.GetBoundPort(); }
    NetKit::NetPeer& GetPeer() { return m_Peer; }

    // Handles everything that has arrived.
    void Update();

protected:
    virtual void Handle(const NetKit::NetPacket& packet) = 0;
    // Sends high, reliable ordered on channel 0.
    bool SendTo(const NetKit::BitStream& message, const NetKit::PeerAddress& address);

    NetKit::NetPeer m_Peer;
};

// Runs a service's updates on a thread of its own until stopped or destroyed. The service is
// touched only by that thread while it runs.
class NetServiceThread
{
public:
    explicit NetServiceThread(NetService& service) : m_Service(service) {}
    ~NetServiceThread() { Stop(); }
    NetServiceThread(const NetServiceThread&) = delete;
    NetServiceThread& operator=(const NetServiceThread&) = delete;

    void Start();
    void Stop();

private:
    static void* Run(void* self);

    NetService& m_Service;
    Thread m_Thread;
};
}
