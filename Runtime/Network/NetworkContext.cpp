/*
 * Checks the manager's settings against their lower limits and turns an address and password into
 * a connect call on the shared transport peer.
 */
#include "Runtime/Network/NetworkContext.h"

bool NetworkManagerSettings::IsValid() const
{
    return maxViewIDBatchesPerPlayer >= 1 && maxBufferedRPCsPerPlayer >= 1 && transport.IsValid() &&
           maxPendingRelayedJoinsPerProxy >= 1;
}

bool NetworkContext::ConnectTo(const NetKit::PeerAddress& address, const EngineString& password) const
{
    const NetKit::NetString host = address.ToString(false);
    NetKit::ConnectDesc connect;
    connect.host = host.c_str();
    connect.port = address.port;
    // The password travels as bytes with a length.
    connect.password = reinterpret_cast<const uint8_t*>(password.data());
    connect.passwordLength = password.size();
    return peer->Connect(connect);
}
