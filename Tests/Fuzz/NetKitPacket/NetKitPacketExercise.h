#pragma once

// What the network kit's fuzz target does with one input: its first byte names the reader, the
// rest is what a remote sent. No reader may crash or read past its input; what a message reader
// accepts must write back to exactly the bytes it read, and a decoded text must code again to
// the same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/NetKit/JoinHandshake.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Platform/NetKit/StringCompressor.h"
#include "Runtime/Network/NetworkStateSerializer.h"

namespace NetKitPacketFuzzing
{
enum PacketKind : uint8_t
{
    kJoinChallengeInput = 0,
    kJoinHelloInput = 1,
    kJoinAcceptInput = 2,
    kRPCInput = 3,
    kTypedReadsInput = 4,
    kStringInput = 5,
    kDeltaReadsInput = 6, // one byte of previous-record length, the record, then the stream
    kPacketKindCount = 7
};

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

inline bool SameBytes(const NetKit::BitStream& written, const uint8_t* data, size_t size)
{
    return written.GetNumberOfBytesUsed() == size &&
           std::equal(data, data + size, written.GetData());
}

inline bool ExerciseChallenge(const uint8_t* data, size_t size)
{
    NetKit::BitStream in(data, size);
    NetKit::JoinChallenge challenge;
    if (!NetKit::ReadJoinChallenge(in, challenge))
        return false;
    NetKit::BitStream out;
    NetKit::WriteJoinChallenge(challenge, out);
    Require(SameBytes(out, data, size));
    return true;
}

inline bool ExerciseHello(const uint8_t* data, size_t size)
{
    NetKit::BitStream in(data, size);
    NetKit::JoinHello hello;
    if (!NetKit::ReadJoinHello(in, hello))
        return false;
    NetKit::BitStream out;
    NetKit::WriteJoinHello(hello, out);
    Require(SameBytes(out, data, size));
    return true;
}

inline bool ExerciseRPC(const uint8_t* data, size_t size)
{
    NetKit::BitStream in(data, size);
    NetKit::RPCHeader header;
    if (!NetKit::ReadRPCHeader(in, header))
        return false;
    Require(header.bitCount <= in.GetNumberOfUnreadBits() && !header.name.empty());
    std::vector<uint8_t> arguments((header.bitCount + 7) / 8);
    Require(in.ReadBits(arguments.data(), header.bitCount, false));
    // The call written again reads back the same.
    NetKit::BitStream out;
    Require(NetKit::WriteRPCMessage(out, header.name.c_str(), arguments.data(), header.bitCount, header.time));
    NetKit::RPCHeader again;
    Require(NetKit::ReadRPCHeader(out, again) && again.name == header.name && again.bitCount == header.bitCount &&
            again.time == header.time);
    return in.GetNumberOfUnreadBits() < 8;
}

// Every typed read in turn until one runs short, which must leave the read position where it was;
// the input is taken whole when less than a byte is then left.
inline bool ExerciseTypedReads(const uint8_t* data, size_t size)
{
    NetKit::BitStream in(data, size);
    for (int round = 0;; ++round)
    {
        const size_t before = in.GetReadOffset();
        bool bit = false;
        uint8_t u8 = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        float f = 0.0f;
        double d = 0.0;
        NetKit::PeerAddress address;
        uint8_t bits[2] = {};
        uint8_t bytes[3] = {};
        bool read = false;
        switch (round % 11)
        {
        case 0: read = in.ReadBit(bit); break;
        case 1: read = in.ReadUInt8(u8); break;
        case 2: read = in.ReadUInt16(u16); break;
        case 3: read = in.ReadUInt32(u32); break;
        case 4: read = in.ReadUInt64(u64); break;
        case 5: read = in.ReadFloat(f); break;
        case 6: read = in.ReadDouble(d); break;
        case 7: read = in.ReadCompressed(u32); break;
        case 8: read = in.ReadAddress(address); break;
        case 9: read = in.ReadBits(bits, 13, true); break;
        default: read = in.ReadBytes(bytes, sizeof(bytes)); break;
        }
        Require(in.GetReadOffset() <= in.GetNumberOfBitsUsed());
        if (!read)
        {
            Require(in.GetReadOffset() == before);
            return in.GetNumberOfUnreadBits() < 8;
        }
    }
}

inline bool ExerciseString(const uint8_t* data, size_t size)
{
    NetKit::BitStream in(data, size);
    NetKit::NetString text;
    if (!NetKit::StringCompressor::Get().DecodeString(in, 4096, text))
        return false;
    Require(text.size() < 4096);
    NetKit::BitStream out;
    Require(NetKit::StringCompressor::Get().EncodeString(text.data(), text.size(), 4096, out) == text.size());
    NetKit::NetString again;
    Require(NetKit::StringCompressor::Get().DecodeString(out, 4096, again) && again == text);
    return in.GetNumberOfUnreadBits() < 8;
}

// Delta reads of every kind against the given previous record, then plain reads of the same
// stream: the new record always holds one entry per value.
inline bool ExerciseDeltaReads(const uint8_t* data, size_t size)
{
    if (size == 0)
        return false;
    const size_t previousLength = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* previous = data + 1;
    const uint8_t* stream = previous + previousLength;
    const size_t streamSize = size - 1 - previousLength;
    bool ok = true;
    for (const bool delta : {true, false})
    {
        NetKit::BitStream in(stream, streamSize);
        NetworkStateRecord next;
        NetworkStateSerializer serializer =
            delta ? NetworkStateSerializer(in, next, previous, previousLength, true) : NetworkStateSerializer(in, true);
        bool b = false;
        char c = 0;
        int16_t s = 0;
        int32_t i = 0;
        float f = 0.0f;
        Vector3f v(0.0f, 0.0f, 0.0f);
        Quaternionf q(0.0f, 0.0f, 0.0f, 1.0f);
        NetworkViewID id;
        EngineString text;
        uint8_t bytes[2] = {};
        serializer.SerializeBool(b);
        serializer.SerializeChar(c);
        serializer.SerializeShort(s);
        serializer.SerializeInt(i);
        serializer.SerializeFloat(f, 0.01f);
        serializer.SerializeVector3(v, 0.01f);
        serializer.SerializeQuaternion(q, 0.01f);
        serializer.SerializeViewID(id);
        serializer.SerializeString(text);
        serializer.SerializeBytes(bytes, sizeof(bytes));
        Require(text.size() < NetworkStateSerializer::kStringLimit);
        if (delta)
        {
            Require(next.size() == 1 + 1 + 2 + 4 + 4 * 8 + 12 + 4 + text.size());
            ok = serializer.IsOK();
        }
    }
    return ok;
}

// True when the reader the first byte names accepted the input.
inline bool Exercise(const uint8_t* data, size_t size)
{
    if (size == 0)
        return false;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    switch (data[0])
    {
    case kJoinChallengeInput:
        return ExerciseChallenge(body, bodySize);
    case kJoinHelloInput:
        return ExerciseHello(body, bodySize);
    case kJoinAcceptInput:
    {
        NetKit::BitStream in(body, bodySize);
        return NetKit::ReadJoinAcceptBody(in);
    }
    case kRPCInput:
        return ExerciseRPC(body, bodySize);
    case kTypedReadsInput:
        return ExerciseTypedReads(body, bodySize);
    case kStringInput:
        return ExerciseString(body, bodySize);
    case kDeltaReadsInput:
        return ExerciseDeltaReads(body, bodySize);
    default:
        return false;
    }
}
}
