/*
 * Compares joint components with the kit joints they build: which settings reach the kit, how the
 * joined bodies then move, and when a joint breaks, is stored or is rebuilt. JointTest adds a time
 * manager with a 0.02 second step to the fixture's physics manager, so 50 fixed steps are one
 * second. Many tests make a body, add and wake a joint, and read the kit joint back into a
 * descriptor, often to show that the component keeps a value as given while the kit gets it
 * ordered, clamped or in radians. Break messages reach BreakRecorder, which collects them in a
 * list emptied before each test.
 */
#include "DynamicsFixture.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Settings/TimeManager.h"

using namespace Tamso;

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kPi = 3.1415927f;

// One break message: the name of the game object that received it and the impulse it carried.
struct BreakReceived
{
    std::string receiver;
    float impulse;
};
// At namespace scope because the message callback is static and has no test object to write to. It
// outlives a test, so SetUp empties it.
std::vector<BreakReceived> s_Breaks;

// Records the "OnJointBreak" messages its game object receives.
class BreakRecorder : public Component
{
public:
    // Takes over the ID of an engine class so that AddComponent can produce it by number. That
    // class can't be used as itself in the same test program.
    static constexpr int kClassID = ClassID(OcclusionArea);
    BreakRecorder(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    // The parameter kind given here is what allows the callback to read the message data as a
    // float.
    static void InitializeClass() { RegisterMessageCallback(kClassID, kOnJointBreak, &OnJointBreak, kMessageParamFloat); }

private:
    static void OnJointBreak(Object* receiver, int, MessageData& data)
    {
        // The cast holds because the callback is registered for this class only. The name is
        // copied, so the record stays valid after the object is gone.
        s_Breaks.push_back({static_cast<Component*>(receiver)->GetGameObject()->GetName(), data.GetFloat()});
    }
};

class JointTest : public DynamicsFixture
{
protected:
    void SetUp() override
    {
        DynamicsFixture::SetUp();
        m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        m_Time->SetFixedDeltaTime(0.02f);
        s_Breaks.clear();
    }
    void TearDown() override
    {
        // Taken out of the context before it is deleted. The joints and bodies are deleted only
        // afterwards, by the base.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        DynamicsFixture::TearDown();
    }

    // A body with a sphere of radius 0.5, at the position.
    Rigidbody& MakeBody(const char* name, const Vector3f& position)
    {
        GameObject& object = MakeGameObject(name, position);
        AddComponent<SphereCollider>(object);
        Rigidbody& body = AddComponent<Rigidbody>(object);
        body.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return body;
    }
    // Added as code adds it, then built as an awakened component is.
    template<class T>
    T& AddJoint(GameObject& object)
    {
        T& joint = AddComponent<T>(object);
        // Waking builds the kit joint with the settings it has by then. Tests that need an axis,
        // anchor or connected body in place beforehand use AddComponent and wake the joint
        // themselves.
        joint.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return joint;
    }
    template<class KitJoint, class Desc>
    static Desc SavedDesc(const Joint& joint)
    {
        Desc desc;
        // The cast is unchecked: the component must have a kit joint, and it must be of the named
        // kind. Hinges use the revolute kind, springs the distance kind, and fixed, character and
        // configurable joints the D6 kind. The result is a snapshot, so it has to be taken again
        // after a setter.
        static_cast<const KitJoint*>(joint.GetPhysicsJoint())->SaveToDesc(desc);
        return desc;
    }
    static PhysicsKit::RevoluteJointDesc Revolute(const Joint& joint)
    {
        return SavedDesc<PhysicsKit::RevoluteJoint, PhysicsKit::RevoluteJointDesc>(joint);
    }
    static PhysicsKit::D6JointDesc D6(const Joint& joint) { return SavedDesc<PhysicsKit::D6Joint, PhysicsKit::D6JointDesc>(joint); }
    static PhysicsKit::DistanceJointDesc Distance(const Joint& joint)
    {
        return SavedDesc<PhysicsKit::DistanceJoint, PhysicsKit::DistanceJointDesc>(joint);
    }
    // Runs the physics step alone; the behaviours' update is left out, as no test here needs it.
    static void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
            PhysicsManager::FixedUpdate();
    }
    // A usable joint frame: both vectors of length 1 and at right angles, within 1e-4. A zero
    // vector fails the length check.
    static bool IsUnitAndPerpendicular(const Vector3f& axis, const Vector3f& normal)
    {
        return std::fabs(Magnitude(axis) - 1.0f) < 1e-4f && std::fabs(Magnitude(normal) - 1.0f) < 1e-4f &&
               std::fabs(Dot(axis, normal)) < 1e-4f;
    }

private:
    TimeManager* m_Time = nullptr;
};
}

// Outside the unnamed namespace so that the test environment can pass it to the object model's
// start. There it registers the recorder before a test produces one.
void SupplyTestJointClasses()
{
    RegisterClassImplementation<BreakRecorder>(&BreakRecorder::InitializeClass);
}

TEST_F(JointTest, ResetPutsTheAnchorOnTopOfTheLocalBounds)
{
    // One triangle whose corners span -1 to 1 in each direction, so the top of its bounds is at y
    // = 1.
    const std::vector<Vector3f> corners = {{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}};
    const std::vector<uint16_t> triangle = {0, 1, 2};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(corners.data(), corners.size());
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit);
    GameObject& boxed = MakeGameObject("Boxed");
    AddComponent<MeshFilter>(boxed).SetSharedMeshObject(&mesh);
    HingeJoint& onTop = AddComponent<HingeJoint>(boxed);
    // Changed first, so the x axis expected below shows that Reset restores the axis as well as
    // placing the anchor.
    onTop.SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
    onTop.Reset();
    EXPECT_EQ(onTop.GetAnchor(), Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(onTop.GetAxis(), Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(onTop.GetAutoConfigureConnectedAnchor());

    // Without a mesh there are no bounds to take a top from, and the anchor stays at the origin.
    HingeJoint& bare = AddComponent<HingeJoint>(MakeGameObject("Bare"));
    bare.Reset();
    EXPECT_EQ(bare.GetAnchor(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(bare.GetBreakForce(), kInfinity);
    EXPECT_EQ(bare.GetBreakTorque(), kInfinity);
}

TEST_F(JointTest, AJointWithoutARigidbodyBuildsNoKitJoint)
{
    GameObject& plain = MakeGameObject("Plain");
    HingeJoint& hinge = AddJoint<HingeJoint>(plain);
    EXPECT_EQ(hinge.GetPhysicsJoint(), nullptr);
    // Setters and getters have to cope with the absent kit joint: the values are just stored, and
    // angle and velocity read as 0.
    hinge.SetAxis(Vector3f(0.0f, 1.0f, 0.0f));
    hinge.SetBreakForce(5.0f);
    EXPECT_EQ(hinge.GetAngle(), 0.0f);
    EXPECT_EQ(hinge.GetVelocity(), 0.0f);
    EXPECT_EQ(GetPhysicsScene().GetJointCount(), 0u);
}

TEST_F(JointTest, AZeroAxisAndAnAnchorOnTheAxisStillGiveAFrame)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 2.0f, 0.0f));
    HingeJoint& hinge = AddComponent<HingeJoint>(*body.GetGameObject());
    hinge.SetAxis(Vector3f(0.0f, 0.0f, 0.0f));
    hinge.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(hinge.GetPhysicsJoint(), nullptr);
    const PhysicsKit::RevoluteJointDesc desc = Revolute(hinge);
    // A zero axis has no direction, so x takes its place. Index 0 is the frame on the joint's own
    // body, index 1 the one on the connected body or the world; both must be usable.
    EXPECT_TRUE(CompareApproximately(desc.localAxis[0], Vector3f(1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(IsUnitAndPerpendicular(desc.localAxis[0], desc.localNormal[0]));
    EXPECT_TRUE(IsUnitAndPerpendicular(desc.localAxis[1], desc.localNormal[1]));
}

TEST_F(JointTest, WithoutAConnectedBodyTheConnectedAnchorBecomesTheAnchorInTheWorld)
{
    Rigidbody& body = MakeBody("Body", Vector3f(1.0f, 2.0f, 3.0f));
    HingeJoint& hinge = AddComponent<HingeJoint>(*body.GetGameObject());
    hinge.SetAnchor(Vector3f(0.0f, 1.0f, 0.0f));
    hinge.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The body at (1, 2, 3) with its anchor one unit up gives (1, 3, 3). With no connected body
    // the second frame is in world coordinates, so the kit gets the same point.
    EXPECT_TRUE(CompareApproximately(hinge.GetConnectedAnchor(), Vector3f(1.0f, 3.0f, 3.0f), 1e-6f));
    EXPECT_TRUE(CompareApproximately(Revolute(hinge).localAnchor[1], Vector3f(1.0f, 3.0f, 3.0f), 1e-6f));
}

TEST_F(JointTest, TheOwnBodyAsConnectedBodyIsCleared)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 2.0f, 0.0f));
    FixedJoint& joint = AddComponent<FixedJoint>(*body.GetGameObject());
    joint.SetConnectedBody(PPtr<Rigidbody>(&body));
    // The check runs after CheckConsistency, which has to drop a connection from a body to itself.
    joint.CheckConsistency();
    EXPECT_EQ(joint.GetConnectedBody(), nullptr);
}

TEST_F(JointTest, ANewConnectedBodyRebindsTheJointAndABreakForceOnlyReachesIt)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody& first = MakeBody("First", Vector3f(2.0f, 2.0f, 0.0f));
    Rigidbody& second = MakeBody("Second", Vector3f(-2.0f, 2.0f, 0.0f));
    HingeJoint& hinge = AddJoint<HingeJoint>(*body.GetGameObject());
    hinge.SetConnectedBody(PPtr<Rigidbody>(&first));
    EXPECT_EQ(Revolute(hinge).actor[1], first.GetActor());
    // Still one joint in the scene: connecting a body must not leave the earlier kit joint behind.
    EXPECT_EQ(GetPhysicsScene().GetJointCount(), 1u);

    // The address is kept to show that changing the break limits updates the existing kit joint
    // instead of building another.
    PhysicsKit::Joint* const before = hinge.GetPhysicsJoint();
    hinge.SetBreakForce(kInfinity);
    hinge.SetBreakTorque(12.0f);
    EXPECT_EQ(hinge.GetPhysicsJoint(), before);
    EXPECT_EQ(hinge.GetBreakForce(), kInfinity);
    float force = 0.0f;
    float torque = 0.0f;
    before->GetBreakable(force, torque);
    // The component keeps infinity, but the kit receives the largest finite float in its place.
    EXPECT_EQ(force, 3.4028235e38f);
    EXPECT_EQ(torque, 12.0f);

    hinge.SetConnectedBody(PPtr<Rigidbody>(&second));
    EXPECT_EQ(Revolute(hinge).actor[1], second.GetActor());
    EXPECT_EQ(Revolute(hinge).actor[0], body.GetActor());
    EXPECT_EQ(GetPhysicsScene().GetJointCount(), 1u);
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(hinge.GetConnectedBody(), nullptr);
    // A null second actor ties the body to the world.
    EXPECT_EQ(Revolute(hinge).actor[1], nullptr);
}

TEST_F(JointTest, AnInactiveConnectedBodyLeavesTheWorldAsSecondActorWithItsFrame)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody& away = MakeBody("Away", Vector3f(5.0f, 2.0f, 0.0f));
    // Deactivated before the joint sees it, so the kit cannot use it as an actor, although the
    // component still refers to it.
    away.GetGameObject()->SetActive(false);
    FixedJoint& joint = AddComponent<FixedJoint>(*body.GetGameObject());
    joint.SetConnectedBody(PPtr<Rigidbody>(&away));
    // Built anew, the joint computes both frames.
    joint.ReleasePhysicsJoint();
    joint.AwakeAfterLoad(kDefaultAwakeFromLoad);
    const PhysicsKit::D6JointDesc desc = D6(joint);
    EXPECT_EQ(desc.actor[1], nullptr);
    // The anchor at the body's centre, seen from the inactive body's Transform.
    EXPECT_TRUE(CompareApproximately(desc.localAnchor[1], Vector3f(-5.0f, 0.0f, 0.0f), 1e-5f));
}

TEST_F(JointTest, ABrokenJointIsToldItsImpulseAndGoesInTheSameFixedStep)
{
    Rigidbody& body = MakeBody("Hanging", Vector3f(0.0f, 5.0f, 0.0f));
    AddComponent<BreakRecorder>(*body.GetGameObject());
    FixedJoint& joint = AddJoint<FixedJoint>(*body.GetGameObject());
    // Taken while the joint is alive. Once it breaks the component is destroyed, and the reference
    // must not be used any more; the ID can still be looked up and then gives null.
    const int id = joint.GetInstanceID();
    FixedSteps(5);
    EXPECT_TRUE(s_Breaks.empty());
    EXPECT_NEAR(body.GetPosition().y, 5.0f, 0.01f);

    // Gravity on a body of mass 1 pulls with about 9.81.
    joint.SetBreakForce(3.0f);
    // A single step must do it all: the kit joint breaks, the message is delivered and the
    // component is destroyed.
    FixedSteps(1);
    ASSERT_EQ(s_Breaks.size(), 1u);
    EXPECT_EQ(s_Breaks[0].receiver, "Hanging");
    EXPECT_GT(s_Breaks[0].impulse, 3.0f);
    const Object* gone = PPtr<Object>(id);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(GetPhysicsScene().GetJointCount(), 0u);
    FixedSteps(10);
    // Ten steps are 0.2 seconds, in which a falling body drops a little over 0.2 units; one still
    // held would stay at 5.
    EXPECT_LT(body.GetPosition().y, 4.8f);
}

TEST_F(JointTest, AFixedJointHoldsItsPoseAndStoresOnlyItsBodyAndLimits)
{
    Rigidbody& body = MakeBody("Welded", Vector3f(1.0f, 4.0f, 0.0f));
    FixedJoint& joint = AddJoint<FixedJoint>(*body.GetGameObject());
    FixedSteps(50);
    EXPECT_TRUE(CompareApproximately(body.GetPosition(), Vector3f(1.0f, 4.0f, 0.0f), 0.01f));

    EXPECT_EQ(FieldNames(joint), (std::vector<std::string>{"m_GameObject", "m_ConnectedBody", "m_BreakForce", "m_BreakTorque"}));
    Rigidbody& other = MakeBody("Other", Vector3f(3.0f, 4.0f, 0.0f));
    joint.SetConnectedBody(PPtr<Rigidbody>(&other));
    joint.SetBreakForce(7.0f);
    // The anchor is not among the stored fields, so the loaded joint must come back with a zero
    // anchor, not with this one.
    joint.SetAnchor(Vector3f(0.0f, 3.0f, 0.0f));
    FixedJoint& loaded = MakeObject<FixedJoint>();
    ReadObject(loaded, WriteObject(joint));
    // Stored as a reference, so it resolves to the same body, which is still alive here.
    EXPECT_EQ(loaded.GetConnectedBody(), &other);
    EXPECT_EQ(loaded.GetBreakForce(), 7.0f);
    EXPECT_EQ(loaded.GetBreakTorque(), kInfinity);
    EXPECT_EQ(loaded.GetAnchor(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(JointTest, JointsStoreTheirFieldsInTheirOrder)
{
    // No Rigidbody is needed: only the fields' names are read, so the joints can share one plain
    // object.
    GameObject& object = MakeGameObject("Fields");
    const std::vector<std::string> leading = {"m_GameObject", "m_ConnectedBody", "m_Anchor", "m_Axis", "m_AutoConfigureConnectedAnchor",
                                              "m_ConnectedAnchor"};
    // Places a joint's own fields between the shared leading ones and the two break limits, which
    // come last.
    auto with = [&leading](std::vector<std::string> own) {
        std::vector<std::string> names = leading;
        names.insert(names.end(), own.begin(), own.end());
        names.push_back("m_BreakForce");
        names.push_back("m_BreakTorque");
        return names;
    };
    EXPECT_EQ(FieldNames(AddComponent<HingeJoint>(object)),
              with({"m_UseSpring", "m_Spring", "m_UseMotor", "m_Motor", "m_UseLimits", "m_Limits"}));
    EXPECT_EQ(FieldNames(AddComponent<CharacterJoint>(object)),
              with({"m_SwingAxis", "m_LowTwistLimit", "m_HighTwistLimit", "m_Swing1Limit", "m_Swing2Limit"}));
    // Written out in full because this joint has no m_Axis and so does not fit the shared list.
    EXPECT_EQ(FieldNames(AddComponent<SpringJoint>(object)),
              (std::vector<std::string>{"m_GameObject", "m_ConnectedBody", "m_Anchor", "m_AutoConfigureConnectedAnchor", "m_ConnectedAnchor",
                                        "m_Spring", "m_Damper", "m_MinDistance", "m_MaxDistance", "m_BreakForce",
                                        "m_BreakTorque"}));
    EXPECT_EQ(FieldNames(AddComponent<ConfigurableJoint>(object)),
              with({"m_SecondaryAxis", "m_XMotion", "m_YMotion", "m_ZMotion", "m_AngularXMotion", "m_AngularYMotion",
                    "m_AngularZMotion", "m_LinearLimit", "m_LowAngularXLimit", "m_HighAngularXLimit", "m_AngularYLimit",
                    "m_AngularZLimit", "m_TargetPosition", "m_TargetVelocity", "m_XDrive", "m_YDrive", "m_ZDrive",
                    "m_TargetRotation", "m_TargetAngularVelocity", "m_RotationDriveMode", "m_AngularXDrive",
                    "m_AngularYZDrive", "m_SlerpDrive", "m_ProjectionMode", "m_ProjectionDistance", "m_ProjectionAngle",
                    "m_ConfiguredInWorldSpace", "m_SwapBodies"}));
}

// The stored value records and the shared joint keys with their types and flags, as readers of
// the type tree see them.
TEST_F(JointTest, JointTypeTreesGiveTheRecordsTypesAndFlags)
{
    GameObject& object = MakeGameObject("Typed");
    // A dot leads into a record's own fields. Only the nodes listed are checked, so the lists can
    // be samples; names and order are covered by the test before this one.
    const std::vector<StoredNode> shared = {{"m_ConnectedBody", "PPtr<Rigidbody>", 0x800},
                                            {"m_ConnectedBody.m_FileID", "int", StoredNode::kInheritedFlags},
                                            {"m_Anchor", "Vector3f", 0x800 | 0x200000},
                                            {"m_Axis", "Vector3f", 0x800 | 0x200000},
                                            {"m_AutoConfigureConnectedAnchor", "bool", 0x800},
                                            {"m_ConnectedAnchor", "Vector3f", 0x800 | 0x200000},
                                            {"m_BreakForce", "float", 0},
                                            {"m_BreakTorque", "float", 0}};
    auto with = [&shared](std::initializer_list<StoredNode> own) {
        std::vector<StoredNode> nodes = shared;
        nodes.insert(nodes.end(), own.begin(), own.end());
        return nodes;
    };
    ExpectStoredNodes(AddComponent<HingeJoint>(object), 1,
                      with({{"m_UseSpring", "bool", 0},
                            {"m_Spring", "JointSpring", 0},
                            {"m_Spring.targetPosition", "float", 0x800},
                            {"m_Motor", "JointMotor", 0},
                            {"m_Motor.targetVelocity", "float", 0x800},
                            {"m_Motor.force", "float", 0},
                            {"m_Motor.freeSpin", "int", 0x100},
                            {"m_Limits", "JointLimits", 0},
                            {"m_Limits.min", "float", 0x800},
                            {"m_Limits.maxBounce", "float", 0x800}}));
    ExpectStoredNodes(AddComponent<CharacterJoint>(object), 1,
                      with({{"m_SwingAxis", "Vector3f", 0x200000},
                            {"m_LowTwistLimit", "SoftJointLimit", 0},
                            {"m_Swing2Limit.limit", "float", 0x800},
                            {"m_Swing2Limit.bounciness", "float", 0x800},
                            {"m_Swing2Limit.spring", "float", 0x800},
                            {"m_Swing2Limit.damper", "float", 0x800}}));
    // Spring and fixed joints bypass the shared list, which includes an axis that neither of them
    // stores.
    ExpectStoredNodes(AddComponent<SpringJoint>(object), 1,
                      {{"m_ConnectedBody", "PPtr<Rigidbody>", 0x800},
                       {"m_Anchor", "Vector3f", 0x800 | 0x200000},
                       {"m_Spring", "float", 0x800},
                       {"m_Damper", "float", 0x800},
                       {"m_MinDistance", "float", 0x800},
                       {"m_MaxDistance", "float", 0x800}});
    ExpectStoredNodes(AddComponent<FixedJoint>(object), 1,
                      {{"m_ConnectedBody", "PPtr<Rigidbody>", 0x800}, {"m_BreakForce", "float", 0}});
    ExpectStoredNodes(AddComponent<ConfigurableJoint>(object), 1,
                      with({{"m_SecondaryAxis", "Vector3f", 0x200000},
                            {"m_XMotion", "int", 0},
                            {"m_LinearLimit", "SoftJointLimit", 0},
                            {"m_TargetPosition", "Vector3f", 0x200000},
                            {"m_TargetVelocity", "Vector3f", 0x200000},
                            {"m_XDrive.mode", "int", 0x800},
                            {"m_XDrive.maximumForce", "float", 0x800},
                            {"m_TargetRotation", "Quaternionf", 0x200000},
                            {"m_TargetRotation.w", "float", StoredNode::kInheritedFlags},
                            {"m_TargetAngularVelocity", "Vector3f", 0x200000},
                            {"m_RotationDriveMode", "int", 0},
                            {"m_SlerpDrive", "JointDrive", 0},
                            {"m_ProjectionDistance", "float", 0},
                            {"m_ConfiguredInWorldSpace", "bool", 0},
                            {"m_SwapBodies", "bool", 0}}));
}

TEST_F(JointTest, HingeLimitsReachTheKitOrderedClampedAndInRadians)
{
    // The first row has its limits the wrong way round: the kit gets -30 to 30, and the low end
    // takes the bounce 0.2 because it travels with the limit it was given for. In the others each
    // value beyond 360 degrees is clamped and logged once, so the last row logs twice.
    const struct
    {
        float min;
        float max;
        float low;
        float high;
        float lowBounce;
        int errors;
    } cases[] = {
        {30.0f, -30.0f, -30.0f, 30.0f, 0.2f, 0},
        {-400.0f, 10.0f, -360.0f, 10.0f, 0.1f, 1},
        {-400.0f, 400.0f, -360.0f, 360.0f, 0.1f, 2},
    };
    Rigidbody& body = MakeBody("Door", Vector3f(0.0f, 1.0f, 0.0f));
    HingeJoint& hinge = AddJoint<HingeJoint>(*body.GetGameObject());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.min);
        JointLimits limits;
        limits.min = c.min;
        limits.minBounce = 0.1f;
        limits.max = c.max;
        limits.maxBounce = 0.2f;
        // A new capture for each row, so the messages of earlier rows are not counted again.
        LogCapture capture;
        hinge.SetLimits(limits);
        EXPECT_EQ(capture.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees."),
                  c.errors);
        const PhysicsKit::RevoluteJointDesc desc = Revolute(hinge);
        // Degrees become radians: -30 / 360 * 2 * pi is about -0.524.
        EXPECT_FLOAT_EQ(desc.limit.low.value, c.low / 360.0f * 2.0f * kPi);
        EXPECT_FLOAT_EQ(desc.limit.high.value, c.high / 360.0f * 2.0f * kPi);
        EXPECT_EQ(desc.limit.low.restitution, c.lowBounce);
        // The component keeps the limit as given, neither swapped nor clamped.
        EXPECT_EQ(hinge.GetLimits().min, c.min);
    }
}

TEST_F(JointTest, HingeMotorsAndFlagsReachTheKit)
{
    Rigidbody& body = MakeBody("Wheel", Vector3f(0.0f, 1.0f, 0.0f));
    HingeJoint& hinge = AddJoint<HingeJoint>(*body.GetGameObject());
    JointMotor motor;
    motor.targetVelocity = 90.0f;
    motor.force = 10.0f;
    motor.freeSpin = 1;
    hinge.SetMotor(motor);
    // 90 degrees per second is a quarter turn, pi / 2 radians.
    EXPECT_EQ(Revolute(hinge).motor.velTarget, 1.5707964f);
    EXPECT_TRUE(Revolute(hinge).motor.freeSpin);
    motor.targetVelocity = 360.0f;
    hinge.SetMotor(motor);
    EXPECT_FLOAT_EQ(Revolute(hinge).motor.velTarget, 2.0f * kPi);
    // The motor goes again with the limits.
    static_cast<PhysicsKit::RevoluteJoint*>(hinge.GetPhysicsJoint())->SetMotor(PhysicsKit::MotorDesc());
    hinge.SetLimits(JointLimits());
    EXPECT_FLOAT_EQ(Revolute(hinge).motor.velTarget, 2.0f * kPi);

    hinge.SetUseLimits(true);
    hinge.SetUseSpring(true);
    // Limits and spring together give 5. Turning the motor on adds 2 and turning it off takes just
    // that away, so the three switches don't disturb each other.
    EXPECT_EQ(Revolute(hinge).flags, 5u);
    hinge.SetUseMotor(true);
    EXPECT_EQ(Revolute(hinge).flags, 7u);
    hinge.SetUseMotor(false);
    EXPECT_EQ(Revolute(hinge).flags, 5u);
    // Switching the motor off leaves its settings in the kit, including the force of 10.
    EXPECT_EQ(Revolute(hinge).motor.maxForce, 10.0f);

    JointSpring spring;
    spring.spring = 3.0f;
    spring.targetPosition = 180.0f;
    hinge.SetSpring(spring);
    EXPECT_FLOAT_EQ(Revolute(hinge).spring.targetValue, kPi);
}

TEST_F(JointTest, AHingeMotorTurnsTheBodyAndReportsItsAngleInDegrees)
{
    Rigidbody& body = MakeBody("Wheel", Vector3f(0.0f, 1.0f, 0.0f));
    body.SetUseGravity(false);
    // Drag would hold the wheel below the motor's speed.
    body.SetAngularDrag(0.0f);
    HingeJoint& hinge = AddJoint<HingeJoint>(*body.GetGameObject());
    JointMotor motor;
    motor.targetVelocity = 90.0f;
    motor.force = 50.0f;
    hinge.SetMotor(motor);
    hinge.SetUseMotor(true);
    FixedSteps(25);
    EXPECT_NEAR(hinge.GetVelocity(), 90.0f, 1.0f);
    // 25 steps are half a second, so 90 degrees per second turns the wheel by 45; the tolerance
    // leaves room for the start. The joint reports degrees, while the body's own angular velocity
    // is in radians, about the joint's default x axis.
    EXPECT_NEAR(hinge.GetAngle(), 45.0f, 3.0f);
    EXPECT_NEAR(body.GetAngularVelocity().x, kPi / 2.0f, 0.02f);
}

TEST_F(JointTest, SpringJointRangesReachTheKitOrdered)
{
    Rigidbody& body = MakeBody("Bob", Vector3f(0.0f, 3.0f, 0.0f));
    SpringJoint& spring = AddJoint<SpringJoint>(*body.GetGameObject());
    PhysicsKit::DistanceJointDesc desc = Distance(spring);
    EXPECT_EQ(desc.minDistance, 0.0f);
    EXPECT_EQ(desc.maxDistance, 0.5f);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_EQ(desc.spring.damper, 0.2f);
    EXPECT_EQ(desc.flags, 7u);

    // The greatest distance is still 0.5, so the range is now given as 1.0 to 0.5. The kit gets it
    // ordered as 0.5 to 1.0, while the getter returns the 1.0 that was set.
    spring.SetMinDistance(1.0f);
    desc = Distance(spring);
    EXPECT_EQ(desc.minDistance, 0.5f);
    EXPECT_EQ(desc.maxDistance, 1.0f);
    EXPECT_EQ(spring.GetMinDistance(), 1.0f);

    // Changing the spring sends the joint's values again but must not compute the frame anew, so
    // the anchor is compared exactly.
    const Vector3f frame = desc.localAnchor[1];
    spring.SetSpring(8.0f);
    desc = Distance(spring);
    EXPECT_EQ(desc.spring.spring, 8.0f);
    EXPECT_EQ(desc.minDistance, 0.5f);
    EXPECT_EQ(desc.localAnchor[1], frame);

    // A new joint takes the same ordered range.
    SpringJoint& fresh = AddComponent<SpringJoint>(*MakeBody("Fresh", Vector3f(4.0f, 3.0f, 0.0f)).GetGameObject());
    // Set before the wake, so the ordering is tested where the joint is built and not only where
    // it is refreshed.
    fresh.SetMinDistance(1.0f);
    fresh.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Distance(fresh).minDistance, 0.5f);
    EXPECT_EQ(Distance(fresh).maxDistance, 1.0f);
}

TEST_F(JointTest, ASpringJointLetsItsBodyDriftThenPullsIt)
{
    Rigidbody& body = MakeBody("Bob", Vector3f(0.0f, 3.0f, 0.0f));
    SpringJoint& spring = AddJoint<SpringJoint>(*body.GetGameObject());
    static_cast<void>(spring);
    body.SetVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    float lowest = 3.0f;
    for (int i = 0; i < 100; ++i)
    {
        // One step at a time over two seconds, because the body may already be rising again at the
        // end and only its lowest point matters.
        FixedSteps(1);
        lowest = std::min(lowest, body.GetPosition().y);
    }
    // Free within 0.5 of the anchor; then a soft spring of stiffness 2 against gravity, which
    // it holds about 4.9 further down and overshoots at most twice as far.
    EXPECT_LT(lowest, 2.0f);
    // About -7.81: the start at 3, less the free 0.5, twice the 4.905 at which gravity and the
    // spring balance, and 0.5 to spare.
    EXPECT_GT(lowest, 3.0f - 0.5f - 2.0f * 4.905f - 0.5f);

    // Equal distances hold the anchors at that distance, spring permitting.
    Rigidbody& held = MakeBody("Held", Vector3f(5.0f, 3.0f, 0.0f));
    held.SetUseGravity(false);
    SpringJoint& fixedLength = AddComponent<SpringJoint>(*held.GetGameObject());
    fixedLength.SetMinDistance(1.0f);
    fixedLength.SetMaxDistance(1.0f);
    // Otherwise the connected anchor would be worked out from the body's own position instead of
    // the point one unit above it.
    fixedLength.SetAutoConfigureConnectedAnchor(false);
    fixedLength.SetConnectedAnchor(Vector3f(5.0f, 4.0f, 0.0f));
    fixedLength.SetSpring(50.0f);
    fixedLength.SetDamper(10.0f);
    fixedLength.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Moved only after the joint is built, to 0.5 from the anchor. The spring then has to push the
    // body out to a distance of 1, and the damper lets it settle within the three seconds.
    held.SetPosition(Vector3f(5.0f, 3.5f, 0.0f));
    FixedSteps(150);
    EXPECT_NEAR(Magnitude(held.GetPosition() - Vector3f(5.0f, 4.0f, 0.0f)), 1.0f, 0.05f);
}

TEST_F(JointTest, CharacterJointLimitsAndTargetRotation)
{
    Rigidbody& body = MakeBody("Limb", Vector3f(0.0f, 2.0f, 0.0f));
    // Inactive before the joint is added, so no kit joint is built until the object is activated
    // below.
    body.GetGameObject()->SetActive(false);
    CharacterJoint& joint = AddComponent<CharacterJoint>(*body.GetGameObject());
    // Before the kit joint exists the target stays.
    joint.SetTargetRotation(Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(joint.GetPhysicsJoint(), nullptr);
    EXPECT_EQ(joint.GetTargetRotation(), Quaternionf::identity());
    // The quaternion holds half the angle, so this is a turn of 0.6 radians about y. Activation
    // builds the kit joint and takes the target rotation from the object's pose.
    TransformOf(*body.GetGameObject()).SetRotation(Quaternionf(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f)));
    body.GetGameObject()->SetActive(true);
    ASSERT_NE(joint.GetPhysicsJoint(), nullptr);
    EXPECT_NEAR(joint.GetTargetRotation().y, std::sin(0.3f), 1e-5f);
    EXPECT_NEAR(joint.GetTargetRotation().w, std::cos(0.3f), 1e-5f);

    PhysicsKit::D6JointDesc desc = D6(joint);
    // The limits a reset joint starts with: twist from -20 to 70 degrees, first swing 40 and
    // second swing 0, reaching the kit in radians.
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -20.0f / 360.0f * 2.0f * kPi);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 70.0f / 360.0f * 2.0f * kPi);
    EXPECT_FLOAT_EQ(desc.swing1Limit.value, 40.0f / 360.0f * 2.0f * kPi);
    EXPECT_EQ(desc.swing2Limit.value, 0.0f);
    EXPECT_EQ(desc.xMotion, PhysicsKit::kMotionLocked);
    EXPECT_EQ(desc.twistMotion, PhysicsKit::kMotionLimited);

    SoftJointLimit low;
    // Low is set above high on purpose. The kit gets 10 and 90 in order, and the bounciness of 0.3
    // moves to the high end together with its 90 degrees.
    low.limit = 90.0f;
    low.bounciness = 0.3f;
    SoftJointLimit high;
    high.limit = 10.0f;
    joint.SetLowTwistLimit(low);
    joint.SetHighTwistLimit(high);
    desc = D6(joint);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, 10.0f / 360.0f * 2.0f * kPi);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 90.0f / 360.0f * 2.0f * kPi);
    EXPECT_EQ(desc.twistLimit.high.restitution, 0.3f);

    // A quaternion of zero length has no direction to normalize, so identity is used.
    joint.SetTargetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(joint.GetTargetRotation(), Quaternionf::identity());
    JointDrive drive;
    drive.mode = 3;
    joint.SetRotationDrive(drive);
    EXPECT_EQ(joint.GetRotationDrive().mode, 3);

    // A swing axis along the axis still gives a frame.
    joint.SetSwingAxis(Vector3f(1.0f, 0.0f, 0.0f));
    desc = D6(joint);
    EXPECT_TRUE(IsUnitAndPerpendicular(desc.localAxis[0], desc.localNormal[0]));
}

TEST_F(JointTest, StoredCharacterLimitsAreClampedOnLoad)
{
    CharacterJoint& joint = AddComponent<CharacterJoint>(MakeGameObject("Limb"));
    SoftJointLimit twist;
    // Both values are out of range: a low twist of -200 must end up as -180 and a negative swing
    // as 0. The high twist was never set and comes back as its default of 70.
    twist.limit = -200.0f;
    SoftJointLimit swing;
    swing.limit = -5.0f;
    joint.SetLowTwistLimit(twist);
    joint.SetSwing1Limit(swing);
    CharacterJoint& loaded = MakeObject<CharacterJoint>();
    ReadObject(loaded, WriteObject(joint));
    loaded.CheckConsistency();
    EXPECT_EQ(loaded.GetLowTwistLimit().limit, -180.0f);
    EXPECT_EQ(loaded.GetSwing1Limit().limit, 0.0f);
    EXPECT_EQ(loaded.GetHighTwistLimit().limit, 70.0f);
}

TEST_F(JointTest, AFreshConfigurableJointConstrainsNothingAndALockedOneWelds)
{
    Rigidbody& free = MakeBody("Free", Vector3f(0.0f, 5.0f, 0.0f));
    ConfigurableJoint& loose = AddJoint<ConfigurableJoint>(*free.GetGameObject());
    PhysicsKit::D6JointDesc desc = D6(loose);
    // 2 is free motion, where a locked axis reads as 0, so the joint holds the body in no
    // direction.
    EXPECT_EQ(desc.xMotion, 2);
    EXPECT_EQ(desc.twistMotion, 2);
    EXPECT_EQ(desc.slerpDrive.driveType, 0);
    Rigidbody& locked = MakeBody("Locked", Vector3f(3.0f, 5.0f, 0.0f));
    ConfigurableJoint& weld = AddJoint<ConfigurableJoint>(*locked.GetGameObject());
    // Goes through pointers to the six motion setters, which together lock all linear and angular
    // axes.
    for (auto setter : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                        &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                        &ConfigurableJoint::SetAngularZMotion})
        (weld.*setter)(PhysicsKit::kMotionLocked);
    FixedSteps(25);
    // 25 steps are half a second, in which a free body falls by roughly 1.25 units, from 5 to
    // about 3.75.
    EXPECT_LT(free.GetPosition().y, 4.0f);
    EXPECT_NEAR(locked.GetPosition().y, 5.0f, 0.01f);
}

TEST_F(JointTest, ConfigurableSettingsReachTheKitAsGiven)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(*body.GetGameObject());
    SoftJointLimit low;
    low.limit = 60.0f;
    low.spring = 4.0f;
    SoftJointLimit high;
    // Below the low limit, so the kit gets the two exchanged, the spring of 4 moving with the 60
    // degrees, while the getters still return them as set.
    high.limit = -60.0f;
    joint.SetLowAngularXLimit(low);
    joint.SetHighAngularXLimit(high);
    joint.SetRotationDriveMode(kRotationDriveSlerp);
    joint.SetProjectionAngle(5.0f);
    // This motion, the drive mode 7 and the rotation of length 2 below all have to arrive
    // unchanged, without clamping or normalizing.
    joint.SetXMotion(static_cast<PhysicsKit::JointMotion>(5));
    JointDrive drive;
    drive.mode = 7;
    joint.SetSlerpDrive(drive);
    joint.SetTargetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    PhysicsKit::D6JointDesc desc = D6(joint);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -60.0f / 360.0f * 2.0f * kPi);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 60.0f / 360.0f * 2.0f * kPi);
    EXPECT_EQ(desc.twistLimit.high.spring, 4.0f);
    EXPECT_EQ(joint.GetLowAngularXLimit().limit, 60.0f);
    EXPECT_EQ(joint.GetHighAngularXLimit().limit, -60.0f);
    EXPECT_EQ(desc.flags, PhysicsKit::kD6SlerpDrive);
    // 5 degrees are about 0.0872665 radians.
    EXPECT_NEAR(desc.projectionAngle, 0.0872665f, 1e-7f);
    EXPECT_EQ(desc.xMotion, 5);
    EXPECT_EQ(desc.slerpDrive.driveType, 7);
    EXPECT_EQ(desc.driveOrientation, Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    joint.SetRotationDriveMode(kRotationDriveXAndYZ);
    joint.SetProjectionAngle(180.0f);
    desc = D6(joint);
    // Back in the other drive mode the slerp flag must be cleared, not just left as it was.
    EXPECT_EQ(desc.flags, 0u);
    EXPECT_FLOAT_EQ(desc.projectionAngle, kPi);
}

TEST_F(JointTest, ConfigurableRotationDrivesFollowTheDriveMode)
{
    for (const RotationDriveMode mode : {kRotationDriveXAndYZ, kRotationDriveSlerp})
    {
        SCOPED_TRACE(mode);
        Rigidbody& body = MakeBody("Driven", Vector3f(0.0f, 2.0f, 0.0f));
        body.SetUseGravity(false);
        ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(*body.GetGameObject());
        // With all three linear motions locked the body can only turn in place.
        joint.SetXMotion(PhysicsKit::kMotionLocked);
        joint.SetYMotion(PhysicsKit::kMotionLocked);
        joint.SetZMotion(PhysicsKit::kMotionLocked);
        JointDrive drive;
        drive.mode = 1;
        drive.positionSpring = 40.0f;
        drive.positionDamper = 8.0f;
        drive.maximumForce = FLT_MAX;
        // Only the drive the mode selects turns the body.
        if (mode == kRotationDriveXAndYZ)
            joint.SetAngularXDrive(drive);
        else
            joint.SetSlerpDrive(drive);
        joint.SetRotationDriveMode(mode);
        // Half the angle again: a turn of 0.5 radians about x, which 2 * atan2(x, w) recovers from
        // the body's rotation below.
        joint.SetTargetRotation(Quaternionf(std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f)));
        FixedSteps(150);
        const Quaternionf q = body.GetRotation();
        EXPECT_NEAR(2.0f * std::atan2(q.x, q.w), 0.5f, 0.05f);
        // Selects the drive that was left at its defaults. The target rotation is still set, so
        // the body staying at identity shows that the configured drive no longer acts.
        joint.SetRotationDriveMode(mode == kRotationDriveSlerp ? kRotationDriveXAndYZ : kRotationDriveSlerp);
        body.SetRotation(Quaternionf::identity());
        body.SetAngularVelocity(Vector3f(0.0f, 0.0f, 0.0f));
        FixedSteps(50);
        EXPECT_NEAR(body.GetRotation().x, 0.0f, 0.01f);
    }
}

TEST_F(JointTest, SwappingBodiesRebuildsTheJointWithActorsAndFramesExchanged)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& other = MakeBody("Other", Vector3f(2.0f, 5.0f, 0.0f));
    ConfigurableJoint& joint = AddComponent<ConfigurableJoint>(*body.GetGameObject());
    joint.SetConnectedBody(PPtr<Rigidbody>(&other));
    joint.SetAnchor(Vector3f(1.0f, 0.0f, 0.0f));
    joint.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // A copy of the frames before the swap, against which the exchanged ones are compared.
    const PhysicsKit::D6JointDesc before = D6(joint);
    EXPECT_EQ(before.actor[0], body.GetActor());

    joint.SetSwapBodies(true);
    PhysicsKit::D6JointDesc swapped = D6(joint);
    EXPECT_EQ(swapped.actor[0], other.GetActor());
    EXPECT_EQ(swapped.actor[1], body.GetActor());
    // Each anchor has to follow its actor: exchanging the actors alone would attach the joint at
    // the wrong points.
    EXPECT_TRUE(CompareApproximately(swapped.localAnchor[0], before.localAnchor[1], 1e-5f));
    EXPECT_TRUE(CompareApproximately(swapped.localAnchor[1], before.localAnchor[0], 1e-5f));

    // Set again to the same value it rebuilds, and a refresh keeps each frame on its actor.
    joint.SetSwapBodies(true);
    joint.SetLinearLimit(SoftJointLimit());
    swapped = D6(joint);
    EXPECT_TRUE(CompareApproximately(swapped.localAnchor[0], before.localAnchor[1], 1e-5f));
    // While swapped the joint's own body is the second actor, so its anchor has to go to index 1.
    // Writing it to index 0 would move the other body's anchor.
    joint.SetAnchor(Vector3f(1.0f, 0.0f, 0.0f));
    swapped = D6(joint);
    EXPECT_EQ(swapped.actor[1], body.GetActor());
    EXPECT_TRUE(CompareApproximately(swapped.localAnchor[1], before.localAnchor[0], 1e-5f));
}

TEST_F(JointTest, ARefreshLeavesABrokenJointAloneAndCreateReplacesIt)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& other = MakeBody("Other", Vector3f(2.0f, 5.0f, 0.0f));
    ConfigurableJoint& joint = AddComponent<ConfigurableJoint>(*body.GetGameObject());
    joint.SetConnectedBody(PPtr<Rigidbody>(&other));
    joint.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The connected body's actor goes: the kit joint is left broken.
    other.ReleaseActor(true);
    ASSERT_EQ(joint.GetPhysicsJoint()->GetState(), PhysicsKit::kJointBroken);
    // The setter stores the value, but the refresh passes over the broken kit joint, which
    // therefore still reads 2, free.
    joint.SetXMotion(PhysicsKit::kMotionLocked);
    EXPECT_EQ(D6(joint).xMotion, 2);
    // This setter builds the joint anew instead of refreshing it. The replacement is simulating
    // again and picks up the motion stored above, so it reads 0, locked.
    joint.SetConfiguredInWorldSpace(false);
    ASSERT_NE(joint.GetPhysicsJoint(), nullptr);
    EXPECT_EQ(joint.GetPhysicsJoint()->GetState(), PhysicsKit::kJointSimulating);
    EXPECT_EQ(D6(joint).xMotion, 0);
}

TEST_F(JointTest, AnInactiveConfigurableJointIsNotRebuilt)
{
    Rigidbody& body = MakeBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    ConfigurableJoint& joint = AddJoint<ConfigurableJoint>(*body.GetGameObject());
    body.GetGameObject()->SetActive(false);
    EXPECT_EQ(joint.GetPhysicsJoint(), nullptr);
    // On an active object this setter rebuilds the joint. Here the object is inactive, so there
    // must still be no kit joint afterwards, and the body must stay out of the main scene.
    joint.SetSwapBodies(true);
    EXPECT_EQ(joint.GetPhysicsJoint(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
}
