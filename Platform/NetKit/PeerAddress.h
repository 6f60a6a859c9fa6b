#pragma once

#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"

namespace NetKit
{
// An IPv4 endpoint. The address is kept in network byte order, the port in host order; the
// system index names the peer's slot for the link and never takes part in comparisons.
struct PeerAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    // Every address bit set and port 0xFFFF.
    static constexpr PeerAddress Unassigned() { return PeerAddress(); }
    // From dotted text and a port; an unparsable text gives the unassigned address.
    static PeerAddress FromDotted(const char* dotted, uint16_t port);

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }

    // "UNASSIGNED_SYSTEM_ADDRESS" for the unassigned address; otherwise the dotted address,
    // followed by a colon and the decimal port when asked.
    NetString ToString(bool withPort = true) const;

    // Parses "a.b.c.d", "a.b.c.d:port", "localhost" (127.0.0.1, no lookup) or a host name
    // (looked up, IPv4 only), optionally followed by ":port". The port stays as it was when the
    // text names none. False, and nothing changed, when the text cannot be used.
    bool SetFromText(const char* text);

    friend bool operator==(const PeerAddress& a, const PeerAddress& b)
    {
        return a.binaryAddress == b.binaryAddress && a.port == b.port;
    }
    friend bool operator!=(const PeerAddress& a, const PeerAddress& b) { return !(a == b); }
};

// A peer's identity for the life of the peer object: 64 random bits. The index names the
// peer's slot for the link, 0xFFFF when unset, and never takes part in comparisons.
struct PeerGuid
{
    uint64_t value = 0xFFFFFFFFFFFFFFFFull;
    uint16_t systemIndex = 0xFFFF;

    static constexpr PeerGuid Unassigned() { return PeerGuid(); }
    bool IsUnassigned() const { return value == 0xFFFFFFFFFFFFFFFFull; }

    // Always the decimal digits of the value; the unassigned GUID reads 18446744073709551615.
    NetString ToString() const;
    // Decimal digits to the end of the text, within 64 bits; false, value unchanged, otherwise.
    bool SetFromText(const char* text);

    friend bool operator==(const PeerGuid& a, const PeerGuid& b) { return a.value == b.value; }
    friend bool operator!=(const PeerGuid& a, const PeerGuid& b) { return a.value != b.value; }
};
}
