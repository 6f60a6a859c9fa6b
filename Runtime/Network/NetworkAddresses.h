#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"

typedef std::vector<EngineString, stl_allocator<EngineString, kMemNetwork>> AddressTexts;

// The most interface addresses GetInterfaceAddresses lists.
inline constexpr size_t kMaxInterfaceAddresses = 10;

// The dotted IPv4 addresses of the interfaces that are up, loopback left out, at most
// kMaxInterfaceAddresses; none (with a line on the system error stream) when the list cannot be
// read.
AddressTexts GetInterfaceAddresses();
// False for the private ranges 10/8, 172.16/12 and 192.168/16, for link-local 169.254/16, for
// loopback 127/8 and for the shared address space 100.64/10 (the network and broadcast addresses
// at the ends of the first four count as public), and for text that is no IPv4 address.
bool IsPublicIPv4(const char* dotted);
// Whether any of the addresses is public.
bool HavePublicAddress(const AddressTexts& addresses);

// Answers in place of the interfaces whether this machine has a public address: a test's machine.
class IPublicAddressQuery
{
public:
    virtual bool HavePublicAddress() = 0;

protected:
    ~IPublicAddressQuery() = default;
};
// Empty: the interfaces' addresses. Main thread only.
template<> Seam<IPublicAddressQuery> Seams::Slot<IPublicAddressQuery>;

// The query's answer, else whether any interface address is public.
bool HavePublicAddress();
// The address the system sends from towards probeAddress (a UDP socket connected to its port
// 80; nothing is sent). When that fails, the first interface address, else "0.0.0.0".
EngineString GetLocalIP(const char* probeAddress);
