/*
 * Checks the life of the SDK object and of what it creates: parameters, scenes, collision
 * skeletons, cooking and height fields. Only one SDK can exist at a time, so the tests that create
 * their own must release it before the next test runs, while the others use the one from the
 * fixture. A counting allocator shows that memory is taken through it and given back, and a
 * recording output shows that refused calls report an error. The height field tests compare the
 * stored samples with the heights and bounds seen by Bullet, which have to stay in step after
 * loading, reloading and partial replacement.
 */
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

// The third column lies outside the range of its parameter. The bounce threshold is a negative
// speed, so there the positive value is the refused one; the sleep limits are squared speeds,
// 0.0225 being 0.15 squared.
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

    // The refused attempt must leave nothing registered, or this call would count as a second SDK.
    SDK* sdk = CreatePhysicsSDK(kVersion, allocator, output, SDKDesc());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(GetPhysicsSDK(), sdk);
    EXPECT_EQ(CreatePhysicsSDK(kVersion, allocator, output, SDKDesc()), nullptr);
    EXPECT_EQ(output.errors.size(), 2u);
    ReleasePhysicsSDK(*sdk);
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    // The allocator is a local of the test, so the SDK has to return all its memory before it goes
    // out of scope.
    EXPECT_EQ(allocator.live, 0);
}

TEST(KitSDK, DescriptionWithWorkerThreadsIsRefused)
{
    CountingAllocator allocator;
    RecordingOutput output;
    SDKDesc desc;
    desc.workerThreadMask = 3;
    EXPECT_EQ(CreatePhysicsSDK(kVersion, allocator, output, desc), nullptr);
    // The description is checked before anything is allocated, so a refusal has nothing to undo.
    EXPECT_EQ(allocator.total, 0);
}

TEST_F(KitFixture, ParametersStartAtTheirDefaultsAndRefuseValuesOutOfRange)
{
    for (const ParameterCase& c : kParameterCases)
    {
        SCOPED_TRACE(c.parameter);
        EXPECT_FLOAT_EQ(m_SDK->GetParameter(c.parameter), c.defaultValue);
        EXPECT_FALSE(m_SDK->SetParameter(c.parameter, c.refused));
        // A refused value leaves the old one in force.
        EXPECT_FLOAT_EQ(m_SDK->GetParameter(c.parameter), c.defaultValue);
    }
    EXPECT_TRUE(m_SDK->SetParameter(kParameterBounceThreshold, -5.0f));
    EXPECT_FLOAT_EQ(m_SDK->GetParameter(kParameterBounceThreshold), -5.0f);
    // 5 names no parameter. Setting it fails and reading it gives 0, and the two calls together
    // add one error to the one from each table row, 9 in all.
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
    // The total counts allocations made so far and does not fall when memory is freed, so the
    // growth shows that Bullet's own requests pass through this allocator.
    EXPECT_GT(m_Allocator.total, before + 10);
    // Everything returns with the SDK: see TearDown.
}

TEST_F(KitFixture, ReleasingASkeletonTakesItFromItsShapes)
{
    const Vector3f points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 3 lies past the last of the three points, so the mesh is refused.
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
    // The shape still refers to the skeleton at this point. The release has to clear that
    // reference, or the shape would keep a dangling pointer.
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
    // The scene is not released by hand; it goes with the SDK, as the live count of 0 confirms.
    ReleasePhysicsSDK(*sdk);
    EXPECT_EQ(allocator.live, 0);
}

TEST(KitSDK, CookingNeedsAnSDK)
{
    RecordingOutput output;
    // Holds only while no SDK exists, so it depends on earlier tests having released theirs.
    EXPECT_FALSE(InitCooking(output));
    EXPECT_FALSE(IsCookingInitialized());
    EXPECT_EQ(output.errors.size(), 1u);
}

TEST_F(KitFixture, CookingStartsWithAnSDK)
{
    EXPECT_TRUE(InitCooking(m_Output));
    EXPECT_TRUE(IsCookingInitialized());
    // The cooking state is global, so it is closed here and does not leak into later tests.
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
        // Samples run row by row, so (r, c) is entry 4 r + c. Entry 11 at (2, 3) has height 110 -
        // 30 = 80, and entry 6 at (1, 2) has material 6 % 4 = 2.
        grid[i].sample = HeightFieldSample{static_cast<int16_t>(i * 10 - 30), static_cast<uint8_t>(i % 4), 1, 2, 0};
        // If the stride were ignored, this filler would be read as samples of height -1.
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
    // The source may go once the field exists; the reads below must be served from the field's own
    // copy.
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
    // Rows along x, columns along z.
    EXPECT_NEAR(max.x() - min.x(), 2.0f, 0.1f);
    // Three rows span 2 units and four columns span 3. The heights run from -30 to 80, a range of
    // 110, and the vertical extent of -1000 does not widen it.
    EXPECT_NEAR(max.y() - min.y(), 110.0f, 0.1f);
    EXPECT_NEAR(max.z() - min.z(), 3.0f, 0.1f);
    EXPECT_EQ(field->GetBulletHeight(1, 2), field->GetSample(1, 2).height);
    EXPECT_EQ(field->GetBulletHeight(2, 0), 50);
    m_SDK->ReleaseHeightField(*field);
    EXPECT_EQ(m_SDK->GetHeightFieldCount(), 0u);
}

namespace
{
// rows x columns samples, sample (r, c) of height 100 r + c and material r.
std::vector<HeightFieldSample> HeightGrid(uint32_t rows, uint32_t columns)
{
    std::vector<HeightFieldSample> grid;
    // A height tells where its sample came from, as long as there are fewer than 100 columns: 304
    // is row 3, column 4. Swapped rows and columns therefore show up at once.
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            grid.push_back(HeightFieldSample{static_cast<int16_t>(100 * r + c), static_cast<uint8_t>(r), 1, static_cast<uint8_t>(r), 0});
    return grid;
}

// The description only points into the grid, so the grid must stay alive and unchanged in size
// until the description has been loaded.
HeightFieldDesc GridDesc(const std::vector<HeightFieldSample>& grid, uint32_t rows, uint32_t columns)
{
    HeightFieldDesc desc;
    desc.rowCount = rows;
    desc.columnCount = columns;
    desc.sampleStrideBytes = sizeof(HeightFieldSample);
    desc.samples = grid.data();
    return desc;
}
}

TEST_F(KitFixture, AHeightFieldReloadsAtANewSizeAndKeepsItsOldSamplesWhenTheDescriptionIsRefused)
{
    const std::vector<HeightFieldSample> small = HeightGrid(2, 3);
    HeightField* field = m_SDK->CreateHeightField(GridDesc(small, 2, 3));
    ASSERT_NE(field, nullptr);
    const std::vector<HeightFieldSample> large = HeightGrid(4, 5);
    // Both dimensions grow, so the stored samples and the Bullet shape must be replaced together;
    // the checks below read both.
    ASSERT_TRUE(field->LoadFromDesc(GridDesc(large, 4, 5)));
    EXPECT_EQ(field->GetRowCount(), 4u);
    EXPECT_EQ(field->GetColumnCount(), 5u);
    EXPECT_EQ(field->GetSample(3, 4).height, 304);
    EXPECT_EQ(field->GetBulletHeight(3, 4), 304);
    btVector3 min;
    btVector3 max;
    field->GetBulletShape().getAabb(btTransform::getIdentity(), min, max);
    EXPECT_NEAR(max.x() - min.x(), 3.0f, 0.1f);
    EXPECT_NEAR(max.z() - min.z(), 4.0f, 0.1f);

    // Only the row count is wrong. The refusal has to come before the old samples are given up, so
    // that 201 can still be read at (2, 1).
    HeightFieldDesc refused = GridDesc(large, 1, 5);
    EXPECT_FALSE(field->LoadFromDesc(refused));
    EXPECT_EQ(m_Output.errors.size(), 1u);
    EXPECT_EQ(field->GetRowCount(), 4u);
    EXPECT_EQ(field->GetSample(2, 1).height, 201);
    m_SDK->ReleaseHeightField(*field);
}

TEST_F(KitFixture, AHeightFieldReplacesOnlyTheSamplesOfItsRegion)
{
    const std::vector<HeightFieldSample> grid = HeightGrid(4, 5);
    HeightField* field = m_SDK->CreateHeightField(GridDesc(grid, 4, 5));
    ASSERT_NE(field, nullptr);
    const btHeightfieldTerrainShape* const shape = &field->GetBulletShape();
    // Rows 1-2, columns 2-4, the source rows 4 samples apart.
    std::vector<HeightFieldSample> source(2 * 4, HeightFieldSample{-7, 5, 0, 6, 0});
    // Second source row, third column. With the region starting at (1, 2), this lands on field
    // sample (2, 4).
    source[1 * 4 + 2].height = 999;
    HeightFieldRegion region;
    region.firstRow = 1;
    region.firstColumn = 2;
    region.rowCount = 2;
    region.columnCount = 3;
    // The source rows are one sample wider than the region. The fourth sample of a row must be
    // skipped, or the second row would be read one place too early.
    region.rowStrideBytes = 4 * sizeof(HeightFieldSample);
    region.samples = source.data();
    ASSERT_TRUE(field->ReplaceSamples(region));
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 5; ++c)
        {
            SCOPED_TRACE(testing::Message() << r << ", " << c);
            // The region ends at column 4, the field's last, so the columns need no upper bound
            // here.
            const bool replaced = r >= 1 && r <= 2 && c >= 2;
            const int expected = !replaced ? int(100 * r + c) : (r == 2 && c == 4 ? 999 : -7);
            EXPECT_EQ(field->GetSample(r, c).height, expected);
            EXPECT_EQ(field->GetBulletHeight(r, c), expected);
            EXPECT_EQ(field->GetSample(r, c).materialIndex0, replaced ? 5u : r);
        }
    // The same Bullet shape, its range grown to the new heights.
    EXPECT_EQ(&field->GetBulletShape(), shape);
    btVector3 min;
    btVector3 max;
    field->GetBulletShape().getAabb(btTransform::getIdentity(), min, max);
    // The heights first ran from 0 to 304 and now run from -7 to 999, so the bounds have to be
    // computed anew at both ends.
    EXPECT_NEAR(max.y() - min.y(), 999.0f + 7.0f, 0.1f);

    // The regions leave a field of 4 rows and 5 columns in turn: rows 3 to 4, columns 4 to 5, a
    // start whose sum with the count wraps round to 1 in 32 bits, and five rows from the top. The
    // wrapped one would pass a check that only compares the sum with the row count.
    const struct
    {
        uint32_t firstRow, firstColumn, rows, columns;
    } outside[] = {{3, 0, 2, 1}, {0, 4, 1, 2}, {0xFFFFFFFFu, 0, 2, 1}, {0, 0, 5, 1}};
    for (const auto& c : outside)
    {
        HeightFieldRegion bad = region;
        bad.firstRow = c.firstRow;
        bad.firstColumn = c.firstColumn;
        bad.rowCount = c.rows;
        bad.columnCount = c.columns;
        // Cleared for each case, so the count of one belongs to that case alone.
        m_Output.errors.clear();
        EXPECT_FALSE(field->ReplaceSamples(bad));
        EXPECT_EQ(m_Output.errors.size(), 1u);
    }
    // Sample (3, 0) lies inside the field and in the first refused region. Its old height shows
    // that a refusal writes nothing, not even the part that would fit.
    EXPECT_EQ(field->GetSample(3, 0).height, 300);
    m_SDK->ReleaseHeightField(*field);
}

TEST_F(KitFixture, AHeightFieldNeedsTwoByTwoSamples)
{
    const HeightFieldSample samples[4] = {};
    // One thing is wrong in each case: a single row, a single column, a stride shorter than a
    // sample, and no samples. All four are answered with the same message.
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
    // A refused description leaves no half-built field in the SDK's count.
    EXPECT_EQ(m_SDK->GetHeightFieldCount(), 0u);
}
