#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"

// A remote procedure call on the wire: [27, 64-bit send time] when the sender gives a time, then
// ID 11, the name (string-compressor form), the argument bit count (compressed form) and the
// argument bits.
namespace NetKit
{
// Names are shorter than this many bytes.
inline constexpr uint32_t kRPCNameLimit = 256;

struct RPCHeader
{
    std::optional<NetTime> time;
    NetString name;
    uint32_t bitCount = 0;
};

// Appends one call. An empty name or one of kRPCNameLimit bytes or more is not written: false.
bool WriteRPCMessage(BitStream& out, const char* name, const uint8_t* arguments, uint32_t bitCount,
                     std::optional<NetTime> time);

// Reads a call's header from the stream's read position, which is left at the first argument
// bit. False for a message that is not a call, an empty or damaged name (one holding a NUL byte
// included), or a bit count beyond what the stream holds.
bool ReadRPCHeader(BitStream& in, RPCHeader& header);
}
