/*
 * Converts IPv4 addresses and GUIDs to and from text. The address is held in network byte order,
 * as the socket calls use it, while the port stays in host order and is printed directly. Parsing
 * into an existing object changes it only once the whole text has been accepted.
 */
#include "Platform/NetKit/PeerAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>

#include <charconv>
#include <cstring>

namespace NetKit
{
namespace
{
bool ResolveHost(const NetString& host, uint32_t& binaryAddress)
{
    if (host.empty())
        return false;
    // Cheapest first: localhost and dotted addresses are settled here, and only other names reach
    // getaddrinfo, which can block on a lookup.
    if (strcasecmp(host.c_str(), "localhost") == 0)
    {
        binaryAddress = htonl(INADDR_LOOPBACK);
        return true;
    }
    in_addr parsed;
    if (inet_pton(AF_INET, host.c_str(), &parsed) == 1)
    {
        binaryAddress = parsed.s_addr;
        return true;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The AF_INET hint makes this cast valid; of several results the first is taken, copied before
    // the list is freed.
    binaryAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}
}

PeerAddress PeerAddress::FromDotted(const char* dotted, uint16_t port)
{
    in_addr parsed;
    if (dotted == nullptr || inet_pton(AF_INET, dotted, &parsed) != 1)
        return Unassigned();
    PeerAddress address;
    address.binaryAddress = parsed.s_addr;
    address.port = port;
    return address;
}

NetString PeerAddress::ToString(bool withPort) const
{
    if (IsUnassigned())
        return "UNASSIGNED_SYSTEM_ADDRESS";
    in_addr address;
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN + 8];
    inet_ntop(AF_INET, &address, text, INET_ADDRSTRLEN);
    NetString result(text);
    if (withPort)
    {
        result += ':';
        char digits[8];
        // to_chars writes no terminator, so the digits are appended by range.
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), port);
        result.append(digits, end.ptr);
    }
    return result;
}

bool PeerAddress::SetFromText(const char* text)
{
    if (text == nullptr)
        return false;
    NetString host(text);
    // Text without a colon keeps the port already set.
    uint16_t newPort = port;
    const size_t colon = host.rfind(':');
    if (colon != NetString::npos)
    {
        const char* first = host.c_str() + colon + 1;
        const char* last = host.c_str() + host.size();
        unsigned value = 0;
        const std::from_chars_result parsed = std::from_chars(first, last, value);
        // The port must be digits to the end: "host:" and "host:80x" fail, as does 70000, which
        // fits unsigned but not 16 bits.
        if (first == last || parsed.ec != std::errc() || parsed.ptr != last || value > 0xFFFF)
            return false;
        newPort = static_cast<uint16_t>(value);
        host.resize(colon);
    }
    uint32_t newAddress = 0;
    if (!ResolveHost(host, newAddress))
        return false;
    binaryAddress = newAddress;
    port = newPort;
    return true;
}

NetString PeerGuid::ToString() const
{
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), value);
    return NetString(digits, end.ptr);
}

bool PeerGuid::SetFromText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    const char* last = text + std::strlen(text);
    uint64_t parsed = 0;
    const std::from_chars_result result = std::from_chars(text, last, parsed);
    // Trailing characters, a sign or a value beyond 64 bits are refused.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}
}
