/*
 * Encodes and decodes the 13-byte ping datagrams. The writer lays down marker, kind and time, and
 * the reader takes a datagram only when size, marker and kind all fit.
 */
#include "Platform/NetKit/UnconnectedMessage.h"

#include <cstring>

namespace NetKit
{
namespace
{
// 'T' has the compression flag of ENet's header set and its time flag clear.
const uint8_t kMarker[4] = {'T', 'N', 'K', 0x01};
}

bool IsUnconnectedMessage(const uint8_t* data, size_t length)
{
    return length >= sizeof(kMarker) && std::memcmp(data, kMarker, sizeof(kMarker)) == 0;
}

void WriteUnconnectedMessage(UnconnectedKind kind, NetTime time, uint8_t (&datagram)[kUnconnectedMessageSize])
{
    std::memcpy(datagram, kMarker, sizeof(kMarker));
    datagram[4] = kind;
    // Most significant byte first, so the layout doesn't depend on the host: time 0x0102 puts 1 in
    // datagram[11] and 2 in datagram[12].
    for (int i = 0; i < 8; ++i)
        datagram[5 + i] = static_cast<uint8_t>(time >> (56 - 8 * i));
}

bool ReadUnconnectedMessage(const uint8_t* data, size_t length, UnconnectedKind& kind, NetTime& time)
{
    // The size test comes first, so data[4] exists when it is read. On false, kind and time keep
    // their old values.
    if (length != kUnconnectedMessageSize || !IsUnconnectedMessage(data, length) ||
        (data[4] != kUnconnectedPing && data[4] != kUnconnectedPong))
        return false;
    kind = static_cast<UnconnectedKind>(data[4]);
    NetTime read = 0;
    for (int i = 0; i < 8; ++i)
        read = (read << 8) | data[5 + i];
    time = read;
    return true;
}
}
