/*
 * Writes and reads the front of a remote call, taking the fields in the same order on both sides.
 * The reader stops before the arguments, so its caller copies them out.
 */
#include "Platform/NetKit/RPCMessage.h"

#include <cstring>

#include "Platform/NetKit/StringCompressor.h"

namespace NetKit
{
bool WriteRPCMessage(BitStream& out, const char* name, const uint8_t* arguments, uint32_t bitCount,
                     std::optional<NetTime> time)
{
    const size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    // Tested before the first write, so a refused call leaves the stream untouched and the encoder
    // has no name to shorten.
    if (nameLength == 0 || nameLength >= kRPCNameLimit)
        return false;
    if (time.has_value())
    {
        out.WriteUInt8(kMessageTimestamp);
        out.WriteUInt64(*time);
    }
    out.WriteUInt8(kMessageRPC);
    StringCompressor::Get().EncodeString(name, nameLength, kRPCNameLimit, out);
    out.WriteCompressed(bitCount);
    out.WriteBits(arguments, bitCount, false);
    return true;
}

bool ReadRPCHeader(BitStream& in, RPCHeader& header)
{
    RPCHeader read;
    uint8_t id = 0;
    if (!in.ReadUInt8(id))
        return false;
    if (id == kMessageTimestamp)
    {
        NetTime time = 0;
        if (!in.ReadUInt64(time) || !in.ReadUInt8(id))
            return false;
        read.time = time;
    }
    // The bit count is compared after it has been read, so the unread bits are those from the
    // first argument bit on.
    if (id != kMessageRPC || !StringCompressor::Get().DecodeString(in, kRPCNameLimit, read.name) ||
        read.name.empty() || read.name.find('\0') != NetString::npos || !in.ReadCompressed(read.bitCount) || read.bitCount > in.GetNumberOfUnreadBits())
        return false;
    // A failed read leaves the caller's header as it was.
    header = std::move(read);
    return true;
}
}
