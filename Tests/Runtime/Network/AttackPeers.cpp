#include "AttackPeers.h"

#include <enet/enet.h>
#include <enet/protocol.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Support/SanitizedBuild.h"
#ifdef TAMSO_SANITIZED_BUILD
// The sanitizer runtime's count of the bytes its allocator hands out and has not had back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Platform/NetKit/UnconnectedMessage.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTypes.h"
#include "Runtime/Network/RelayedJoins.h"

namespace AttackPeers
{
namespace
{
// ENet channels of the kit: its control and unordered ones, then one per ordering channel.
constexpr size_t kKitChannels = 2 + NetKit::kOrderingChannelCount;
const char* const kBatchRequest = "__RPCRequestViewIDBatch";
const char* const kBatchAnswer = "__RPCReceiveViewIDBatch";

NetKit::PeerAddress Loopback(uint16_t port)
{
    return NetKit::PeerAddress::FromDotted("127.0.0.1", port);
}

uint8_t MessageID(const uint8_t* data, size_t length)
{
    if (length > 9 && data[0] == NetKit::kMessageTimestamp)
        return data[9];
    return length > 0 ? data[0] : 0;
}
}

size_t HeapBytesInUse()
{
#ifdef TAMSO_SANITIZED_BUILD
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

HalfOpenAttacker::HalfOpenAttacker(uint16_t port, size_t connections, std::chrono::milliseconds period)
    : m_Port(port), m_Connections(connections), m_Period(period)
{
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    m_Host = enet_host_create(&address, connections * 2, kKitChannels, 0, 0);
    m_NextOpen = Clock::now();
}

HalfOpenAttacker::~HalfOpenAttacker()
{
    if (m_Host != nullptr)
        enet_host_destroy(m_Host);
}

void HalfOpenAttacker::Open()
{
    // The old connections are let go without a word, as a crashed attacker would.
    for (size_t i = 0; i < m_Host->peerCount; ++i)
        if (m_Host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
            enet_peer_reset(&m_Host->peers[i]);
    ENetAddress server;
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = m_Port;
    for (size_t i = 0; i < m_Connections; ++i)
        enet_host_connect(m_Host, &server, kKitChannels, 0);
}

void HalfOpenAttacker::Step()
{
    if (m_Host == nullptr)
        return;
    if (Clock::now() >= m_NextOpen)
    {
        Open();
        m_NextOpen += m_Period;
    }
    ENetEvent event;
    while (enet_host_service(m_Host, &event, 0) > 0)
    {
        if (event.type == ENET_EVENT_TYPE_CONNECT)
            ++m_Connected;
        else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    }
}

DatagramAttacker::DatagramAttacker(uint16_t port, Kind kind, size_t perStep)
    : m_Port(port), m_Kind(kind), m_PerStep(perStep)
{
    m_Socket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_Socket >= 0)
        fcntl(m_Socket, F_SETFL, O_NONBLOCK);
}

DatagramAttacker::~DatagramAttacker()
{
    if (m_Socket >= 0)
        close(m_Socket);
}

void DatagramAttacker::Step()
{
    for (size_t i = 0; i < m_PerStep; ++i)
    {
        if (m_Kind == kConnects)
            SendConnect();
        else
            SendGarbage();
    }
}

namespace
{
void SendDatagram(int socket, uint16_t port, const void* data, size_t length)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)sendto(socket, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

// An ENet connect as ENet's own host writes it: a header for no peer with the send time, then the
// connect command.
std::vector<uint8_t> ConnectDatagram(uint32_t connectID)
{
    ENetProtocolHeader header;
    header.peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
    header.sentTime = ENET_HOST_TO_NET_16(1);
    ENetProtocolConnect connect{};
    connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    connect.header.channelID = 0xFF;
    connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    connect.outgoingPeerID = ENET_HOST_TO_NET_16(0);
    connect.incomingSessionID = 0xFF;
    connect.outgoingSessionID = 0xFF;
    connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = ENET_HOST_TO_NET_32(static_cast<uint32_t>(kKitChannels));
    connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    connect.connectID = connectID;
    std::vector<uint8_t> bytes(sizeof(header) + sizeof(connect));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), &connect, sizeof(connect));
    return bytes;
}
}

void DatagramAttacker::SendConnect()
{
    const std::vector<uint8_t> datagram = ConnectDatagram(static_cast<uint32_t>(m_Random()));
    SendDatagram(m_Socket, m_Port, datagram.data(), datagram.size());
    ++m_Sent;
}

void DatagramAttacker::SendGarbage()
{
    std::vector<uint8_t> datagram;
    switch (m_Random() % 4)
    {
    case 0: // random bytes of any length
        datagram.resize(m_Random() % 600);
        for (uint8_t& byte : datagram)
            byte = static_cast<uint8_t>(m_Random());
        break;
    case 1: // a connect cut short
        datagram = ConnectDatagram(static_cast<uint32_t>(m_Random()));
        datagram.resize(m_Random() % datagram.size());
        break;
    case 2: // a header for one of the first slots, with any session, then any command
    {
        datagram.resize(4 + m_Random() % 64);
        for (uint8_t& byte : datagram)
            byte = static_cast<uint8_t>(m_Random());
        const uint16_t peerID = ENET_HOST_TO_NET_16(static_cast<uint16_t>((m_Random() % 16) | (m_Random() & 0xF000)));
        std::memcpy(datagram.data(), &peerID, sizeof(peerID));
        break;
    }
    default: // the kit's pongs, of pings the server never sent, whole or damaged
    {
        uint8_t pong[NetKit::kUnconnectedMessageSize];
        NetKit::WriteUnconnectedMessage(NetKit::kUnconnectedPong, m_Random(), pong);
        datagram.assign(pong, pong + sizeof(pong));
        if (m_Random() % 2 == 0)
            datagram.resize(4 + m_Random() % 24, static_cast<uint8_t>(m_Random()));
        break;
    }
    }
    SendDatagram(m_Socket, m_Port, datagram.data(), datagram.size());
    ++m_Sent;
}

TestClient::TestClient(const ClientPlan& plan) : m_Plan(plan)
{
    NetKit::PeerStartup startup;
    startup.maxConnections = 2;
    startup.bindAddress = "127.0.0.1";
    m_Peer.Startup(startup);
}

TestClient::~TestClient()
{
    m_Peer.Shutdown(0);
}

NetKit::PeerAddress TestClient::GetAddress() const
{
    return Loopback(m_Peer.GetBoundPort());
}

void TestClient::Start()
{
    m_Stage = kJoining;
    m_Refusal = 0;
    m_Target = Loopback(m_Plan.proxyPort.value_or(m_Plan.serverPort));
    NetKit::ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = m_Target.port;
    // Through the proxy the password is the server's challenge's to check.
    if (!m_Plan.proxyPort.has_value())
    {
        connect.password = reinterpret_cast<const uint8_t*>(m_Plan.password.data());
        connect.passwordLength = m_Plan.password.size();
    }
    if (!m_Peer.Connect(connect))
        m_Stage = kLinkEnded;
}

void TestClient::Step()
{
    while (const NetKit::PacketPtr packet = m_Peer.Receive(NetKit::kReceiveLeavingRPC))
        Handle(*packet);
}

void TestClient::Handle(const NetKit::NetPacket& packet)
{
    if (packet.sender != m_Target)
        return;
    const uint8_t id = MessageID(packet.GetData(), packet.GetLength());
    switch (id)
    {
    case NetKit::kMessageConnectionAccepted:
        if (!m_Plan.proxyPort.has_value())
        {
            SendHello();
            return;
        }
        {
            NetKit::BitStream hello;
            hello.WriteUInt8(kMsgProxyClientHello);
            hello.WriteInt32(1);
            hello.WriteAddress(Loopback(m_Plan.serverPort));
            hello.WriteBit(false);
            hello.WriteBit(false);
            hello.WriteInt32(1);
            m_Peer.Send(hello, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, m_Target);
        }
        return;
    case NetKit::kMessageConnectionAttemptFailed:
    case NetKit::kMessageAlreadyConnected:
    case NetKit::kMessageNoFreeIncomingConnections:
    case NetKit::kMessageKeyMismatch:
    case NetKit::kMessageBanned:
    case NetKit::kMessageInvalidPassword:
        if (m_Stage == kJoining)
        {
            m_Stage = kRefused;
            m_Refusal = id;
        }
        return;
    case NetKit::kMessageDisconnectionNotification:
    case NetKit::kMessageConnectionLost:
        if (m_Stage != kRefused)
            m_Stage = kLinkEnded;
        return;
    case kMsgRelayedJoinChallenge:
        if (m_Plan.proxyPort.has_value() && m_Plan.answerChallenge)
        {
            NetKit::BitStream challenge(packet.GetData(), packet.GetLength());
            challenge.IgnoreBits(8);
            NetKit::BitStream answer;
            answer.WriteUInt8(kMsgProxyToServer);
            if (RelayedJoins::Answer(challenge, EngineString(m_Plan.password.c_str()), m_Peer.GetGuid().value, answer))
                m_Peer.Send(answer, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, m_Target);
        }
        return;
    case kMsgRelayedJoinRefused:
        if (m_Stage == kJoining)
        {
            m_Stage = kRefused;
            m_Refusal = packet.GetLength() > 1 ? packet.GetData()[1] : 0;
        }
        return;
    case kMsgClientWelcome:
        if (m_Stage != kJoining)
            return;
        m_Stage = kWelcomed;
        if (m_Plan.exchangeCall)
            SendCall();
        return;
    case NetKit::kMessageRPC:
        if (m_Stage == kWelcomed && IsAnswerToCall(packet.GetData(), packet.GetLength()))
            m_Stage = kServed;
        return;
    default:
        return;
    }
}

void TestClient::SendToServer(const NetKit::BitStream& message)
{
    if (!m_Plan.proxyPort.has_value())
    {
        m_Peer.Send(message, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, m_Target);
        return;
    }
    NetKit::BitStream relayed;
    relayed.WriteUInt8(kMsgProxyToServer);
    relayed.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
    m_Peer.Send(relayed, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, m_Target);
}

void TestClient::SendHello()
{
    NetKit::BitStream hello;
    hello.WriteUInt8(kMsgClientHello);
    hello.WriteInt32(NetworkManager::kProtocolVersion);
    SendToServer(hello);
}

void TestClient::SendCall()
{
    NetKit::BitStream call;
    if (NetKit::WriteRPCMessage(call, kBatchRequest, nullptr, 0, std::nullopt))
        SendToServer(call);
}

bool TestClient::IsAnswerToCall(const uint8_t* data, size_t length) const
{
    NetKit::BitStream in(data, length);
    NetKit::RPCHeader header;
    return NetKit::ReadRPCHeader(in, header) && header.name == kBatchAnswer;
}
}
