/*
 * Runs one ENet host on its own thread and exchanges work with the caller through the
 * mutex-guarded PeerShared. Each round takes the queued commands, services ENet, checks deadlines
 * and publishes links, messages and errors; without work it yields for a while, then waits on the
 * socket and an eventfd. The links belong to the service thread, which uses them without a lock,
 * and each ENet peer's data points to its link. Messages and link events share m_Outbox, so the
 * caller gets them in the order they arose. Start must succeed before the rest is of use, and Stop
 * closes the links before the thread ends.
 */
#include "Platform/NetKit/PeerService.h"

#include <enet/enet.h>
#include <enet/protocol.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/DatagramFilter.h"
#include "Platform/NetKit/LinkCipher.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/PeerLink.h"
#include "Platform/NetKit/ServiceBlockPool.h"
#include "Platform/NetKit/UnconnectedMessage.h"

namespace NetKit
{
namespace
{
// ENet slots beyond the peer's maximum, so that connectors past it can be told they are refused.
constexpr size_t kRefusalSlots = 4;
// The link list is republished this often even when no link changed, because the ping times in it
// move. Changes, messages and errors go out at the end of their own round.
constexpr NetTime kPublishInterval = 100;
// Bounds one round, so that heavy traffic cannot keep commands, deadlines and publishing waiting.
constexpr int kEventsPerCycle = 256;
// Rounds without work the service thread yields in before it waits.
constexpr int kBusyRounds = 64;
// How often ENet's slots are looked over for connections that never came up.
constexpr NetTime kSlotSweepInterval = 100;
// How long a ping waits for its pong, and how many may wait at once.
constexpr NetTime kPongWaitMilliseconds = 10000;
constexpr size_t kMostSentPings = 256;

// The service thread's own peer service: ENet's intercept hook has no user data.
thread_local PeerService* t_Service = nullptr;
// The service thread's pool for ENet's blocks: ENet's allocation hooks have no user data either.
thread_local ServiceBlockPool* t_BlockPool = nullptr;

// A thread without a pool uses the unpooled functions. EnetFree makes the same choice, so a block
// must be freed under the same pool setting as it was allocated under.
void* EnetAllocate(size_t size)
{
    return t_BlockPool != nullptr ? t_BlockPool->Allocate(size) : ServiceBlockPool::AllocateUnpooled(size);
}

void EnetFree(void* memory)
{
    if (t_BlockPool != nullptr)
        t_BlockPool->Free(memory);
    else
        ServiceBlockPool::FreeUnpooled(memory);
}

// ENet calls this when an allocation gives null, so running out of memory ends the process here.
void EnetOutOfMemory()
{
    std::abort();
}

// Whether the datagram opens an ENet connection (a header for no peer, a connect command first),
// with the connect's ID.
bool ReadConnectDatagram(const uint8_t* data, size_t length, uint32_t& connectID)
{
    if (length < sizeof(enet_uint16))
        return false;
    enet_uint16 peerID = 0;
    // Copied out because a datagram's bytes need not be aligned for the type.
    std::memcpy(&peerID, data, sizeof(peerID));
    peerID = ENET_NET_TO_HOST_16(peerID);
    // Without the sent-time flag the header is the 2-byte peer ID alone; with it, 4 bytes. A
    // checksum would lengthen it, but CreateHost sets none.
    const size_t headerSize =
        (peerID & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    // A compressed body cannot be read here. With the flag and session bits masked off, the ID
    // left must be the one ENet uses for no peer. The length test covers the copy below.
    if ((peerID & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 ||
        (peerID & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK)) != ENET_PROTOCOL_MAXIMUM_PEER_ID ||
        length < headerSize + sizeof(ENetProtocolConnect))
        return false;
    ENetProtocolConnect connect;
    std::memcpy(&connect, data + headerSize, sizeof(connect));
    const enet_uint32 channels = ENET_NET_TO_HOST_32(connect.channelCount);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT ||
        channels < ENET_PROTOCOL_MINIMUM_CHANNEL_COUNT || channels > ENET_PROTOCOL_MAXIMUM_CHANNEL_COUNT)
        return false;
    // Left in the byte order it arrived in, as ENet keeps it in the peer, so MakeRoomForConnect
    // can compare the two directly.
    connectID = connect.connectID;
    return true;
}

// An ENet slot whose connection is being set up by the remote: it has no link of ours yet.
bool IsComingUp(const ENetPeer& peer)
{
    // Once OnConnect has set data, the link's own deadline applies; until then ExpirePendingSlots
    // watches the slot.
    return peer.data == nullptr &&
           (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
            peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED);
}

// Whether a message of ours on the peer is still queued or unconfirmed. ENet's own commands, its
// keep-alive pings among them, carry none.
bool HasMessageInFlight(const ENetList& commands)
{
    // The list is a ring through its sentinel, so an empty one ends at once. The cast works
    // because an outgoing command begins with its list node.
    for (const ENetListNode* node = commands.sentinel.next; node != &commands.sentinel; node = node->next)
        if (reinterpret_cast<const ENetOutgoingCommand*>(node)->packet != nullptr)
            return true;
    return false;
}

// A reliable command moves from the first list to the second when ENet sends it and stays there
// until acknowledged, so both are searched.
bool HasMessageInFlight(const ENetPeer& peer)
{
    return HasMessageInFlight(peer.outgoingCommands) || HasMessageInFlight(peer.sentReliableCommands);
}

// A close waits for the messages sent before it, not for ENet's keep-alive: a remote that has gone
// quiet never confirms the ping ENet sends it, which would hold the close until the link times out.
void SendCloseOnceMessagesAreConfirmed(ENetPeer& peer)
{
    // ENet kept the code given to enet_peer_disconnect_later in eventData, so the remote gets that
    // same code. The disconnect changes the state, which makes further calls do nothing.
    if (peer.state == ENET_PEER_STATE_DISCONNECT_LATER && !HasMessageInFlight(peer))
        enet_peer_disconnect(&peer, peer.eventData);
}

void InitializeEnet()
{
    // The hooks serve the whole process, shared by every service in it, so they are installed once
    // and find their pool through a thread-local pointer.
    static std::once_flag once;
    std::call_once(once, [] {
        ENetCallbacks callbacks = {&EnetAllocate, &EnetFree, &EnetOutOfMemory};
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
    });
}

// The first interface that is up and carries IPv4, loopback excluded; 127.0.0.1 when none does.
uint32_t FirstInterfaceAddress()
{
    uint32_t found = htonl(INADDR_LOOPBACK);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        // Already in network byte order, as PeerAddress keeps it.
        found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        break;
    }
    freeifaddrs(list);
    return found;
}
}

PeerService::PeerService(PeerShared& shared, const PeerIdentity& identity)
    : m_Shared(shared), m_Identity(identity), m_Timeout(identity.timeout), m_Filter(identity.filter)
{
    m_Thread.SetName("NetKit service");
    // Nonblocking, so that reading it can never stall the service thread. If it cannot be made,
    // Wake does nothing and a wait ends by traffic or by its time.
    m_WakeEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

PeerService::~PeerService()
{
    // The event is closed only after the thread has ended, since the thread polls it. A block time
    // of 0 closes the links without waiting for their messages.
    if (m_Thread.IsRunning())
        Stop(0);
    if (m_WakeEvent >= 0)
        close(m_WakeEvent);
}

// The settings are written without a lock because the thread does not run yet. The signal comes
// after CreateHost, so m_Started and m_InternalAddress can be read once it has arrived. After a
// failure the thread returns by itself and is only waited for.
bool PeerService::Start(const PeerStartup& startup, PeerAddress& internalAddress)
{
    InitializeEnet();
    m_MaxConnections = startup.maxConnections;
    m_SleepMilliseconds = startup.sleepMilliseconds;
    m_Bounds = startup.bounds;
    m_LocalPort = startup.localPort;
    m_BindAddress = ENET_HOST_ANY;
    if (startup.bindAddress != nullptr && startup.bindAddress[0] != '\0')
        m_BindAddress = PeerAddress::FromDotted(startup.bindAddress, 0).binaryAddress;
    m_Thread.Run(&ThreadEntry, this);
    m_StartSignal.WaitForSignal();
    if (!m_Started)
    {
        m_Thread.WaitForExit();
        return false;
    }
    internalAddress = m_InternalAddress;
    return true;
}

void PeerService::Wake()
{
    const uint64_t one = 1;
    // Writes only while the service says it is waiting, so queueing work for a busy service costs
    // no system call.
    if (m_WakeEvent >= 0 && m_Waiting.load(std::memory_order_seq_cst))
        (void)write(m_WakeEvent, &one, sizeof(one));
}

// The caller queues, then looks at m_Waiting; this thread sets m_Waiting, then looks at the
// queue: one of the two always sees the other, so no queued work waits out the time.
void PeerService::WaitForWork(uint32_t milliseconds)
{
    m_Waiting.store(true, std::memory_order_seq_cst);
    bool queued = false;
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        queued = !m_Shared.commands.empty();
    }
    if (!queued)
    {
        // Without an event only the socket is polled; waits[1].revents then keeps its initial 0
        // and the read is skipped.
        pollfd waits[2] = {{m_Host->socket, POLLIN, 0}, {m_WakeEvent, POLLIN, 0}};
        if (poll(waits, m_WakeEvent >= 0 ? 2 : 1, static_cast<int>(milliseconds)) > 0 && (waits[1].revents & POLLIN) != 0)
        {
            // Reading sets the event's count back to 0; left standing, it would end every later
            // wait at once.
            uint64_t count = 0;
            (void)read(m_WakeEvent, &count, sizeof(count));
        }
    }
    m_Waiting.store(false, std::memory_order_seq_cst);
}

void PeerService::Stop(uint32_t blockMilliseconds)
{
    // Stored before the release store of the flag, so Run, which loads the flag with acquire, sees
    // this value although it is relaxed. A thread that is waiting notices the stop when its wait
    // ends.
    m_BlockMilliseconds.store(blockMilliseconds, std::memory_order_relaxed);
    m_StopRequested.store(true, std::memory_order_release);
    m_Thread.WaitForExit();
}

void* PeerService::ThreadEntry(void* self)
{
    static_cast<PeerService*>(self)->Run();
    return nullptr;
}

bool PeerService::CreateHost()
{
    ENetAddress address;
    address.host = m_BindAddress;
    address.port = m_LocalPort;
    m_Host = enet_host_create(&address, m_MaxConnections + kRefusalSlots, kChannelCount, 0, 0);
    if (m_Host == nullptr)
        return false;
    // From here on each datagram passes through Intercept before ENet looks at it.
    m_Host->intercept = &Intercept;
    // Both arrays run parallel to the host's peers: a peer's index is its pointer less
    // m_Host->peers.
    m_SlotEnds.assign(m_Host->peerCount, SlotEnd());
    m_SlotOpened.assign(m_Host->peerCount, 0);
    // ENet reads the address back from the bound socket, so a local port of 0 has become the port
    // the system picked.
    m_InternalAddress = ToPeerAddress(m_Host->address);
    if (m_InternalAddress.binaryAddress == ENET_HOST_ANY)
        m_InternalAddress.binaryAddress = FirstInterfaceAddress();
    return true;
}

void PeerService::Run()
{
    t_Service = this;
    // Set before the host is created and cleared after it is destroyed, so that ENet's blocks come
    // from and return to the same pool.
    t_BlockPool = &m_BlockPool;
    m_Started = CreateHost();
    m_StartSignal.Signal();
    if (!m_Started)
        return;
    int idleRounds = 0;
    while (!m_StopRequested.load(std::memory_order_acquire))
    {
        // Commands run before ENet is serviced, so their messages can leave in the same round;
        // publishing comes last, so it covers what the round brought.
        const bool commands = RunCommands(false);
        const bool traffic = ServiceHost();
        CheckDeadlines();
        Publish(false);
        if (commands || traffic)
        {
            idleRounds = 0;
            continue;
        }
        // Right after work more usually follows: a few rounds that give the processor away find
        // it sooner than a wait the caller has to end, and cost the caller no wake.
        if (idleRounds < kBusyRounds)
        {
            ++idleRounds;
            sched_yield();
            continue;
        }
        WaitForWork(m_SleepMilliseconds);
    }
    // The links go before the host, whose peers they point to, and the host before the
    // thread-local pointers, which its intercept and its frees use.
    CloseAll(m_BlockMilliseconds.load(std::memory_order_relaxed));
    m_Links.clear();
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    t_BlockPool = nullptr;
    t_Service = nullptr;
}

bool PeerService::RunCommands(bool stopping)
{
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        // The lock is held for the swaps alone, and the caller gets the emptied buffers back. The
        // two must be swapped together, because a command's dataOffset points into the bytes
        // queued with it.
        m_Commands.swap(m_Shared.commands);
        m_CommandBytes.swap(m_Shared.commandBytes);
    }
    // A stopping service still sends and closes, but starts no new connects.
    for (PeerCommand& command : m_Commands)
        if (!stopping || command.kind != PeerCommand::kConnect)
            RunCommand(command);
    const bool ran = !m_Commands.empty();
    m_Commands.clear();
    m_CommandBytes.clear();
    return ran;
}

void PeerService::RunCommand(PeerCommand& command)
{
    switch (command.kind)
    {
    case PeerCommand::kSend:
        SendMessage(command);
        break;
    case PeerCommand::kConnect:
        StartConnect(command);
        break;
    case PeerCommand::kClose:
        CloseLink(command.address, command.notify);
        break;
    case PeerCommand::kPing:
    {
        const NetTime now = GetNetTime();
        // Pings are stored in the order sent, so when 256 still wait after the expired ones are
        // gone, the front one is the oldest. A pong to a ping forgotten here is dropped.
        m_SentPings.erase(std::remove_if(m_SentPings.begin(), m_SentPings.end(),
                                         [now](const SentPing& ping) { return now - ping.time >= kPongWaitMilliseconds; }),
                          m_SentPings.end());
        if (m_SentPings.size() == kMostSentPings)
            m_SentPings.erase(m_SentPings.begin());
        m_SentPings.push_back({command.address, now});
        uint8_t datagram[kUnconnectedMessageSize];
        WriteUnconnectedMessage(kUnconnectedPing, now, datagram);
        ENetAddress to;
        to.host = command.address.binaryAddress;
        to.port = command.address.port;
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        // Goes straight out on ENet's socket, outside any connection.
        enet_socket_send(m_Host->socket, &to, &buffer, 1);
        break;
    }
    case PeerCommand::kSetTimeout:
        // Links still joining keep the limit of their attempt; Join applies the new timeout to
        // them later.
        m_Timeout = command.value;
        for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
            if (link->state == kLinkJoined)
                ApplyTimeout(*link);
        break;
    case PeerCommand::kSetDatagramFilter:
        m_Filter = command.filter;
        break;
    }
}

bool PeerService::ServiceHost()
{
    ENetEvent event;
    int handled = 0;
    // A timeout of 0 keeps ENet from blocking here; the waiting is left to WaitForWork.
    for (int result = enet_host_service(m_Host, &event, 0); result > 0; result = enet_host_service(m_Host, &event, 0))
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            OnDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(event.peer, event.channelID, event.packet);
            // The receiver of the event owns the packet. OnReceive keeps only copies of its bytes,
            // and the packet is still there to destroy if OnReceive removed the link.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        // What is left over comes next round, without a wait, because the return value counts as
        // work.
        if (++handled == kEventsPerCycle)
            break;
    }
    return handled > 0;
}

void PeerService::CheckDeadlines()
{
    const NetTime now = GetNetTime();
    // Runs backwards because RemoveLink erases the current entry, which moves only entries already
    // visited.
    for (size_t i = m_Links.size(); i-- > 0;)
    {
        PeerLink& link = *m_Links[i];
        if (link.state == kLinkClosing)
            SendCloseOnceMessagesAreConfirmed(*link.peer);
        // A joined link has no deadline of its own; ENet's timeout ends it.
        if (link.state == kLinkJoined || now < link.deadline)
            continue;
        // Here the deadline is the answer's turn. Refuse sets a new one for the confirmation, so
        // the link stays.
        if (link.state == kLinkHeldBack)
        {
            Refuse(link, kMessageInvalidPassword);
            continue;
        }
        // Only a connect of ours is reported as failed: the caller was told nothing of an incoming
        // link that did not join, and a closing one was reported when it closed.
        if (!link.incoming && link.state != kLinkClosing)
            Report(link, kMessageConnectionAttemptFailed);
        enet_peer_reset(link.peer);
        RemoveLink(link);
    }
    if (now - m_LastSlotSweep >= kSlotSweepInterval)
    {
        m_LastSlotSweep = now;
        ExpirePendingSlots(now);
    }
}

void PeerService::ExpirePendingSlots(NetTime now)
{
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        ENetPeer& peer = m_Host->peers[i];
        // The start time comes from MakeRoomForConnect, which stamps the slot just before ENet
        // takes it.
        if (IsComingUp(peer) && now - m_SlotOpened[i] >= m_Bounds.joinTimeoutMilliseconds)
            enet_peer_reset(&peer);
    }
}

void PeerService::MakeRoomForConnect(uint32_t connectID)
{
    const ENetAddress& from = m_Host->receivedAddress;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        const ENetPeer& peer = m_Host->peers[i];
        // A connect sent again for a connection under way takes no slot.
        if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == from.host &&
            peer.address.port == from.port && peer.connectID == connectID)
            return;
    }
    // Runs inside the intercept, before ENet handles the connect. Where nothing can give way, ENet
    // finds no free slot either. After a reclaim the search is repeated, so that the time goes to
    // the slot ENet is about to use.
    ENetPeer* const free = FindFreeSlot();
    if (free == nullptr && !ReclaimSlot("a new one"))
        return;
    // ENet takes the first free slot.
    m_SlotOpened[static_cast<size_t>(FindFreeSlot() - m_Host->peers)] = GetNetTime();
}

ENetPeer* PeerService::FindFreeSlot() const
{
    // Searches upwards from index 0 as ENet does; another order would put the opening time on the
    // wrong slot.
    for (size_t i = 0; i < m_Host->peerCount; ++i)
        if (m_Host->peers[i].state == ENET_PEER_STATE_DISCONNECTED)
            return &m_Host->peers[i];
    return nullptr;
}

// Frees the slot held longest by a connection still coming up or by an incoming link in any state
// but joined. Joined links and this peer's own connects are never taken. Returns false when no
// slot qualifies.
bool PeerService::ReclaimSlot(const char* newcomer)
{
    ENetPeer* victim = nullptr;
    NetTime oldest = 0;
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        ENetPeer& peer = m_Host->peers[i];
        const PeerLink* const link = static_cast<const PeerLink*>(peer.data);
        NetTime since = 0;
        if (IsComingUp(peer))
            since = m_SlotOpened[i];
        else if (link != nullptr && link->incoming && link->state != kLinkJoined)
            since = link->opened;
        else
            continue;
        if (victim == nullptr || since < oldest)
        {
            victim = &peer;
            oldest = since;
        }
    }
    if (victim == nullptr)
        return false;
    // Address and link are read before the reset, while the slot still describes the connection.
    const PeerAddress address = ToPeerAddress(victim->address);
    PeerLink* const link = static_cast<PeerLink*>(victim->data);
    // Silently: the remote hears nothing more, as if the network had lost it.
    enet_peer_reset(victim);
    if (link != nullptr)
        RemoveLink(*link);
    char text[256];
    std::snprintf(text, sizeof(text),
                  "NetKit: every connection slot is taken: the oldest connection that had not joined, from %s, gave "
                  "way to %s",
                  address.ToString().c_str(), newcomer);
    AddThrottledError(m_GiveWayLine, text);
    return true;
}

void PeerService::AddThrottledError(LineThrottle& throttle, const char* text)
{
    // A line held back is only counted; the next one let through carries the count.
    if (!throttle.Allow(GetNetTime()))
        return;
    const uint32_t leftOut = throttle.TakeLeftOut();
    if (leftOut == 0)
    {
        m_Errors.emplace_back(text);
        return;
    }
    // The callers' texts hold at most 255 characters and the addition about 55, so 384 bytes take
    // both.
    char line[384];
    std::snprintf(line, sizeof(line), "%s (and %u times more since the last such line)", text, leftOut);
    m_Errors.emplace_back(line);
}

void PeerService::Publish(bool force)
{
    const NetTime now = GetNetTime();
    const bool publishLinks = force || m_LinksChanged || now - m_LastPublish >= kPublishInterval;
    // A round with nothing to hand over does not touch the mutex.
    if (!publishLinks && m_Outbox.IsEmpty() && m_Errors.empty())
        return;
    // Built before the lock is taken. After the swap it holds the old list, which is freed after
    // the lock is released, because lock was declared later and is destroyed first.
    NetVector<LinkInfo> links;
    if (publishLinks)
    {
        links.reserve(m_Links.size());
        for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
        {
            // Remotes told no to hold no link the caller sees, nor one its connects count.
            if (link->state == kLinkRefusing || link->state == kLinkHeldBack)
                continue;
            LinkInfo info;
            info.address = link->address;
            info.guid = link->remoteGuid;
            info.externalAddress = link->externalAddress;
            info.lastPing = static_cast<int32_t>(link->peer->lastRoundTripTime);
            info.joined = link->state == kLinkJoined;
            info.incoming = link->incoming;
            links.push_back(info);
        }
        m_LinksChanged = false;
        m_LastPublish = now;
    }
    Mutex::AutoLock lock(m_Shared.mutex);
    if (publishLinks)
        m_Shared.links.swap(links);
    // Read before TakeAll and clear() empty both.
    const bool output = !m_Outbox.IsEmpty() || !m_Errors.empty();
    // The caller takes the queue whole: what an empty one held was taken.
    const bool taken = m_Shared.packets.IsEmpty();
    for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
    {
        // With 300 bytes published and 200 in the outbox the link has 500 waiting; if the caller
        // has emptied the queue since, only the 200 count.
        link->publishedBytes = (taken ? 0 : link->publishedBytes) + link->outboxBytes;
        link->outboxBytes = 0;
    }
    m_Shared.packets.TakeAll(m_Outbox);
    // Kept so that HasQueueRoomFor can usually decide without the lock.
    m_WaitingBytes = m_Shared.packets.GetByteCount();
    for (NetString& error : m_Errors)
        m_Shared.errors.push_back(std::move(error));
    m_Errors.clear();
    if (output)
        m_Shared.hasOutput.store(true, std::memory_order_release);
}

void PeerService::CloseAll(uint32_t blockMilliseconds)
{
    // Messages queued before the stop are sent first. Setting m_ShuttingDown afterwards silences
    // the events of the closes below.
    RunCommands(true);
    m_ShuttingDown = true;
    for (size_t i = m_Links.size(); i-- > 0;)
    {
        PeerLink& link = *m_Links[i];
        // Only a joined link with time to spare waits for its messages to be confirmed; the others
        // are told at once and removed.
        if (link.state == kLinkJoined && blockMilliseconds > 0)
        {
            enet_peer_disconnect_later(link.peer, DisconnectCode(kMessageDisconnectionNotification));
            link.state = kLinkClosing;
            continue;
        }
        enet_peer_disconnect_now(link.peer, DisconnectCode(link.state == kLinkJoined ? kMessageDisconnectionNotification
                                                                                     : kMessageConnectionAttemptFailed));
        RemoveLink(link);
    }
    const NetTime deadline = GetNetTime() + blockMilliseconds;
    // OnDisconnect removes each link as its close is confirmed, which ends the loop early.
    // CheckDeadlines does not run here, so the check for confirmed messages is made in the loop.
    while (!m_Links.empty() && GetNetTime() < deadline)
    {
        for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
            SendCloseOnceMessagesAreConfirmed(*link->peer);
        if (!ServiceHost())
            WaitForWork(1);
    }
    enet_host_flush(m_Host);
}

// ENet calls this within enet_host_service, on the service thread, so t_Service is set. Returning
// 1 keeps the datagram from ENet and 0 passes it on. The filter comes first, so a datagram it
// drops neither gets a pong nor makes a connection give way.
int PeerService::Intercept(_ENetHost* host, _ENetEvent*)
{
    PeerService* const service = t_Service;
    const PeerAddress from = ToPeerAddress(host->receivedAddress);
    if (service->m_Filter != nullptr &&
        service->m_Filter->Filter(from, host->receivedData, host->receivedDataLength) == DatagramFilter::kDrop)
        return 1;
    if (IsUnconnectedMessage(host->receivedData, host->receivedDataLength))
    {
        service->OnUnconnected(from, host->receivedData, host->receivedDataLength);
        return 1;
    }
    uint32_t connectID = 0;
    if (ReadConnectDatagram(host->receivedData, host->receivedDataLength, connectID))
        service->MakeRoomForConnect(connectID);
    return 0;
}

void PeerService::OnUnconnected(const PeerAddress& from, const uint8_t* data, size_t length)
{
    UnconnectedKind kind;
    NetTime time = 0;
    if (!ReadUnconnectedMessage(data, length, kind, time))
        return;
    if (kind == kUnconnectedPing)
    {
        uint8_t datagram[kUnconnectedMessageSize];
        // Echoes the sender's own time, which is what the sender matches its ping by.
        WriteUnconnectedMessage(kUnconnectedPong, time, datagram);
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        enet_socket_send(m_Host->socket, &m_Host->receivedAddress, &buffer, 1);
        return;
    }
    // A pong answers one ping of ours, which it echoes the time of; others are dropped unheard.
    const auto ping = std::find_if(m_SentPings.begin(), m_SentPings.end(), [&from, time](const SentPing& sent) {
        return sent.address == from && sent.time == time;
    });
    if (ping == m_SentPings.end())
        return;
    // Forgotten once answered, so a repeated pong finds no match and is dropped.
    m_SentPings.erase(ping);
    // One ID byte and the echoed time, highest byte first: a time of 0x1234 ends in bytes[7] =
    // 0x12 and bytes[8] = 0x34. The GUID is unassigned because a pong belongs to no link.
    uint8_t* const bytes = m_Outbox.Add(from, PeerGuid(), 9);
    bytes[0] = kMessagePong;
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<uint8_t>(time >> (56 - 8 * i));
}

void PeerService::StartConnect(PeerCommand& command)
{
    ENetAddress to;
    to.host = command.address.binaryAddress;
    to.port = command.address.port;
    ENetPeer* peer = nullptr;
    // At the maximum no slot is tried, and the caller gets the failure as an event.
    if (CountSlotsExcept(nullptr).held < m_MaxConnections)
    {
        peer = ConnectOnSettledSlot(to, command.address);
        // Connections of others that have not joined do not keep this peer's own from starting.
        if (peer == nullptr && ReclaimSlot("a connect of this peer's"))
            peer = ConnectOnSettledSlot(to, command.address);
    }
    if (peer == nullptr)
    {
        ReportEvent(command.address, PeerGuid(), kMessageConnectionAttemptFailed);
        return;
    }
    OwnedPtr<PeerLink, kMemNetwork> link = TAMSO_NEW_OWNED(PeerLink, kMemNetwork)();
    link->peer = peer;
    link->address = command.address;
    const uint8_t* password = m_CommandBytes.data() + command.dataOffset;
    // Copied, because the command bytes are cleared at the end of the round while the password is
    // needed when the challenge comes.
    link->password.assign(password, password + command.dataLength);
    link->serverKey = command.serverKey;
    // One limit for the whole attempt, ENet's connect and the join together; ENet gets the same
    // figure for unanswered commands.
    link->deadline = GetNetTime() + command.value;
    peer->data = link.get();
    enet_peer_timeout(peer, 0, command.value, command.value);
    m_Links.push_back(std::move(link));
    m_LinksChanged = true;
}

ENetPeer* PeerService::ConnectOnSettledSlot(const ENetAddress& to, const PeerAddress& address)
{
    // Each connect takes the next free slot: the settling ones are held until one that is not
    // turns up, then go back free, unsent. When every free slot settles, the one whose link ended
    // first is used.
    NetVector<ENetPeer*> settling;
    ENetPeer* chosen = nullptr;
    // Each call marks its slot as connecting, so the next call cannot return the same one and the
    // loop ends when no slot is free.
    for (ENetPeer* peer = enet_host_connect(m_Host, &to, kChannelCount, 0); peer != nullptr;
         peer = enet_host_connect(m_Host, &to, kChannelCount, 0))
    {
        if (!IsSlotSettling(*peer, address))
        {
            chosen = peer;
            break;
        }
        settling.push_back(peer);
    }
    if (chosen == nullptr && !settling.empty())
    {
        const auto endOf = [this](const ENetPeer* peer) { return m_SlotEnds[static_cast<size_t>(peer - m_Host->peers)].time; };
        const auto oldest = std::min_element(settling.begin(), settling.end(),
                                             [&endOf](const ENetPeer* a, const ENetPeer* b) { return endOf(a) < endOf(b); });
        chosen = *oldest;
        settling.erase(oldest);
    }
    for (ENetPeer* const peer : settling)
        enet_peer_reset(peer);
    return chosen;
}

bool PeerService::IsSlotSettling(const ENetPeer& peer, const PeerAddress& address) const
{
    // Settling means that the slot last served this same address and its link ended less than
    // m_Timeout ago, for the remote may still hold its half of that link. With an end at 10000 and
    // a timeout of 5000, the slot settles until 14999.
    const SlotEnd& end = m_SlotEnds[static_cast<size_t>(&peer - m_Host->peers)];
    return end.address == address && GetNetTime() < end.time + m_Timeout;
}

void PeerService::SendMessage(PeerCommand& command)
{
    // A message to an address without a joined link is dropped without an event.
    PeerLink* const link = FindJoined(command.address);
    if (link == nullptr)
        return;
    uint8_t channel = kUnorderedChannel;
    enet_uint32 flags = 0;
    switch (command.reliability)
    {
    case kReliableOrdered:
        // Ordering channel 3 becomes ENet channel 5, past the control and unordered channels.
        channel = static_cast<uint8_t>(kFirstOrderingChannel + command.channel);
        flags = ENET_PACKET_FLAG_RELIABLE;
        break;
    case kReliable:
        flags = ENET_PACKET_FLAG_RELIABLE;
        break;
    // With no flag set, ENet delivers in sequence and drops what arrives late.
    case kUnreliableSequenced:
        channel = static_cast<uint8_t>(kFirstOrderingChannel + command.channel);
        break;
    case kUnreliable:
        flags = ENET_PACKET_FLAG_UNSEQUENCED;
        break;
    }
    const uint8_t* const data = m_CommandBytes.data() + command.dataOffset;
    ENetPacket* packet = nullptr;
    if (link->cipher != nullptr)
    {
        // Null data makes ENet allocate the packet unfilled, so the message is sealed straight
        // into it without a copy between.
        packet = enet_packet_create(nullptr, command.dataLength + LinkCipher::kOverhead, flags);
        if (packet == nullptr)
            return;
        // kReliable and kUnreliable share kUnorderedChannel, so the second argument tells them
        // apart.
        link->cipher->Seal(data, command.dataLength, packet->data,
                           SealStream(channel, command.reliability == kUnreliable));
    }
    else
        packet = enet_packet_create(data, command.dataLength, flags);
    // ENet takes the packet over only when the send succeeds; after a failure it is still ours to
    // destroy.
    if (packet != nullptr && enet_peer_send(link->peer, channel, packet) < 0)
        enet_packet_destroy(packet);
}

void PeerService::CloseLink(const PeerAddress& address, bool notify)
{
    // More than one link can have this address, such as an old one still closing beside a new one,
    // so all are looked at. Runs backwards because RemoveLink erases.
    for (size_t i = m_Links.size(); i-- > 0;)
    {
        PeerLink& link = *m_Links[i];
        if (link.address != address || link.state == kLinkClosing || link.state == kLinkRefusing)
            continue;
        const bool joined = link.state == kLinkJoined;
        // An attempt that is cancelled before it joined ends without an event.
        if (joined)
            Report(link, kMessageDisconnectionNotification);
        if (joined && notify)
        {
            enet_peer_disconnect_later(link.peer, DisconnectCode(kMessageDisconnectionNotification));
            SendCloseOnceMessagesAreConfirmed(*link.peer);
            link.state = kLinkClosing;
            link.deadline = GetNetTime() + m_Timeout;
            m_LinksChanged = true;
            continue;
        }
        // The remote is not told and finds out by its own timeout.
        enet_peer_reset(link.peer);
        RemoveLink(link);
    }
}

void PeerService::OnDisconnect(ENetPeer* peer, uint32_t data)
{
    PeerLink* const link = static_cast<PeerLink*>(peer->data);
    if (link == nullptr)
        return;
    // Only the notification code counts as a deliberate close; a timeout or any other code is a
    // lost connection. The end of an incoming link that never joined is not reported.
    if (link->state == kLinkJoined)
        Report(*link, data == DisconnectCode(kMessageDisconnectionNotification) ? kMessageDisconnectionNotification
                                                                                : kMessageConnectionLost);
    else if (!link->incoming && link->state != kLinkClosing)
        Report(*link, AttemptEndID(data));
    RemoveLink(*link);
}

void PeerService::OnReceive(ENetPeer* peer, uint8_t channel, ENetPacket* packet)
{
    PeerLink* const link = static_cast<PeerLink*>(peer->data);
    if (link == nullptr)
        return;
    // The control channel serves the join alone: a message on it in any other state is ignored.
    // The handlers may destroy the link, so it is not used after them.
    if (channel == kControlChannel)
    {
        if (link->state == kLinkAwaitingAccept)
        {
            HandleAccept(*link, packet->data, packet->dataLength);
            return;
        }
        BitStream in(packet->data, packet->dataLength);
        if (link->state == kLinkAwaitingChallenge)
            HandleChallenge(*link, in);
        else if (link->state == kLinkAwaitingHello)
            HandleHello(*link, in);
        return;
    }
    const bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    if (link->state == kLinkJoined)
        Deliver(*link, channel, reliable, packet->data, packet->dataLength);
    else if (link->state == kLinkAwaitingAccept)
    {
        // ENet keeps order within a channel only, so messages can overtake the accept. Their full
        // size counts, sealing overhead included and unreliable ones too, which keeps the later
        // replay within the link's bound.
        link->heldBytes += packet->dataLength;
        if (link->heldBytes > m_Bounds.reliableQueueBytesPerLink)
        {
            AbortAttempt(*link, kMessageConnectionAttemptFailed,
                         "NetKit: %s sent more before accepting the join than one link may have waiting: the attempt "
                         "ended");
            return;
        }
        link->held.push_back({channel, reliable, NetBytes(packet->data, packet->data + packet->dataLength)});
    }
}

bool PeerService::HasQueueRoomFor(size_t length, const PeerLink& link)
{
    // First tried with the count Publish or an earlier call stored, without the lock. With a bound
    // of 10000, 2000 in the outbox and 7000 waiting, a message of 900 fits and one of 1200 does
    // not.
    if (m_Outbox.GetByteCount() + m_WaitingBytes + length <= m_Bounds.receiveQueueBytes)
    {
        m_QueueFull = false;
        return true;
    }
    // The caller may have taken what waited since.
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        m_WaitingBytes = m_Shared.packets.GetByteCount();
    }
    if (m_Outbox.GetByteCount() + m_WaitingBytes + length <= m_Bounds.receiveQueueBytes)
    {
        m_QueueFull = false;
        return true;
    }
    // The flag limits this to one line per filling; it is cleared as soon as a message fits again.
    if (!m_QueueFull)
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "NetKit: %zu received bytes wait to be taken, the most the queue holds: unreliable messages from "
                      "%s and others are dropped until they are taken",
                      m_Outbox.GetByteCount() + m_WaitingBytes, link.address.ToString().c_str());
        m_Errors.emplace_back(text);
        m_QueueFull = true;
    }
    return false;
}

void PeerService::Deliver(PeerLink& link, uint8_t channel, bool reliable, const uint8_t* data, size_t length)
{
    PeerAddress sender = link.address;
    sender.systemIndex = link.peer->incomingPeerID;
    // Wraps when a sealed message is shorter than the overhead, but the next test returns before
    // the value is used.
    const size_t plainLength = link.cipher != nullptr ? length - LinkCipher::kOverhead : length;
    // At least the ID byte must remain after opening. A sealed message too short for that is
    // reported as modified; an empty plain one is ignored.
    if (length < (link.cipher != nullptr ? LinkCipher::kOverhead + 1 : 1))
    {
        if (link.cipher != nullptr)
            Report(link, kMessageModifiedPacket);
        return;
    }
    if (!reliable && !HasQueueRoomFor(plainLength, link))
        return;
    if (reliable && !HasReliableRoomFor(link, plainLength))
    {
        CloseFlooding(link);
        return;
    }
    // The room is taken first so that the message is opened in place. Each failure below must
    // therefore drop the entry again.
    uint8_t* const bytes = m_Outbox.Add(sender, link.remoteGuid, plainLength);
    if (link.cipher == nullptr)
        std::memcpy(bytes, data, length);
    else if (!link.cipher->Open(data, length, bytes, channel))
    {
        // Dropped before the report, which becomes the last entry itself.
        m_Outbox.DropLast();
        Report(link, kMessageModifiedPacket);
        return;
    }
    // A timestamped message has its real ID after the mark and 8 bytes of time, at index 9.
    // Looking there keeps a remote from hiding a link event's ID behind a timestamp.
    const uint8_t id = bytes[0] == kMessageTimestamp && plainLength > 9 ? bytes[9] : bytes[0];
    if (IsLocalReportID(id))
    {
        m_Outbox.DropLast();
        char text[256];
        std::snprintf(text, sizeof(text), "A message claiming a link event was dropped from %s",
                      sender.ToString().c_str());
        AddThrottledError(m_ClaimLine, text);
        return;
    }
    if (reliable)
        link.outboxBytes += plainLength;
    if (bytes[0] == kMessageTimestamp && plainLength >= 9)
    {
        NetTime time = 0;
        for (int i = 1; i <= 8; ++i)
            time = (time << 8) | bytes[i];
        // Turns the remote's time into ours. A negative offset converted to NetTime wraps in the
        // addition and so subtracts. The result is written back highest byte first, the order it
        // was read in.
        time += static_cast<NetTime>(link.clockOffset);
        for (int i = 1; i <= 8; ++i)
            bytes[i] = static_cast<uint8_t>(time >> (64 - 8 * i));
    }
}

bool PeerService::HasReliableRoomFor(PeerLink& link, size_t length)
{
    const size_t bound = m_Bounds.reliableQueueBytesPerLink;
    if (link.outboxBytes + link.publishedBytes + length <= bound)
        return true;
    // The caller may have taken what waited since.
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        // The queue is taken whole, so an empty one means that no link has published bytes
        // waiting; all of them are cleared, not just this one's.
        if (m_Shared.packets.IsEmpty())
            for (const OwnedPtr<PeerLink, kMemNetwork>& other : m_Links)
                other->publishedBytes = 0;
    }
    return link.outboxBytes + link.publishedBytes + length <= bound;
}

void PeerService::CloseFlooding(PeerLink& link)
{
    char text[256];
    std::snprintf(text, sizeof(text),
                  "NetKit: %s sent more reliable messages than the %zu bytes one link may have waiting to be taken: "
                  "its link was closed and what it sent dropped",
                  link.address.ToString().c_str(), m_Bounds.reliableQueueBytesPerLink);
    AddThrottledError(m_FloodLine, text);
    // The link's messages leave both queues before the report is added, which would otherwise be
    // dropped with them. The caller sees a lost connection, while the remote is told of a close.
    // The link is gone on return.
    m_Outbox.DropFrom(link.address, link.remoteGuid);
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        m_Shared.packets.DropFrom(link.address, link.remoteGuid);
        m_WaitingBytes = m_Shared.packets.GetByteCount();
    }
    Report(link, kMessageConnectionLost);
    enet_peer_disconnect_now(link.peer, DisconnectCode(kMessageDisconnectionNotification));
    RemoveLink(link);
}

void PeerService::SendControl(PeerLink& link, const uint8_t* data, size_t length)
{
    // Sends the bytes as given; whoever wants them sealed seals them first.
    ENetPacket* const packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(link.peer, kControlChannel, packet) < 0)
        enet_packet_destroy(packet);
}

void PeerService::ApplyTimeout(PeerLink& link)
{
    // With minimum and maximum equal, ENet's retry limit, left at its default by the 0, makes no
    // difference: the peer is dropped once a reliable command has gone unacknowledged for
    // m_Timeout.
    enet_peer_timeout(link.peer, 0, m_Timeout, m_Timeout);
}

void PeerService::RemoveLink(PeerLink& link)
{
    // Recorded while the link still exists, for IsSlotSettling. Erasing the entry destroys the
    // link, so the caller's reference is dead on return.
    m_SlotEnds[static_cast<size_t>(link.peer - m_Host->peers)] = {link.address, GetNetTime()};
    // Must be cleared, since OnConnect and IsComingUp take a set pointer for a live link.
    link.peer->data = nullptr;
    const auto found = std::find_if(m_Links.begin(), m_Links.end(),
                                    [&link](const OwnedPtr<PeerLink, kMemNetwork>& held) { return held.get() == &link; });
    if (found != m_Links.end())
        m_Links.erase(found);
    m_LinksChanged = true;
}

PeerLink* PeerService::FindJoined(const PeerAddress& address)
{
    for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
        if (link->state == kLinkJoined && link->address == address)
            return link.get();
    return nullptr;
}

PeerService::SlotCount PeerService::CountSlotsExcept(const PeerLink* except) const
{
    SlotCount count;
    for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
    {
        // Links that are being refused or closed hold no slot.
        if (link.get() == except || link->state == kLinkRefusing || link->state == kLinkClosing ||
            link->state == kLinkHeldBack)
            continue;
        ++count.held;
        if (!link->incoming)
            continue;
        ++count.incoming;
        // An incoming link counted here is either joined or awaiting its hello. Five joined, two
        // awaiting and one connect of ours give 8 held, 7 incoming and 2 not joined.
        count.notJoined += link->state == kLinkAwaitingHello ? 1 : 0;
    }
    return count;
}

bool PeerService::IsBanned(const PeerAddress& address) const
{
    Mutex::AutoLock lock(m_Shared.mutex);
    // Compares the address alone, so a ban covers every port of it.
    return std::find(m_Shared.bannedAddresses.begin(), m_Shared.bannedAddresses.end(), address.binaryAddress) !=
           m_Shared.bannedAddresses.end();
}

void PeerService::Report(const PeerLink& link, uint8_t id)
{
    // Reads the link and its peer, so it must come before RemoveLink.
    PeerAddress sender = link.address;
    sender.systemIndex = link.peer->incomingPeerID;
    ReportEvent(sender, link.remoteGuid, id);
}

void PeerService::ReportEvent(const PeerAddress& address, const PeerGuid& guid, uint8_t id)
{
    // While the service shuts down, events are left out.
    if (m_ShuttingDown)
        return;
    // An event is a message of one byte, its ID, and no queue bound applies to it.
    m_Outbox.Add(address, guid, &id, 1);
}

void PeerService::AddError(const char* format, const PeerAddress& address)
{
    char text[256];
    // The format must hold exactly one %s, for the address; longer text is cut at 255 characters.
    std::snprintf(text, sizeof(text), format, address.ToString().c_str());
    m_Errors.emplace_back(text);
}
}
