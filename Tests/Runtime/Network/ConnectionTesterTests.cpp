#include <memory>
#include <vector>

#include "LogCapture.h"
#include "NetworkManagerFixture.h"
#include "Runtime/Network/NetworkAddresses.h"
#include "Runtime/Utilities/Seam.h"
#include "Tools/NetServices/ConnectionTesterService.h"

namespace
{
// A machine with or without a public address.
class Machine final : public IPublicAddressQuery
{
public:
    bool HavePublicAddress() override { return havePublicAddress; }

    bool havePublicAddress = false;
};

// A manager on the fake clock and a connection tester on a thread, which the manager's tester
// address names.
class ConnectionTesterTest : public NetworkManagerTest
{
protected:
    NetworkManager& StartTester(uint8_t natType, bool portBlocked = false, bool havePublicAddress = false)
    {
        NetServices::ConnectionTesterDesc desc;
        desc.natType = natType;
        desc.portBlocked = portBlocked;
        EXPECT_TRUE(m_Service.Start(desc));
        m_Running = std::make_unique<NetServices::NetServiceThread>(m_Service);
        m_Running->Start();
        NetworkManager& manager = MakeManager();
        manager.SetClock(&FakeClock);
        m_Machine.havePublicAddress = havePublicAddress;
        Seams::Set<IPublicAddressQuery>(&m_Machine);
        manager.GetServices().SetConnectionTesterAddress(LoopbackAddress(m_Service.GetPort()));
        return manager;
    }

    // Updates until the test has a result; the result.
    int AwaitResult(NetworkManager& manager)
    {
        PumpUntil([&] { return manager.GetServices().GetLastConnectionTestStatus() != kTesterUndetermined; });
        return manager.GetServices().GetLastConnectionTestStatus();
    }

    void TearDown() override
    {
        m_Running.reset();
        m_Service.Stop();
        Seams::Set<IPublicAddressQuery>(nullptr);
        NetworkManagerTest::TearDown();
    }

    Machine m_Machine;
    NetServices::ConnectionTesterService m_Service;
    std::unique_ptr<NetServices::NetServiceThread> m_Running;
};

struct NatTypeCase
{
    uint8_t type;
    int status;
};

class NatTypes : public ConnectionTesterTest, public testing::WithParamInterface<NatTypeCase>
{
};

TEST_P(NatTypes, GiveTheirStatus)
{
    NetworkManager& manager = StartTester(GetParam().type);
    LogCapture log;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined);
    EXPECT_EQ(AwaitResult(manager), GetParam().status);
    EXPECT_EQ(log.Contains("Connection Tester returned invalid NAT type."), GetParam().status == kTesterError);
}

INSTANTIATE_TEST_SUITE_P(Table, NatTypes,
                         testing::Values(NatTypeCase{0, kPublicIPIsConnectable}, NatTypeCase{1, kNATPunchthroughFullCone},
                                         NatTypeCase{2, kNATPunchthroughAddressRestrictedCone},
                                         NatTypeCase{3, kLimitedNATPunchthroughPortRestricted},
                                         NatTypeCase{4, kLimitedNATPunchthroughSymmetric},
                                         NatTypeCase{9, kTesterError}));

TEST_F(ConnectionTesterTest, WithoutForceTheStoredResultIsAnsweredWithoutATest)
{
    NetworkManager& manager = StartTester(3);
    manager.TestConnection(true, true);
    ASSERT_EQ(AwaitResult(manager), kLimitedNATPunchthroughPortRestricted);
    m_Running.reset();
    m_Service.Stop();
    EXPECT_EQ(manager.TestConnection(true, false), kLimitedNATPunchthroughPortRestricted);
    EXPECT_EQ(manager.TestConnection(false, false), kLimitedNATPunchthroughPortRestricted);
}

TEST_F(ConnectionTesterTest, APublicTestOfAPeerThatDoesNotServeAnswersAtOnce)
{
    NetworkManager& manager = StartTester(0, false, true);
    EXPECT_EQ(manager.TestConnection(false, true), kPublicIPNoServerStarted);
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetServices().GetLastConnectionTestStatus(), kPublicIPNoServerStarted);
}

TEST_F(ConnectionTesterTest, APublicTestOfAServerEndsWhenTheTesterConnectsBack)
{
    NetworkManager& manager = StartTester(0, false, true);
    StartServer(manager);
    EXPECT_EQ(manager.TestConnection(false, true), kTesterUndetermined);
    EXPECT_EQ(AwaitResult(manager), kPublicIPIsConnectable);
}

TEST_F(ConnectionTesterTest, APublicTestOfABlockedPortEndsInThree)
{
    NetworkManager& manager = StartTester(0, true, true);
    StartServer(manager);
    EXPECT_EQ(manager.TestConnection(false, true), kTesterUndetermined);
    EXPECT_EQ(AwaitResult(manager), kPublicIPPortBlocked);
}

TEST_F(ConnectionTesterTest, AnErrorStandsForAMinute)
{
    NetworkManager& manager = StartTester(9);
    manager.TestConnection(true, true);
    ASSERT_EQ(AwaitResult(manager), kTesterError);
    // With the tester gone, only a new attempt could tell.
    m_Running.reset();
    m_Service.Stop();
    s_FakeTime += 59.0;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterError);
    s_FakeTime += 2.0;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined);
}

TEST_F(ConnectionTesterTest, ATestWithoutAnAnswerTimesOutAfterAMinute)
{
    NetworkManager& manager = MakeManager();
    manager.SetClock(&FakeClock);
    Seams::Set<IPublicAddressQuery>(&m_Machine);
    // No tester listens there.
    manager.GetServices().SetConnectionTesterAddress(LoopbackAddress(9));
    EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined);
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetServices().GetLastConnectionTestStatus(), kTesterUndetermined);
    s_FakeTime += 61.0;
    LogCapture log;
    manager.NetworkUpdate();
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
    EXPECT_EQ(manager.GetServices().GetLastConnectionTestStatus(), kTesterError);
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetServices().GetLastConnectionTestStatus(), kTesterUndetermined);
    EXPECT_EQ(manager.TestConnection(true, false), kTesterUndetermined);
}
}
