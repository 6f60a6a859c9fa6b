#include "Platform/NetKit/PeerService.h"

#include <enet/enet.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/JoinHandshake.h"
#include "Platform/NetKit/LinkCipher.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/UnconnectedMessage.h"

namespace NetKit
{
namespace
{
// ENet channels: the join's own, one for plain reliable and unsequenced messages, then one per
// ordering channel.
constexpr uint8_t kControlChannel = 0;
constexpr uint8_t kUnorderedChannel = 1;
constexpr uint8_t kFirstOrderingChannel = 2;
constexpr size_t kChannelCount = kFirstOrderingChannel + kOrderingChannelCount;
// ENet slots beyond the peer's maximum, so that connectors past it can be told they are refused.
constexpr size_t kRefusalSlots = 4;
// How long a refused or closing link may take to confirm before it is dropped.
constexpr NetTime kGoodbyeMilliseconds = 3000;
constexpr NetTime kPublishInterval = 100;
constexpr int kEventsPerCycle = 256;

// The data of ENet's disconnect: the kit's mark and the ID the remote is to report.
constexpr uint32_t kDisconnectMark = 0x544E4B00; // "TNK"
constexpr uint32_t DisconnectCode(uint8_t id)
{
    return kDisconnectMark | id;
}

// The ID a connector reports for the disconnect that ended its attempt.
uint8_t AttemptEndID(uint32_t data)
{
    if ((data & 0xFFFFFF00u) == kDisconnectMark)
        switch (static_cast<uint8_t>(data))
        {
        case kMessageAlreadyConnected:
        case kMessageNoFreeIncomingConnections:
        case kMessageBanned:
        case kMessageInvalidPassword:
            return static_cast<uint8_t>(data);
        default:
            break;
        }
    return kMessageConnectionAttemptFailed;
}

// The service thread's own peer service: ENet's intercept hook has no user data.
thread_local PeerService* t_Service = nullptr;

void* EnetAllocate(size_t size)
{
    return MallocWithLabel(size, 16, kMemNetwork, kAllocateOptionNone, __FILE__, __LINE__);
}

void EnetFree(void* memory)
{
    FreeWithLabel(memory, kMemNetwork);
}

void EnetOutOfMemory()
{
    std::abort();
}

void InitializeEnet()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ENetCallbacks callbacks = {&EnetAllocate, &EnetFree, &EnetOutOfMemory};
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
    });
}

PeerAddress ToPeerAddress(const ENetAddress& address)
{
    PeerAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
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
        found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        break;
    }
    freeifaddrs(list);
    return found;
}
}

enum LinkState
{
    kLinkConnecting,        // ours: ENet's connect is under way
    kLinkAwaitingChallenge, // ours: connected, the acceptor speaks first
    kLinkAwaitingAccept,    // ours: the hello went out
    kLinkAwaitingHello,     // theirs: the challenge went out
    kLinkJoined,
    kLinkRefusing,          // theirs: told why, waiting for the confirmation
    kLinkClosing            // closed here and reported; waiting for the confirmation
};

struct PeerLink
{
    ENetPeer* peer = nullptr;
    bool incoming = false;
    LinkState state = kLinkConnecting;
    PeerAddress address;
    PeerGuid remoteGuid;
    PeerAddress externalAddress;
    JoinTranscript transcript;
    NetBytes password;
    std::optional<PublicKey> serverKey;
    OwnedPtr<LinkCipher, kMemNetwork> cipher;
    int64_t clockOffset = 0;
    NetTime deadline = 0;
    // Messages that overtook the accept on their own channels.
    NetVector<NetBytes> held;
};

namespace
{
// Milliseconds to add to the remote's clock for ours, from a clock reading it just sent.
int64_t ClockOffset(uint64_t remoteIdentity, NetTime remoteClock, const ENetPeer& peer)
{
    if (remoteIdentity != 0 && remoteIdentity == GetClockIdentity())
        return 0;
    return static_cast<int64_t>(GetNetTime() - remoteClock) - static_cast<int64_t>(peer.roundTripTime / 2);
}

void WipePassword(NetBytes& password)
{
    volatile uint8_t* bytes = password.data();
    for (size_t i = 0; i < password.size(); ++i)
        bytes[i] = 0;
    password.clear();
}
}

PeerService::PeerService(PeerShared& shared, const PeerIdentity& identity)
    : m_Shared(shared), m_Identity(identity), m_Timeout(identity.timeout)
{
    m_Thread.SetName("NetKit service");
}

PeerService::~PeerService()
{
    if (m_Thread.IsRunning())
        Stop(0);
    if (m_WakeSocket >= 0)
        close(m_WakeSocket);
}

bool PeerService::Start(const PeerStartup& startup, PeerAddress& internalAddress)
{
    InitializeEnet();
    m_MaxConnections = startup.maxConnections;
    m_SleepMilliseconds = startup.sleepMilliseconds;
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
    // A host bound to every interface hears the loopback address.
    sockaddr_in host = {};
    host.sin_family = AF_INET;
    host.sin_addr.s_addr = m_BindAddress != ENET_HOST_ANY ? m_BindAddress : htonl(INADDR_LOOPBACK);
    host.sin_port = htons(m_InternalAddress.port);
    m_WakeSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_WakeSocket >= 0 && connect(m_WakeSocket, reinterpret_cast<const sockaddr*>(&host), sizeof(host)) != 0)
    {
        close(m_WakeSocket);
        m_WakeSocket = -1;
    }
    return true;
}

void PeerService::Wake()
{
    if (m_WakeSocket < 0)
        return;
    uint8_t datagram[kUnconnectedMessageSize];
    WriteUnconnectedMessage(kUnconnectedWake, 0, datagram);
    (void)send(m_WakeSocket, datagram, sizeof(datagram), 0);
}

void PeerService::Stop(uint32_t blockMilliseconds)
{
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
    m_Host->intercept = &Intercept;
    m_InternalAddress = ToPeerAddress(m_Host->address);
    if (m_InternalAddress.binaryAddress == ENET_HOST_ANY)
        m_InternalAddress.binaryAddress = FirstInterfaceAddress();
    return true;
}

void PeerService::Run()
{
    t_Service = this;
    m_Started = CreateHost();
    m_StartSignal.Signal();
    if (!m_Started)
        return;
    while (!m_StopRequested.load(std::memory_order_acquire))
    {
        RunCommands(false);
        ServiceHost(m_SleepMilliseconds);
        CheckDeadlines();
        Publish(false);
    }
    CloseAll(m_BlockMilliseconds.load(std::memory_order_relaxed));
    m_Links.clear();
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    t_Service = nullptr;
}

void PeerService::RunCommands(bool stopping)
{
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        m_Commands.swap(m_Shared.commands);
        m_CommandBytes.swap(m_Shared.commandBytes);
    }
    for (PeerCommand& command : m_Commands)
        if (!stopping || command.kind != PeerCommand::kConnect)
            RunCommand(command);
    m_Commands.clear();
    m_CommandBytes.clear();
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
        uint8_t datagram[kUnconnectedMessageSize];
        WriteUnconnectedMessage(kUnconnectedPing, GetNetTime(), datagram);
        ENetAddress to;
        to.host = command.address.binaryAddress;
        to.port = command.address.port;
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        enet_socket_send(m_Host->socket, &to, &buffer, 1);
        break;
    }
    case PeerCommand::kSetTimeout:
        m_Timeout = command.value;
        for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
            if (link->state == kLinkJoined)
                ApplyTimeout(*link);
        break;
    case PeerCommand::kDropDatagramsFrom:
        m_DropFrom = command.address;
        break;
    case PeerCommand::kTamperNextSealed:
        m_TamperNextSealed = true;
        break;
    }
}

void PeerService::ServiceHost(uint32_t waitMilliseconds)
{
    ENetEvent event;
    int result = enet_host_service(m_Host, &event, waitMilliseconds);
    for (int handled = 1; result > 0; ++handled)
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
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        if (handled == kEventsPerCycle)
            break;
        result = enet_host_service(m_Host, &event, 0);
    }
}

void PeerService::CheckDeadlines()
{
    const NetTime now = GetNetTime();
    for (size_t i = m_Links.size(); i-- > 0;)
    {
        PeerLink& link = *m_Links[i];
        if (link.state == kLinkJoined || now < link.deadline)
            continue;
        if (!link.incoming && link.state != kLinkClosing)
            Report(link, kMessageConnectionAttemptFailed);
        enet_peer_reset(link.peer);
        RemoveLink(link);
    }
}

void PeerService::Publish(bool force)
{
    const NetTime now = GetNetTime();
    const bool publishLinks = force || m_LinksChanged || now - m_LastPublish >= kPublishInterval;
    if (!publishLinks && m_Outbox.empty() && m_Errors.empty())
        return;
    NetVector<LinkInfo> links;
    if (publishLinks)
    {
        links.reserve(m_Links.size());
        for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
        {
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
    if (m_Shared.packets.empty())
        m_Shared.packets.swap(m_Outbox);
    else
        for (PacketPtr& packet : m_Outbox)
            m_Shared.packets.push_back(std::move(packet));
    for (NetString& error : m_Errors)
        m_Shared.errors.push_back(std::move(error));
    m_Outbox.clear();
    m_Errors.clear();
}

void PeerService::CloseAll(uint32_t blockMilliseconds)
{
    RunCommands(true);
    m_ShuttingDown = true;
    for (size_t i = m_Links.size(); i-- > 0;)
    {
        PeerLink& link = *m_Links[i];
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
    while (!m_Links.empty() && GetNetTime() < deadline)
        ServiceHost(1);
    enet_host_flush(m_Host);
}

int PeerService::Intercept(_ENetHost* host, _ENetEvent*)
{
    PeerService* const service = t_Service;
    const PeerAddress from = ToPeerAddress(host->receivedAddress);
    if (!service->m_DropFrom.IsUnassigned() && from == service->m_DropFrom)
        return 1;
    if (IsUnconnectedMessage(host->receivedData, host->receivedDataLength))
    {
        service->OnUnconnected(from, host->receivedData, host->receivedDataLength);
        return 1;
    }
    return 0;
}

void PeerService::OnUnconnected(const PeerAddress& from, const uint8_t* data, size_t length)
{
    UnconnectedKind kind;
    NetTime time = 0;
    if (!ReadUnconnectedMessage(data, length, kind, time) || kind == kUnconnectedWake)
        return;
    if (kind == kUnconnectedPing)
    {
        uint8_t datagram[kUnconnectedMessageSize];
        WriteUnconnectedMessage(kUnconnectedPong, time, datagram);
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        enet_socket_send(m_Host->socket, &m_Host->receivedAddress, &buffer, 1);
        return;
    }
    PacketPtr packet = NetPacket::Create(9);
    packet->sender = from;
    uint8_t* const bytes = packet->GetData();
    bytes[0] = kMessagePong;
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<uint8_t>(time >> (56 - 8 * i));
    m_Outbox.push_back(std::move(packet));
}

void PeerService::StartConnect(PeerCommand& command)
{
    ENetAddress to;
    to.host = command.address.binaryAddress;
    to.port = command.address.port;
    ENetPeer* const peer = m_Links.size() < m_MaxConnections ? enet_host_connect(m_Host, &to, kChannelCount, 0) : nullptr;
    if (peer == nullptr)
    {
        ReportEvent(command.address, PeerGuid(), kMessageConnectionAttemptFailed);
        return;
    }
    OwnedPtr<PeerLink, kMemNetwork> link = TAMSO_NEW_OWNED(PeerLink, kMemNetwork)();
    link->peer = peer;
    link->address = command.address;
    const uint8_t* password = m_CommandBytes.data() + command.dataOffset;
    link->password.assign(password, password + command.dataLength);
    link->serverKey = command.serverKey;
    link->deadline = GetNetTime() + command.value;
    peer->data = link.get();
    enet_peer_timeout(peer, 0, command.value, command.value);
    m_Links.push_back(std::move(link));
    m_LinksChanged = true;
}

void PeerService::SendMessage(PeerCommand& command)
{
    PeerLink* const link = FindJoined(command.address);
    if (link == nullptr)
        return;
    uint8_t channel = kUnorderedChannel;
    enet_uint32 flags = 0;
    switch (command.reliability)
    {
    case kReliableOrdered:
        channel = static_cast<uint8_t>(kFirstOrderingChannel + command.channel);
        flags = ENET_PACKET_FLAG_RELIABLE;
        break;
    case kReliable:
        flags = ENET_PACKET_FLAG_RELIABLE;
        break;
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
        packet = enet_packet_create(nullptr, command.dataLength + LinkCipher::kOverhead, flags);
        if (packet == nullptr)
            return;
        link->cipher->Seal(data, command.dataLength, packet->data);
        if (m_TamperNextSealed)
        {
            packet->data[8] ^= 0x20;
            m_TamperNextSealed = false;
        }
    }
    else
        packet = enet_packet_create(data, command.dataLength, flags);
    if (packet != nullptr && enet_peer_send(link->peer, channel, packet) < 0)
        enet_packet_destroy(packet);
}

void PeerService::CloseLink(const PeerAddress& address, bool notify)
{
    for (size_t i = m_Links.size(); i-- > 0;)
    {
        PeerLink& link = *m_Links[i];
        if (link.address != address || link.state == kLinkClosing || link.state == kLinkRefusing)
            continue;
        const bool joined = link.state == kLinkJoined;
        if (joined)
            Report(link, kMessageDisconnectionNotification);
        if (joined && notify)
        {
            enet_peer_disconnect_later(link.peer, DisconnectCode(kMessageDisconnectionNotification));
            link.state = kLinkClosing;
            link.deadline = GetNetTime() + m_Timeout;
            m_LinksChanged = true;
            continue;
        }
        enet_peer_reset(link.peer);
        RemoveLink(link);
    }
}

void PeerService::OnConnect(ENetPeer* peer)
{
    if (PeerLink* const link = static_cast<PeerLink*>(peer->data))
    {
        link->state = kLinkAwaitingChallenge;
        return;
    }
    OwnedPtr<PeerLink, kMemNetwork> made = TAMSO_NEW_OWNED(PeerLink, kMemNetwork)();
    PeerLink& link = *made;
    link.peer = peer;
    link.incoming = true;
    link.state = kLinkAwaitingHello;
    link.address = ToPeerAddress(peer->address);
    link.deadline = GetNetTime() + m_Timeout;
    peer->data = made.get();
    m_Links.push_back(std::move(made));
    m_LinksChanged = true;

    uint16_t maxIncoming = 0;
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        maxIncoming = m_Shared.maxIncoming;
    }
    if (IsBanned(link.address))
    {
        Refuse(link, kMessageBanned);
        return;
    }
    if (CountIncomingExcept(link) >= maxIncoming || m_Links.size() > m_MaxConnections)
    {
        Refuse(link, kMessageNoFreeIncomingConnections);
        return;
    }
    JoinChallenge challenge;
    challenge.guid = m_Identity.guid;
    if (!FillRandom(link.transcript.acceptorNonce.data(), kJoinNonceSize))
    {
        Refuse(link, kMessageConnectionAttemptFailed);
        return;
    }
    challenge.nonce = link.transcript.acceptorNonce;
    challenge.seenAddress = link.address;
    challenge.clockIdentity = GetClockIdentity();
    challenge.clock = GetNetTime();
    challenge.secure = m_Identity.secure;
    challenge.publicKey = m_Identity.keys.publicKey;
    BitStream out;
    WriteJoinChallenge(challenge, out);
    SendControl(link, out.GetData(), out.GetNumberOfBytesUsed());
}

void PeerService::OnDisconnect(ENetPeer* peer, uint32_t data)
{
    PeerLink* const link = static_cast<PeerLink*>(peer->data);
    if (link == nullptr)
        return;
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
    if (link->state == kLinkJoined)
        Deliver(*link, packet->data, packet->dataLength);
    else if (link->state == kLinkAwaitingAccept)
        link->held.emplace_back(packet->data, packet->data + packet->dataLength);
}

void PeerService::HandleChallenge(PeerLink& link, BitStream& in)
{
    JoinChallenge challenge;
    if (!ReadJoinChallenge(in, challenge) || challenge.version != kKitVersion)
    {
        AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: a damaged join challenge from %s ended the attempt");
        return;
    }
    if (link.serverKey.has_value() && (!challenge.secure || challenge.publicKey != *link.serverKey))
    {
        AbortAttempt(link, kMessageKeyMismatch, nullptr);
        return;
    }
    link.remoteGuid.value = challenge.guid;
    link.externalAddress = challenge.seenAddress;
    link.clockOffset = ClockOffset(challenge.clockIdentity, challenge.clock, *link.peer);
    link.transcript.acceptorNonce = challenge.nonce;
    link.transcript.connectorGuid = m_Identity.guid;
    link.transcript.acceptorGuid = challenge.guid;

    JoinHello hello;
    hello.guid = m_Identity.guid;
    if (!FillRandom(link.transcript.connectorNonce.data(), kJoinNonceSize))
    {
        AbortAttempt(link, kMessageConnectionAttemptFailed, nullptr);
        return;
    }
    hello.nonce = link.transcript.connectorNonce;
    hello.seenAddress = link.address;
    hello.clockIdentity = GetClockIdentity();
    hello.clock = GetNetTime();
    hello.proof = ComputePasswordProof(link.password.data(), link.password.size(), link.transcript);
    WipePassword(link.password);
    if (challenge.secure)
    {
        KeyPair keys;
        SecretKey shared;
        if (!GenerateKeyPair(keys) || !ComputeSharedSecret(keys.secretKey, challenge.publicKey, shared))
        {
            AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: the join with %s could not agree on keys");
            return;
        }
        const SessionKeys session = DeriveSessionKeys(shared, link.transcript);
        link.cipher = TAMSO_NEW_OWNED(LinkCipher, kMemNetwork)(session.connectorToAcceptor, session.acceptorToConnector);
        hello.hasKey = true;
        hello.publicKey = keys.publicKey;
    }
    BitStream out;
    WriteJoinHello(hello, out);
    SendControl(link, out.GetData(), out.GetNumberOfBytesUsed());
    link.state = kLinkAwaitingAccept;
}

void PeerService::HandleHello(PeerLink& link, BitStream& in)
{
    JoinHello hello;
    if (!ReadJoinHello(in, hello) || hello.version != kKitVersion || hello.hasKey != m_Identity.secure)
    {
        AddError("NetKit: a damaged join hello from %s was refused", link.address);
        Refuse(link, kMessageConnectionAttemptFailed);
        return;
    }
    link.transcript.connectorNonce = hello.nonce;
    link.transcript.connectorGuid = hello.guid;
    link.transcript.acceptorGuid = m_Identity.guid;
    NetBytes password;
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        password = m_Shared.incomingPassword;
    }
    if (!password.empty())
    {
        const PasswordProof expected = ComputePasswordProof(password.data(), password.size(), link.transcript);
        WipePassword(password);
        if (!ProofsEqual(expected, hello.proof))
        {
            Refuse(link, kMessageInvalidPassword);
            return;
        }
    }
    for (const OwnedPtr<PeerLink, kMemNetwork>& other : m_Links)
        if (other.get() != &link && other->state == kLinkJoined &&
            (other->remoteGuid.value == hello.guid || other->address == link.address))
        {
            Refuse(link, kMessageAlreadyConnected);
            return;
        }
    if (m_Identity.secure)
    {
        SecretKey shared;
        if (!ComputeSharedSecret(m_Identity.keys.secretKey, hello.publicKey, shared))
        {
            AddError("NetKit: the join with %s could not agree on keys", link.address);
            Refuse(link, kMessageConnectionAttemptFailed);
            return;
        }
        const SessionKeys session = DeriveSessionKeys(shared, link.transcript);
        link.cipher = TAMSO_NEW_OWNED(LinkCipher, kMemNetwork)(session.acceptorToConnector, session.connectorToAcceptor);
    }
    link.remoteGuid.value = hello.guid;
    link.externalAddress = hello.seenAddress;
    link.clockOffset = ClockOffset(hello.clockIdentity, hello.clock, *link.peer);

    BitStream body;
    WriteJoinAcceptBody(body);
    if (link.cipher != nullptr)
    {
        NetBytes sealed(body.GetNumberOfBytesUsed() + LinkCipher::kOverhead);
        link.cipher->Seal(body.GetData(), body.GetNumberOfBytesUsed(), sealed.data());
        SendControl(link, sealed.data(), sealed.size());
    }
    else
        SendControl(link, body.GetData(), body.GetNumberOfBytesUsed());
    Join(link, kMessageNewIncomingConnection);
}

void PeerService::HandleAccept(PeerLink& link, const uint8_t* data, size_t length)
{
    NetBytes opened;
    if (link.cipher != nullptr)
    {
        opened.resize(length >= LinkCipher::kOverhead ? length - LinkCipher::kOverhead : 0);
        if (!link.cipher->Open(data, length, opened.data()))
        {
            AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: a damaged join accept from %s ended the attempt");
            return;
        }
        data = opened.data();
        length = opened.size();
    }
    BitStream in(data, length);
    if (!ReadJoinAcceptBody(in))
    {
        AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: a damaged join accept from %s ended the attempt");
        return;
    }
    Join(link, kMessageConnectionAccepted);
    NetVector<NetBytes> held;
    held.swap(link.held);
    for (const NetBytes& message : held)
        Deliver(link, message.data(), message.size());
}

void PeerService::Join(PeerLink& link, uint8_t reportedID)
{
    link.state = kLinkJoined;
    link.remoteGuid.systemIndex = link.peer->incomingPeerID;
    ApplyTimeout(link);
    m_LinksChanged = true;
    Report(link, reportedID);
}

void PeerService::Deliver(PeerLink& link, const uint8_t* data, size_t length)
{
    PacketPtr packet;
    if (link.cipher != nullptr)
    {
        if (length < LinkCipher::kOverhead)
        {
            Report(link, kMessageModifiedPacket);
            return;
        }
        packet = NetPacket::Create(length - LinkCipher::kOverhead);
        if (!link.cipher->Open(data, length, packet->GetData()))
        {
            Report(link, kMessageModifiedPacket);
            return;
        }
    }
    else
        packet = NetPacket::Create(data, length);
    if (packet->GetLength() == 0)
        return;
    uint8_t* const bytes = packet->GetData();
    if (bytes[0] == kMessageTimestamp && packet->GetLength() >= 9)
    {
        NetTime time = 0;
        for (int i = 1; i <= 8; ++i)
            time = (time << 8) | bytes[i];
        time += static_cast<NetTime>(link.clockOffset);
        for (int i = 1; i <= 8; ++i)
            bytes[i] = static_cast<uint8_t>(time >> (64 - 8 * i));
    }
    packet->sender = link.address;
    packet->sender.systemIndex = link.peer->incomingPeerID;
    packet->guid = link.remoteGuid;
    m_Outbox.push_back(std::move(packet));
}

void PeerService::SendControl(PeerLink& link, const uint8_t* data, size_t length)
{
    ENetPacket* const packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(link.peer, kControlChannel, packet) < 0)
        enet_packet_destroy(packet);
}

void PeerService::AbortAttempt(PeerLink& link, uint8_t id, const char* reason)
{
    if (reason != nullptr)
        AddError(reason, link.address);
    Report(link, id);
    enet_peer_disconnect_now(link.peer, DisconnectCode(kMessageConnectionAttemptFailed));
    RemoveLink(link);
}

void PeerService::Refuse(PeerLink& link, uint8_t id)
{
    enet_peer_disconnect(link.peer, DisconnectCode(id));
    link.state = kLinkRefusing;
    link.deadline = GetNetTime() + kGoodbyeMilliseconds;
    m_LinksChanged = true;
}

void PeerService::ApplyTimeout(PeerLink& link)
{
    enet_peer_timeout(link.peer, 0, m_Timeout, m_Timeout);
}

void PeerService::RemoveLink(PeerLink& link)
{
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

uint16_t PeerService::CountIncomingExcept(const PeerLink& except) const
{
    uint16_t count = 0;
    for (const OwnedPtr<PeerLink, kMemNetwork>& link : m_Links)
        if (link.get() != &except && link->incoming && link->state != kLinkRefusing && link->state != kLinkClosing)
            ++count;
    return count;
}

bool PeerService::IsBanned(const PeerAddress& address) const
{
    Mutex::AutoLock lock(m_Shared.mutex);
    return std::find(m_Shared.bannedAddresses.begin(), m_Shared.bannedAddresses.end(), address.binaryAddress) !=
           m_Shared.bannedAddresses.end();
}

void PeerService::Report(const PeerLink& link, uint8_t id)
{
    PeerAddress sender = link.address;
    sender.systemIndex = link.peer->incomingPeerID;
    ReportEvent(sender, link.remoteGuid, id);
}

void PeerService::ReportEvent(const PeerAddress& address, const PeerGuid& guid, uint8_t id)
{
    if (m_ShuttingDown)
        return;
    PacketPtr packet = NetPacket::Create(&id, 1);
    packet->sender = address;
    packet->guid = guid;
    m_Outbox.push_back(std::move(packet));
}

void PeerService::AddError(const char* format, const PeerAddress& address)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, address.ToString().c_str());
    m_Errors.emplace_back(text);
}
}
