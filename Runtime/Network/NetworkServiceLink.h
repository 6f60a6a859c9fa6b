#pragma once

#include <cstdint>
#include <vector>

#include "Platform/NetKit/NetPacket.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkContext.h"
#include "Runtime/Network/PingTime.h"
#include "Runtime/Utilities/EngineString.h"

namespace NetKit
{
class NatPunchthroughClient;
}

// The master-server interface's share of the manager's transport. The manager in its slot that
// implements it is handed the packets from its master server's address (or the one the manager
// was told) and is told before the manager disconnects.
class MasterServerLink
{
public:
    virtual void HandleMasterServerPacket(const NetKit::NetPacket& packet) = 0;
    virtual NetKit::PeerAddress GetMasterServerAddress() const = 0;
    // Unregisters this host and closes the link to the master server.
    virtual void OnNetworkDisconnect() = 0;

protected:
    ~MasterServerLink() = default;
};

// The network manager's links to the services around a game: the NAT facilitator with its
// punch-through plug-in, the relay proxy, the master server's address, the connection tester
// and the queue of pings. The getters of an unset service address (address part 0) look the
// default host of the settings up first.
class NetworkServiceLink
{
public:
    static constexpr uint16_t kDefaultFacilitatorPort = 50005;
    static constexpr uint16_t kDefaultProxyPort = 10746;
    static constexpr uint16_t kDefaultTesterPort = 10737;

    explicit NetworkServiceLink(NetworkContext& context);
    ~NetworkServiceLink();
    NetworkServiceLink(const NetworkServiceLink&) = delete;
    NetworkServiceLink& operator=(const NetworkServiceLink&) = delete;

    // Every address back to its unset default, no proxy, no NAT, no tester and no pings.
    void ResetServices();
    // Looks the host up into an address whose address part is 0; logs the message when that
    // fails.
    static void ResolveDefaultHost(NetKit::PeerAddress& address, const char* host, const char* failureMessage);

    // The NAT facilitator; the punch-through plug-in is attached to the transport while NAT is on.
    NetKit::PeerAddress GetFacilitatorAddress();
    const NetKit::PeerAddress& GetKnownFacilitatorAddress() const { return m_FacilitatorAddress; }
    // False, address unchanged, when the text cannot be parsed.
    bool SetFacilitatorAddress(const char* text);
    void SetFacilitatorPort(uint16_t port) { m_FacilitatorAddress.port = port; }
    // Closes the link to the facilitator and opens one to the address when the old one was up.
    void SwitchFacilitator(const NetKit::PeerAddress& address);
    const NetKit::PeerAddress& GetPreviousFacilitatorAddress() const { return m_PreviousFacilitatorAddress; }
    void SetUseNat(bool useNat);
    bool GetUseNat() const { return m_UseNat; }
    NetKit::NatPunchthroughClient* GetNatClient() const { return m_NatClient.get(); }
    // The plug-in leaves the transport about to be replaced and joins the new one.
    void DetachFromTransport();
    void AttachToTransport();

    // The relay proxy, and the port it granted this server.
    NetKit::PeerAddress GetProxyAddress();
    const NetKit::PeerAddress& GetKnownProxyAddress() const { return m_ProxyAddress; }
    bool SetProxyAddress(const char* text);
    void SetProxyPort(uint16_t port) { m_ProxyAddress.port = port; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyPassword(const EngineString& password) { m_ProxyPassword = password; }
    const EngineString& GetProxyPassword() const { return m_ProxyPassword; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    void SetRelayPort(uint16_t port) { m_RelayPort = port; }

    // The master server, as the master-server interface told it.
    const NetKit::PeerAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const NetKit::PeerAddress& address) { m_MasterServerAddress = address; }

    // The connection tester. A ConnectionTesterStatus: the last one unless it is -1 or force is
    // set, else what a new test answers.
    ConnectionTesterStatus TestConnection(bool natTest, bool force, const ConnectionTesterContext& context);
    // A new tester address: the test status goes back to -1.
    void SetConnectionTesterAddress(const NetKit::PeerAddress& address);
    NetKit::PeerAddress GetConnectionTesterAddress() const { return m_TesterAddress; }
    ConnectionTesterStatus GetLastConnectionTestStatus() const { return m_LastTestStatus; }
    bool HasConnectionTester() const { return m_ConnectionTester != nullptr; }
    // Whether the address is the tester's, when a tester was made.
    bool IsConnectionTester(const NetKit::PeerAddress& address) const;
    // The tester reached this server from outside.
    void OnTesterConnectedBack();
    // Takes what the tester received, when a tester was made.
    void UpdateConnectionTester(const ConnectionTesterContext& context);

    // Runs the ping on the worker now, or when the pings queued before it are done; the queue
    // holds a reference until then.
    void QueuePing(PingTime& ping);
    void StartQueuedPing();
    bool IsPingRunning() const { return m_PingWorker.IsRunning(); }
    // Ends the tester, waits for the running ping and drops the queued ones.
    void ShutdownTesterAndPings();

private:
    ConnectionTester& GetConnectionTester();
    static NetKit::PeerAddress UnsetServiceAddress(uint16_t port);

    NetworkContext& m_Context;
    bool m_UseNat = false;
    OwnedPtr<NetKit::NatPunchthroughClient, kMemNetwork> m_NatClient;
    NetKit::PeerAddress m_FacilitatorAddress;
    NetKit::PeerAddress m_PreviousFacilitatorAddress;
    NetKit::PeerAddress m_ProxyAddress;
    bool m_UseProxy = false;
    EngineString m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    NetKit::PeerAddress m_MasterServerAddress;
    OwnedPtr<ConnectionTester, kMemNetwork> m_ConnectionTester;
    ConnectionTesterStatus m_LastTestStatus = kTesterUndetermined;
    NetKit::PeerAddress m_TesterAddress;
    PingWorker m_PingWorker;
    std::vector<PingTime::Reference, stl_allocator<PingTime::Reference, kMemNetwork>> m_PingQueue;
};
