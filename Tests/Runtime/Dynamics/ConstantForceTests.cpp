/*
 * Pushes bodies with ConstantForce over whole fixed steps and compares the speeds reached with
 * hand-computed ones. The fixture puts a time manager with a 0.02 second step into the context
 * beside the physics manager, so 50 steps make one second. FixedSteps first updates the
 * behaviours, which apply the push, and then simulates, so a push counts in the step that applies
 * it. The last two tests cover a push without a body and the stored form of the vectors.
 */
#include "DynamicsFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// Counted in the captured log, so it has to match the message logged at a step letter for letter.
constexpr const char* kNoBody = "ConstantForce requires a Rigidbody component, but non is present.";

class ConstantForceTest : public DynamicsFixture
{
protected:
    void SetUp() override
    {
        DynamicsFixture::SetUp();
        m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        // The expected speeds rest on this length: ten steps under one unit of force give mass 1 a
        // speed of 10 * 0.02 = 0.2.
        m_Time->SetFixedDeltaTime(0.02f);
    }
    void TearDown() override
    {
        // The slot is emptied before the deletion so that the context never holds a deleted
        // manager. The base then deletes the test's objects, whose destruction therefore runs
        // without a time manager.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        DynamicsFixture::TearDown();
    }
    // A body without gravity and drag, and its constant force.
    ConstantForce& MakePushed(const char* name)
    {
        // Gravity is left as the new body has it: the balloon test needs it, and tests that want
        // none call SetUseGravity(false) themselves.
        Tamso::GameObject& object = MakeGameObject(name, Vector3f(0.0f, 2.0f, 0.0f));
        AddComponent<SphereCollider>(object);
        Rigidbody& body = AddComponent<Rigidbody>(object);
        body.AwakeAfterLoad(kDefaultAwakeFromLoad);
        ConstantForce& push = AddComponent<ConstantForce>(object);
        push.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return push;
    }
    static Rigidbody& BodyOf(ConstantForce& push)
    {
        // The result is dereferenced unchecked, so the push's object must have a Rigidbody.
        return *static_cast<Rigidbody*>(push.GetGameObject()->QueryComponentDerivedFrom(ClassID(Rigidbody)));
    }
    // The behaviours' fixed pass, then the simulation, as the player's fixed step runs them.
    static void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Simulating first would leave the last push waiting for a later step, and ten rounds
            // would give about 0.18, outside the tolerance around 0.2.
            GetFixedBehaviourManager().Update();
            PhysicsManager::FixedUpdate();
        }
    }

private:
    TimeManager* m_Time = nullptr;
};
}

TEST_F(ConstantForceTest, AnUpwardForceAboveGravityLiftsTheBodySlowly)
{
    ConstantForce& push = MakePushed("Balloon");
    EXPECT_EQ(push.GetForce(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(push.GetRelativeTorque(), Vector3f(0.0f, 0.0f, 0.0f));
    push.SetForce(Vector3f(0.0f, 10.0f, 0.0f));
    FixedSteps(50);
    // One second at 10 - 9.81 units per second squared.
    EXPECT_NEAR(BodyOf(push).GetVelocity().y, 0.19f, 0.01f);
    EXPECT_GT(BodyOf(push).GetPosition().y, 2.0f);
}

TEST_F(ConstantForceTest, ARelativeForceFollowsTheBodyAsItTurns)
{
    ConstantForce& push = MakePushed("Rocket");
    Rigidbody& body = BodyOf(push);
    body.SetUseGravity(false);
    // A quarter turn about y: local z is world x.
    body.SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    push.SetRelativeForce(Vector3f(0.0f, 0.0f, 1.0f));
    FixedSteps(50);
    // A force of 1 for one second gives 1 along world x. Had the vector been taken in world space,
    // the speed would show up in z instead.
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 0.01f);
    EXPECT_NEAR(body.GetVelocity().z, 0.0f, 0.01f);
}

TEST_F(ConstantForceTest, DisablingStopsThePushAndEnablingResumesIt)
{
    ConstantForce& push = MakePushed("Pushed");
    Rigidbody& body = BodyOf(push);
    body.SetUseGravity(false);
    push.SetForce(Vector3f(1.0f, 0.0f, 0.0f));
    push.SetTorque(Vector3f(0.0f, 0.0f, 0.0f));
    FixedSteps(10);
    const float moving = body.GetVelocity().x;
    EXPECT_NEAR(moving, 0.2f, 0.005f);
    push.SetEnabled(false);
    FixedSteps(10);
    // With the push off and no gravity the body coasts, so it keeps the speed measured before
    // rather than slowing down.
    EXPECT_NEAR(body.GetVelocity().x, moving, 1e-5f);
    push.SetEnabled(true);
    FixedSteps(10);
    // Only the 20 enabled steps count: 20 * 0.02 = 0.4, where all 30 would give 0.6.
    EXPECT_NEAR(body.GetVelocity().x, 0.4f, 0.005f);
}

TEST_F(ConstantForceTest, WithoutARigidbodyEveryStepLogsAndTheBehaviourStaysEnabled)
{
    ConstantForce& push = AddComponent<ConstantForce>(MakeGameObject("Alone"));
    push.AwakeAfterLoad(kDefaultAwakeFromLoad);
    LogCapture capture;
    push.SetTorque(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(capture.Count(kNoBody), 0);
    FixedSteps(3);
    // One message for each step, not one for the first failure only.
    EXPECT_EQ(capture.Count(kNoBody), 3);
    EXPECT_TRUE(push.GetEnabled());
    EXPECT_EQ(push.GetTorque(), Vector3f(1.0f, 2.0f, 3.0f));
}

TEST_F(ConstantForceTest, TheFourVectorsAreStoredInOrder)
{
    ConstantForce& push = AddComponent<ConstantForce>(MakeGameObject("Stored"));
    EXPECT_EQ(FieldNames(push),
              (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Force", "m_RelativeForce", "m_Torque", "m_RelativeTorque"}));
    push.SetForce(Vector3f(1.0f, 2.0f, 3.0f));
    push.SetRelativeForce(Vector3f(4.0f, 5.0f, 6.0f));
    push.SetTorque(Vector3f(7.0f, 8.0f, 9.0f));
    push.SetRelativeTorque(Vector3f(1e30f, -0.0f, 12.0f));
    // Made without Reset and without a game object, so the vectors checked below come from the
    // written data.
    ConstantForce& loaded = MakeObject<ConstantForce>();
    ReadObject(loaded, WriteObject(push));
    EXPECT_EQ(loaded.GetForce(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(loaded.GetRelativeForce(), Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(loaded.GetTorque(), Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(loaded.GetRelativeTorque(), Vector3f(1e30f, -0.0f, 12.0f));
}
