// The connection tester, the local address and the ping queue of the network manager.
#include "Runtime/Network/NetworkAddresses.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
const char* const kTesterLookupFailed =
    "Cannot resolve connection tester address, you must be connected to the internet before performing this or set "
    "the address to something accessible to you.";
}

// The tester is made on first use, so the default host is looked up only when a call really needs
// one. Later calls return the same object until ShutdownTesterAndPings drops it.
ConnectionTester& NetworkManager::GetConnectionTester()
{
    if (m_ConnectionTester == nullptr)
    {
        ResolveDefaultHost(m_TesterAddress, m_Settings.testerHost.c_str(), kTesterLookupFailed);
        m_ConnectionTester = TAMSO_NEW_OWNED(ConnectionTester, kMemNetwork)(m_TesterAddress);
    }
    return *m_ConnectionTester;
}

ConnectionTesterContext NetworkManager::TesterContext() const
{
    // Filled afresh for each Start and Update, so the tester works with the server state and time
    // of that very call.
    ConnectionTesterContext context;
    context.isServer = IsServer();
    context.serverPort = GetLocalPort();
    context.havePublicAddress = HavePublicAddress();
    context.now = Now();
    return context;
}

ConnectionTesterStatus NetworkManager::TestConnection(bool natTest, bool force)
{
    // A settled result is answered again without a new test; only an undetermined status or force
    // gets past this line.
    if (m_LastTestStatus != kTesterUndetermined && !force)
        return m_LastTestStatus;
    m_LastTestStatus = GetConnectionTester().Start(natTest, TesterContext());
    return m_LastTestStatus;
}

void NetworkManager::SetConnectionTesterAddress(const NetKit::PeerAddress& address)
{
    // Stored before GetConnectionTester runs, because a tester created by that call is built from
    // this member.
    m_TesterAddress = address;
    GetConnectionTester().SetAddress(address);
    m_LastTestStatus = kTesterUndetermined;
}

void NetworkManager::SetPublicAddressQuery(PublicAddressQuery query)
{
    if (query != nullptr)
        m_PublicAddressQuery = query;
}

EngineString NetworkManager::GetLocalIP() const
{
    return ::GetLocalIP(m_Settings.localAddressProbe.c_str());
}

void NetworkManager::UpdateConnectionTester()
{
    if (m_ConnectionTester != nullptr)
        m_LastTestStatus = m_ConnectionTester->Update(TesterContext());
}

void NetworkManager::QueuePing(PingTime& ping)
{
    // A waiting ping blocks a direct start even while the worker is idle, otherwise a new ping
    // would overtake those queued before it.
    if (m_PingWorker.IsRunning() || !m_PingQueue.empty())
    {
        // The queue holds raw pointers, so this reference is what keeps a waiting ping alive;
        // StartQueuedPing or ShutdownTesterAndPings gives it back.
        ping.Retain();
        m_PingQueue.push_back(&ping);
        return;
    }
    m_PingWorker.Start(ping);
}

void NetworkManager::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingWorker.IsRunning())
        return;
    PingTime* const ping = m_PingQueue.front();
    m_PingQueue.erase(m_PingQueue.begin());
    m_PingWorker.Start(*ping);
    // The worker holds its own reference now.
    ping->Release();
}

void NetworkManager::ShutdownTesterAndPings()
{
    m_ConnectionTester.reset();
    m_LastTestStatus = kTesterUndetermined;
    m_PingWorker.Join();
    for (PingTime* const ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
}
