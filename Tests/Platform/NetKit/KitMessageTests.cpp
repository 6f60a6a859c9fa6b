#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/NetKit/JoinHandshake.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Platform/NetKit/StringCompressor.h"
#include "Platform/NetKit/UnconnectedMessage.h"
#include "StreamBytes.h"

using namespace NetKit;

namespace
{
JoinChallenge MakeChallenge(bool secure)
{
    JoinChallenge challenge;
    challenge.guid = 0x1122334455667788ull;
    challenge.nonce.fill(0xA5);
    challenge.seenAddress = PeerAddress::FromDotted("127.0.0.1", 40001);
    challenge.clockIdentity = 99;
    challenge.clock = 123456789;
    challenge.secure = secure;
    challenge.publicKey.fill(secure ? 0x5A : 0);
    return challenge;
}

}

TEST(NetKitJoinMessages, ChallengesAndHellosRoundTrip)
{
    for (const bool secure : {false, true})
    {
        BitStream stream;
        WriteJoinChallenge(MakeChallenge(secure), stream);
        JoinChallenge read;
        ASSERT_TRUE(ReadJoinChallenge(stream, read));
        EXPECT_EQ(read.guid, 0x1122334455667788ull);
        EXPECT_EQ(read.seenAddress.ToString(), "127.0.0.1:40001");
        EXPECT_EQ(read.clock, 123456789u);
        EXPECT_EQ(read.secure, secure);
        EXPECT_EQ(read.publicKey, MakeChallenge(secure).publicKey);

        JoinHello hello;
        hello.guid = 7;
        hello.proof.fill(3);
        hello.hasKey = secure;
        hello.publicKey.fill(secure ? 9 : 0);
        BitStream helloStream;
        WriteJoinHello(hello, helloStream);
        JoinHello helloRead;
        ASSERT_TRUE(ReadJoinHello(helloStream, helloRead));
        EXPECT_EQ(helloRead.guid, 7u);
        EXPECT_EQ(helloRead.proof, hello.proof);
        EXPECT_EQ(helloRead.hasKey, secure);
    }
    BitStream accept;
    WriteJoinAcceptBody(accept);
    EXPECT_TRUE(ReadJoinAcceptBody(accept));
}

// Every cut, every extra byte and a wrong kind or mark are refused.
TEST(NetKitJoinMessages, ShortLongOrDamagedMessagesAreRefused)
{
    BitStream whole;
    WriteJoinChallenge(MakeChallenge(true), whole);
    const std::vector<uint8_t> bytes = StreamBytes(whole);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        BitStream cut(bytes.data(), length);
        JoinChallenge read;
        EXPECT_FALSE(ReadJoinChallenge(cut, read)) << length;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    BitStream extra(longer.data(), longer.size());
    JoinChallenge read;
    EXPECT_FALSE(ReadJoinChallenge(extra, read));

    for (const size_t at : {size_t(0), size_t(1), bytes.size() - 33})
    {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] = static_cast<uint8_t>(at == bytes.size() - 33 ? 2 : damaged[at] ^ 0x40); // kind, mark, secure flag
        BitStream stream(damaged.data(), damaged.size());
        EXPECT_FALSE(ReadJoinChallenge(stream, read)) << at;
    }
    BitStream challengeAsHello(bytes.data(), bytes.size());
    JoinHello hello;
    EXPECT_FALSE(ReadJoinHello(challengeAsHello, hello));
}

TEST(NetKitRPCMessages, CallsCarryTheirNameTimeAndBits)
{
    const uint8_t arguments[2] = {0xDE, 0xA0};
    BitStream stream;
    ASSERT_TRUE(WriteRPCMessage(stream, "Greet", arguments, 11, std::optional<NetTime>(5000)));
    EXPECT_EQ(stream.GetData()[0], kMessageTimestamp);
    EXPECT_EQ(stream.GetData()[9], kMessageRPC);
    RPCHeader header;
    ASSERT_TRUE(ReadRPCHeader(stream, header));
    EXPECT_EQ(header.name, "Greet");
    ASSERT_TRUE(header.time.has_value());
    EXPECT_EQ(*header.time, 5000u);
    EXPECT_EQ(header.bitCount, 11u);
    uint8_t read[2] = {};
    ASSERT_TRUE(stream.ReadBits(read, 11, false));
    EXPECT_EQ(read[0], 0xDE);
    EXPECT_EQ(read[1], 0xA0);

    BitStream untimed;
    ASSERT_TRUE(WriteRPCMessage(untimed, "Greet", nullptr, 0, std::nullopt));
    EXPECT_EQ(untimed.GetData()[0], kMessageRPC);
    ASSERT_TRUE(ReadRPCHeader(untimed, header));
    EXPECT_FALSE(header.time.has_value());
    EXPECT_EQ(header.bitCount, 0u);

    BitStream unnamed;
    EXPECT_FALSE(WriteRPCMessage(unnamed, "", nullptr, 0, std::nullopt));
    EXPECT_EQ(unnamed.GetNumberOfBitsUsed(), 0u);
}

TEST(NetKitRPCMessages, HeadersThatPromiseMoreThanTheyHoldAreRefused)
{
    const uint8_t arguments[4] = {1, 2, 3, 4};
    BitStream stream;
    ASSERT_TRUE(WriteRPCMessage(stream, "Greet", arguments, 32, std::optional<NetTime>(1)));
    const std::vector<uint8_t> bytes = StreamBytes(stream);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        BitStream cut(bytes.data(), length);
        RPCHeader header;
        EXPECT_FALSE(ReadRPCHeader(cut, header)) << length;
    }
    const uint8_t notACall[3] = {kMessageTimestamp, 0, 0};
    BitStream other(notACall, sizeof(notACall));
    RPCHeader header;
    EXPECT_FALSE(ReadRPCHeader(other, header));

    // No name a caller can register holds a NUL byte.
    BitStream nulName;
    nulName.WriteUInt8(kMessageRPC);
    StringCompressor::Get().EncodeString("ab\0c", 4, kRPCNameLimit, nulName);
    nulName.WriteCompressed(0);
    EXPECT_FALSE(ReadRPCHeader(nulName, header));
}

TEST(NetKitUnconnectedMessages, PingsCarryTheKindAndTime)
{
    uint8_t datagram[kUnconnectedMessageSize];
    WriteUnconnectedMessage(kUnconnectedPong, 0x0102030405060708ull, datagram);
    UnconnectedKind kind;
    NetTime time = 0;
    ASSERT_TRUE(ReadUnconnectedMessage(datagram, sizeof(datagram), kind, time));
    EXPECT_EQ(kind, kUnconnectedPong);
    EXPECT_EQ(time, 0x0102030405060708ull);
    // ENet would read the first bytes as a compressed datagram, which no kit host sends.
    EXPECT_NE(datagram[0] & 0x40, 0);
    EXPECT_EQ(datagram[0] & 0x80, 0);
    EXPECT_FALSE(ReadUnconnectedMessage(datagram, sizeof(datagram) - 1, kind, time));
    datagram[4] = 7;
    EXPECT_FALSE(ReadUnconnectedMessage(datagram, sizeof(datagram), kind, time));
}
