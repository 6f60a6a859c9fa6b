#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/NetKit/LineThrottle.h"
#include "Platform/NetKit/NetPeer.h"
#include "Platform/NetKit/PeerShared.h"
#include "Platform/NetKit/ServiceBlockPool.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

struct _ENetAddress;
struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;
struct _ENetPacket;

namespace NetKit
{
struct PeerLink;
class BitStream;

// What a peer's service runs with; fixed while the peer is active.
struct PeerIdentity
{
    uint64_t guid = 0;
    bool secure = false;
    KeyPair keys;
    uint32_t timeout = 10000;
    DatagramFilter* filter = nullptr;
};

// The service thread of one active peer: it owns the ENet host and every link, runs the join
// handshakes, seals and opens packets, and trades commands, packets and the link table with the
// caller through the shared state. Nothing of ENet is touched by any other thread.
class PeerService
{
public:
    PeerService(PeerShared& shared, const PeerIdentity& identity);
    ~PeerService();
    PeerService(const PeerService&) = delete;
    PeerService& operator=(const PeerService&) = delete;

    // Starts the thread and waits until its host is bound; false, with the thread ended, when it
    // could not be.
    bool Start(const PeerStartup& startup, PeerAddress& internalAddress);
    // Closes the links (see NetPeer::Shutdown) and ends the thread.
    void Stop(uint32_t blockMilliseconds);
    // Called by the caller's thread after it queued work: ends the service thread's wait for
    // traffic, when it waits.
    void Wake();

private:
    static void* ThreadEntry(void* self);
    static int Intercept(_ENetHost* host, _ENetEvent* event);

    void Run();
    bool CreateHost();
    // Each answers whether there was anything to do.
    bool RunCommands(bool stopping);
    void RunCommand(PeerCommand& command);
    bool ServiceHost();
    // Until traffic arrives, the caller wakes the thread or the time has passed.
    void WaitForWork(uint32_t milliseconds);
    void CheckDeadlines();
    // ENet connections that have not come up within the join time give their slot back.
    void ExpirePendingSlots(NetTime now);
    void Publish(bool force);
    void CloseAll(uint32_t blockMilliseconds);

    void OnConnect(_ENetPeer* peer);
    void OnDisconnect(_ENetPeer* peer, uint32_t data);
    void OnReceive(_ENetPeer* peer, uint8_t channel, _ENetPacket* packet);
    void OnUnconnected(const PeerAddress& from, const uint8_t* data, size_t length);
    // A connect datagram arrived: when every ENet slot is taken, the oldest connection that has
    // not joined gives its slot up, so that a connector is always heard.
    void MakeRoomForConnect(uint32_t connectID);
    _ENetPeer* FindFreeSlot() const;
    // Frees the ENet slot of the oldest incoming connection that has not joined, for the
    // newcomer the line names; false when there is none.
    bool ReclaimSlot(const char* newcomer);

    void StartConnect(PeerCommand& command);
    // ENet gives a connect the first free slot. The remote of a link that ended on a slot may
    // still send that link's last commands to it again (a close it has not heard confirmed), and
    // a slot that is connecting takes them for its own end: for a connect to the same remote a
    // slot whose link ended within the link time-out is passed over while another is free.
    _ENetPeer* ConnectOnSettledSlot(const _ENetAddress& to, const PeerAddress& address);
    bool IsSlotSettling(const _ENetPeer& peer, const PeerAddress& address) const;
    void SendMessage(PeerCommand& command);
    void CloseLink(const PeerAddress& address, bool notify);

    void HandleChallenge(PeerLink& link, BitStream& in);
    void HandleHello(PeerLink& link, BitStream& in);
    void HandleAccept(PeerLink& link, const uint8_t* data, size_t length);
    // A message that arrived on the channel, opened when the link is sealed.
    void Deliver(PeerLink& link, uint8_t channel, bool reliable, const uint8_t* data, size_t length);
    // Whether an unreliable message of the length still fits the bytes that wait for the caller;
    // the first that does not is logged.
    bool HasQueueRoomFor(size_t length, const PeerLink& link);
    void SendControl(PeerLink& link, const uint8_t* data, size_t length);

    // Ends an outgoing attempt here: reports the ID and drops the link.
    void AbortAttempt(PeerLink& link, uint8_t id, const char* reason);
    // Ends an incoming attempt: the connector hears the ID.
    void Refuse(PeerLink& link, uint8_t id);
    // While every incoming slot is taken: the oldest incoming link that has not joined, other
    // than the newcomer, is dropped. False when there is none.
    bool GiveWayTo(const PeerLink& newcomer);
    // A wrong password: the refusal waits for its turn among the answers to wrong passwords.
    void HoldBackRefusal(PeerLink& link);
    // Whether the link's reliable messages that wait for the caller leave room for the length.
    bool HasReliableRoomFor(PeerLink& link, size_t length);
    // Closes a link that sent more reliable messages than may wait, dropping what waits of it.
    void CloseFlooding(PeerLink& link);
    void AddThrottledError(LineThrottle& throttle, const char* text);
    void Join(PeerLink& link, uint8_t reportedID);
    void ApplyTimeout(PeerLink& link);
    void RemoveLink(PeerLink& link);
    PeerLink* FindJoined(const PeerAddress& address);
    struct SlotCount
    {
        size_t incoming = 0;  // incoming links that hold an incoming slot
        size_t notJoined = 0; // of them, those that have not joined (they may give way)
        size_t held = 0;      // links of both directions that hold a connection
    };
    // Of the links other than except (none when null).
    SlotCount CountSlotsExcept(const PeerLink* except) const;
    bool IsBanned(const PeerAddress& address) const;

    void Report(const PeerLink& link, uint8_t id);
    void ReportEvent(const PeerAddress& address, const PeerGuid& guid, uint8_t id);
    void AddError(const char* format, const PeerAddress& address);

    PeerShared& m_Shared;
    const PeerIdentity m_Identity;
    uint32_t m_Timeout;
    uint16_t m_MaxConnections = 1;
    uint32_t m_SleepMilliseconds = 1;
    PeerBounds m_Bounds;
    uint32_t m_BindAddress = 0;
    uint16_t m_LocalPort = 0;

    Thread m_Thread;
    Semaphore m_StartSignal;
    bool m_Started = false;
    PeerAddress m_InternalAddress;
    std::atomic<bool> m_StopRequested{false};
    std::atomic<uint32_t> m_BlockMilliseconds{0};
    // Written by Wake, waited for beside the host's socket while m_Waiting is set.
    int m_WakeEvent = -1;
    std::atomic<bool> m_Waiting{false};

    // Owned by the service thread. The pool outlives the host, whose blocks it keeps.
    ServiceBlockPool m_BlockPool;
    _ENetHost* m_Host = nullptr;
    NetVector<OwnedPtr<PeerLink, kMemNetwork>> m_Links;
    // Per ENet slot: the remote of the last link that ended on it, and when.
    struct SlotEnd
    {
        PeerAddress address;
        NetTime time = 0;
    };
    NetVector<SlotEnd> m_SlotEnds;
    // Per ENet slot: when the last connect datagram it was free for arrived.
    NetVector<NetTime> m_SlotOpened;
    NetTime m_LastSlotSweep = 0;
    // The pings sent and not answered yet: only their pongs are handed out.
    struct SentPing
    {
        PeerAddress address;
        NetTime time = 0;
    };
    NetVector<SentPing> m_SentPings;
    // When the last answer to a wrong password that waits is due.
    NetTime m_LastWrongAnswer = 0;
    LineThrottle m_GiveWayLine;
    LineThrottle m_WrongPasswordLine;
    LineThrottle m_FloodLine;
    LineThrottle m_ClaimLine;
    NetVector<PeerCommand> m_Commands;
    NetBytes m_CommandBytes;
    PacketBatch m_Outbox;
    NetVector<NetString> m_Errors;
    bool m_LinksChanged = false;
    // The bytes the caller had not taken when they were last looked at, and whether unreliable
    // messages are being dropped for want of room.
    size_t m_WaitingBytes = 0;
    bool m_QueueFull = false;
    bool m_ShuttingDown = false;
    NetTime m_LastPublish = 0;
    DatagramFilter* m_Filter = nullptr;
};
}
