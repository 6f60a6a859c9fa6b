#include "Runtime/Network/ConnectionTester.h"

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr uint32_t kShutdownMilliseconds = 200;

// The status a NAT type stands for; kTesterError for a type the detection does not know.
ConnectionTesterStatus StatusOfNatType(uint8_t type)
{
    switch (type)
    {
    case NetKit::kNatNone:
        return kPublicIPIsConnectable;
    case NetKit::kNatFullCone:
        return kNATPunchthroughFullCone;
    case NetKit::kNatAddressRestricted:
        return kNATPunchthroughAddressRestrictedCone;
    case NetKit::kNatPortRestricted:
        return kLimitedNATPunchthroughPortRestricted;
    case NetKit::kNatSymmetric:
        return kLimitedNATPunchthroughSymmetric;
    default:
        return kTesterError;
    }
}
}

ConnectionTester::ConnectionTester(const NetworkLog& log, const NetKit::PeerAddress& address,
                                   OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport)
    : m_Log(log),
      m_Peer(transport != nullptr ? std::move(transport) : TAMSO_NEW_OWNED(NetKit::NetPeer, kMemNetwork)()),
      m_Address(address)
{
    m_Peer->AttachPlugin(m_NatTypeDetection);
}

ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(m_NatTypeDetection);
    m_Peer->Shutdown(0);
}

void ConnectionTester::SetAddress(const NetKit::PeerAddress& address)
{
    m_Address = address;
    m_Status = kTesterUndetermined;
    m_Test = kNoTest;
    m_Peer->Shutdown(kShutdownMilliseconds);
}

ConnectionTesterStatus ConnectionTester::Start(bool natTest, const ConnectionTesterContext& context)
{
    if (m_Status == kTesterError)
    {
        if (context.now - m_LastStart <= kErrorHoldSeconds)
            return kTesterError;
        m_LastStart = context.now;
        m_Status = kTesterUndetermined;
    }
    if (m_Test != kNoTest)
        return kTesterUndetermined;
    if (!m_Peer->IsActive())
    {
        NetKit::PeerStartup startup;
        startup.maxConnections = 2;
        if (!m_Peer->Startup(startup))
        {
            m_Log.Error("Failed to initialize network connection before NAT test.");
            return kTesterError;
        }
    }
    m_LastStart = context.now;
    const NetKit::NetString addressText = m_Address.ToString(false);
    NetKit::ConnectDesc connect;
    connect.host = addressText.c_str();
    connect.port = m_Address.port;
    if (!context.havePublicAddress || natTest)
    {
        if (!m_Peer->IsConnected(m_Address))
        {
            m_Log.Info("Connecting to connection tester at %s", m_Address.ToString().c_str());
            if (!m_Peer->Connect(connect))
            {
                m_Log.Error("Failed to connect to connection tester during NAT test.");
                return kTesterError;
            }
        }
        m_Status = kTesterUndetermined;
        m_Test = kNatTest;
        return kTesterUndetermined;
    }
    m_Log.Info("Starting public address connection test.");
    if (!context.isServer)
    {
        m_Status = kPublicIPNoServerStarted;
        m_Test = kNoTest;
        m_Peer->Shutdown(kShutdownMilliseconds);
        return m_Status;
    }
    if (!m_Peer->Connect(connect))
    {
        m_Log.Error("Failed to connect the connection tester.");
        return kTesterError;
    }
    m_Status = kTesterUndetermined;
    m_Test = kPublicTest;
    return kTesterUndetermined;
}

ConnectionTesterStatus ConnectionTester::Update(const ConnectionTesterContext& context)
{
    if (m_Test != kNoTest && context.now - m_LastStart > kTestTimeoutSeconds)
    {
        LogString("Timeout during connection test");
        m_Test = kNoTest;
        return kTesterError;
    }
    if (!m_Peer->IsActive() || m_Test == kNoTest)
        return m_Status;
    while (m_Test != kNoTest)
    {
        const NetKit::PacketPtr packet = m_Peer->Receive(NetKit::kReceiveHandlingRPC);
        if (packet == nullptr)
            break;
        const NetKit::NetString sender = packet->sender.ToString();
        const uint8_t id = packet->GetFirstByte();
        switch (id)
        {
        case NetKit::kMessageAlreadyConnected:
            m_Log.Info("Already connected to connection tester, attempting to trigger new test.");
            SendTestRequest(context.serverPort);
            break;
        case NetKit::kMessageConnectionAccepted:
            SendTestRequest(context.serverPort);
            break;
        case NetKit::kMessageConnectionAttemptFailed:
            m_Log.Info("Failed to connect to connection tester at %s", sender.c_str());
            Finish(kTesterError);
            break;
        case NetKit::kMessageNoFreeIncomingConnections:
            m_Log.Error("The connection tester is not accepting new connections, test finished.");
            Finish(kTesterError);
            break;
        case NetKit::kMessageDisconnectionNotification:
            m_Log.Info("Disconnected from connection tester.");
            Finish(kTesterError);
            break;
        case NetKit::kMessageConnectionLost:
            m_Log.Error("Lost connection to connection tester.");
            Finish(kTesterError);
            break;
        case NetKit::kMessageBanned:
            m_Log.Info("The connection tester has banned this connection.");
            Finish(kTesterError);
            break;
        case NetKit::kMessageNatTypeResult:
        {
            const ConnectionTesterStatus status = packet->GetLength() > 1 ? StatusOfNatType(packet->GetData()[1]) : kTesterError;
            if (status == kTesterError)
                m_Log.Error("Connection Tester returned invalid NAT type.");
            Finish(status);
            break;
        }
        case kMsgTesterPortBlocked:
            Finish(kPublicIPPortBlocked);
            break;
        default:
            m_Log.Info("Received invalid message type %d from connection tester at %s", id, sender.c_str());
            break;
        }
    }
    return m_Status;
}

void ConnectionTester::ReportConnectedBack()
{
    Finish(kPublicIPIsConnectable);
}

void ConnectionTester::SendTestRequest(uint16_t serverPort)
{
    if (m_Test == kNatTest)
    {
        m_Log.Info("Starting NAT connection test.");
        m_NatTypeDetection.DetectNatType(m_Address);
        return;
    }
    NetKit::BitStream request;
    request.WriteUInt8(kMsgTesterRequest);
    request.WriteInt32(serverPort);
    m_Peer->Send(request, NetKit::kPriorityHigh, NetKit::kReliable, 0, m_Address);
    m_Log.Info("Connection Tester requesting test on external IP and port %d", serverPort);
}

void ConnectionTester::Finish(ConnectionTesterStatus status)
{
    m_Status = status;
    m_Test = kNoTest;
    m_Peer->Shutdown(kShutdownMilliseconds);
}
