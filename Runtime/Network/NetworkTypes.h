#pragma once

#include <cstdint>

#include "Platform/NetKit/PeerBounds.h"
#include "Runtime/Utilities/EngineString.h"

// The values the network manager's parts and its callers share.

enum NetworkPeerType : int
{
    kPeerDisconnected = 0,
    kPeerServer = 1,
    kPeerClient = 2
};

// What the start and connect operations return, and what OnFailedToConnect carries (the
// transport's failure IDs besides the values below).
enum NetworkConnectionError : int
{
    kConnectionNoError = 0,
    kConnectionInternalDirectConnectFailed = -5, // no address of a list answered within 5 s
    kConnectionEmptyConnectTarget = -4,
    kConnectionIncorrectParameters = -3,
    kConnectionCreateSocketOrThreadFailure = -2,
    kConnectionAlreadyConnectedToAnotherServer = -1
};

// The debug levels scripts name; the manager keeps any number (see NetworkLog).
enum NetworkLogLevel : int
{
    kNetworkLogOff = 0,
    kNetworkLogInformational = 1,
    kNetworkLogFull = 3
};

// The engine messages of the manager and the relay proxy; the last three carry the password
// check of relayed clients (RelayedJoins).
enum NetworkEngineMessage : uint8_t
{
    kMsgClientWelcome = 129,
    kMsgRemoveRPCs = 130,
    kMsgClientHello = 131,
    kMsgProxyClientHello = 132,
    kMsgProxyToServer = 133,
    kMsgProxyToPlayer = 134,
    kMsgProxyRelayed = 135,
    kMsgProxyServerHello = 136,
    kMsgRelayedJoinChallenge = 137,
    kMsgRelayedJoinAnswer = 138,
    kMsgRelayedJoinRefused = 139
};

// Settings of the manager that no stored field holds.
struct NetworkManagerSettings
{
    // Looked up while the service's address is unset.
    EngineString facilitatorHost = "localhost";
    EngineString proxyHost = "localhost";
    EngineString testerHost = "localhost";
    // A public address the local address is found against (nothing is sent to it).
    EngineString localAddressProbe = "192.0.2.1";
    // What one client may hold on a server; a request beyond is refused with an error line.
    int32_t maxViewIDBatchesPerPlayer = 64;
    int32_t maxBufferedRPCsPerPlayer = 4096;
    // What the transport peer lets remotes hold, from the next start. Its join time also bounds
    // how long a client may take to say hello once it joined the transport, and how long a client
    // relayed by the proxy has to answer the password challenge; its answers to wrong passwords
    // a second bound those to relayed clients too, counted on their own.
    NetKit::PeerBounds transport;
    // The relayed clients one proxy link may have waiting to answer the password challenge at
    // once; beyond them, the one that waited longest gives way. They take no connection slot
    // until they answered. At least 1.
    int32_t maxPendingRelayedJoinsPerProxy = 16;

    bool IsValid() const;
};

// Seconds of a monotonic clock: the manager's send interval and connect time-out read it.
typedef double (*NetworkClockFunction)();
