#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "NetworkViewFixture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "StateSyncTestClasses.h"
#include "Support/ObjectModelStartup.h"

namespace
{
// The object model with the scene and script classes, the network manager, the input manager, the
// view and the stand-ins the state synchronization tests observe.
class NetworkViewEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &RegisterScriptClasses, &RegisterNetworkManagerClass,
                                       &RegisterNetworkViewClass, &RegisterInputManagerClass,
                                       &RegisterStateSyncTestClasses},
                                      {&CreateMessageHandler, &FinishMessageRegistration});
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_ViewEnvironment = testing::AddGlobalTestEnvironment(new NetworkViewEnvironment);

TEST_F(NetworkViewTest, AJoiningPlayerGetsTheWholeStateOnceThenOnlyChanges)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncReliableDeltaCompressed);
    ForgetSent();
    StatePass();
    EXPECT_EQ(TakeStateKinds(kFirstClient), std::vector<int>{kStateInitialMessage});
    ForgetSent();
    StatePass();
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty()) << "nothing changed";

    JoinClient(kSecondClient, 72);
    ForgetSent();
    StatePass();
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty());
    EXPECT_EQ(TakeStateKinds(kSecondClient), std::vector<int>{kStateInitialMessage}) << "the newcomer, unchanged state";

    TransformOf(view).SetLocalPosition(Vector3f(4.0F, 2.0F, 3.0F));
    ForgetSent();
    StatePass();
    EXPECT_EQ(TakeStateKinds(kFirstClient), std::vector<int>{kStateUpdateMessage});
    EXPECT_EQ(TakeStateKinds(kSecondClient), std::vector<int>{kStateUpdateMessage});
}

TEST_F(NetworkViewTest, TheUnreliableModeSendsEveryIntervalInWhichItWritesAValue)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    MakeView(AllocatedView(3), kStateSyncUnreliable);
    ForgetSent();
    StatePass();
    StatePass();
    StatePass();
    EXPECT_EQ(TakeStateKinds(kFirstClient),
              (std::vector<int>{kStateInitialMessage, kStateUpdateMessage, kStateUpdateMessage}));
}

TEST_F(NetworkViewTest, AClientSendsOnlyItsOwnViewsAndOnlyToTheServer)
{
    StartWelcomedClient();
    NetworkView& own = MakeView(AllocatedView(60), kStateSyncUnreliable);
    NetworkView& servers = MakeView(AllocatedView(10), kStateSyncUnreliable);
    EXPECT_TRUE(own.GetOwnerAddress() == manager->GetContext().Peer().GetInternalAddress());
    EXPECT_EQ(servers.GetOwnerAddress().binaryAddress, 0u);
    ForgetSent();
    StatePass();
    ASSERT_EQ(TakeStateKinds(kServerAddress), std::vector<int>{kStateInitialMessage});
    NetKit::BitStream sent;
    sent.AssignBytes(transport->sent.back().bytes.data(), transport->sent.back().bytes.size());
    sent.SetReadOffset(10 * 8);
    NetworkViewID id;
    ASSERT_TRUE(id.Read(sent));
    EXPECT_TRUE(id == AllocatedView(60));
}

TEST_F(NetworkViewTest, AChangedModeMovesTheViewOnlyWhenItIsAddedAgain)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncUnreliable);
    view.SetStateSynchronization(kStateSyncOff);
    ForgetSent();
    StatePass();
    EXPECT_EQ(TakeStateKinds(kFirstClient).size(), 1u) << "still among the synchronized views";
    view.SetEnabled(false);
    view.SetEnabled(true);
    ForgetSent();
    StatePass();
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty());
}

TEST_F(NetworkViewTest, AStateTravelsToTheOtherPeersTransformAndAZeroRotationArrivesAsTheIdentity)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& sender = MakeView(AllocatedView(3), kStateSyncReliableDeltaCompressed, Vector3f(5.0F, -1.0F, 2.5F));
    TransformOf(sender).SetLocalScale(Vector3f(2.0F, 2.0F, 2.0F));
    NetworkView& receiver = MakeView(AllocatedView(4), kStateSyncReliableDeltaCompressed, Vector3f(0.0F, 0.0F, 0.0F));
    ForgetSent();
    StatePass();
    NetKit::BitStream initial = LastStateTo(kFirstClient, AllocatedView(3));
    receiver.UnpackState(initial, NetworkMessageInfo(), kStateInitialMessage);
    EXPECT_EQ(TransformOf(receiver).GetLocalPosition(), Vector3f(5.0F, -1.0F, 2.5F));
    EXPECT_EQ(TransformOf(receiver).GetLocalScale(), Vector3f(2.0F, 2.0F, 2.0F));

    // Only the changed value travels; the rest come from the receiver's base.
    TransformOf(sender).SetLocalPosition(Vector3f(6.0F, -1.0F, 2.5F));
    ForgetSent();
    StatePass();
    NetKit::BitStream update = LastStateTo(kFirstClient, AllocatedView(3));
    receiver.UnpackState(update, NetworkMessageInfo(), kStateUpdateMessage);
    EXPECT_EQ(TransformOf(receiver).GetLocalPosition(), Vector3f(6.0F, -1.0F, 2.5F));
    EXPECT_EQ(TransformOf(receiver).GetLocalScale(), Vector3f(2.0F, 2.0F, 2.0F));

    NetworkView& plain = MakeView(AllocatedView(5), kStateSyncUnreliable);
    NetKit::BitStream zero;
    for (float value : {1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F})
        zero.WriteFloat(value);
    plain.UnpackState(zero, NetworkMessageInfo(), kStateInitialMessage);
    const Quaternionf rotation = TransformOf(plain).GetLocalRotation();
    EXPECT_EQ(rotation.w, 1.0F);
    EXPECT_EQ(rotation.x, 0.0F);
}

TEST_F(NetworkViewTest, DamagedOrEarlyStatesAreNotApplied)
{
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncReliableDeltaCompressed, Vector3f(7.0F, 7.0F, 7.0F));
    NetKit::BitStream early;
    early.WriteBit(true);
    early.WriteFloat(1.0F);
    LogCapture log;
    view.UnpackState(early, NetworkMessageInfo(), kStateUpdateMessage);
    EXPECT_TRUE(log.Contains("Received state update for view ID AllocatedID: 3 but no initial state has ever been sent. "
                             "Ignoring message."));

    NetworkView& plain = MakeView(AllocatedView(4), kStateSyncUnreliable, Vector3f(7.0F, 7.0F, 7.0F));
    NetKit::BitStream cut;
    cut.WriteFloat(1.0F);
    cut.WriteFloat(2.0F);
    plain.UnpackState(cut, NetworkMessageInfo(), kStateInitialMessage);
    EXPECT_TRUE(log.Contains("Damaged state update for view ID AllocatedID: 4"));
    EXPECT_EQ(TransformOf(plain).GetLocalPosition(), Vector3f(7.0F, 7.0F, 7.0F));
    EXPECT_EQ(TransformOf(view).GetLocalPosition(), Vector3f(7.0F, 7.0F, 7.0F));
}

TEST_F(NetworkViewTest, AViewIDBeyondTheCompactFormIsNeverSent)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    MakeView(AllocatedView(NetworkViewID::kMaxAllocatedID + 1), kStateSyncUnreliable);
    ForgetSent();
    LogCapture log;
    StatePass();
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty());
    EXPECT_TRUE(log.Contains("The view ID AllocatedID: 536870912 is beyond what a state message can carry"));
}

TEST_F(NetworkViewTest, AnObservedComponentOfAnotherKindIsReportedAndNotSent)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncUnreliable);
    view.SetObserved(&view);
    ForgetSent();
    LogCapture log;
    StatePass();
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty());
    EXPECT_TRUE(log.Contains(
        "Network View synchronization of  NetworkView is not supported. Pack the state manually from a script."));
    view.SetObserved(nullptr);
    EXPECT_EQ(view.GetObserved(), nullptr);
}

TEST_F(NetworkViewTest, GroupsRunFromZeroToThirtyOne)
{
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncOff);
    struct GroupCase
    {
        uint32_t group;
        uint32_t kept;
    };
    for (const GroupCase& test : {GroupCase{31, 31}, GroupCase{32, 31}, GroupCase{0xFFFFFFFFu, 31}, GroupCase{0, 0}})
    {
        LogCapture log;
        view.SetGroup(test.group);
        EXPECT_EQ(view.GetGroup(), test.kept) << test.group;
        EXPECT_EQ(log.Contains("Groups must be between 0 and 31."), test.group >= 32) << test.group;
    }
}

TEST_F(NetworkViewTest, AScopeIndexPastTheBitsJoinsInScopeAndTheGapStaysOut)
{
    manager->GetContext().log.SetLevel(kNetworkLogInformational);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncOff);
    ASSERT_EQ(view.GetScopeBitCount(), 0u);
    LogCapture log;
    EXPECT_TRUE(view.CheckScope(5));
    EXPECT_EQ(view.GetScopeBitCount(), 6u);
    EXPECT_TRUE(log.Contains("New scope index 5 is now in scope for AllocatedID: 3"));
    for (int32_t index = 0; index < 5; ++index)
        EXPECT_FALSE(view.CheckScope(index)) << index;
    EXPECT_FALSE(view.SetScope(4, true));
    EXPECT_TRUE(log.Contains("Player index 4 not found when setting scope in network view AllocatedID: 3"));
}

TEST_F(NetworkViewTest, AnOutOfScopePlayerIsSentNothing)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    JoinClient(kSecondClient, 72);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncUnreliable);
    ASSERT_TRUE(view.SetScope(2, false));
    ForgetSent();
    StatePass();
    EXPECT_EQ(TakeStateKinds(kFirstClient).size(), 1u);
    EXPECT_TRUE(TakeStateKinds(kSecondClient).empty());
}

TEST_F(NetworkViewTest, ASceneViewLoadedFromAFileTakesTheCurrentLevelPrefix)
{
    NetworkView& view = MakeView(NetworkViewID::Unassigned(), kStateSyncOff);
    EXPECT_TRUE(view.GetViewID() == NetworkViewID::Unassigned()) << "a view made by a script has no ID";
    view.SetViewID(NetworkViewID(0, 12, NetworkViewID::kScene));
    manager->GetSession().SetLevelPrefix(3);
    view.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(view.GetViewID() == NetworkViewID(3, 12, NetworkViewID::kScene));
}

// A state message names the view by the ID it has when it is sent: the one set last, with the
// level prefix a load gave it.
TEST_F(NetworkViewTest, AStateMessageCarriesTheViewIDAsItIsNow)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncUnreliable);
    ForgetSent();
    StatePass();
    LastStateTo(kFirstClient, AllocatedView(3));
    view.SetViewID(NetworkViewID(0, 12, NetworkViewID::kScene));
    manager->GetSession().SetLevelPrefix(20);
    view.AwakeAfterLoad(kDidLoadFromDisk);
    ForgetSent();
    StatePass();
    LastStateTo(kFirstClient, NetworkViewID(20, 12, NetworkViewID::kScene));
}

// The bytes of the state messages peers expect, for a delta view with an allocated ID and a plain
// one with a long scene ID: the initial state, then an update after some values moved. The time
// stamp (bytes 1 to 8) is the pass's network time and is checked by range.
TEST_F(NetworkViewTest, StateMessagesKeepTheirBytes)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& delta = MakeView(AllocatedView(3), kStateSyncReliableDeltaCompressed);
    NetworkView& plain = MakeView(NetworkViewID(16, 5, NetworkViewID::kScene), kStateSyncUnreliable,
                                  Vector3f(-0.5F, 0.25F, 8.0F));
    struct Pass
    {
        std::vector<std::vector<uint8_t>> messages;
    };
    std::vector<Pass> passes;
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
        {
            TransformOf(delta).SetLocalPosition(Vector3f(1.5F, 2.0F, 3.0F));
            TransformOf(delta).SetLocalScale(Vector3f(1.0F, 1.0F, 2.0F));
            TransformOf(plain).SetLocalRotation(Quaternionf(0.0F, 0.6F, 0.0F, 0.8F));
        }
        ForgetSent();
        const NetKit::NetTime before = NetKit::GetNetTime();
        StatePass();
        const NetKit::NetTime after = NetKit::GetNetTime();
        Pass taken;
        for (const MemoryTransport::Sent& sent : transport->sent)
        {
            if (sent.to != kFirstClient || sent.bytes.size() <= 9 || sent.bytes[0] != NetKit::kMessageTimestamp)
                continue;
            NetKit::NetTime stamp = 0;
            for (size_t i = 1; i <= 8; ++i)
                stamp = (stamp << 8) | sent.bytes[i];
            EXPECT_GE(stamp, before);
            EXPECT_LE(stamp, after);
            taken.messages.emplace_back(sent.bytes.begin() + 9, sent.bytes.end());
        }
        passes.push_back(taken);
    }
    // From the kind byte on: the delta view, then the plain one.
    const std::vector<std::vector<uint8_t>> initial = {
        {0x80, 0x40, 0xC0, 0x9F, 0xC0, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x28, 0x08, 0x00, 0x00, 0x02, 0x7F, 0x00,
         0x00, 0x01, 0x3F, 0x80, 0x00, 0x00, 0x9F, 0xC0, 0x00, 0x00, 0x4F, 0xE0, 0x00, 0x00, 0x00},
        {0x80, 0x82, 0x00, 0x01, 0x40, 0xBF, 0x00, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00,
         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F,
         0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}};
    const std::vector<std::vector<uint8_t>> update = {
        {0x7F, 0x40, 0xC0, 0x9F, 0xE0, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00},
        {0x7F, 0x82, 0x00, 0x01, 0x40, 0xBF, 0x00, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00,
         0x00, 0x00, 0x00, 0x00, 0x3F, 0x19, 0x99, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x4C, 0xCC, 0xCD, 0x3F,
         0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}};
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].messages, initial);
    EXPECT_EQ(passes[1].messages, update);
}

// The observed component is looked up again once it is gone: nothing is sent for it then.
TEST_F(NetworkViewTest, AViewWhoseObservedComponentWasDestroyedSendsNothing)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    NetworkView& view = MakeView(AllocatedView(3), kStateSyncUnreliable);
    Transform* const elsewhere = static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
    elsewhere->Reset();
    elsewhere->SetLocalPosition(Vector3f(9.0F, 9.0F, 9.0F));
    view.SetObserved(elsewhere);
    ForgetSent();
    StatePass();
    ASSERT_EQ(TakeStateKinds(kFirstClient).size(), 1u);
    NetKit::BitStream state = LastStateTo(kFirstClient, AllocatedView(3));
    float x = 0.0F;
    ASSERT_TRUE(state.ReadFloat(x));
    EXPECT_EQ(x, 9.0F) << "the observed transform, not the view's own";

    DeleteObject(elsewhere);
    ForgetSent();
    StatePass();
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty());
    EXPECT_EQ(view.GetObserved(), nullptr);

    view.SetObserved(&TransformOf(view));
    ForgetSent();
    StatePass();
    EXPECT_EQ(TakeStateKinds(kFirstClient).size(), 1u);
}
}
