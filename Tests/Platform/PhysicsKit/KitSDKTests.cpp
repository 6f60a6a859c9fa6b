#include "KitFixture.h"

#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Platform/PhysicsKit/HeightField.h"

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

TEST_F(KitFixture, AHeightFieldKeepsItsOwnCopyOfTheSamples)
{
    // Three rows of four samples, each followed by four bytes of something else.
    struct Padded
    {
        HeightFieldSample sample;
        uint32_t other;
    };
    std::vector<Padded> grid(12);
    for (uint32_t i = 0; i < grid.size(); ++i)
    {
        grid[i].sample = HeightFieldSample{static_cast<int16_t>(i * 10 - 30), static_cast<uint8_t>(i % 4), 1, 2, 0};
        grid[i].other = 0xFFFFFFFFu;
    }
    HeightFieldDesc desc;
    desc.rowCount = 3;
    desc.columnCount = 4;
    desc.sampleStrideBytes = sizeof(Padded);
    desc.samples = grid.data();
    desc.verticalExtent = -1000.0f;
    HeightField* field = m_SDK->CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    grid.clear();
    EXPECT_EQ(m_SDK->GetHeightFieldCount(), 1u);
    EXPECT_EQ(field->GetSample(0, 0).height, -30);
    EXPECT_EQ(field->GetSample(2, 3).height, 80);
    EXPECT_EQ(field->GetSample(1, 2).materialIndex0, 2);
    EXPECT_EQ(field->GetSample(1, 2).tessellationFlag, 1);
    EXPECT_EQ(field->GetVerticalExtent(), -1000.0f);
    btVector3 min;
    btVector3 max;
    field->GetBulletShape().getAabb(btTransform::getIdentity(), min, max);
    EXPECT_NEAR(max.x() - min.x(), 3.0f, 0.1f);
    EXPECT_NEAR(max.y() - min.y(), 110.0f, 0.1f);
    EXPECT_NEAR(max.z() - min.z(), 2.0f, 0.1f);
    m_SDK->ReleaseHeightField(*field);
    EXPECT_EQ(m_SDK->GetHeightFieldCount(), 0u);
}

TEST_F(KitFixture, AHeightFieldNeedsTwoByTwoSamples)
{
    const HeightFieldSample samples[4] = {};
    const struct
    {
        uint32_t rows;
        uint32_t columns;
        uint32_t stride;
        const void* samples;
    } cases[] = {{1, 4, 4, samples}, {2, 1, 4, samples}, {2, 2, 2, samples}, {2, 2, 4, nullptr}};
    for (const auto& c : cases)
    {
        HeightFieldDesc desc;
        desc.rowCount = c.rows;
        desc.columnCount = c.columns;
        desc.sampleStrideBytes = c.stride;
        desc.samples = c.samples;
        m_Output.errors.clear();
        EXPECT_EQ(m_SDK->CreateHeightField(desc), nullptr) << c.rows << "x" << c.columns;
        ASSERT_EQ(m_Output.errors.size(), 1u);
        EXPECT_NE(m_Output.errors[0].find("a height field needs 2 x 2 samples"), std::string::npos);
    }
    EXPECT_EQ(m_SDK->GetHeightFieldCount(), 0u);
}
