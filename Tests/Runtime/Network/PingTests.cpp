#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Runtime/Network/PingTime.h"

namespace
{
// Whether this process may open an ICMP socket of either kind.
bool CanOpenICMPSocket()
{
    for (const int type : {SOCK_DGRAM, SOCK_RAW})
    {
        const int handle = socket(AF_INET, type, IPPROTO_ICMP);
        if (handle >= 0)
        {
            close(handle);
            return true;
        }
    }
    return false;
}

// A ping the test holds one reference of.
struct HeldPing
{
    explicit HeldPing(const char* ip) : ping(PingTime::Create(ip)) {}
    PingTime::Reference ping;
};

TEST_F(NetworkManagerTest, APingOfLoopbackEndsDoneWithItsTime)
{
    NetworkManager& manager = MakeManager();
    HeldPing held("127.0.0.1");
    EXPECT_FALSE(held.ping->IsDone());
    EXPECT_EQ(held.ping->GetTime(), -1);
    EXPECT_EQ(held.ping->GetIP(), "127.0.0.1");
    manager.GetServices().QueuePing(*held.ping);
    ASSERT_TRUE(PumpUntil([&] { return held.ping->IsDone(); }));
    if (CanOpenICMPSocket())
        EXPECT_GE(held.ping->GetTime(), 0);
    else
        EXPECT_EQ(held.ping->GetTime(), -1);
}

TEST_F(NetworkManagerTest, APingWithoutAnAddressEndsDoneWithoutATime)
{
    NetworkManager& manager = MakeManager();
    HeldPing held("");
    LogCapture log;
    manager.GetServices().QueuePing(*held.ping);
    ASSERT_TRUE(PumpUntil([&] { return held.ping->IsDone(); }));
    EXPECT_EQ(held.ping->GetTime(), -1);
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
}

TEST_F(NetworkManagerTest, PingsQueuedTogetherRunOneAfterTheOther)
{
    NetworkManager& manager = MakeManager();
    HeldPing first("127.0.0.1");
    HeldPing second("127.0.0.1");
    manager.GetServices().QueuePing(*first.ping);
    manager.GetServices().QueuePing(*second.ping);
    ASSERT_TRUE(PumpUntil([&] { return first.ping->IsDone() && second.ping->IsDone(); }));
    EXPECT_EQ(first.ping->GetTime() >= 0, second.ping->GetTime() >= 0);
}

TEST_F(NetworkManagerTest, AQueuedPingOutlivesTheScriptsReference)
{
    NetworkManager& manager = MakeManager();
    HeldPing first("127.0.0.1");
    PingTime::Reference dropped = PingTime::Create("127.0.0.1");
    manager.GetServices().QueuePing(*first.ping);
    manager.GetServices().QueuePing(*dropped);
    dropped = PingTime::Reference();
    ASSERT_TRUE(PumpUntil([&] { return first.ping->IsDone() && !manager.GetServices().IsPingRunning(); }));
    manager.NetworkUpdate();
    EXPECT_TRUE(PumpUntil([&] { return !manager.GetServices().IsPingRunning(); }));
}
}

namespace
{
// An echo message of the type, identifier and sequence, behind an IP header of the length when
// it is not 0.
std::vector<uint8_t> EchoDatagram(uint8_t type, uint16_t identifier, uint16_t sequence, size_t ipHeader)
{
    std::vector<uint8_t> datagram(ipHeader, 0);
    if (ipHeader != 0)
        datagram[0] = static_cast<uint8_t>(0x40 | ipHeader / 4);
    const uint8_t echo[8] = {type, 0, 0, 0, static_cast<uint8_t>(identifier >> 8), static_cast<uint8_t>(identifier),
                             static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence)};
    datagram.insert(datagram.end(), std::begin(echo), std::end(echo));
    datagram.resize(datagram.size() + 56, 'X');
    return datagram;
}

struct EchoCase
{
    const char* name;
    std::vector<uint8_t> datagram;
    bool behindIPHeader;
    bool taken;
};

TEST(PingReplies, OnlyTheEchoReplyToThisPingIsTaken)
{
    const std::vector<EchoCase> cases = {
        {"reply", EchoDatagram(0, 0x1234, 7, 0), false, true},
        {"reply behind an IP header", EchoDatagram(0, 0x1234, 7, 20), true, true},
        {"reply behind an IP header with options", EchoDatagram(0, 0x1234, 7, 24), true, true},
        {"the request itself, looped back", EchoDatagram(8, 0x1234, 7, 20), true, false},
        {"another ping's reply", EchoDatagram(0, 0x4321, 7, 20), true, false},
        {"an earlier reply of this socket", EchoDatagram(0, 0x1234, 6, 0), false, false},
        {"a destination unreachable", EchoDatagram(3, 0x1234, 7, 20), true, false},
        {"an IP header read as the echo", EchoDatagram(0, 0x1234, 7, 20), false, false},
        {"cut short", std::vector<uint8_t>{0, 0, 0, 0, 0x12}, false, false},
        {"an IP header cut short", std::vector<uint8_t>{0x45, 0, 0}, true, false},
        {"an IP header length below the shortest", EchoDatagram(0, 0x1234, 7, 20), true, false},
    };
    for (EchoCase test : cases)
    {
        if (std::string(test.name) == "an IP header length below the shortest")
            test.datagram[0] = 0x44;
        EXPECT_EQ(IsEchoReply(test.datagram.data(), test.datagram.size(), test.behindIPHeader, 0x1234, 7), test.taken)
            << test.name;
    }
}
}
