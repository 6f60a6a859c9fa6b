/*
 * Builds and tears down the SDK and scene for each test and supplies the helpers that add actors
 * and advance time.
 */
#include "KitFixture.h"

using namespace PhysicsKit;

void KitFixture::SetUp()
{
    m_SDK = CreatePhysicsSDK(kVersion, m_Allocator, m_Output, SDKDesc());
    ASSERT_NE(m_SDK, nullptr);
    SceneDesc desc;
    desc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_Scene = m_SDK->CreateScene(desc);
    m_Scene->SetTiming(1.0f, 8, kTimeStepVariable);
}

void KitFixture::TearDown()
{
    // Tests may leave actors and joints behind; the count below requires that releasing the SDK
    // also returns the blocks of the scene and its contents.
    ReleasePhysicsSDK(*m_SDK);
    EXPECT_EQ(m_Allocator.live, 0);
}

Actor& KitFixture::MakeStaticBox(const Vector3f& position, const Vector3f& halfExtents)
{
    BoxShapeDesc box;
    box.dimensions = halfExtents;
    ActorDesc desc;
    desc.globalPose.position = position;
    desc.shapes.push_back(&box);
    return *m_Scene->CreateActor(desc);
}

Actor& KitFixture::MakeBall(const Vector3f& position, float radius, float mass)
{
    SphereShapeDesc sphere;
    sphere.radius = radius;
    BodyDesc body;
    body.mass = mass;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    ActorDesc desc;
    desc.globalPose.position = position;
    desc.body = &body;
    desc.shapes.push_back(&sphere);
    Actor& actor = *m_Scene->CreateActor(desc);
    // Replaces the placeholder inertia of (1, 1, 1) with one derived from the sphere, given the
    // total mass and no density.
    actor.UpdateMassFromShapes(0.0f, mass);
    return actor;
}

void KitFixture::Step(float seconds, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        m_Scene->Simulate(seconds);
        m_Scene->FlushStream();
        // Passing true waits for the step to finish, so callers can read the new poses at once.
        m_Scene->FetchResults(kRigidBodyFinished, true);
    }
}
