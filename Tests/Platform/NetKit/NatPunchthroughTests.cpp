#include <gtest/gtest.h>

#include <vector>

#include "PeerFixture.h"
#include "Platform/NetKit/NatPunchthroughClient.h"

using namespace NetKit;
using namespace PeerFixture;

namespace
{
// Two peers with the punch-through plug-in, each joined to a third that the test drives as the
// facilitator.
class NatPunchthrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(facilitator.Startup(LoopbackStartup()));
        facilitator.SetMaximumIncomingConnections(4);
        for (NetPeer* peer : {&initiator, &target})
        {
            ASSERT_TRUE(peer->Startup(LoopbackStartup()));
            ASSERT_TRUE(Connect(*peer, facilitator));
            ASSERT_NE(WaitFor(*peer, kMessageConnectionAccepted), nullptr);
            ASSERT_NE(WaitFor(facilitator, kMessageNewIncomingConnection), nullptr);
        }
        initiator.AttachPlugin(initiatorPlugin);
        target.AttachPlugin(targetPlugin);
    }

    void TearDown() override
    {
        initiator.DetachPlugin(initiatorPlugin);
        target.DetachPlugin(targetPlugin);
    }

    void Introduce(NetPeer& to, const NetPeer& other, bool initiated, const PeerAddress& otherAddress)
    {
        BitStream message;
        WriteNatConnectTo(message, other.GetGuid(), otherAddress, initiated);
        ASSERT_TRUE(facilitator.Send(message, kPriorityHigh, kReliableOrdered, 0, AddressOf(to)));
    }

    NetPeer facilitator;
    NetPeer initiator;
    NetPeer target;
    NatPunchthroughClient initiatorPlugin;
    // A second of pings: long enough for the other side's answer on a loaded machine, short enough
    // for a test of no answer.
    NatPunchthroughClient targetPlugin{PunchthroughDesc{10, 100}};
};

TEST_F(NatPunchthrough, TheRequestNamesTheTargetAndBothSidesOpenThePath)
{
    ASSERT_TRUE(initiatorPlugin.OpenNAT(target.GetGuid(), AddressOf(facilitator)));
    OwnedPtr<NetPacket, kMemNetwork> request = WaitFor(facilitator, kMessageNatPunchthroughRequest);
    ASSERT_NE(request, nullptr);
    PeerGuid named;
    ASSERT_TRUE(ReadNatGuidMessage(request->GetData(), request->GetLength(), named));
    EXPECT_EQ(named, target.GetGuid());

    Introduce(initiator, target, true, AddressOf(target));
    Introduce(target, initiator, false, AddressOf(initiator));
    OwnedPtr<NetPacket, kMemNetwork> opened = WaitFor(initiator, kMessageNatPunchthroughSucceeded);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->GetLength(), 2u);
    EXPECT_NE(opened->GetData()[1], 0);
    EXPECT_EQ(opened->sender, AddressOf(target));
    EXPECT_EQ(opened->guid, target.GetGuid());
    OwnedPtr<NetPacket, kMemNetwork> accepted = WaitFor(target, kMessageNatPunchthroughSucceeded);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->GetData()[1], 0);
    EXPECT_EQ(accepted->sender, AddressOf(initiator));
}

TEST_F(NatPunchthrough, NoAnswerEndsInAFailureThatSaysWhoInitiated)
{
    NetPeer silent;
    ASSERT_TRUE(silent.Startup(LoopbackStartup()));
    const PeerAddress nobody = AddressOf(silent);
    silent.Shutdown(0);
    Introduce(target, initiator, false, nobody);
    OwnedPtr<NetPacket, kMemNetwork> failed = WaitFor(target, kMessageNatPunchthroughFailed);
    ASSERT_NE(failed, nullptr);
    BitStream in(failed->GetData(), failed->GetLength());
    bool initiated = true;
    in.IgnoreBits(8);
    ASSERT_TRUE(in.ReadBit(initiated));
    EXPECT_FALSE(initiated);
    EXPECT_EQ(failed->guid, initiator.GetGuid());
}

TEST_F(NatPunchthrough, AnOpenRequestIsLostWithTheFacilitatorLink)
{
    PeerGuid nobody;
    nobody.value = 99;
    ASSERT_TRUE(initiatorPlugin.OpenNAT(nobody, AddressOf(facilitator)));
    ASSERT_NE(WaitFor(facilitator, kMessageNatPunchthroughRequest), nullptr);
    facilitator.CloseConnection(AddressOf(initiator), true);
    OwnedPtr<NetPacket, kMemNetwork> lost = WaitFor(initiator, kMessageNatTargetConnectionLost);
    ASSERT_NE(lost, nullptr);
    PeerGuid named;
    ASSERT_TRUE(ReadNatGuidMessage(lost->GetData(), lost->GetLength(), named));
    EXPECT_EQ(named, nobody);
}

TEST_F(NatPunchthrough, ADetachedPlugInSendsNothing)
{
    initiator.DetachPlugin(initiatorPlugin);
    EXPECT_FALSE(initiatorPlugin.OpenNAT(target.GetGuid(), AddressOf(facilitator)));
    initiator.AttachPlugin(initiatorPlugin);
}
}
