/*
 * Drives the physics module through the IPhysics interface that Seams::Get hands out and checks
 * the results on PhysicsKit objects, components and the manager. One tetrahedron mesh feeds the
 * cooking tests: it is cooked to a stream and turned into a kit mesh, or asked for its collision
 * meshes directly. What a test makes through the interface it also releases through it. The SDK's
 * live counts of meshes and height fields show whether a release took effect, so these tests need
 * the counts to be zero when they start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DynamicsFixture.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/HeightField.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class PhysicsModuleTest : public DynamicsFixture
{
protected:
    IPhysics& Physics()
    {
        IPhysics* physics = Seams::Get<IPhysics>();
        EXPECT_NE(physics, nullptr);
        return *physics;
    }
    Mesh& NewTetrahedron()
    {
        Mesh& mesh = MakeObject<Mesh>();
        // Four corners and twelve indices make four triangles. Each is wound so that its normal
        // points out of the solid: 0, 2, 1 gives -z for the face lying in the z = 0 plane.
        const std::vector<Vector3f> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const std::vector<uint16_t> indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
        mesh.SetVertices(points.data(), points.size());
        mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, kIndices16Bit);
        return mesh;
    }
};

TEST_F(PhysicsModuleTest, CookedStreamsBecomeKitMeshesOfEitherKind)
{
    Mesh& mesh = NewTetrahedron();
    for (const bool convex : {false, true})
    {
        MemoryStream* stream = Physics().CookToNewStream(mesh, convex);
        ASSERT_NE(stream, nullptr);
        // The read position is put at the end on purpose: creating the mesh has to work from the
        // stream's beginning wherever an earlier reader left it.
        stream->SetReadPosition(stream->GetSize());
        PhysicsKit::CollisionMesh* cooked = Physics().CreateCookedMesh(convex, *stream);
        ASSERT_NE(cooked, nullptr) << convex;
        if (convex)
        {
            // The downcast must match the flag the stream was cooked with, since both kinds come
            // back as the same base pointer.
            EXPECT_EQ(static_cast<PhysicsKit::ConvexMesh*>(cooked)->GetVertexCount(), 4u);
            Physics().ReleaseConvexMesh(cooked);
        }
        else
        {
            EXPECT_EQ(static_cast<PhysicsKit::TriangleMesh*>(cooked)->GetTriangleCount(), 4u);
            Physics().ReleaseTriangleMesh(cooked);
        }
        Physics().DeleteStream(stream);
    }
    // A null stream has to be accepted without effect.
    Physics().DeleteStream(nullptr);
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetTriangleMeshCount(), 0u);
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetConvexMeshCount(), 0u);
}

TEST_F(PhysicsModuleTest, AMeshAsksThePhysicsModuleForItsCollisionMeshes)
{
    Mesh& mesh = NewTetrahedron();
    void* triangles = mesh.GetTriangleCollisionMesh();
    ASSERT_NE(triangles, nullptr);
    // The second request must give the same pointer, so the mesh keeps what was cooked; the count
    // of 1 below confirms that no duplicate was made.
    EXPECT_EQ(mesh.GetTriangleCollisionMesh(), triangles);
    ASSERT_NE(mesh.GetConvexCollisionMesh(), nullptr);
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetTriangleMeshCount(), 1u);
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetConvexMeshCount(), 1u);

    Matrix4x4f moved;
    moved.SetScale(Vector3f(2, 2, 2));
    PhysicsKit::CollisionMesh* scaled = Physics().CookAndCreateMesh(mesh, false, moved, 1);
    ASSERT_NE(scaled, nullptr);
    // Point 1 is (1, 0, 0) in the source mesh, so a scale of 2 must bring its x to 2.
    EXPECT_EQ(static_cast<PhysicsKit::TriangleMesh*>(scaled)->GetPoints()[1].x, 2.0f);
    Physics().ReleaseTriangleMesh(scaled);
}

TEST_F(PhysicsModuleTest, RigidbodyStateIsWrittenAndReadInOneRecord)
{
    Rigidbody& body = AddComponent<Rigidbody>(MakeGameObject("Body"));
    RigidbodyState state;
    state.position = Vector3f(1, 2, 3);
    state.rotation = Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    state.velocity = Vector3f(4, 0, 0);
    state.angularVelocity = Vector3f(0, 0.5f, 0);
    Physics().SetRigidbodyState(body, state);

    RigidbodyState read;
    Physics().GetRigidbodyState(body, read);
    EXPECT_EQ(read.position, state.position);
    // The rotation, a quarter turn about y, is compared with a tolerance, while the vectors must
    // come back exactly.
    EXPECT_NEAR(read.rotation.y, state.rotation.y, 1e-6f);
    EXPECT_EQ(read.velocity, state.velocity);
    EXPECT_EQ(read.angularVelocity, state.angularVelocity);
    EXPECT_EQ(Physics().GetRigidbodyVelocity(body), state.velocity);
}

TEST_F(PhysicsModuleTest, GravityAndCapsuleHeightGoThroughTheirComponents)
{
    // Gravity is set on the manager and read through the module; the capsule height below goes the
    // other way.
    Manager().SetGravity(Vector3f(0, -3, 1));
    EXPECT_EQ(Physics().GetGravity(), Vector3f(0, -3, 1));
    CapsuleCollider& capsule = AddComponent<CapsuleCollider>(MakeGameObject("Capsule"));
    Physics().SetCapsuleColliderHeight(capsule, 7.5f);
    EXPECT_EQ(capsule.GetHeight(), 7.5f);
}
}

TEST_F(PhysicsModuleTest, HeightFieldsAreMadeAndReleasedThroughTheSDK)
{
    const PhysicsKit::HeightFieldSample samples[4] = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {4, 0, 0, 0, 0}};
    PhysicsKit::HeightFieldDesc desc;
    desc.rowCount = 2;
    desc.columnCount = 2;
    desc.sampleStrideBytes = sizeof(PhysicsKit::HeightFieldSample);
    desc.samples = samples;
    PhysicsKit::HeightField* const field = Physics().CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    // With two columns, row 1 and column 1 is sample 1 * 2 + 1 = 3, whose height is 4.
    EXPECT_EQ(field->GetSample(1, 1).height, 4);
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetHeightFieldCount(), 1u);
    Physics().ReleaseHeightField(field);
    Physics().ReleaseHeightField(nullptr);
    EXPECT_EQ(PhysicsKit::GetPhysicsSDK()->GetHeightFieldCount(), 0u);
}
