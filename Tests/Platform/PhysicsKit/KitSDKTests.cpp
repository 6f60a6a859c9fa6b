#include "KitFixture.h"

#include "Platform/PhysicsKit/CCDSkeleton.h"

using namespace PhysicsKit;

namespace
{
struct ParameterCase
{
    Parameter parameter;
    float defaultValue;
    float refused;
};

const ParameterCase kParameterCases[] = {
    {kParameterSkinWidth, 0.025f, -1.0f},
    {kParameterDefaultSleepLinearVelocitySquared, 0.0225f, -0.5f},
    {kParameterDefaultSleepAngularVelocitySquared, 0.0196f, -0.5f},
    {kParameterBounceThreshold, -2.0f, 1.0f},
    {kParameterMaxAngularVelocity, 7.0f, -7.0f},
    {kParameterContinuousCollision, 0.0f, 2.0f},
    {kParameterContinuousCollisionEpsilon, 0.01f, -0.01f},
    {kParameterRandomizeSolverOrder, 1.0f, 1.5f},
};
}

TEST(KitSDK, CreationRefusesAnotherVersionAndASecondSDK)
{
    CountingAllocator allocator;
    RecordingOutput output;
    EXPECT_EQ(CreatePhysicsSDK(0x03000000, allocator, output, SDKDesc()), nullptr);
    ASSERT_EQ(output.errors.size(), 1u);

    SDK* sdk = CreatePhysicsSDK(kVersion, allocator, output, SDKDesc());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(GetPhysicsSDK(), sdk);
    EXPECT_EQ(CreatePhysicsSDK(kVersion, allocator, output, SDKDesc()), nullptr);
    EXPECT_EQ(output.errors.size(), 2u);
    ReleasePhysicsSDK(*sdk);
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(allocator.live, 0);
}

TEST(KitSDK, DescriptionWithWorkerThreadsIsRefused)
{
    CountingAllocator allocator;
    RecordingOutput output;
    SDKDesc desc;
    desc.workerThreadMask = 3;
    EXPECT_EQ(CreatePhysicsSDK(kVersion, allocator, output, desc), nullptr);
    EXPECT_EQ(allocator.total, 0);
}

TEST_F(KitFixture, ParametersStartAtTheirDefaultsAndRefuseValuesOutOfRange)
{
    for (const ParameterCase& c : kParameterCases)
    {
        SCOPED_TRACE(c.parameter);
        EXPECT_FLOAT_EQ(m_SDK->GetParameter(c.parameter), c.defaultValue);
        EXPECT_FALSE(m_SDK->SetParameter(c.parameter, c.refused));
        EXPECT_FLOAT_EQ(m_SDK->GetParameter(c.parameter), c.defaultValue);
    }
    EXPECT_TRUE(m_SDK->SetParameter(kParameterBounceThreshold, -5.0f));
    EXPECT_FLOAT_EQ(m_SDK->GetParameter(kParameterBounceThreshold), -5.0f);
    EXPECT_FALSE(m_SDK->SetParameter(static_cast<Parameter>(5), 1.0f));
    EXPECT_EQ(m_SDK->GetParameter(static_cast<Parameter>(5)), 0.0f);
    EXPECT_EQ(m_Output.errors.size(), std::size(kParameterCases) + 1);
}

TEST_F(KitFixture, BulletMemoryComesFromTheSDKsAllocator)
{
    const int before = m_Allocator.total;
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    MakeBall(Vector3f(0.0f, 0.6f, 0.0f), 0.5f);
    Step(0.02f, 5);
    EXPECT_GT(m_Allocator.total, before + 10);
    // Everything returns with the SDK: see TearDown.
}

TEST_F(KitFixture, ReleasingASkeletonTakesItFromItsShapes)
{
    const Vector3f points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t badTriangle[] = {0, 1, 3};
    SimpleTriangleMesh mesh;
    mesh.points = points;
    mesh.pointCount = 3;
    mesh.triangles = badTriangle;
    mesh.triangleCount = 1;
    EXPECT_EQ(m_SDK->CreateCCDSkeleton(mesh), nullptr);

    const uint32_t triangle[] = {0, 1, 2};
    mesh.triangles = triangle;
    CCDSkeleton* skeleton = m_SDK->CreateCCDSkeleton(mesh);
    ASSERT_NE(skeleton, nullptr);
    Actor& ball = MakeBall(Vector3f(0.0f, 0.0f, 0.0f), 0.5f);
    ball.GetShapes()[0]->SetCCDSkeleton(skeleton);
    m_SDK->ReleaseCCDSkeleton(*skeleton);
    EXPECT_EQ(ball.GetShapes()[0]->GetCCDSkeleton(), nullptr);
    EXPECT_EQ(m_SDK->GetCCDSkeletonCount(), 0u);
}

TEST(KitSDK, SceneCountIsLimitedByTheDescription)
{
    CountingAllocator allocator;
    RecordingOutput output;
    SDKDesc desc;
    desc.maxSceneCount = 1;
    SDK* sdk = CreatePhysicsSDK(kVersion, allocator, output, desc);
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->CreateScene(SceneDesc()), nullptr);
    EXPECT_EQ(sdk->CreateScene(SceneDesc()), nullptr);
    ReleasePhysicsSDK(*sdk);
    EXPECT_EQ(allocator.live, 0);
}

TEST(KitSDK, CookingNeedsAnSDK)
{
    RecordingOutput output;
    EXPECT_FALSE(InitCooking(output));
    EXPECT_FALSE(IsCookingInitialized());
    EXPECT_EQ(output.errors.size(), 1u);
}

TEST_F(KitFixture, CookingStartsWithAnSDK)
{
    EXPECT_TRUE(InitCooking(m_Output));
    EXPECT_TRUE(IsCookingInitialized());
    CloseCooking();
    EXPECT_FALSE(IsCookingInitialized());
}
