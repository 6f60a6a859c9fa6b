#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DynamicsFixture.h"
#include "LogCapture.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/TransformTypes.h"

namespace
{

Matrix4x4f Identity()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

class MeshCookingTest : public DynamicsFixture
{
protected:
    Mesh& NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices, GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        Mesh& mesh = MakeObject<Mesh>();
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, kIndices16Bit);
        return mesh;
    }
    // The cooked triangle mesh of the stream, released with the fixture's SDK.
    static PhysicsKit::TriangleMesh* ReadBack(const MemoryStream& stream)
    {
        stream.SetReadPosition(0);
        return PhysicsKit::GetPhysicsSDK()->CreateTriangleMesh(stream);
    }
    static Vector3f FirstNormal(const PhysicsKit::TriangleMesh& mesh)
    {
        const int32_t* t = mesh.GetTriangles();
        const Vector3f* p = mesh.GetPoints();
        return Cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
    }
};

TEST_F(MeshCookingTest, BitIdenticalCornersAreWeldedBeforeCooking)
{
    Mesh& quad = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 2, 1, 3, 5, 4});
    dynamic_array<Vector3f> vertices(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray);
    dynamic_array<uint16_t> remap(kMemDynamicArray);
    ASSERT_TRUE(ExtractCollisionMesh(quad, vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 4u);
    ASSERT_EQ(indices.size(), 6u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.end()), (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
}

TEST_F(MeshCookingTest, StripsBecomeTrianglesWithoutTheirDegenerateWindows)
{
    Mesh& strip = NewMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1, 2, 3, 3, 4}, kPrimitiveTriangleStrip);
    dynamic_array<Vector3f> vertices(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray);
    dynamic_array<uint16_t> remap(kMemDynamicArray);
    ASSERT_TRUE(ExtractCollisionMesh(strip, vertices, indices, remap));
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.end()), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST_F(MeshCookingTest, OneTriangleIsCookedAsTwoIdenticalTriangles)
{
    Mesh& triangle = NewMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(CookMesh(triangle, false, Identity(), 0, stream));
    PhysicsKit::TriangleMesh* cooked = ReadBack(stream);
    ASSERT_NE(cooked, nullptr);
    ASSERT_EQ(cooked->GetTriangleCount(), 2u);
    EXPECT_EQ(std::memcmp(cooked->GetTriangles(), cooked->GetTriangles() + 3, 3 * sizeof(int32_t)), 0);
    PhysicsKit::GetPhysicsSDK()->ReleaseTriangleMesh(*cooked);
}

TEST_F(MeshCookingTest, AMirroringTransformKeepsTheFacesPointingOutwards)
{
    Mesh& quad = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-1, 1, 1));
    struct Case
    {
        uint32_t flags;
        float expectedNormalZ;
    };
    for (const Case c : {Case{0, 1.0f}, Case{TransformTypeOddNegativeScale, 1.0f}, Case{TransformTypeOddNegativeScale | 1, 1.0f}, Case{1, -1.0f}})
    {
        MemoryStream stream(nullptr, 0);
        ASSERT_TRUE(CookMesh(quad, false, mirror, c.flags, stream));
        PhysicsKit::TriangleMesh* cooked = ReadBack(stream);
        ASSERT_NE(cooked, nullptr);
        EXPECT_EQ(FirstNormal(*cooked).z, c.expectedNormalZ) << "flags " << c.flags;
        PhysicsKit::GetPhysicsSDK()->ReleaseTriangleMesh(*cooked);
    }
}

TEST_F(MeshCookingTest, MeshesWithoutUsableTrianglesCookNothing)
{
    struct Case
    {
        const char* name;
        GfxPrimitiveType topology;
        bool readable;
        const char* message;
    };
    const Case cases[] = {
        {"lines", kPrimitiveLines, true, "Failed to extract collision data: non-triangle mesh."},
        {"points", kPrimitivePoints, true, "Failed to extract collision data: non-triangle mesh."},
        {"not readable", kPrimitiveTriangles, false, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = NewMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2}, c.topology);
        mesh.SetSubMeshCount(2);
        mesh.SetIndices(std::vector<uint16_t>{0, 1, 2}.data(), 3, 1, kPrimitiveTriangles, kIndices16Bit);
        mesh.SetIsReadable(c.readable);
        LogCapture capture;
        MemoryStream stream(nullptr, 0);
        EXPECT_FALSE(CookMesh(mesh, false, Identity(), 0, stream)) << c.name;
        EXPECT_EQ(capture.Count(c.message), 1) << c.name;
        EXPECT_EQ(stream.GetSize(), 0u) << c.name;
    }
    Mesh& empty = MakeObject<Mesh>();
    LogCapture capture;
    MemoryStream stream(nullptr, 0);
    EXPECT_FALSE(CookMesh(empty, true, Identity(), 0, stream));
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(MeshCookingTest, HullsNeedFourPointsOffOnePlane)
{
    Mesh& cube = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
                         {0, 1, 2, 4, 5, 6, 7, 8, 3});
    MemoryStream* stream = CookToNewStream(cube, true);
    stream->SetReadPosition(0);
    PhysicsKit::ConvexMesh* hull = PhysicsKit::GetPhysicsSDK()->CreateConvexMesh(*stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetVertexCount(), 8u);
    PhysicsKit::GetPhysicsSDK()->ReleaseConvexMesh(*hull);
    TAMSO_DELETE(stream, kMemFile);

    Mesh& flat = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0}}, {0, 1, 2, 0, 2, 3, 4, 0, 1});
    LogCapture capture;
    MemoryStream refused(nullptr, 0);
    EXPECT_FALSE(CookMesh(flat, true, Identity(), 0, refused));
    EXPECT_EQ(refused.GetSize(), 0u);
    EXPECT_EQ(CookAndCreateConvexMesh(flat, Identity(), 0), nullptr);
}

TEST_F(MeshCookingTest, DamagedCookedDataIsRefused)
{
    Mesh& quad = NewMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    MemoryStream cooked(nullptr, 0);
    ASSERT_TRUE(CookMesh(quad, false, Identity(), 0, cooked));
    std::vector<uint8_t> bytes(cooked.GetData(), cooked.GetData() + cooked.GetSize());

    struct Case
    {
        const char* name;
        size_t length;
        size_t corruptAt;  // SIZE_MAX: none
        uint8_t value;
    };
    const Case cases[] = {
        {"truncated", bytes.size() - 1, SIZE_MAX, 0},
        {"header only", 8, SIZE_MAX, 0},
        {"other tag", bytes.size(), 0, 0x00},
        {"huge vertex count", bytes.size(), 11, 0x7F},
        {"index beyond the points", bytes.size(), bytes.size() - 4, 0x40},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + c.length);
        if (c.corruptAt != SIZE_MAX)
            damaged[c.corruptAt] = c.value;
        const MemoryStream stream(damaged.data(), static_cast<uint32_t>(damaged.size()));
        LogCapture capture;
        EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->CreateTriangleMesh(stream), nullptr) << c.name;
        EXPECT_NE(capture.Text(), "") << c.name;
    }
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetTriangleMeshCount(), 0u);

    PhysicsKit::TriangleMesh* mesh = CookAndCreateTriangleMesh(quad, Identity(), 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    EXPECT_EQ(mesh->GetTriangleCount(), 2u);
    PhysicsKit::GetPhysicsSDK()->ReleaseTriangleMesh(*mesh);
}
}
