#pragma once

#include <cstdint>

#include "Platform/NetKit/NatTypeDetectionClient.h"
#include "Platform/NetKit/NetPeerInterface.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Network/NetworkLog.h"

// What a connection test found (scripts see it as ConnectionTesterStatus).
enum ConnectionTesterStatus : int
{
    kTesterError = -2,
    kTesterUndetermined = -1,           // no result yet, or a test runs
    kPublicIPIsConnectable = 2,
    kPublicIPPortBlocked = 3,
    kPublicIPNoServerStarted = 4,
    kLimitedNATPunchthroughPortRestricted = 5,
    kLimitedNATPunchthroughSymmetric = 6,
    kNATPunchthroughFullCone = 7,
    kNATPunchthroughAddressRestrictedCone = 8
};

// The connection tester's messages.
enum ConnectionTesterMessage : uint8_t
{
    kMsgTesterRequest = 253,    // int32 the port this peer's game transport is bound to
    kMsgTesterPortBlocked = 254
};

// What a test asks of the game's side: whether it serves, on which port, whether this machine
// has a public address, and the clock (seconds).
struct ConnectionTesterContext
{
    bool isServer = false;
    uint16_t serverPort = 0;
    bool havePublicAddress = false;
    double now = 0.0;
};

// Tests how reachable this machine is through a connection-tester service, over a transport
// peer of its own: behind NAT which kind of NAT (the kit's detection against the tester), else
// whether the tester can connect back to the game server's port. An error result stands for a
// minute; a test without an answer ends after a minute.
class ConnectionTester
{
public:
    static constexpr double kErrorHoldSeconds = 60.0;
    static constexpr double kTestTimeoutSeconds = 60.0;

    // Logs through the log; the transport is the kit's peer unless one is given.
    ConnectionTester(const NetworkLog& log, const NetKit::PeerAddress& address,
                     OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> transport = {});
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // kTesterUndetermined while the test runs, a result, or kTesterError.
    ConnectionTesterStatus Start(bool natTest, const ConnectionTesterContext& context);
    // Takes what the tester's transport received; the status, or kTesterError when the test timed
    // out.
    ConnectionTesterStatus Update(const ConnectionTesterContext& context);
    // The tester connected to the game server: its public address is reachable.
    void ReportConnectedBack();
    // A new tester: status -1, no test, the transport shut down.
    void SetAddress(const NetKit::PeerAddress& address);
    const NetKit::PeerAddress& GetAddress() const { return m_Address; }
    ConnectionTesterStatus GetStatus() const { return m_Status; }
    bool IsTestRunning() const { return m_Test != kNoTest; }

private:
    enum Test
    {
        kNoTest = 0,
        kNatTest = 1,
        kPublicTest = 2
    };

    void SendTestRequest(uint16_t serverPort);
    void Finish(ConnectionTesterStatus status);

    const NetworkLog& m_Log;
    ConnectionTesterStatus m_Status = kTesterUndetermined;
    Test m_Test = kNoTest;
    OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> m_Peer;
    NetKit::NatTypeDetectionClient m_NatTypeDetection;
    NetKit::PeerAddress m_Address;
    double m_LastStart = 0.0;
};
