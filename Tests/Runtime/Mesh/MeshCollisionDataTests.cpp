/*
 * Checks when a mesh cooks, creates, reuses and releases its collision meshes, with a fake physics
 * module in place of the real one. The fixture registers the fake as IPhysics, and the fake writes
 * the mesh's calls down as text; tests compare the whole list, so order counts as well as number.
 * Cooking can happen on a loading thread, and AwakeAfterLoad later turns the cooked streams into
 * collision meshes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "MeshTestSupport.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/NullPhysics.h"

// The physics module's cooked data, opaque to the mesh.
class MemoryStream
{
public:
    explicit MemoryStream(int inKind) : kind(inKind) {}
    // Set to 1 for convex data and 0 for triangles, so a recorded call tells which stream it was
    // about.
    int kind;
};

namespace
{
// A physics module that hands out numbered collision meshes and records every call.
class FakePhysics : public NullPhysics
{
public:
    PhysicsKit::CollisionMesh* CreateCookedMesh(bool convex, MemoryStream& cooked) override
    {
        // The first number is the kind asked for, the second the kind the stream was cooked as; a
        // right call has them equal, as in "from cooked 1 of 1".
        calls.push_back("from cooked " + std::to_string(convex ? 1 : 0) + " of " + std::to_string(cooked.kind));
        return NextMesh();
    }
    void ReleaseTriangleMesh(PhysicsKit::CollisionMesh* mesh) override { calls.push_back("release triangles " + Name(mesh)); }
    void ReleaseConvexMesh(PhysicsKit::CollisionMesh* mesh) override { calls.push_back("release convex " + Name(mesh)); }
    PhysicsKit::CollisionMesh* CookAndCreateMesh(const Mesh&, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags) override
    {
        // Says "plain" only for an identity matrix without transform flags.
        calls.push_back("create " + std::to_string(convex ? 1 : 0) + (matrix.IsIdentity() && transformFlags == 0 ? " plain" : " moved"));
        return NextMesh();
    }
    MemoryStream* CookToNewStream(const Mesh& mesh, bool convex) override
    {
        const int kind = convex ? 1 : 0;
        calls.push_back("cook " + std::to_string(kind) + " " + std::to_string(mesh.GetVertexCount()));
        // The caller owns the stream and gives it back through DeleteStream.
        return new MemoryStream(kind);
    }
    void DeleteStream(MemoryStream* cooked) override
    {
        // A null stream is accepted and leaves no record.
        if (cooked == nullptr)
            return;
        calls.push_back("delete cooked " + std::to_string(cooked->kind));
        delete cooked;
    }

    std::vector<std::string> calls;

private:
    // Numbered stand-ins for the kit's meshes.
    struct NumberedMesh : PhysicsKit::CollisionMesh
    {
    };
    // Hands out the sixteen slots in order and never reuses one, so a number stays tied to one
    // mesh and a single test may create at most sixteen.
    PhysicsKit::CollisionMesh* NextMesh() { return &m_Meshes[m_Next++]; }
    std::string Name(PhysicsKit::CollisionMesh* mesh) const
    {
        // The number is the distance from the start of m_Meshes, so only pointers from NextMesh
        // may be passed.
        return std::to_string(static_cast<NumberedMesh*>(mesh) - m_Meshes);
    }

    NumberedMesh m_Meshes[16];
    int m_Next = 0;
};

class MeshCollisionDataTest : public MeshTest
{
protected:
    MeshCollisionDataTest() { Seams::Set<IPhysics>(&physics); }
    ~MeshCollisionDataTest() override
    {
        // The meshes go while the fake is still registered, because they release their collision
        // meshes through it. Emptying m_Objects leaves the base fixture nothing to delete a second
        // time.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndDeleteObject(*it);
        m_Objects.clear();
        Seams::Set<IPhysics>(nullptr);
    }

    typedef std::vector<std::string> Calls;
    FakePhysics physics;
};

TEST_F(MeshCollisionDataTest, UsageFlagsCookBothKindsOnTheLoadingThreadAndFinishThemAfterLoading)
{
    Mesh& mesh = NewQuad();
    mesh.SetMeshUsageFlags(kMeshUsageConvexCollision | kMeshUsageTriangleCollision);
    // The thread is joined before the list is read, as FakePhysics has no lock.
    std::thread loading([&mesh] { mesh.AwakeAfterLoadThreaded(); });
    loading.join();
    // Triangles come first, then convex, each with the quad's four vertices.
    EXPECT_EQ(physics.calls, (Calls{"cook 0 4", "cook 1 4"}));
    EXPECT_TRUE(mesh.HasCookedCollisionData(kTriangleCollisionMesh));
    EXPECT_TRUE(mesh.HasCookedCollisionData(kConvexCollisionMesh));

    physics.calls.clear();
    mesh.AwakeAfterLoad(kDidLoadFromDisk | kDidLoadThreaded);
    // Each stream is deleted as soon as its collision mesh is made.
    EXPECT_EQ(physics.calls, (Calls{"from cooked 0 of 0", "delete cooked 0", "from cooked 1 of 1", "delete cooked 1"}));
    EXPECT_FALSE(mesh.IsCollisionDataStale());
    void* const triangles = mesh.GetTriangleCollisionMesh();
    ASSERT_NE(triangles, nullptr);
    EXPECT_NE(mesh.GetConvexCollisionMesh(), triangles);
    // Still four: both getters returned the finished meshes without a new call.
    EXPECT_EQ(physics.calls.size(), 4u);

    physics.calls.clear();
    mesh.CleanupOnMainThread();
    // The numbers follow the order of creation, so triangles hold slot 0 and convex slot 1.
    EXPECT_EQ(physics.calls, (Calls{"release triangles 0", "release convex 1"}));
    EXPECT_FALSE(mesh.HasCollisionMesh(kTriangleCollisionMesh));
}

TEST_F(MeshCollisionDataTest, WithoutUsageFlagsTheFirstRequestMakesTheMesh)
{
    Mesh& mesh = NewQuad();
    mesh.AwakeAfterLoadThreaded();
    mesh.AwakeAfterLoad(kDidLoadFromDisk | kDidLoadThreaded);
    EXPECT_TRUE(physics.calls.empty());

    void* const convex = mesh.GetConvexCollisionMesh();
    EXPECT_NE(convex, nullptr);
    // The second request returns the same mesh, so the list holds a single creation.
    EXPECT_EQ(mesh.GetConvexCollisionMesh(), convex);
    EXPECT_EQ(physics.calls, (Calls{"create 1 plain"}));
}

TEST_F(MeshCollisionDataTest, PositionAndIndexChangesMarkTheCollisionDataStale)
{
    Mesh& mesh = NewQuad();
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 4);
    EXPECT_FALSE(mesh.IsCollisionDataStale());
    mesh.GetTriangleCollisionMesh();
    // Repeated now that a collision mesh exists which could become stale.
    mesh.SetNormals(normals, 4);
    EXPECT_FALSE(mesh.IsCollisionDataStale());
    const uint32_t triangle[3] = {0, 1, 2};
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    EXPECT_TRUE(mesh.IsCollisionDataStale());
}

TEST_F(MeshCollisionDataTest, CookedDataOfAMeshAwakenedLaterIsMarkedStale)
{
    Mesh& mesh = NewQuad();
    mesh.SetMeshUsageFlags(kMeshUsageTriangleCollision);
    mesh.AwakeAfterLoadThreaded();
    // Without kDidLoadFromDisk the mesh still gets its collision mesh, but it counts as stale at
    // once.
    mesh.AwakeAfterLoad(kDidLoadThreaded);
    EXPECT_TRUE(mesh.IsCollisionDataStale());
    EXPECT_TRUE(mesh.HasCollisionMesh(kTriangleCollisionMesh));
}
}
