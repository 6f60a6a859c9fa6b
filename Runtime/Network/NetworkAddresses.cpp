#include "Runtime/Network/NetworkAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IPublicAddressQuery> Seams::Slot<IPublicAddressQuery>{"IPublicAddressQuery", SeamNeed::kTests};

namespace
{
const SeamListing s_PublicAddressQueryListing{Seams::Slot<IPublicAddressQuery>};

void PrintSystemError(const char* message)
{
    std::fprintf(stderr, "%s: %s\n", message, std::strerror(errno));
}

// The host-order address range [first, last] of a block.
struct AddressBlock
{
    uint32_t first;
    uint32_t last;
};

constexpr uint32_t Address(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}
}

AddressTexts GetInterfaceAddresses()
{
    AddressTexts addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        PrintSystemError("Error getting interface addresses");
        return addresses;
    }
    // The size test counts accepted addresses, so skipped entries do not use up the limit.
    for (const ifaddrs* entry = interfaces; entry != nullptr && addresses.size() < kMaxInterfaceAddresses;
         entry = entry->ifa_next)
    {
        // An entry may carry no address at all, so the null test has to come before the family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN];
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, text, sizeof(text)) == nullptr)
        {
            std::printf("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") != 0)
            addresses.push_back(text);
    }
    // The list belongs to the caller of getifaddrs; the texts were copied out, so it can go here.
    freeifaddrs(interfaces);
    return addresses;
}

bool IsPublicIPv4(const char* dotted)
{
    in_addr parsed;
    if (dotted == nullptr || inet_pton(AF_INET, dotted, &parsed) != 1)
        return false;
    // The block limits are in host order, so the parsed network-order value is converted before
    // any comparison.
    const uint32_t address = ntohl(parsed.s_addr);
    // Inside these blocks only the ends count as public.
    const AddressBlock privateBlocks[] = {
        {Address(10, 0, 0, 1), Address(10, 255, 255, 254)},
        {Address(169, 254, 0, 1), Address(169, 254, 255, 254)},
        {Address(172, 16, 0, 1), Address(172, 31, 255, 254)},
        {Address(192, 168, 0, 1), Address(192, 168, 255, 254)},
    };
    // Loopback and the carriers' shared space are never reachable from outside.
    const AddressBlock unreachableBlocks[] = {
        {Address(127, 0, 0, 0), Address(127, 255, 255, 255)},
        {Address(100, 64, 0, 0), Address(100, 127, 255, 255)},
    };
    for (const AddressBlock& block : privateBlocks)
    {
        if (address >= block.first && address <= block.last)
            return false;
    }
    for (const AddressBlock& block : unreachableBlocks)
    {
        if (address >= block.first && address <= block.last)
            return false;
    }
    return true;
}

bool HavePublicAddress(const AddressTexts& addresses)
{
    for (const EngineString& address : addresses)
    {
        if (IsPublicIPv4(address.c_str()))
            return true;
    }
    return false;
}

bool HavePublicAddress()
{
    IPublicAddressQuery* const query = Seams::Get<IPublicAddressQuery>();
    return query != nullptr ? query->HavePublicAddress() : HavePublicAddress(GetInterfaceAddresses());
}

EngineString GetLocalIP(const char* probeAddress)
{
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    if (socketHandle < 0)
    {
        PrintSystemError("GetLocalIP: Error setting socket");
        return "0.0.0.0";
    }
    sockaddr_in probe = {};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(80);
    sockaddr_in own = {};
    socklen_t ownLength = sizeof(own);
    char text[INET_ADDRSTRLEN] = {};
    bool found = false;
    // Connecting a datagram socket only fixes its route and local address, which getsockname then
    // reads. The chain stops at the first failure, leaving found false.
    if (probeAddress == nullptr || inet_pton(AF_INET, probeAddress, &probe.sin_addr) != 1 ||
        connect(socketHandle, reinterpret_cast<const sockaddr*>(&probe), sizeof(probe)) != 0)
        PrintSystemError("GetLocalIP: Error during connect");
    else if (getsockname(socketHandle, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0)
        PrintSystemError("GetLocalIP: Error using getsockname");
    else
        found = inet_ntop(AF_INET, &own.sin_addr, text, sizeof(text)) != nullptr;
    // Reached on success and failure alike, so the handle is closed before either return below.
    close(socketHandle);
    if (found)
        return text;
    const AddressTexts addresses = GetInterfaceAddresses();
    return addresses.empty() ? EngineString("0.0.0.0") : addresses.front();
}
