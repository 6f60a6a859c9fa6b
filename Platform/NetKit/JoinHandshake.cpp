/*
 * Turns the three join messages into bits and back. Each starts with a kind byte and a magic
 * number; the challenge and the hello go on with a shared introduction, and a flag byte tells
 * whether a public key follows. The readers take the fields in the writers' order, so both must
 * change together. They fill a local message and hand it over only after the end check, so a
 * failure leaves the caller's struct alone, though the stream may have advanced.
 */
#include "Platform/NetKit/JoinHandshake.h"

namespace NetKit
{
namespace
{
constexpr uint32_t kJoinMagic = 0x544E4B4A; // "TNKJ"

void WriteHeader(JoinMessageKind kind, BitStream& out)
{
    out.WriteUInt8(kind);
    out.WriteUInt32(kJoinMagic);
}

bool ReadHeader(JoinMessageKind kind, BitStream& in)
{
    uint8_t readKind = 0;
    uint32_t magic = 0;
    // The chain stops at the first mismatch, so a message of another kind is refused before its
    // magic is read.
    return in.ReadUInt8(readKind) && readKind == kind && in.ReadUInt32(magic) && magic == kJoinMagic;
}

// What the challenge and the hello both begin with: who speaks, its nonce, how it sees the other
// side and its clock.
template<class Message>
void WriteIntroduction(const Message& message, BitStream& out)
{
    out.WriteUInt16(message.version);
    out.WriteUInt64(message.guid);
    out.WriteBytes(message.nonce.data(), message.nonce.size());
    out.WriteAddress(message.seenAddress);
    out.WriteUInt64(message.clockIdentity);
    out.WriteUInt64(message.clock);
}

template<class Message>
bool ReadIntroduction(BitStream& in, Message& message)
{
    return in.ReadUInt16(message.version) && in.ReadUInt64(message.guid) &&
           in.ReadBytes(message.nonce.data(), message.nonce.size()) && in.ReadAddress(message.seenAddress) &&
           in.ReadUInt64(message.clockIdentity) && in.ReadUInt64(message.clock);
}

// Nothing but the zero bits that pad the last byte may follow a message.
bool AtEnd(const BitStream& in)
{
    // The messages are whole numbers of bytes, so a whole byte left over means extra data.
    return in.GetNumberOfUnreadBits() < 8;
}
}

void WriteJoinChallenge(const JoinChallenge& challenge, BitStream& out)
{
    WriteHeader(kJoinChallenge, out);
    WriteIntroduction(challenge, out);
    // A full byte rather than a bit keeps the key that follows byte aligned.
    out.WriteUInt8(challenge.secure ? 1 : 0);
    if (challenge.secure)
        out.WriteBytes(challenge.publicKey.data(), challenge.publicKey.size());
}

void WriteJoinHello(const JoinHello& hello, BitStream& out)
{
    WriteHeader(kJoinHello, out);
    WriteIntroduction(hello, out);
    out.WriteBytes(hello.proof.data(), hello.proof.size());
    out.WriteUInt8(hello.hasKey ? 1 : 0);
    if (hello.hasKey)
        out.WriteBytes(hello.publicKey.data(), hello.publicKey.size());
}

void WriteJoinAcceptBody(BitStream& out)
{
    WriteHeader(kJoinAccept, out);
}

bool ReadJoinChallenge(BitStream& in, JoinChallenge& challenge)
{
    JoinChallenge read;
    uint8_t secure = 0;
    // Flag values above 1 are refused, so each state has a single encoding.
    if (!ReadHeader(kJoinChallenge, in) || !ReadIntroduction(in, read) || !in.ReadUInt8(secure) || secure > 1)
        return false;
    read.secure = secure == 1;
    if (read.secure && !in.ReadBytes(read.publicKey.data(), read.publicKey.size()))
        return false;
    if (!AtEnd(in))
        return false;
    challenge = read;
    return true;
}

bool ReadJoinHello(BitStream& in, JoinHello& hello)
{
    JoinHello read;
    uint8_t hasKey = 0;
    if (!ReadHeader(kJoinHello, in) || !ReadIntroduction(in, read) || !in.ReadBytes(read.proof.data(), read.proof.size()) ||
        !in.ReadUInt8(hasKey) || hasKey > 1)
        return false;
    read.hasKey = hasKey == 1;
    // The key is read only when announced; without it, key bytes that follow anyway fail the end
    // check.
    if (read.hasKey && !in.ReadBytes(read.publicKey.data(), read.publicKey.size()))
        return false;
    if (!AtEnd(in))
        return false;
    hello = read;
    return true;
}

bool ReadJoinAcceptBody(BitStream& in)
{
    return ReadHeader(kJoinAccept, in) && AtEnd(in);
}
}
