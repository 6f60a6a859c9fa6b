#pragma once

#include <cstdint>
#include <vector>

#include "Platform/NetKit/BitStream.h"

// The bytes a stream has written so far, its last one padded with zero bits.
inline std::vector<uint8_t> StreamBytes(const NetKit::BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
