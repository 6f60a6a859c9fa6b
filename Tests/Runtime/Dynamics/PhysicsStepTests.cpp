/*
 * Steps a physics scene by hand through PhysicsManager's static entry points and checks the poses
 * written to transforms, interpolation, the cloth delta and the messages sent for triggers,
 * contacts and joint breaks. The manager turns its records into messages, ReportRecorder's
 * callbacks append them to s_Received, and tests read that list directly or as text through
 * Messages(). Two file-level pointers let a callback destroy an object or switch off a collider in
 * the middle of the dispatch. SetUp clears this shared state and installs a TimeManager.
 * SupplyTestReportClasses registers the recorder class that the tests attach to their objects.
 */
#include "DynamicsFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// In seconds: 50 fixed steps make one simulated second, so the 1,200 steps of the rolling test are
// 24 seconds.
constexpr float kFixedDelta = 0.02f;

// One message a recorder received: its name, the receiving game object and what it carried.
struct Received
{
    std::string message;
    std::string receiver;
    std::string colliderObject;  // trigger messages: the game object of the collider parameter
    bool swapped = false;        // collision messages: the side the record spoke to
    Vector3f relativeVelocity;   // collision messages: the record's value, side A's view
    float impulse = 0.0f;        // joint breaks
};

// Kept in the order of delivery, which several tests compare. It lives at file level because the
// message callbacks are static functions.
std::vector<Received> s_Received;
// A component that a recorder destroys at once when it receives a message.
Object* s_DestroyOnMessage = nullptr;
// A collider that a recorder switches off when it receives a trigger message.
Collider* s_DisableOnTrigger = nullptr;

// Asks for every collision message (message mask 1) and velocity changes (0x20); records what it
// receives. It stands in for a joint too, as a component class whose class initialization runs.
class ReportRecorder : public Tamso::Component
{
public:
    // The recorder takes over an existing class ID. Callbacks are registered under it, and
    // producing an object by this ID has to give a ReportRecorder, as the joint test relies on.
    static constexpr int kClassID = ClassID(ParticleAnimator);
    ReportRecorder(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    uint32_t GetMessageMask() override { return 0x1 | 0x20; }

    static void InitializeClass()
    {
        // The last argument names the type of the message's parameter. Each callback has to read
        // its MessageData as that same type: a Collider pointer, a ContactRecord pointer or a
        // float.
        for (const MessageIdentifier* message : {&kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay})
            RegisterMessageCallback(kClassID, *message, &OnTrigger, ClassID(Collider));
        for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay})
            RegisterMessageCallback(kClassID, *message, &OnCollision, kMessageParamCollision);
        RegisterMessageCallback(kClassID, kOnJointBreak, &OnJointBreak, kMessageParamFloat);
        RegisterMessageCallback(kClassID, kOnDidVelocityChange, &OnVelocity, kMessageParamVelocityChange);
    }

private:
    // Copies the names into strings, so an entry stays valid after its receiver is gone; the joint
    // test reads one whose component has been destroyed. The cast holds because the callbacks are
    // registered for the recorder's own class ID.
    static Received Make(Object* receiver, int messageID)
    {
        Received received;
        received.message = GetMessageHandler().GetMessageName(messageID);
        received.receiver = static_cast<Tamso::Component*>(receiver)->GetGameObject()->GetName();
        return received;
    }
    // Called after the message has been stored, so the entry exists whatever the reaction does.
    // The pointers are not cleared here: with two messages in one dispatch the reaction runs
    // twice.
    static void React()
    {
        if (s_DestroyOnMessage != nullptr)
            DestroyObjectWithChecks(s_DestroyOnMessage);
        if (s_DisableOnTrigger != nullptr)
            s_DisableOnTrigger->SetEnabled(false);
    }
    static void OnTrigger(Object* receiver, int messageID, MessageData& data)
    {
        Received received = Make(receiver, messageID);
        // The parameter is the collider on the other side: the goal's message carries the ball's
        // collider and the ball's message the goal's.
        received.colliderObject = data.GetPointer<Collider>()->GetGameObject()->GetName();
        s_Received.push_back(received);
        React();
    }
    static void OnCollision(Object* receiver, int messageID, MessageData& data)
    {
        Received received = Make(receiver, messageID);
        // The fields are copied because the manager's list of records is empty once the dispatch
        // has finished.
        const ContactRecord& record = *data.GetPointer<ContactRecord>();
        received.swapped = record.swapped;
        received.relativeVelocity = record.relativeVelocity;
        s_Received.push_back(received);
        React();
    }
    // Joint breaks and velocity changes are recorded without calling React, so the destroy and
    // disable pointers take effect on trigger and collision messages alone.
    static void OnJointBreak(Object* receiver, int messageID, MessageData& data)
    {
        Received received = Make(receiver, messageID);
        received.impulse = data.GetFloat();
        s_Received.push_back(received);
    }
    static void OnVelocity(Object* receiver, int messageID, MessageData&)
    {
        s_Received.push_back(Make(receiver, messageID));
    }
};

// Adds to the dynamics fixture a clock with a known fixed delta, small builders for a floor and a
// ball, and a text view of the received messages.
class PhysicsStepTest : public DynamicsFixture
{
protected:
    void SetUp() override
    {
        DynamicsFixture::SetUp();
        m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        // The manager goes into the context slot so that engine code looking up the time manager
        // finds this one during the test.
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        m_Time->SetFixedDeltaTime(kFixedDelta);
        s_Received.clear();
        s_DestroyOnMessage = nullptr;
        s_DisableOnTrigger = nullptr;
    }
    void TearDown() override
    {
        // The slot is emptied before the object is deleted, so the context never holds a pointer
        // to a dead manager. The base fixture is torn down last, mirroring SetUp.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        DynamicsFixture::TearDown();
    }

    // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and its bottom at y
    // = -1. It reaches from -20 to 20 in x and z.
    BoxCollider& MakeFloor()
    {
        Tamso::GameObject& floor = MakeGameObject("Floor");
        BoxCollider& box = AddComponent<BoxCollider>(floor);
        box.SetSize(Vector3f(40.0f, 1.0f, 40.0f));
        box.SetCenter(Vector3f(0.0f, -0.5f, 0.0f));
        return box;
    }
    // The Rigidbody is added before the collider, so the collider joins an object that already has
    // its body.
    Rigidbody& MakeBall(const char* name, const Vector3f& position)
    {
        Tamso::GameObject& ball = MakeGameObject(name, position);
        Rigidbody& body = AddComponent<Rigidbody>(ball);
        AddComponent<SphereCollider>(ball);
        return body;
    }
    // Runs the physics step alone and does not call the TimeManager's Update; tests that need
    // frame time to pass do that themselves.
    static void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
            PhysicsManager::FixedUpdate();
    }
    // Gives "message receiver", followed by the collider's object for trigger messages, as in
    // "OnTriggerEnter Goal Ball". Collision entries leave that last name empty and so have two
    // words.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> lines;
        for (const Received& received : s_Received)
            lines.push_back(received.message + " " + received.receiver + (received.colliderObject.empty() ? "" : " " + received.colliderObject));
        return lines;
    }

    TimeManager* m_Time = nullptr;
};
}

// Stands outside the unnamed namespace so that it can be called from another source file.
void SupplyTestReportClasses()
{
    RegisterClassImplementation<ReportRecorder>(&ReportRecorder::InitializeClass);
}

TEST_F(PhysicsStepTest, TheFixedStepWritesTheSimulatedPoseIntoTheTransform)
{
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 3.0f, 0.0f));
    // The counter is compared with its earlier value, so the test does not depend on where it
    // starts.
    const uint64_t before = Manager().GetFixedStepCount();
    FixedSteps(10);
    const Vector3f position = TransformOf(*ball.GetGameObject()).GetPosition();
    EXPECT_LT(position.y, 3.0f);
    EXPECT_TRUE(CompareApproximately(position, ball.GetPosition(), 1e-6f));
    EXPECT_EQ(Manager().GetFixedStepCount(), before + 10);
    // Whatever a step does to this switch while it writes transforms, it has to be on again
    // afterwards, or later moves would go unannounced to the colliders.
    EXPECT_TRUE(Manager().GetColliderTransformMessagesEnabled());
}

TEST_F(PhysicsStepTest, AKinematicBodyPlacedFromItsTransformIsNotWrittenBack)
{
    Rigidbody& body = MakeBall("Lift", Vector3f(0.0f, 1.0f, 0.0f));
    body.SetIsKinematic(true);
    TransformOf(*body.GetGameObject()).SetPosition(Vector3f(2.0f, 1.0f, 0.0f));
    // Must succeed before going on: the checks below need the actor to have taken x = 2 while the
    // transform is then moved to x = 9.
    ASSERT_EQ(body.GetPoseFromTransform(), 1);
    // A transform moved silently away from the actor shows whether the step writes it back.
    TransformOf(*body.GetGameObject()).SetPositionWithoutNotification(Vector3f(9.0f, 1.0f, 0.0f));
    FixedSteps(1);
    // Actor and transform still disagree after the step, so neither pose was copied over the
    // other.
    EXPECT_TRUE(CompareApproximately(body.GetPosition(), Vector3f(2.0f, 1.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(CompareApproximately(TransformOf(*body.GetGameObject()).GetPosition(), Vector3f(9.0f, 1.0f, 0.0f), 1e-6f));
}

TEST_F(PhysicsStepTest, AChildBodyIsWrittenAfterItsParentBody)
{
    Rigidbody& parent = MakeBall("Parent", Vector3f(0.0f, 5.0f, 0.0f));
    Tamso::GameObject& middle = MakeChild(*parent.GetGameObject(), "Middle", Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& child = MakeChild(middle, "Child", Vector3f(3.0f, 0.0f, 0.0f));
    Rigidbody& childBody = AddComponent<Rigidbody>(child);
    AddComponent<SphereCollider>(child);
    // The child wakes first on purpose. Writing bodies in the order they woke would place the
    // child before its parent, and the parent's write would then carry the child away from its
    // actor's pose.
    childBody.AwakeAfterLoad(kDefaultAwakeFromLoad);
    parent.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The bucket number is the count of ancestors, whether or not they have a body: "Parent" and
    // "Middle" give the child 2.
    ASSERT_TRUE(Manager().GetDepthBucket(2).Front() != nullptr);
    EXPECT_EQ(Manager().GetDepthBucket(2).Front()->GetOwner(), &childBody);
    FixedSteps(5);
    // The child's world pose is its actor's even though its parent moved in the same steps.
    EXPECT_TRUE(CompareApproximately(TransformOf(child).GetPosition(), childBody.GetPosition(), 1e-5f));
    EXPECT_TRUE(CompareApproximately(TransformOf(*parent.GetGameObject()).GetPosition(), parent.GetPosition(), 1e-5f));
}

TEST_F(PhysicsStepTest, SixtyThreeAncestorsAndMoreShareTheLastBucketWithAMessage)
{
    // The nodes have no owner because only their place in the lists is tested.
    ListNode<Rigidbody> deep(nullptr);
    ListNode<Rigidbody> deeper(nullptr);
    LogCapture capture;
    Manager().AddToDepthBucket(63, deep);
    Manager().AddToDepthBucket(80, deeper);
    // Depth 63 already counts as too deep, although bucket 63 is its own number; depth 80 is held
    // down to the same bucket. Each call logs once, and the nodes keep the order in which they
    // were added.
    EXPECT_EQ(capture.Count("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"), 2);
    EXPECT_EQ(Manager().GetDepthBucket(63).Front(), &deep);
    EXPECT_EQ(Manager().GetDepthBucket(63).Front()->GetNext(), &deeper);
}

TEST_F(PhysicsStepTest, OnlyAGameObjectAskingForVelocityChangesIsTold)
{
    Rigidbody& told = MakeBall("Told", Vector3f(0.0f, 3.0f, 0.0f));
    AddComponent<ReportRecorder>(*told.GetGameObject());
    MakeBall("Untold", Vector3f(5.0f, 3.0f, 0.0f));
    FixedSteps(1);
    // The comparison is with the whole list, so it also shows that one step sends this message
    // once and that nothing else was reported.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnDidVelocityChange Told"}));
}

TEST_F(PhysicsStepTest, InterpolationAtTheFixedTimeShowsThePoseBeforeTheStep)
{
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 3.0f, 0.0f));
    ball.SetInterpolation(kInterpolate);
    ball.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    FixedSteps(1);
    // Interpolation has to be on before the step, since the step stores the starting pose here. At
    // velocity 1 the body itself moves on to about x = 0.02.
    const Vector3f before = ball.GetInterpolationNode()->previousPosition;
    EXPECT_EQ(ball.GetInterpolationNode()->skipThisStep, 0);
    ASSERT_EQ(static_cast<float>(m_Time->GetCurTime()), static_cast<float>(m_Time->GetFixedTime()));
    // No time has passed since the fixed step, so the blend fraction is 0 and the transform shows
    // the previous pose while the actor stays ahead of it.
    PhysicsManager::Interpolate();
    EXPECT_TRUE(CompareApproximately(TransformOf(*ball.GetGameObject()).GetPosition(), before, 1e-6f));
    EXPECT_GT(ball.GetPosition().x, before.x);
    // Reset puts the transform back on the simulated pose.
    PhysicsManager::ResetInterpolations();
    EXPECT_TRUE(CompareApproximately(TransformOf(*ball.GetGameObject()).GetPosition(), ball.GetPosition(), 1e-6f));
    // Silently: the body heard no "OnTransformChanged", which would have taken the move for a
    // teleport and skipped its interpolation.
    EXPECT_EQ(ball.GetInterpolationNode()->skipThisStep, 0);
    // The same position set with notification does mark the body, which proves that the check
    // above could have failed.
    TransformOf(*ball.GetGameObject()).SetPosition(ball.GetPosition());
    EXPECT_EQ(ball.GetInterpolationNode()->skipThisStep, 1);
}

// A frame more than a whole fixed step after the last step: an interpolated body stops at its
// simulated pose (the fraction is held at 1), an extrapolated one goes on along its velocity for
// the whole time since the step.
TEST_F(PhysicsStepTest, PastAWholeFixedStepInterpolationHoldsThePoseAndExtrapolationGoesOn)
{
    Rigidbody& held = MakeBall("Held", Vector3f(0.0f, 3.0f, 0.0f));
    held.SetInterpolation(kInterpolate);
    held.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    // Placed 10 units away in z so that the two bodies cannot touch.
    Rigidbody& ahead = MakeBall("Ahead", Vector3f(0.0f, 3.0f, 10.0f));
    ahead.SetInterpolation(kExtrapolate);
    ahead.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    FixedSteps(1);
    // Ten frames a second make a frame of about 0.1 s, or five fixed steps. The assertion below
    // demands more than two steps, enough to tell holding from going on.
    m_Time->SetCaptureFramerate(10);
    m_Time->Update();
    const float elapsed = static_cast<float>(m_Time->GetCurTime()) - static_cast<float>(m_Time->GetFixedTime());
    ASSERT_GT(elapsed, 2.0f * kFixedDelta);
    PhysicsManager::Interpolate();
    EXPECT_TRUE(CompareApproximately(TransformOf(*held.GetGameObject()).GetPosition(), held.GetPosition(), 1e-5f));
    const Vector3f expected = ahead.GetPosition() + ahead.GetVelocity() * elapsed;
    EXPECT_TRUE(CompareApproximately(TransformOf(*ahead.GetGameObject()).GetPosition(), expected, 1e-4f));
    // A margin of 1.5 steps is 0.03 at velocity 1. An extrapolation that stopped after one whole
    // step would be just 0.02 ahead and would fail here.
    EXPECT_GT(TransformOf(*ahead.GetGameObject()).GetPosition().x, ahead.GetPosition().x + 1.5f * kFixedDelta);
    PhysicsManager::ResetInterpolations();
}

// The cloth pass steps by a smoothed frame delta: each frame keeps 0.99 of it and takes 0.01 of
// the frame's own delta.
TEST_F(PhysicsStepTest, TheClothPassSmoothsTheFrameDelta)
{
    m_Time->SetCaptureFramerate(10);
    m_Time->Update();
    m_Time->Update();
    PhysicsManager::UpdateCloths();
    // The expected value is built from whatever the smoothed delta is at this point, so its
    // starting value does not matter. Were it 0.1, a frame of 0.05 would bring it to 0.099 +
    // 0.0005 = 0.0995.
    const float before = PhysicsManager::GetClothSmoothedDeltaTime();
    ASSERT_GT(before, 0.0f);
    m_Time->SetCaptureFramerate(20);
    m_Time->Update();
    const float delta = m_Time->GetDeltaTime();
    ASSERT_NEAR(delta, 0.05f, 1e-6f);
    PhysicsManager::UpdateCloths();
    EXPECT_EQ(PhysicsManager::GetClothSmoothedDeltaTime(), before * 0.99f + delta * 0.01f);
}

TEST_F(PhysicsStepTest, ABodyTeleportedBetweenStepsIsNotInterpolated)
{
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 3.0f, 0.0f));
    ball.SetInterpolation(kInterpolate);
    FixedSteps(1);
    ball.SetPosition(Vector3f(7.0f, 3.0f, 0.0f));
    // Moving the transform with notification marks the body to skip this step's interpolation.
    // Without that, Interpolate would pull the transform back towards the stored pose at x = 0.
    TransformOf(*ball.GetGameObject()).SetPosition(Vector3f(7.0f, 3.0f, 0.0f));
    PhysicsManager::Interpolate();
    EXPECT_TRUE(CompareApproximately(TransformOf(*ball.GetGameObject()).GetPosition(), Vector3f(7.0f, 3.0f, 0.0f), 1e-6f));
}

TEST_F(PhysicsStepTest, ABallEnteringAStaticTriggerTellsTheBoxFirstThenTheBall)
{
    Tamso::GameObject& goal = MakeGameObject("Goal", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(goal);
    box.SetIsTrigger(true);
    // The shape is rebuilt after the flag is set, so that the step meets it as a trigger.
    box.RecreateShape();
    AddComponent<ReportRecorder>(goal);
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    ball.SetUseGravity(false);
    AddComponent<ReportRecorder>(*ball.GetGameObject());
    FixedSteps(1);
    // The ball's recorder also asks for velocity changes, so the trigger lines are picked out
    // before comparing. Their order is kept, and the order is what this test is about.
    std::vector<std::string> triggers;
    for (const std::string& line : Messages())
        if (line.rfind("OnTrigger", 0) == 0)
            triggers.push_back(line);
    EXPECT_EQ(triggers, (std::vector<std::string>{"OnTriggerEnter Goal Ball", "OnTriggerEnter Ball Goal"}));
}

// The game switches the goal off from its trigger handler: the rest of the record still reaches
// the body it was recorded with.
TEST_F(PhysicsStepTest, AColliderSwitchedOffByATriggerHandlerLeavesTheDispatchWhole)
{
    Tamso::GameObject& goal = MakeGameObject("Goal", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(goal);
    box.SetIsTrigger(true);
    box.RecreateShape();
    AddComponent<ReportRecorder>(goal);
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    ball.SetUseGravity(false);
    // The probe has a collider but no body of its own, so it counts as part of the ball's body.
    // The goal therefore overlaps two colliders, and two enter records are dispatched.
    Tamso::GameObject& child = MakeChild(*ball.GetGameObject(), "Probe", Vector3f(0.0f, 0.0f, 0.0f));
    SphereCollider& probe = AddComponent<SphereCollider>(child);
    AddComponent<ReportRecorder>(*ball.GetGameObject());
    s_DisableOnTrigger = &probe;
    FixedSteps(1);
    // A missing shape proves that the handler ran and that the switch-off took effect.
    EXPECT_EQ(probe.GetShape(), nullptr);
    int ballTold = 0;
    for (const Received& received : s_Received)
        ballTold += received.message == "OnTriggerEnter" && received.receiver == "Ball";
    // Two enters reach the ball's object, one for its own sphere and one for the probe, even
    // though the probe was disabled during the dispatch.
    EXPECT_EQ(ballTold, 2);
    EXPECT_TRUE(Manager().GetTriggerRecords().empty());
}

TEST_F(PhysicsStepTest, AFallingBallTellsItselfThenTheFloorWithTheSpeedItHitWith)
{
    BoxCollider& floor = MakeFloor();
    AddComponent<ReportRecorder>(*floor.GetGameObject());
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 0.6f, 0.0f));
    AddComponent<ReportRecorder>(*ball.GetGameObject());
    ball.SetVelocity(Vector3f(0.0f, -3.0f, 0.0f));
    // At speed 3 the ball falls at least 0.06 a step, so ten steps cover its centre's whole height
    // of 0.6 above the floor. Setting i to 10 ends the loop after the step of the first hit, with
    // the messages of both sides already in the list.
    for (int i = 0; i < 10; ++i)
    {
        FixedSteps(1);
        for (const Received& received : s_Received)
            if (received.message == "OnCollisionEnter")
                i = 10;
    }
    std::vector<Received> enters;
    for (const Received& received : s_Received)
        if (received.message == "OnCollisionEnter")
            enters.push_back(received);
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_FALSE(enters[0].swapped);
    EXPECT_TRUE(enters[1].swapped);
    // The two messages must go to different objects; which of them is side A is left open.
    EXPECT_NE(enters[0].receiver, enters[1].receiver);
    // The speed before the solver took it out: about 3, not about 0.
    EXPECT_NEAR(Magnitude(enters[0].relativeVelocity), 3.0f, 0.5f);
}

TEST_F(PhysicsStepTest, TouchingAndPartingInOneStepGivesTheEnterPairThenTheExitPair)
{
    ContactRecord record;
    Tamso::GameObject& a = MakeGameObject("A");
    Tamso::GameObject& b = MakeGameObject("B");
    AddComponent<ReportRecorder>(a);
    AddComponent<ReportRecorder>(b);
    // Both bits are set in one hand-made record, with no simulation involved. Without bodies, the
    // messages go to the game objects of the two colliders.
    record.events = PhysicsKit::kContactStartTouch | PhysicsKit::kContactEndTouch;
    record.rigidbodyA = nullptr;
    record.rigidbodyB = nullptr;
    record.colliderA = &AddComponent<BoxCollider>(a);
    record.colliderB = &AddComponent<BoxCollider>(b);
    Manager().GetContactRecords().push_back(record);
    Manager().ProcessRecordedReports();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnCollisionEnter A", "OnCollisionEnter B", "OnCollisionExit A",
                                                    "OnCollisionExit B"}));
    EXPECT_TRUE(Manager().GetContactRecords().empty());
}

TEST_F(PhysicsStepTest, DestroyingImmediatelyFromAHandlerIsRefused)
{
    Tamso::GameObject& a = MakeGameObject("A");
    BoxCollider& collider = AddComponent<BoxCollider>(a);
    AddComponent<ReportRecorder>(a);
    s_DestroyOnMessage = &collider;
    ContactRecord record;
    record.events = PhysicsKit::kContactStartTouch;
    record.rigidbodyA = nullptr;
    record.rigidbodyB = nullptr;
    record.colliderA = &collider;
    // With one side left empty, there is a single receiver, and the dispatch has to cope with the
    // null collider.
    record.colliderB = nullptr;
    Manager().GetContactRecords().push_back(record);
    LogCapture capture;
    Manager().ProcessRecordedReports();
    EXPECT_TRUE(capture.Contains("Destroying components immediately is not permitted during physics trigger/contact, animation "
                                 "event callbacks or OnValidate. You must use Destroy instead."));
    // The refused collider is still attached, and the block that caused the refusal must be lifted
    // once the dispatch is over, or later immediate destruction would be refused too.
    EXPECT_EQ(a.QueryComponentDerivedFrom(ClassID(BoxCollider)), &collider);
    EXPECT_FALSE(IsImmediateDestroyBlocked());
}

TEST_F(PhysicsStepTest, ABrokenJointIsToldItsImpulseAndGoesInTheSameStep)
{
    Tamso::GameObject& hinge = MakeGameObject("Hinge");
    ReportRecorder& joint = *static_cast<ReportRecorder*>(Object::Produce(ReportRecorder::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    joint.Reset();
    hinge.AddComponentInternal(&joint);
    // The ID is kept because the component is destroyed during the dispatch. Afterwards the
    // pointer must not be used, and looking up the ID has to give null.
    const int id = joint.GetInstanceID();
    // The record names the joint by instance ID, not by pointer, next to the impulse that broke
    // it.
    Manager().GetJointBreakRecords().push_back({12.5f, id});
    Manager().ProcessRecordedReports();
    ASSERT_EQ(s_Received.size(), 1u);
    EXPECT_EQ(s_Received[0].message, "OnJointBreak");
    EXPECT_EQ(s_Received[0].impulse, 12.5f);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

TEST_F(PhysicsStepTest, APausedStepReportsATriggerEnteredByATeleportedBody)
{
    Tamso::GameObject& goal = MakeGameObject("Goal", Vector3f(10.0f, 0.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(goal);
    box.SetIsTrigger(true);
    box.RecreateShape();
    AddComponent<ReportRecorder>(goal);
    Rigidbody& ball = MakeBall("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    ball.SetUseGravity(false);
    // The ball starts clear of the trigger and is moved into it without a normal step, so the
    // enter can come from the paused step alone.
    ball.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    PhysicsManager::SimulatePaused();
    // The ball carries no recorder, so the goal's line is the whole list.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnTriggerEnter Goal Ball"}));
    EXPECT_TRUE(CompareApproximately(ball.GetPosition(), Vector3f(10.0f, 0.0f, 0.0f), 1e-6f));
}

// Pushed along the floor every fixed step, the ball rolls through a trigger zone and off the
// floor's end within 1,200 steps: each pair gets one enter, a stay every step in between and one
// exit, on both sides.
TEST_F(PhysicsStepTest, ARollingBallGetsOneEnterAStayEveryStepAndOneExitOfEachPair)
{
    BoxCollider& floor = MakeFloor();
    AddComponent<ReportRecorder>(*floor.GetGameObject());
    Tamso::GameObject& zone = MakeGameObject("Zone", Vector3f(0.0f, 0.5f, 0.0f));
    BoxCollider& zoneBox = AddComponent<BoxCollider>(zone);
    zoneBox.SetSize(Vector3f(4.0f, 2.0f, 4.0f));
    zoneBox.SetIsTrigger(true);
    zoneBox.RecreateShape();
    AddComponent<ReportRecorder>(zone);
    // The ball starts 2 units in from the floor's edge at x = -20. It crosses the zone, which
    // spans -2 to 2, and leaves the floor at x = 20.
    Rigidbody& ball = MakeBall("Ball", Vector3f(-18.0f, 0.5f, 0.0f));
    AddComponent<ReportRecorder>(*ball.GetGameObject());

    // The messages each step, by message and receiver.
    std::vector<std::vector<std::string>> steps;
    for (int i = 0; i < 1200; ++i)
    {
        // Cleared before each step, so that steps[i] holds exactly what step i sent.
        s_Received.clear();
        ball.AddForce(Vector3f(0.5f, 0.0f, 0.0f), PhysicsKit::kForceModeForce);
        FixedSteps(1);
        steps.push_back(Messages());
    }
    // The bottom of the floor is at y = -1, so a centre below that has certainly left it. Without
    // this the exit checks would have nothing to find.
    ASSERT_LT(ball.GetPosition().y, -1.0f) << "the ball rolled off the floor";
    // Counts a line in the steps from first to last, both included. Steps past the end are
    // ignored, so steps.size() may be passed as the last one, and (i, i) looks at a single step.
    const auto count = [&steps](const std::string& line, size_t first, size_t last) {
        int found = 0;
        for (size_t i = first; i <= last && i < steps.size(); ++i)
            found += static_cast<int>(std::count(steps[i].begin(), steps[i].end(), line));
        return found;
    };
    // Gives steps.size() when the line never appears, which is why the checks below compare
    // against that value.
    const auto firstStep = [&steps](const std::string& line) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (std::count(steps[i].begin(), steps[i].end(), line) != 0)
                return i;
        return steps.size();
    };
    for (const char* side : {"Ball", "Floor"})
    {
        SCOPED_TRACE(side);
        const std::string enter = std::string("OnCollisionEnter ") + side;
        const std::string stay = std::string("OnCollisionStay ") + side;
        const std::string exit = std::string("OnCollisionExit ") + side;
        EXPECT_EQ(count(enter, 0, steps.size()), 1);
        EXPECT_EQ(count(exit, 0, steps.size()), 1);
        const size_t entered = firstStep(enter);
        const size_t left = firstStep(exit);
        ASSERT_LT(entered, 5u);
        ASSERT_LT(left, steps.size());
        // More than 600 steps, or 12 seconds, must lie between enter and exit, so the stay check
        // covers a long unbroken contact.
        ASSERT_GT(left, entered + 600);
        // The check starts one step after the enter and stops before the exit. From the exit step
        // on, no stay may follow.
        for (size_t i = entered + 1; i < left; ++i)
            ASSERT_EQ(count(stay, i, i), 1) << "step " << i;
        EXPECT_EQ(count(stay, left, steps.size()), 0);
    }
    // The receiver comes first and the other collider's object second, so these are the two
    // directions of one pair.
    for (const char* side : {"Zone Ball", "Ball Zone"})
    {
        SCOPED_TRACE(side);
        const std::string enter = std::string("OnTriggerEnter ") + side;
        const std::string exit = std::string("OnTriggerExit ") + side;
        EXPECT_EQ(count(enter, 0, steps.size()), 1);
        EXPECT_EQ(count(exit, 0, steps.size()), 1);
        const size_t entered = firstStep(enter);
        const size_t left = firstStep(exit);
        ASSERT_GT(left, entered + 10);
        for (size_t i = entered + 1; i < left; ++i)
            ASSERT_EQ(count(std::string("OnTriggerStay ") + side, i, i), 1) << "step " << i;
    }
}
