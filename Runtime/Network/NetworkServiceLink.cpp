// The facilitator, proxy and master-server addresses, the connection tester and the ping queue of
// the network manager.
#include "Runtime/Network/NetworkServiceLink.h"

#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char* const kFacilitatorLookupFailed =
    "Cannot resolve facilitator address, make sure you are connected to the internet before connecting to a server "
    "with NAT punchthrough enabled";
const char* const kProxyLookupFailed =
    "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.";
const char* const kTesterLookupFailed =
    "Cannot resolve connection tester address, you must be connected to the internet before performing this or set "
    "the address to something accessible to you.";

// A service address from text; the port stays when the text names none.
bool SetServiceAddress(NetKit::PeerAddress& address, const char* text)
{
    // Parsing works on a copy that starts with the current port: with port 50005 stored, a text
    // naming only a host leaves 50005 in place. A null or unreadable text leaves the caller's
    // address untouched.
    NetKit::PeerAddress parsed = address;
    if (text == nullptr || !parsed.SetFromText(text))
        return false;
    address = parsed;
    return true;
}
}

NetworkServiceLink::NetworkServiceLink(NetworkContext& context)
    : m_Context(context),
      m_FacilitatorAddress(UnsetServiceAddress(kDefaultFacilitatorPort)),
      m_ProxyAddress(UnsetServiceAddress(kDefaultProxyPort)),
      m_TesterAddress(UnsetServiceAddress(kDefaultTesterPort))
{
}

// Defined here, where NatPunchthroughClient is a complete type; the header only declares it, and
// deleting it through the owning pointer needs the full definition.
NetworkServiceLink::~NetworkServiceLink() = default;

// An address part of 0 is the mark for "not set" that ResolveDefaultHost tests; the port is real
// from the start and survives the later lookup.
NetKit::PeerAddress NetworkServiceLink::UnsetServiceAddress(uint16_t port)
{
    NetKit::PeerAddress address;
    address.binaryAddress = 0;
    address.port = port;
    return address;
}

void NetworkServiceLink::ResetServices()
{
    // Switched off through the setter instead of by writing the flag, so that an attached plug-in
    // also leaves the transport.
    SetUseNat(false);
    m_FacilitatorAddress = UnsetServiceAddress(kDefaultFacilitatorPort);
    m_ProxyAddress = UnsetServiceAddress(kDefaultProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_TesterAddress = UnsetServiceAddress(kDefaultTesterPort);
    ShutdownTesterAndPings();
}

void NetworkServiceLink::ResolveDefaultHost(NetKit::PeerAddress& address, const char* host, const char* failureMessage)
{
    // An address that was set or already looked up is kept, so repeated getter calls cost no
    // further lookup.
    if (address.binaryAddress != 0)
        return;
    NetKit::PeerAddress resolved = address;
    if (!resolved.SetFromText(host))
    {
        ErrorString(failureMessage);
        return;
    }
    // Only the address part is taken over. A port chosen earlier, for example through
    // SetFacilitatorPort, therefore stays even if the host text names another one.
    address.binaryAddress = resolved.binaryAddress;
}

// Can perform a host lookup, unlike GetKnownFacilitatorAddress, which returns the stored value as
// it is. After a failed lookup the address part is still 0, so the next call tries again.
NetKit::PeerAddress NetworkServiceLink::GetFacilitatorAddress()
{
    ResolveDefaultHost(m_FacilitatorAddress, m_Context.settings.facilitatorHost.c_str(), kFacilitatorLookupFailed);
    return m_FacilitatorAddress;
}

bool NetworkServiceLink::SetFacilitatorAddress(const char* text)
{
    return SetServiceAddress(m_FacilitatorAddress, text);
}

void NetworkServiceLink::SwitchFacilitator(const NetKit::PeerAddress& address)
{
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    peer.CloseConnection(m_FacilitatorAddress, true);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (peer.IsConnected(m_PreviousFacilitatorAddress) && !m_Context.ConnectTo(m_FacilitatorAddress, EngineString()))
        m_Context.log.Error("Internal problem connecting to new facilitator address");
}

void NetworkServiceLink::SetUseNat(bool useNat)
{
    // Acting only on a change keeps attaching and detaching paired: asking twice for NAT attaches
    // the plug-in once.
    if (useNat == m_UseNat)
        return;
    m_UseNat = useNat;
    if (useNat)
    {
        // The client is created at the first switch to NAT and kept when NAT goes off, so later
        // switches attach the same object again.
        if (m_NatClient == nullptr)
            m_NatClient = TAMSO_NEW_OWNED(NetKit::NatPunchthroughClient, kMemNetwork)();
        m_Context.Peer().AttachPlugin(*m_NatClient);
    }
    else if (m_NatClient != nullptr)
        m_Context.Peer().DetachPlugin(*m_NatClient);
}

// Call this while the context still returns the old transport, and AttachToTransport once it
// returns the new one. The NAT flag is left alone here, which is how the second call knows to
// attach again.
void NetworkServiceLink::DetachFromTransport()
{
    if (m_NatClient != nullptr && m_UseNat)
        m_Context.Peer().DetachPlugin(*m_NatClient);
}

void NetworkServiceLink::AttachToTransport()
{
    if (m_NatClient != nullptr && m_UseNat)
        m_Context.Peer().AttachPlugin(*m_NatClient);
}

NetKit::PeerAddress NetworkServiceLink::GetProxyAddress()
{
    ResolveDefaultHost(m_ProxyAddress, m_Context.settings.proxyHost.c_str(), kProxyLookupFailed);
    return m_ProxyAddress;
}

bool NetworkServiceLink::SetProxyAddress(const char* text)
{
    return SetServiceAddress(m_ProxyAddress, text);
}

ConnectionTester& NetworkServiceLink::GetConnectionTester()
{
    // The default host is looked up only when a tester is created; an existing tester is returned
    // without touching its address.
    if (m_ConnectionTester == nullptr)
    {
        ResolveDefaultHost(m_TesterAddress, m_Context.settings.testerHost.c_str(), kTesterLookupFailed);
        m_ConnectionTester = TAMSO_NEW_OWNED(ConnectionTester, kMemNetwork)(m_Context.log, m_TesterAddress);
    }
    return *m_ConnectionTester;
}

ConnectionTesterStatus NetworkServiceLink::TestConnection(bool natTest, bool force,
                                                          const ConnectionTesterContext& context)
{
    // Without force a settled status is returned as it is, and neither the test kind nor the
    // context is looked at.
    if (m_LastTestStatus != kTesterUndetermined && !force)
        return m_LastTestStatus;
    m_LastTestStatus = GetConnectionTester().Start(natTest, context);
    return m_LastTestStatus;
}

void NetworkServiceLink::SetConnectionTesterAddress(const NetKit::PeerAddress& address)
{
    // The member comes first because GetConnectionTester may build a tester from it; SetAddress
    // then covers a tester that already existed.
    m_TesterAddress = address;
    GetConnectionTester().SetAddress(address);
    m_LastTestStatus = kTesterUndetermined;
}

bool NetworkServiceLink::IsConnectionTester(const NetKit::PeerAddress& address) const
{
    return m_ConnectionTester != nullptr && address == m_ConnectionTester->GetAddress();
}

void NetworkServiceLink::OnTesterConnectedBack()
{
    if (m_ConnectionTester == nullptr)
        return;
    m_ConnectionTester->ReportConnectedBack();
    // Written at once, so GetLastConnectionTestStatus reports the success without waiting for the
    // next UpdateConnectionTester.
    m_LastTestStatus = kPublicIPIsConnectable;
}

void NetworkServiceLink::UpdateConnectionTester(const ConnectionTesterContext& context)
{
    if (m_ConnectionTester != nullptr)
        m_LastTestStatus = m_ConnectionTester->Update(context);
}

void NetworkServiceLink::QueuePing(PingTime& ping)
{
    // Pings start in the order they came: with one still queued, a new one goes behind it even if
    // the worker is idle.
    if (m_PingWorker.IsRunning() || !m_PingQueue.empty())
    {
        m_PingQueue.push_back(PingTime::Reference(ping));
        return;
    }
    m_PingWorker.Start(ping);
}

void NetworkServiceLink::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingWorker.IsRunning())
        return;
    // The worker takes a reference of its own; the queue's goes with its entry.
    m_PingWorker.Start(*m_PingQueue.front());
    // Erased only after Start, because the entry's reference keeps the ping alive until the worker
    // has its own.
    m_PingQueue.erase(m_PingQueue.begin());
}

void NetworkServiceLink::ShutdownTesterAndPings()
{
    m_ConnectionTester.reset();
    m_LastTestStatus = kTesterUndetermined;
    // Blocks until the running ping has ended, so no ping is still at work when the queue is
    // emptied.
    m_PingWorker.Join();
    m_PingQueue.clear();
}
