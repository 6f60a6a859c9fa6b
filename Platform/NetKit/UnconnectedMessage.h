#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"

// Unconnected pings and pongs: raw datagrams on the peer's socket that ENet never parses. They
// begin with the kit's marker, whose first bytes ENet reads as a compressed datagram, which no
// kit host ever sends; then the kind and the ping's 64-bit send time.
namespace NetKit
{
enum UnconnectedKind : uint8_t
{
    kUnconnectedPing = 1,
    kUnconnectedPong = 2
};

inline constexpr size_t kUnconnectedMessageSize = 4 + 1 + 8;

bool IsUnconnectedMessage(const uint8_t* data, size_t length);
void WriteUnconnectedMessage(UnconnectedKind kind, NetTime time, uint8_t (&datagram)[kUnconnectedMessageSize]);
// False for a datagram of another size or kind.
bool ReadUnconnectedMessage(const uint8_t* data, size_t length, UnconnectedKind& kind, NetTime& time);
}
