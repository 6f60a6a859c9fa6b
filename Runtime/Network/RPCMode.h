#pragma once

#include <cstdint>

// RPC modes: the low two bits select the receivers, bit 2 asks the server to buffer the call. An int
// underneath, so that a script's number reaches the helpers below as it was written.
enum RPCMode : int
{
    kRPCServer = 0,
    kRPCOthers = 1,
    kRPCAll = 2,
    kRPCSpecificTarget = 3,
    kRPCBufferedBit = 4,
    kRPCOthersBuffered = 5,
    kRPCAllBuffered = 6
};

// The bits a call carries on the wire; a script's higher bits are dropped.
inline constexpr int kRPCModeBitCount = 3;
inline constexpr int kRPCReceiversMask = 3;
inline constexpr int kRPCModeMask = (1 << kRPCModeBitCount) - 1;

// Who receives a call of the mode: kRPCServer, kRPCOthers, kRPCAll or kRPCSpecificTarget.
constexpr RPCMode GetRPCReceivers(RPCMode mode)
{
    return static_cast<RPCMode>(mode & kRPCReceiversMask);
}

// Whether the server keeps the call for players who join later.
constexpr bool IsRPCBuffered(RPCMode mode)
{
    return (mode & kRPCBufferedBit) != 0;
}

// The receivers and the buffered bit as the call's wire bits.
constexpr uint8_t GetRPCModeBits(RPCMode mode)
{
    return static_cast<uint8_t>(mode & kRPCModeMask);
}

// The mode of a call's wire bits.
constexpr RPCMode RPCModeFromBits(uint8_t bits)
{
    return static_cast<RPCMode>(bits & kRPCModeMask);
}

// The mode as a call carries it.
constexpr RPCMode GetRPCWireMode(RPCMode mode)
{
    return RPCModeFromBits(GetRPCModeBits(mode));
}
