#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LogCapture.h"
#include "NetworkManagerFixture.h"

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
    manager.QueuePing(*held.ping);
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
    manager.QueuePing(*held.ping);
    ASSERT_TRUE(PumpUntil([&] { return held.ping->IsDone(); }));
    EXPECT_EQ(held.ping->GetTime(), -1);
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
}

TEST_F(NetworkManagerTest, PingsQueuedTogetherRunOneAfterTheOther)
{
    NetworkManager& manager = MakeManager();
    HeldPing first("127.0.0.1");
    HeldPing second("127.0.0.1");
    manager.QueuePing(*first.ping);
    manager.QueuePing(*second.ping);
    ASSERT_TRUE(PumpUntil([&] { return first.ping->IsDone() && second.ping->IsDone(); }));
    EXPECT_EQ(first.ping->GetTime() >= 0, second.ping->GetTime() >= 0);
}

TEST_F(NetworkManagerTest, AQueuedPingOutlivesTheScriptsReference)
{
    NetworkManager& manager = MakeManager();
    HeldPing first("127.0.0.1");
    PingTime::Reference dropped = PingTime::Create("127.0.0.1");
    manager.QueuePing(*first.ping);
    manager.QueuePing(*dropped);
    dropped = PingTime::Reference();
    ASSERT_TRUE(PumpUntil([&] { return first.ping->IsDone() && !manager.IsPingRunning(); }));
    manager.NetworkUpdate();
    EXPECT_TRUE(PumpUntil([&] { return !manager.IsPingRunning(); }));
}
}
