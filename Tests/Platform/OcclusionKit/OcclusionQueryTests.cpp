#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "Platform/OcclusionKit/OcclusionQuery.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedBlock.h"

namespace
{
// A block of the size the kit asks for, aligned as it asks.
class QueryBlock
{
public:
    explicit QueryBlock(size_t size = OcclusionQuery::kBlockSize)
        : m_Size(size), m_Bytes(TAMSO_MALLOC_OWNED(uint8_t, kMemPVS, size, 16))
    {
    }
    void* Get() const { return m_Bytes.get(); }
    size_t Size() const { return m_Size; }

private:
    size_t m_Size;
    OwnedBlock<uint8_t> m_Bytes;
};

// Unit boxes along +z at the given depths, and two portals.
OcclusionDataPtr LoadRow(const std::vector<float>& depths)
{
    OcclusionDataDesc desc;
    for (size_t i = 0; i < depths.size(); ++i)
    {
        desc.objectUserIDs.push_back(static_cast<uint32_t>(i));
        desc.objectBoxes.push_back({Vector3f(-0.5f, -0.5f, depths[i] - 0.5f), Vector3f(0.5f, 0.5f, depths[i] + 0.5f)});
    }
    desc.portalUserIDs.push_back(10);
    desc.portalUserIDs.push_back(11);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    return OcclusionData::Load(bytes.data(), bytes.size());
}

// An orthographic view from the origin along +z: x and y in [-2, 2], depth 0..50.
OcclusionFrustum View()
{
    OcclusionFrustum frustum;
    Matrix4x4f& m = frustum.worldToClip;
    m.SetIdentity();
    m.Get(0, 0) = 0.5f;
    m.Get(1, 1) = 0.5f;
    m.Get(2, 2) = 2.0f / 50.0f;
    m.Get(2, 3) = -1.0f;
    return frustum;
}

class OcclusionQueryTest : public testing::Test
{
protected:
    void TearDown() override
    {
        OcclusionQuery::Destroy(query);
        data.reset();
    }
    void Build(const std::vector<float>& depths)
    {
        data = LoadRow(depths);
        ASSERT_NE(data, nullptr);
        query = OcclusionQuery::Create(block.Get(), block.Size(), *data);
        ASSERT_NE(query, nullptr);
    }
    std::vector<int> Visible() const
    {
        return std::vector<int>(query->GetVisibleObjects(), query->GetVisibleObjects() + query->GetVisibleObjectCount());
    }
    int Ask(const OcclusionFrustum& frustum) { return query->QueryCameraVisibility(frustum, *data, nullptr, 0, -1.0f, 0, 0, 1); }

    QueryBlock block;
    OcclusionDataPtr data;
    OcclusionQuery* query = nullptr;
};

TEST_F(OcclusionQueryTest, TheCameraQueryListsTheObjectsInsideTheView)
{
    Build({10, -10, 49, 60});
    ASSERT_EQ(Ask(View()), kOcclusionQueryAnswered);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 2}));

    OcclusionFrustum narrowed = View();
    narrowed.extraPlaneCount = 1;
    narrowed.extraPlanes[0] = Plane(Vector3f(0, 0, -1), 20.0f);  // z <= 20
    ASSERT_EQ(Ask(narrowed), kOcclusionQueryAnswered);
    EXPECT_EQ(Visible(), std::vector<int>{0});
}

TEST_F(OcclusionQueryTest, BoxesAndLightsAreTestedAgainstTheLastView)
{
    Build({10});
    ASSERT_EQ(Ask(View()), kOcclusionQueryAnswered);
    EXPECT_TRUE(query->IsBoxVisible(Vector3f(-1, -1, 5), Vector3f(1, 1, 6)));
    EXPECT_TRUE(query->IsBoxVisible(Vector3f(1.5f, 0, 5), Vector3f(3, 1, 6)));
    EXPECT_FALSE(query->IsBoxVisible(Vector3f(3, 0, 5), Vector3f(4, 1, 6)));
    EXPECT_FALSE(query->IsBoxVisible(Vector3f(0, 0, -6), Vector3f(1, 1, -5)));

    int lights[] = {4, 5, 6};
    const Vector4f spheres[] = {Vector4f(0, 0, 10, 1), Vector4f(0, 0, -10, 1), Vector4f(0, 0, -10, 11)};
    EXPECT_EQ(query->QueryLightVisibility(lights, 3, spheres), 2);
    EXPECT_EQ(lights[0], 4);
    EXPECT_EQ(lights[1], 6);
}

TEST_F(OcclusionQueryTest, UnanswerableViewsAreRefused)
{
    Build({10});
    OcclusionFrustum broken = View();
    broken.worldToClip.Get(0, 0) = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Ask(broken), kOcclusionQueryRefused);
    OcclusionFrustum tooMany = View();
    tooMany.extraPlaneCount = OcclusionFrustum::kMaxExtraPlanes + 1;
    EXPECT_EQ(Ask(tooMany), kOcclusionQueryRefused);

    // More objects than the block holds.
    std::vector<float> crowd(OcclusionQuery::kBlockSize / sizeof(int), 10.0f);
    OcclusionDataPtr crowded = LoadRow(crowd);
    QueryBlock other;
    OcclusionQuery* const full = OcclusionQuery::Create(other.Get(), other.Size(), *crowded);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->QueryCameraVisibility(View(), *crowded, nullptr, 0, -1.0f, 0, 0, 1), kOcclusionQueryRefused);
    OcclusionQuery::Destroy(full);
    crowded.reset();
}

TEST_F(OcclusionQueryTest, AQueryNeedsAWholeAlignedBlock)
{
    Build({10});
    QueryBlock small(OcclusionQuery::kBlockSize - 1);
    EXPECT_EQ(OcclusionQuery::Create(small.Get(), small.Size(), *data), nullptr);
    EXPECT_EQ(OcclusionQuery::Create(static_cast<char*>(block.Get()) + 4, block.Size() - 4, *data), nullptr);
}

TEST_F(OcclusionQueryTest, PortalBitsOpenAndCloseTheirPortals)
{
    Build({10});
    EXPECT_TRUE(query->IsPortalOpen(1));  // no state buffer: every portal open
    uint32_t bits = 0;
    query->SetPortalStates(&bits);
    EXPECT_FALSE(query->IsPortalOpen(0));
    bits = 2;
    EXPECT_FALSE(query->IsPortalOpen(0));
    EXPECT_TRUE(query->IsPortalOpen(1));
}

// Two cells along the view, the near one (z -1 .. 10) holding the camera and object 0, the far one
// (z 10 .. 30) object 1, joined by portal 0 at z 10; object 2 lies in no cell.
OcclusionDataPtr LoadTwoCells()
{
    OcclusionDataDesc desc;
    const float depths[] = {5.0f, 20.0f, 25.0f};
    const int32_t cells[] = {0, 1, kOcclusionNoCell};
    for (int i = 0; i < 3; ++i)
    {
        desc.objectUserIDs.push_back(static_cast<uint32_t>(i));
        desc.objectBoxes.push_back({Vector3f(-0.5f, -0.5f, depths[i] - 0.5f), Vector3f(0.5f, 0.5f, depths[i] + 0.5f)});
        desc.objectCells.push_back(cells[i]);
    }
    desc.cellBoxes.push_back({Vector3f(-5, -5, -1), Vector3f(5, 5, 10)});
    desc.cellBoxes.push_back({Vector3f(-5, -5, 10), Vector3f(5, 5, 30)});
    desc.portalUserIDs.push_back(10);
    OcclusionPortalShape door;
    door.box = {Vector3f(-1, -1, 10), Vector3f(1, 1, 10)};
    door.cells[0] = 0;
    door.cells[1] = 1;
    desc.portalShapes.push_back(door);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    return OcclusionData::Load(bytes.data(), bytes.size());
}

TEST_F(OcclusionQueryTest, AClosedPortalHidesTheCellBehindIt)
{
    data = LoadTwoCells();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetCellCount(), 2);
    query = OcclusionQuery::Create(block.Get(), block.Size(), *data);
    ASSERT_NE(query, nullptr);
    uint32_t bits = 1;
    query->SetPortalStates(&bits);
    ASSERT_EQ(Ask(View()), kOcclusionQueryAnswered);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
    bits = 0;
    ASSERT_EQ(Ask(View()), kOcclusionQueryAnswered);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 2})) << "closed: the far cell's object is hidden";
    bits = 1;
    ASSERT_EQ(Ask(View()), kOcclusionQueryAnswered);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2})) << "opened again";

    // From outside every cell the portals hide nothing.
    bits = 0;
    OcclusionFrustum outside = View();
    outside.cameraPosition = Vector3f(0, 0, -20);
    ASSERT_EQ(Ask(outside), kOcclusionQueryAnswered);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
}

TEST_F(OcclusionQueryTest, ShadowCastersAreEverythingUnlessNothingIsSeen)
{
    Build({10, 20});
    std::vector<uint8_t> scratch(OcclusionQuery::kShadowScratchSize);
    const OcclusionBox boxes[3] = {};
    int visibleStatic[] = {1};
    int casterStatic[2] = {-1, -1};
    int casterDynamic[3] = {-1, -1, -1};
    OcclusionShadowCasterQuery q;
    q.lightDirection = Vector3f(0, 1, 0);
    q.visibleStatic = visibleStatic;
    q.visibleStaticCount = 1;
    q.dynamicBoxes = boxes;
    q.dynamicBoxCount = 3;
    q.casterStatic = casterStatic;
    q.casterDynamic = casterDynamic;
    ASSERT_TRUE(query->QueryShadowCasters(scratch.data(), scratch.size(), q));
    EXPECT_EQ(q.casterStaticCount, 2);
    EXPECT_EQ(q.casterDynamicCount, 3);
    EXPECT_EQ(casterDynamic[2], 2);

    q.visibleStaticCount = 0;
    ASSERT_TRUE(query->QueryShadowCasters(scratch.data(), scratch.size(), q));
    EXPECT_EQ(q.casterStaticCount, 0);
    EXPECT_EQ(q.casterDynamicCount, 0);
    EXPECT_FALSE(query->QueryShadowCasters(scratch.data(), scratch.size() - 1, q));
}
}
