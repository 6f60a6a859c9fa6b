/*
 * Checks what a network view applies, refuses or logs when the state of a rigidbody, an animation
 * or a transform reaches it. In the travel tests a server's pass writes the sending view's state
 * for the first client, and the test feeds that message to a second view in the same process. The
 * refusal tests have no sender: they build payloads by hand, so the order of values there must
 * match what UnpackState reads. The last two tests go through the transport and through network
 * instantiation instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "NetworkViewFixture.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/Seam.h"
#include "StateSyncTestClasses.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// The views of a test observing the stand-in body and animation, with the physics and the
// animation provider they are reached through.
class NetworkStateSyncTest : public NetworkViewTest
{
protected:
    void SetUp() override
    {
        NetworkViewTest::SetUp();
        Seams::Set<IPhysics>(&physics);
        Seams::Set<IAnimationStateNetworkProvider>(&animations);
    }
    void TearDown() override
    {
        // The seams hold plain pointers to members of this fixture, so they are cleared before
        // those members are destroyed.
        Seams::Set<IAnimationStateNetworkProvider>(nullptr);
        Seams::Set<IPhysics>(nullptr);
        NetworkViewTest::TearDown();
    }

    TestRigidbody& ObserveBody(NetworkView& view, const RigidbodyState& state)
    {
        TestRigidbody& body = static_cast<TestRigidbody&>(Add(*view.GetGameObject(), ClassID(Rigidbody)));
        body.state = state;
        // From here the view synchronizes the body; the tests that skip this step check the view's
        // transform.
        view.SetObserved(&body);
        return body;
    }

    TestAnimation& ObserveAnimation(NetworkView& view, const std::vector<NetworkAnimationState>& states)
    {
        TestAnimation& animation = static_cast<TestAnimation&>(Add(*view.GetGameObject(), ClassID(Animation)));
        animation.states = states;
        view.SetObserved(&animation);
        return animation;
    }

    // The state the server's pass sent the first client for the view, read by the receiver.
    void PassTo(NetworkView& receiver, const NetworkViewID& sender, NetworkStateMessage kind)
    {
        // Earlier messages are dropped first, so that the one read back below is from this pass.
        ForgetSent();
        StatePass();
        // The stream stands at the first value of the payload, past the message and view IDs.
        // UnpackState starts there too, which is why hand-built payloads carry no header, and why
        // the message kind is passed separately.
        NetKit::BitStream message = LastStateTo(kFirstClient, sender);
        receiver.UnpackState(message, FromFirstClient(), kind);
    }

    // A server with the first client, and the test run in each mode on views from firstID on.
    void ForBothModes(const std::function<void(NetworkStateSynchronization mode, uint32_t firstID)>& test)
    {
        StartServer();
        JoinClient(kFirstClient, 71);
        // The modes get IDs from 3 and from 13. A test uses at most firstID + 2, so the views of
        // the second mode do not meet those of the first.
        uint32_t firstID = 3;
        for (const NetworkStateSynchronization mode : {kStateSyncUnreliable, kStateSyncReliableDeltaCompressed})
        {
            SCOPED_TRACE(mode);
            test(mode, firstID);
            firstID += 10;
        }
    }

    // The sender is player 1, the number the expected log lines name.
    static NetworkMessageInfo FromFirstClient()
    {
        NetworkMessageInfo info;
        info.sender = 1;
        return info;
    }

    StateSyncPhysics physics;
    StateSyncAnimationProvider animations;
};

RigidbodyState Body(float x, float speed)
{
    RigidbodyState state{};
    state.position = Vector3f(x, 2.0F, 3.0F);
    // A unit quaternion: 0.36 + 0.64 = 1. It is not the identity, so a lost rotation would show.
    state.rotation = Quaternionf(0.0F, 0.6F, 0.0F, 0.8F);
    state.velocity = Vector3f(speed, 0.0F, -speed);
    state.angularVelocity = Vector3f(0.0F, 0.5F, 0.0F);
    return state;
}

bool SameBody(const RigidbodyState& a, const RigidbodyState& b)
{
    // The rotation is compared value by value without a tolerance: the floats are expected to
    // arrive unrounded.
    return a.position == b.position && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w && a.velocity == b.velocity &&
           a.angularVelocity == b.angularVelocity;
}

NetworkAnimationState AnimationRecord(bool enabled, float weight, float time)
{
    NetworkAnimationState state{};
    state.enabled = enabled ? 1 : 0;
    state.weight = weight;
    state.time = time;
    return state;
}

bool SameRecords(const NetworkAnimationState& a, const NetworkAnimationState& b)
{
    // These are the three fields a payload carries. A NaN equals nothing, itself included, so a
    // record that took one fails here.
    return a.enabled == b.enabled && a.weight == b.weight && a.time == b.time;
}

// A payload of floats as a mode writes them: plain, or each behind its change bit (set).
NetKit::BitStream Payload(const std::vector<float>& values, bool delta)
{
    NetKit::BitStream stream;
    for (const float value : values)
    {
        // In delta mode a receiver reads a bit before each value and takes the float only if it is
        // set. A payload built for the wrong mode would shift every value after the first bit.
        if (delta)
            stream.WriteBit(true);
        stream.WriteFloat(value);
    }
    return stream;
}

// An animation payload: for each state its enabled bit, weight and time.
NetKit::BitStream AnimationPayload(const std::vector<NetworkAnimationState>& states, bool delta)
{
    NetKit::BitStream stream;
    for (const NetworkAnimationState& state : states)
    {
        stream.WriteBit(state.enabled != 0);
        for (const float value : {state.weight, state.time})
        {
            if (delta)
                stream.WriteBit(true);
            stream.WriteFloat(value);
        }
    }
    return stream;
}

// Every change bit clear: the values stay at the receiver's base.
NetKit::BitStream UnchangedPayload(size_t floats)
{
    // One bit for each value of the full state: 10 for a transform, 13 for a rigidbody.
    NetKit::BitStream stream;
    for (size_t i = 0; i < floats; ++i)
        stream.WriteBit(false);
    return stream;
}

// The states' enabled bits, which travel without a change bit, and their values' change bits clear.
NetKit::BitStream UnchangedAnimationPayload(const std::vector<NetworkAnimationState>& states)
{
    NetKit::BitStream stream;
    for (const NetworkAnimationState& state : states)
    {
        // Three bits for each state, so two states make 6 bits and no float at all.
        stream.WriteBit(state.enabled != 0);
        stream.WriteBit(false);
        stream.WriteBit(false);
    }
    return stream;
}

TEST_F(NetworkStateSyncTest, AnObservedRigidbodysStateTravelsInBothModes)
{
    ForBothModes([&](NetworkStateSynchronization mode, uint32_t id) {
        NetworkView& sending = MakeView(AllocatedView(id), mode);
        TestRigidbody& sent = ObserveBody(sending, Body(1.0F, 4.0F));
        NetworkView& receiving = MakeView(AllocatedView(id + 1), mode);
        // Position x and velocity differ from the sender's, so a match after the first message can
        // only come from it.
        TestRigidbody& received = ObserveBody(receiving, Body(0.0F, 0.0F));
        PassTo(receiving, AllocatedView(id), kStateInitialMessage);
        EXPECT_TRUE(SameBody(received.state, Body(1.0F, 4.0F)));

        // Only the speed moves: the position comes from the receiver's base in delta mode.
        sent.state = Body(1.0F, 9.0F);
        PassTo(receiving, AllocatedView(id), kStateUpdateMessage);
        EXPECT_TRUE(SameBody(received.state, Body(1.0F, 9.0F)));
        // One write for each of the two messages: making the body observed does not count as one.
        EXPECT_EQ(received.applied, 2);
    });
}

TEST_F(NetworkStateSyncTest, AnObservedAnimationsStatesTravelInBothModes)
{
    ForBothModes([&](NetworkStateSynchronization mode, uint32_t id) {
        NetworkView& sending = MakeView(AllocatedView(id), mode);
        TestAnimation& sent = ObserveAnimation(
            sending, {AnimationRecord(true, 1.0F, 0.25F), AnimationRecord(false, 0.0F, 0.0F), AnimationRecord(true, 0.5F, 2.0F)});
        NetworkView& receiving = MakeView(AllocatedView(id + 1), mode);
        // The time of 9 occurs in none of the sent states. The second one, disabled and with zero
        // weight like these, differs by its time alone, so a skipped record is still noticed.
        TestAnimation& received =
            ObserveAnimation(receiving, std::vector<NetworkAnimationState>(3, AnimationRecord(false, 0.0F, 9.0F)));
        PassTo(receiving, AllocatedView(id), kStateInitialMessage);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(SameRecords(received.states[i], sent.states[i])) << i;

        // Only the middle state changes; in delta mode its neighbours have to come out of the
        // receiver's base unchanged.
        sent.states[1] = AnimationRecord(true, 0.75F, 1.5F);
        PassTo(receiving, AllocatedView(id), kStateUpdateMessage);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(SameRecords(received.states[i], sent.states[i])) << i;
    });
}

TEST_F(NetworkStateSyncTest, APeerWithOtherAnimationStatesTakesThoseTheStateHoldsAndLogs)
{
    ForBothModes([&](NetworkStateSynchronization mode, uint32_t id) {
        const std::vector<NetworkAnimationState> two = {AnimationRecord(true, 1.0F, 0.25F), AnimationRecord(true, 0.5F, 0.75F)};
        NetworkView& sending = MakeView(AllocatedView(id), mode);
        ObserveAnimation(sending, two);
        // Differs from both sent records in every field, so it shows which states were written.
        const NetworkAnimationState untouched = AnimationRecord(false, 0.125F, 7.0F);
        NetworkView& more = MakeView(AllocatedView(id + 1), mode);
        TestAnimation& moreStates = ObserveAnimation(more, std::vector<NetworkAnimationState>(4, untouched));
        // Made anew for each mode, so the counts of 1 below are per mode.
        LogCapture log;
        PassTo(more, AllocatedView(id), kStateInitialMessage);
        EXPECT_TRUE(SameRecords(moreStates.states[0], two[0]));
        EXPECT_TRUE(SameRecords(moreStates.states[1], two[1]));
        EXPECT_TRUE(SameRecords(moreStates.states[2], untouched));
        EXPECT_TRUE(SameRecords(moreStates.states[3], untouched));
        EXPECT_EQ(log.Count("Received animation state holds 2 of the 4 states of this animation: the others are left "
                            "unchanged"),
                  1)
            << log.Text();
        // A payload that ends after 2 of the receiver's 4 states is a mismatch between peers, not
        // damage.
        EXPECT_FALSE(log.Contains("Damaged state update")) << log.Text();

        NetworkView& fewer = MakeView(AllocatedView(id + 2), mode);
        TestAnimation& fewerStates = ObserveAnimation(fewer, {untouched});
        // The message already sent is read again from its start; no further pass is needed. Now
        // the receiver is the smaller one: it takes the first of the two records and logs the
        // surplus.
        NetKit::BitStream message = LastStateTo(kFirstClient, AllocatedView(id));
        fewer.UnpackState(message, FromFirstClient(), kStateInitialMessage);
        EXPECT_TRUE(SameRecords(fewerStates.states[0], two[0]));
        EXPECT_EQ(log.Count("Received animation state holds more states than the 1 of this animation"), 1) << log.Text();
    });
}

struct NonFiniteCase
{
    const char* kind;
    NetworkStateSynchronization mode;
    float value;
};

class NonFiniteStateTest : public NetworkStateSyncTest, public testing::WithParamInterface<NonFiniteCase>
{
};

// Runs in up to three messages: a finite state that sets the base, the same state with one bad
// value, and in delta mode one that changes nothing and so brings the base to light.
TEST_P(NonFiniteStateTest, IsRefusedWithOneErrorAndLeavesTheBaseAsItWas)
{
    const NonFiniteCase& test = GetParam();
    const bool delta = test.mode == kStateSyncReliableDeltaCompressed;
    NetworkView& view = MakeView(AllocatedView(4), test.mode, Vector3f(1.0F, 2.0F, 3.0F));
    // A string, so that the comparisons below are by content and not by the address of a literal.
    const std::string kind = test.kind;
    // At most one of the two pointers is set; both null stands for the transform.
    TestRigidbody* body = kind == "Rigidbody" ? &ObserveBody(view, Body(1.0F, 4.0F)) : nullptr;
    TestAnimation* animation =
        kind == "Animation" ? &ObserveAnimation(view, {AnimationRecord(true, 1.0F, 0.5F), AnimationRecord(true, 0.5F, 1.0F)})
                            : nullptr;
    const RigidbodyState bodyBefore = Body(1.0F, 4.0F);
    const std::vector<NetworkAnimationState> animationBefore = {AnimationRecord(true, 1.0F, 0.5F),
                                                                AnimationRecord(true, 0.5F, 1.0F)};
    // A whole, finite first state, then one holding the value.
    std::vector<float> finite;
    // The 13 values of Body(1, 4) in payload order: position, rotation, velocity, angular
    // velocity. The transform's 10 are position, rotation and scale. For an animation the list
    // stays empty, as its payload is built from the records.
    if (body != nullptr)
        finite = {1.0F, 2.0F, 3.0F, 0.0F, 0.6F, 0.0F, 0.8F, 4.0F, 0.0F, -4.0F, 0.0F, 0.5F, 0.0F};
    else if (animation == nullptr)
        finite = {1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F, 1.0F};
    NetKit::BitStream first = animation != nullptr ? AnimationPayload(animationBefore, delta) : Payload(finite, delta);
    view.UnpackState(first, FromFirstClient(), kStateInitialMessage);

    std::vector<float> bad = finite;
    std::vector<NetworkAnimationState> badStates = animationBefore;
    // For an animation the bad value is the very last of the payload, behind a whole good record.
    // For the other two it is position y, with good values on both sides.
    if (animation != nullptr)
        badStates[1].time = test.value;
    else
        bad[1] = test.value;
    NetKit::BitStream refused = animation != nullptr ? AnimationPayload(badStates, delta) : Payload(bad, delta);
    LogCapture log;
    view.UnpackState(refused, FromFirstClient(), kStateUpdateMessage);
    EXPECT_EQ(log.Count("State update for view ID AllocatedID: 4 from player 1 holds a value that is not a finite "
                        "number: it was neither applied nor passed on"),
              1)
        << log.Text();
    // The shorter text also matches the line counted above, so 1 here means that nothing else was
    // logged about an update of this view.
    EXPECT_EQ(log.Count("State update for view ID"), 1) << log.Text();

    // Neither the object nor, in delta mode, the receiving base took the value.
    if (delta)
    {
        // With every change bit clear, the view rebuilds the state from its base alone. Had the
        // base kept the bad value, it would now appear in the object, although the refused message
        // itself was not applied. Unreliable payloads carry every value, so there is no such check
        // for them.
        NetKit::BitStream unchanged =
            animation != nullptr ? UnchangedAnimationPayload(animationBefore) : UnchangedPayload(finite.size());
        view.UnpackState(unchanged, FromFirstClient(), kStateUpdateMessage);
    }
    if (body != nullptr)
        EXPECT_TRUE(SameBody(body->state, bodyBefore));
    else if (animation != nullptr)
    {
        for (size_t i = 0; i < animationBefore.size(); ++i)
            EXPECT_TRUE(SameRecords(animation->states[i], animationBefore[i])) << i;
    }
    else
        EXPECT_EQ(TransformOf(view).GetLocalPosition(), Vector3f(1.0F, 2.0F, 3.0F));
}

INSTANTIATE_TEST_SUITE_P(
    EveryModeAndKind, NonFiniteStateTest,
    testing::Values(NonFiniteCase{"Transform", kStateSyncUnreliable, kNaN},
                    NonFiniteCase{"Transform", kStateSyncReliableDeltaCompressed, kNaN},
                    NonFiniteCase{"Transform", kStateSyncUnreliable, kInfinity},
                    NonFiniteCase{"Rigidbody", kStateSyncUnreliable, kNaN},
                    NonFiniteCase{"Rigidbody", kStateSyncReliableDeltaCompressed, -kInfinity},
                    NonFiniteCase{"Animation", kStateSyncUnreliable, kNaN},
                    NonFiniteCase{"Animation", kStateSyncReliableDeltaCompressed, kInfinity}),
    [](const testing::TestParamInfo<NonFiniteCase>& info) {
        // Names must be unique and plain alphanumeric for the test framework. The index ensures
        // the first: the fifth row becomes RigidbodyDeltaInfinity4, its negative infinity being
        // named like the positive one.
        return std::string(info.param.kind) + (info.param.mode == kStateSyncUnreliable ? "Unreliable" : "Delta") +
               (std::isnan(info.param.value) ? "NaN" : "Infinity") + std::to_string(info.index);
    });

TEST_F(NetworkStateSyncTest, AServerNeitherAppliesNorForwardsAClientsNonFiniteState)
{
    StartServer();
    JoinClient(kFirstClient, 71);
    JoinClient(kSecondClient, 72);
    // View ID 50 is in the first client's batch.
    NetworkView& view = MakeView(AllocatedView(50), kStateSyncUnreliable, Vector3f(1.0F, 2.0F, 3.0F));
    // Unlike the payloads above, this is the whole message as a client sends it: timestamp marker,
    // time, message ID, view ID, then the transform's 10 floats without change bits, as the view
    // is unreliable.
    NetKit::BitStream message;
    message.WriteUInt8(NetKit::kMessageTimestamp);
    message.WriteUInt64(NetKit::GetNetTime());
    message.WriteUInt8(kStateUpdateMessage);
    ASSERT_TRUE(AllocatedView(50).Write(message));
    for (const float value : {kNaN, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F, 1.0F})
        message.WriteFloat(value);
    LogCapture log;
    transport->Arrive(message.GetData(), message.GetNumberOfBytesUsed(), kFirstClient);
    // Clears what the joins sent, so that the checks below see this pass only.
    ForgetSent();
    StatePass();
    EXPECT_EQ(log.Count("State update for view ID AllocatedID: 50 from player 1 holds a value that is not a finite "
                        "number"),
              1)
        << log.Text();
    EXPECT_EQ(TransformOf(view).GetLocalPosition(), Vector3f(1.0F, 2.0F, 3.0F));
    NetKit::BitStream forwarded = LastStateTo(kSecondClient, AllocatedView(50));
    float x = 0.0F;
    // The first float is position x, the same slot that held the NaN: reading 1 shows that the
    // second client gets the server's own value.
    ASSERT_TRUE(forwarded.ReadFloat(x));
    EXPECT_EQ(x, 1.0F);
    EXPECT_TRUE(TakeStateKinds(kFirstClient).empty()) << "the owner is sent nothing";
}

TEST_F(NetworkStateSyncTest, ANetworkInstantiatedScriptComponentWithoutAScriptIsReported)
{
    StartServer();
    // Only an object with a view is needed as the prefab, so its state synchronization is off.
    Tamso::GameObject& prefab = *MakeView(AllocatedView(1), kStateSyncOff).GetGameObject();
    prefab.SetName("Crate");
    Add(prefab, ClassID(MonoBehaviour));
    GUID guid;
    guid.data[0] = 0x5EED;
    NetworkInstantiation::PrefabMap prefabs;
    prefabs[guid] = PPtr<Tamso::GameObject>(&prefab);
    manager->GetInstantiation().SetPrefabMap(prefabs);
    // Started after the prefab is built, so the count covers the instantiation alone.
    LogCapture log;
    Object* const clone =
        manager->GetInstantiation().Instantiate(prefab, Vector3f(0.0F, 1.0F, 0.0F), Quaternionf::identity(), 0);
    // The missing script is reported but does not stop the instantiation.
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(log.Count("Network instantiated object, Crate(Clone), has a missing script component attached"), 1)
        << log.Text();
    // The clone was made by Instantiate and not by MakeView, so the test destroys it itself.
    DestroyObjectWithChecks(clone);
}
}
