/*
 * Checks how the friction and restitution values of two materials are combined, how a scene
 * numbers its materials, and how those values show up in simulated motion. The combining function
 * is called directly, while the rest goes through the fixture's scene. The simulation tests load
 * new values into material 0 before they build their actors, add a second material by index where
 * two surfaces must differ, run a few steps and then compare speeds or positions.
 */
#include "KitFixture.h"

#include <cmath>

#include "Platform/PhysicsKit/PhysicsMaterial.h"

using namespace PhysicsKit;

namespace
{
struct CombineCase
{
    CombineMode a;
    CombineMode b;
    float expected;  // for 0.2 and 0.6
};

// Of two different modes the larger wins: average < minimum < multiply < maximum.
const CombineCase kCombineCases[] = {
    {kCombineAverage, kCombineAverage, 0.4f},   {kCombineAverage, kCombineMinimum, 0.2f},
    {kCombineMultiply, kCombineMinimum, 0.12f}, {kCombineAverage, kCombineMultiply, 0.12f},
    {kCombineMaximum, kCombineMinimum, 0.6f},   {kCombineMultiply, kCombineMaximum, 0.6f},
};

Quaternionf SlopeRotation(float degrees)
{
    return AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), degrees * 3.14159265f / 180.0f);
}
}

TEST(KitMaterialCombine, TheLargerModeCombinesBothValues)
{
    for (const CombineCase& c : kCombineCases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        // The pair is tried in both orders, since the result must not depend on which shape comes
        // first. Multiply against minimum gives 0.2 x 0.6 = 0.12, where minimum would have given
        // 0.2.
        EXPECT_NEAR(CombineMaterialValues(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);
        EXPECT_NEAR(CombineMaterialValues(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f);
    }
    // A negative result is raised to zero: the maximum of -1 and -2 is -1, yet 0 comes back.
    EXPECT_EQ(CombineMaterialValues(-1.0f, kCombineMaximum, -2.0f, kCombineAverage), 0.0f);
}

TEST_F(KitFixture, MaterialIndicesAreReusedAndMaterialZeroStays)
{
    MaterialDesc desc;
    Material* first = m_Scene->CreateMaterial(desc);
    Material* second = m_Scene->CreateMaterial(desc);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->GetMaterialIndex(), 1);
    EXPECT_EQ(second->GetMaterialIndex(), 2);
    m_Scene->ReleaseMaterial(*first);
    EXPECT_EQ(m_Scene->GetMaterialFromIndex(1), nullptr);
    // The lowest freed index is handed out again, so an index kept after its material was released
    // can come to mean a different material.
    EXPECT_EQ(m_Scene->CreateMaterial(desc)->GetMaterialIndex(), 1);

    m_Scene->ReleaseMaterial(*m_Scene->GetMaterialFromIndex(0));
    EXPECT_NE(m_Scene->GetMaterialFromIndex(0), nullptr);
    desc.dynamicFriction = NAN;
    EXPECT_EQ(m_Scene->CreateMaterial(desc), nullptr);
    // One error is for the refused release of material 0, the other for the NaN friction. The
    // three materials left are 0, 2 and the new 1.
    EXPECT_EQ(m_Output.errors.size(), 2u);
    EXPECT_EQ(m_Scene->GetMaterialCount(), 3u);
}

TEST_F(KitFixture, RestitutionBouncesOnlyAboveTheBounceThreshold)
{
    MaterialDesc bouncy;
    bouncy.restitution = 0.8f;
    m_Scene->GetMaterialFromIndex(0)->LoadFromDesc(bouncy);
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    // The ball's underside starts 0.02 above the floor. At speed 5 it covers 0.1 in a step and at
    // 1.5 it covers 0.03, so both balls arrive within the first step.
    Actor& fast = MakeBall(Vector3f(0.0f, 0.52f, 0.0f), 0.5f);
    fast.SetLinearVelocity(Vector3f(0.0f, -5.0f, 0.0f));
    Actor& slow = MakeBall(Vector3f(3.0f, 0.52f, 0.0f), 0.5f);
    slow.SetLinearVelocity(Vector3f(0.0f, -1.5f, 0.0f));
    Step(0.02f, 2);
    // A full bounce would return 0.8 x 5 = 4. The slow ball stays under the default threshold of
    // 2, so its restitution is not applied.
    EXPECT_GT(fast.GetLinearVelocity().y, 3.0f);
    EXPECT_LT(slow.GetLinearVelocity().y, 0.5f);
}

TEST_F(KitFixture, FrictionHoldsABoxOnASlopeUnlessTheMaterialDisablesIt)
{
    MaterialDesc grippy;
    grippy.staticFriction = 0.9f;
    grippy.dynamicFriction = 0.9f;
    m_Scene->GetMaterialFromIndex(0)->LoadFromDesc(grippy);
    // The friction values stay at 0.9, so the flag alone makes the second box slide.
    grippy.flags = kMaterialFlagDisableFriction;
    Material& slippery = *m_Scene->CreateMaterial(grippy);

    BoxShapeDesc slope;
    slope.dimensions = Vector3f(10.0f, 0.5f, 10.0f);
    ActorDesc slopeDesc;
    slopeDesc.globalPose.rotation = SlopeRotation(20.0f);
    slopeDesc.shapes.push_back(&slope);
    m_Scene->CreateActor(slopeDesc);

    const auto makeBox = [&](float z, uint16_t material) -> Actor& {
        BoxShapeDesc box;
        box.dimensions = Vector3f(0.25f, 0.25f, 0.25f);
        box.materialIndex = material;
        BodyDesc body;
        body.mass = 1.0f;
        body.massSpaceInertia = Vector3f(0.05f, 0.05f, 0.05f);
        ActorDesc desc;
        desc.body = &body;
        desc.globalPose.rotation = SlopeRotation(20.0f);
        // The offset is turned with the slope. Along the slope's normal, 0.5 + 0.25 would just
        // touch, so 0.74 starts the box 0.01 deep and in contact.
        desc.globalPose.position = RotateVectorByQuat(SlopeRotation(20.0f), Vector3f(0.0f, 0.74f, z));
        desc.shapes.push_back(&box);
        return *m_Scene->CreateActor(desc);
    };
    Actor& held = makeBox(-2.0f, 0);
    Actor& sliding = makeBox(2.0f, slippery.GetMaterialIndex());
    const Vector3f heldStart = held.GetGlobalPosition();
    const Vector3f slidingStart = sliding.GetGlobalPosition();
    Step(0.02f, 50);
    // Friction holds while its coefficient exceeds the tangent of the slope angle, and tan 20
    // degrees is about 0.36, well below 0.9.
    EXPECT_LT(Magnitude(held.GetGlobalPosition() - heldStart), 0.05f);
    EXPECT_GT(Magnitude(sliding.GetGlobalPosition() - slidingStart), 1.0f);
}

TEST_F(KitFixture, AnisotropicFrictionHoldsAcrossItsDirectionAndLetsGoAlongIt)
{
    MaterialDesc ridged;
    ridged.staticFriction = ridged.dynamicFriction = 1.0f;
    // The V values act along dirOfAnisotropy, here x, and the plain ones across it.
    ridged.staticFrictionV = ridged.dynamicFrictionV = 0.0f;
    ridged.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    ridged.flags = kMaterialFlagAnisotropic;
    // With the floor's friction of 1, the minimum leaves 0 along x and 1 along z. An average would
    // leave 0.5 along x and brake the box that should glide.
    ridged.frictionCombineMode = kCombineMinimum;
    Material& material = *m_Scene->CreateMaterial(ridged);
    MaterialDesc plain;
    plain.staticFriction = plain.dynamicFriction = 1.0f;
    m_Scene->GetMaterialFromIndex(0)->LoadFromDesc(plain);
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(20.0f, 0.5f, 20.0f));

    BoxShapeDesc box;
    box.dimensions = Vector3f(0.25f, 0.25f, 0.25f);
    box.materialIndex = material.GetMaterialIndex();
    BodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(0.05f, 0.05f, 0.05f);
    ActorDesc desc;
    desc.body = &body;
    desc.globalPose.position = Vector3f(0.0f, 0.25f, 0.0f);
    desc.shapes.push_back(&box);
    Actor& along = *m_Scene->CreateActor(desc);
    desc.globalPose.position = Vector3f(0.0f, 0.25f, 5.0f);
    Actor& across = *m_Scene->CreateActor(desc);
    // Lets both boxes settle on the floor before they are given their speed.
    Step(0.02f, 5);
    along.SetLinearVelocity(Vector3f(3.0f, 0.0f, 0.0f));
    across.SetLinearVelocity(Vector3f(0.0f, 0.0f, 3.0f));
    Step(0.02f, 10);
    EXPECT_GT(along.GetLinearVelocity().x, 2.5f);
    EXPECT_LT(across.GetLinearVelocity().z, 1.5f);
}
