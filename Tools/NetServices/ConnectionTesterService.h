#pragma once

#include <cstdint>

#include "Tools/NetServices/NetService.h"

namespace NetServices
{
// The connection tester's messages besides the kit's NAT-type detection (107, answered by 108).
enum TesterMessage : uint8_t
{
    kTesterRequest = 253,     // int32 the port to connect back to
    kTesterPortBlocked = 254  // the port could not be reached
};

struct ConnectionTesterDesc
{
    NetServiceDesc service;
    uint8_t natType = 0;      // what a NAT-type request is answered with (any byte)
    bool portBlocked = false; // a public test is answered by 254 instead of connecting back

    bool IsValid() const { return service.IsValid(); }
};

// Tells a peer how reachable it is: a NAT-type request is answered with the configured type; a
// public test makes this service connect back to the requested port of 127.0.0.1 from its own
// socket, or answer 254.
class ConnectionTesterService : public NetService
{
public:
    bool Start(const ConnectionTesterDesc& desc);

protected:
    void Handle(const NetKit::NetPacket& packet) override;

private:
    ConnectionTesterDesc m_Desc;
};
}
