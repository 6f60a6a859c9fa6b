/*
 * Checks how a MeshCollider gets, shares, rebuilds and releases the cooked mesh behind its shape,
 * and how that shape serves ray hits, body mass and rolling contacts. Helpers build small meshes
 * and attach colliders; the tests then change the scale, mesh, flags or enabled state and look at
 * the shape, the built mesh ID and the SDK's count of triangle meshes. An unscaled collider uses
 * the cooked mesh held by its Mesh, a scaled one cooks a private copy. The order of calls matters:
 * settings made before a shape exists are just stored, later ones rebuild it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DynamicsFixture.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Bindings/Physics/DynamicsCalls.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/Seam.h"

namespace
{

// Scenes over a unit floor mesh: the square from (-1, 0, -1) to (1, 0, 1) in two triangles,
// with texture coordinates of the square's corners in set 0.
class MeshColliderTest : public DynamicsFixture
{
protected:
    // Face 0 is the half of the square where x is at least z, face 1 the other half. Both wind so
    // that their normals point up, towards the rays the tests cast down.
    Mesh& NewFloorMesh()
    {
        const std::vector<Vector3f> positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const std::vector<uint16_t> indices = {0, 2, 1, 0, 3, 2};
        Mesh& mesh = MakeObject<Mesh>();
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetUv(0, uv.data(), uv.size());
        mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, kIndices16Bit);
        return mesh;
    }

    MeshCollider& MakeFloor(Mesh& mesh, const Vector3f& position = Vector3f(0, 0, 0))
    {
        MeshCollider& collider = AddComponent<MeshCollider>(MakeGameObject("Floor", position));
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        return collider;
    }

    // A collider the fixture does not delete, for tests that destroy it themselves.
    MeshCollider& MakeUntrackedFloor(Mesh& mesh)
    {
        MeshCollider& collider = *static_cast<MeshCollider*>(
            Object::Produce(ClassID(MeshCollider), 0, kMemBaseObject, kCreateObjectDefault));
        collider.Reset();
        MakeGameObject("Floor").AddComponentInternal(&collider);
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        return collider;
    }

    // A closed box, so that its hull has volume.
    Mesh& NewBoxMesh()
    {
        const std::vector<Vector3f> corners = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                               {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        const std::vector<uint16_t> faces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                             2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
        Mesh& box = MakeObject<Mesh>();
        box.SetVertices(corners.data(), corners.size());
        box.SetIndices(faces.data(), static_cast<uint32_t>(faces.size()), 0, kPrimitiveTriangles, kIndices16Bit);
        return box;
    }

    // Counts the triangle meshes of the whole SDK, not those of one collider, so the exact numbers
    // in the tests hold only if nothing cooked earlier is still alive.
    static uint32_t TriangleMeshCount() { return PhysicsKit::GetPhysicsSDK()->GetTriangleMeshCount(); }

    // A hit on any collider in any layer counts, at any distance below the start, so a test must
    // choose a point with nothing else under it.
    static bool RayDownHits(const Vector3f& from)
    {
        RaycastHit hit;
        return GetPhysicsManager().Raycast(Ray(from, Vector3f(0, -1, 0)), INFINITY, hit, ~0u);
    }
};
}

TEST_F(MeshColliderTest, UnscaledCollidersOfOneMeshShareItsCookedMesh)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& first = MakeUntrackedFloor(mesh);
    MeshCollider& second = MakeFloor(mesh);
    ASSERT_NE(first.GetShape(), nullptr);
    ASSERT_NE(second.GetShape(), nullptr);
    EXPECT_TRUE(first.UsesSharedKitMesh());
    EXPECT_TRUE(second.UsesSharedKitMesh());
    EXPECT_EQ(first.GetShape()->GetTriangleMesh(), second.GetShape()->GetTriangleMesh());
    EXPECT_EQ(first.GetShape()->GetTriangleMesh(), mesh.GetTriangleCollisionMesh());
    EXPECT_EQ(TriangleMeshCount(), 1u);

    // The first collider goes while the second still uses the shared mesh. The count stays 1 and
    // the ray still hits, so the destroyed collider has not taken the mesh with it.
    DestroyObjectWithChecks(&first);
    ASSERT_NE(second.GetShape(), nullptr);
    EXPECT_EQ(TriangleMeshCount(), 1u);
    EXPECT_TRUE(RayDownHits(Vector3f(0.5f, 1.0f, 0.25f)));
}

TEST_F(MeshColliderTest, AScaledColliderCooksItsOwnMeshAndReleasesItOnTheNextScale)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& floor = MakeFloor(mesh);
    Transform& transform = TransformOf(*floor.GetGameObject());
    // The floor reaches x = 1 unscaled, 2 at scale 2 and 3 at scale 3, so the rays at 1.5 and 2.5
    // tell which size the shape has.
    EXPECT_FALSE(RayDownHits(Vector3f(1.5f, 1.0f, 0.0f)));

    transform.SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_NE(floor.GetShape(), nullptr);
    EXPECT_FALSE(floor.UsesSharedKitMesh());
    const PhysicsKit::TriangleMesh* const twice = floor.GetShape()->GetTriangleMesh();
    EXPECT_NE(twice, mesh.GetTriangleCollisionMesh());
    EXPECT_EQ(TriangleMeshCount(), 2u);  // the shared one and the private one
    EXPECT_TRUE(RayDownHits(Vector3f(1.5f, 1.0f, 0.0f)));
    EXPECT_FALSE(RayDownHits(Vector3f(2.5f, 1.0f, 0.0f)));

    transform.SetLocalScale(Vector3f(3, 3, 3));
    ASSERT_NE(floor.GetShape(), nullptr);
    EXPECT_FALSE(floor.UsesSharedKitMesh());
    // Still two: the mesh cooked for scale 3 has replaced the one for scale 2. Without that
    // release the count would be 3.
    EXPECT_EQ(TriangleMeshCount(), 2u);
    EXPECT_TRUE(RayDownHits(Vector3f(2.5f, 1.0f, 0.0f)));

    transform.SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(floor.UsesSharedKitMesh());
    EXPECT_EQ(TriangleMeshCount(), 1u);
}

TEST_F(MeshColliderTest, TheMeshTheShapeWasBuiltFromIsNotBuiltAgain)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& floor = MakeFloor(mesh);
    const PhysicsKit::Shape* const shape = floor.GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(floor.GetBuiltMeshID(), mesh.GetInstanceID());
    // Assigning the mesh the shape was built from leaves the very same shape in place. A different
    // mesh changes the built mesh ID, and an empty reference sets it back to 0.
    floor.SetSharedMesh(PPtr<Mesh>(&mesh));
    EXPECT_EQ(floor.GetShape(), shape);

    Mesh& other = NewFloorMesh();
    floor.SetSharedMesh(PPtr<Mesh>(&other));
    EXPECT_EQ(floor.GetBuiltMeshID(), other.GetInstanceID());
    EXPECT_EQ(floor.GetShape()->GetTriangleMesh(), other.GetTriangleCollisionMesh());
    floor.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(floor.GetShape(), nullptr);
    EXPECT_EQ(floor.GetBuiltMeshID(), 0);
}

TEST_F(MeshColliderTest, WithoutAShapeSettingsAreOnlyStored)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& floor = AddComponent<MeshCollider>(MakeGameObject("Floor"));
    // Disabling comes before the mesh is set, so the later calls find no shape to rebuild and
    // neither kind of mesh is cooked.
    floor.SetEnabled(false);
    floor.SetSharedMesh(PPtr<Mesh>(&mesh));
    floor.SetConvex(true);
    EXPECT_EQ(floor.GetShape(), nullptr);
    EXPECT_EQ(floor.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    EXPECT_TRUE(floor.GetConvex());
    floor.SetConvex(false);
    EXPECT_FALSE(mesh.HasCollisionMesh(kTriangleCollisionMesh));
    EXPECT_FALSE(mesh.HasCollisionMesh(kConvexCollisionMesh));

    // Enabling builds the shape from the settings as they now stand. Convex was turned on and off
    // again in the meantime, so no hull is cooked.
    floor.SetEnabled(true);
    ASSERT_NE(floor.GetShape(), nullptr);
    EXPECT_EQ(floor.GetShape()->GetType(), PhysicsKit::ShapeType::kTriangleMesh);
    EXPECT_FALSE(mesh.HasCollisionMesh(kConvexCollisionMesh));
}

TEST_F(MeshColliderTest, ConvexAndSmoothSettingsRebuildAnExistingShape)
{
    Mesh& box = NewBoxMesh();
    MeshCollider& collider = MakeFloor(box);
    ASSERT_EQ(collider.GetShape()->GetType(), PhysicsKit::ShapeType::kTriangleMesh);

    collider.SetConvex(true);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->GetType(), PhysicsKit::ShapeType::kConvex);
    EXPECT_EQ(collider.GetShape()->GetConvexMesh(), box.GetConvexCollisionMesh());

    // Convex goes off first because the edge information checked below is read from a triangle
    // mesh, which a hull shape does not have.
    collider.SetConvex(false);
    collider.SetSmoothSphereCollisions(true);
    ASSERT_EQ(collider.GetShape()->GetType(), PhysicsKit::ShapeType::kTriangleMesh);
    EXPECT_EQ(collider.GetShape()->GetMeshFlags(), PhysicsKit::kMeshShapeSmoothSphereCollisions);
    EXPECT_TRUE(collider.GetShape()->GetTriangleMesh()->HasInternalEdgeInfo());
}

TEST_F(MeshColliderTest, LoadedSettingsThatDisagreeWithTheShapeRebuildIt)
{
    Mesh& box = NewBoxMesh();
    MeshCollider& saved = MakeFloor(box);
    saved.SetConvex(true);
    saved.SetSmoothSphereCollisions(true);
    const std::vector<uint8_t> bytes = WriteObject(saved);

    MeshCollider& loaded = MakeFloor(NewBoxMesh());
    ASSERT_EQ(loaded.GetShape()->GetType(), PhysicsKit::ShapeType::kTriangleMesh);
    // The bytes carry a reference to the first box, so once the awake call has run, the built mesh
    // ID and the hull must be that box's, not those of the mesh given to MakeFloor.
    ReadObject(loaded, bytes);
    loaded.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(loaded.GetShape(), nullptr);
    EXPECT_EQ(loaded.GetShape()->GetType(), PhysicsKit::ShapeType::kConvex);
    EXPECT_EQ(loaded.GetShape()->GetMeshFlags(), PhysicsKit::kMeshShapeSmoothSphereCollisions);
    EXPECT_EQ(loaded.GetBuiltMeshID(), box.GetInstanceID());
    EXPECT_EQ(loaded.GetShape()->GetConvexMesh(), box.GetConvexCollisionMesh());
}

TEST_F(MeshColliderTest, AMeshWithoutTrianglesGivesNoShapeUntilATransformChangeFindsSome)
{
    const std::vector<Vector3f> positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
    const std::vector<uint16_t> triangle = {0, 2, 1};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(positions.data(), positions.size());
    MeshCollider& floor = MakeFloor(mesh);
    EXPECT_EQ(floor.GetShape(), nullptr);
    // The mesh is recorded as built even though it gave no shape, so the ID alone does not tell
    // whether a shape exists.
    EXPECT_EQ(floor.GetBuiltMeshID(), mesh.GetInstanceID());

    // Giving the mesh triangles does not reach the collider by itself; the shape stays null until
    // the move below makes it try again.
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit);
    EXPECT_EQ(floor.GetShape(), nullptr);
    TransformOf(*floor.GetGameObject()).SetPosition(Vector3f(0, 1, 0));
    ASSERT_NE(floor.GetShape(), nullptr);
    EXPECT_TRUE(RayDownHits(Vector3f(0.5f, 2.0f, -0.5f)));
}

TEST_F(MeshColliderTest, ALineMeshCooksNothingAndLeavesNoPrivateMesh)
{
    const std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const std::vector<uint16_t> points = {0, 1, 2};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(positions.data(), positions.size());
    // Points form no triangles, so there is nothing to cook although the mesh has both vertices
    // and indices.
    mesh.SetIndices(points.data(), 3, 0, kPrimitivePoints, kIndices16Bit);
    Tamso::GameObject& holder = MakeGameObject("Scaled");
    // Scaling before the mesh is set sends the collider down the private cooking path; the count
    // of 0 below shows that a failed attempt leaves nothing behind.
    TransformOf(holder).SetLocalScale(Vector3f(2, 2, 2));
    MeshCollider& collider = AddComponent<MeshCollider>(holder);
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(TriangleMeshCount(), 0u);
}

TEST_F(MeshColliderTest, ResetClearsTheFlagsAndKeepsTheMesh)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& floor = MakeFloor(mesh);
    floor.SetSmoothSphereCollisions(true);
    floor.SetConvex(true);
    // This object has no MeshFilter, so Reset finds no mesh to take and keeps the one assigned,
    // while both flags go back to false.
    floor.Reset();
    EXPECT_FALSE(floor.GetConvex());
    EXPECT_FALSE(floor.GetSmoothSphereCollisions());
    EXPECT_EQ(floor.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
}

TEST_F(MeshColliderTest, ResetOnAnObjectWithAMeshFilterTakesItsMeshAndBuildsTheShape)
{
    Mesh& mesh = NewFloorMesh();
    Tamso::GameObject& floor = MakeGameObject("Floor", Vector3f(0, 0, 0));
    AddComponent<MeshFilter>(floor).SetSharedMesh(PPtr<Mesh>(&mesh));
    MeshCollider& collider = AddComponent<MeshCollider>(floor);
    // The filter must be on the object before this call: Reset takes the mesh from it, and the
    // collider itself gets no SetSharedMesh.
    collider.Reset();
    EXPECT_EQ(collider.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    EXPECT_NE(collider.GetShape(), nullptr);
}

TEST_F(MeshColliderTest, DeletingTheMeshReleasesTheShape)
{
    // Produced directly instead of through MakeObject, because the test deletes this mesh itself
    // and the fixture must not delete it again.
    Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<Vector3f> positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
    const std::vector<uint16_t> triangle = {0, 2, 1};
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit);
    MeshCollider& floor = MakeFloor(mesh);
    ASSERT_NE(floor.GetShape(), nullptr);
    DestroyAndDeleteObject(&mesh);
    EXPECT_EQ(floor.GetShape(), nullptr);
    EXPECT_EQ(TriangleMeshCount(), 0u);
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 0u);
}

TEST_F(MeshColliderTest, ABodyMovedUnderAnotherKeepsTheCookedMesh)
{
    Mesh& mesh = NewFloorMesh();
    Tamso::GameObject& holder = MakeGameObject("Holder");
    TransformOf(holder).SetLocalScale(Vector3f(2, 2, 2));
    AddComponent<Rigidbody>(holder).SetIsKinematic(true);
    Tamso::GameObject& child = MakeChild(holder, "Child", Vector3f(0, 0, 0));
    MeshCollider& collider = AddComponent<MeshCollider>(child);
    // The child inherits the holder's scale of 2, so its mesh is cooked privately. The unscaled
    // shared mesh is not needed, which is why the count below is 1 and not 2.
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(collider.GetShape(), nullptr);
    const PhysicsKit::TriangleMesh* const cooked = collider.GetShape()->GetTriangleMesh();
    // The scale has not changed, so the new shape can take over the mesh already cooked. Cooking
    // afresh would show as a different pointer.
    collider.RecreateShape();
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->GetTriangleMesh(), cooked);
    EXPECT_EQ(TriangleMeshCount(), 1u);
}

TEST_F(MeshColliderTest, TheModuleAnswersForTheMeshAndTheMaterial)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& floor = MakeFloor(mesh);
    PhysicMaterial& ice = MakeObject<PhysicMaterial>();
    ice.Reset();
    ice.AwakeAfterLoad(kDefaultAwakeFromLoad);
    floor.SetMaterial(PPtr<PhysicMaterial>(&ice));
    EXPECT_EQ(Seams::Get<IPhysics>()->GetMeshColliderMesh(floor), mesh.GetInstanceID());
    EXPECT_EQ(Seams::Get<IPhysics>()->GetColliderMaterial(floor), ice.GetInstanceID());
}

TEST_F(MeshColliderTest, FieldsFollowTheColliderBase)
{
    Mesh& mesh = NewFloorMesh();
    const std::vector<std::string> fields = FieldNames(MakeFloor(mesh));
    // Guards the step back of three from the end below, which would leave the range of a shorter
    // list.
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(fields.end() - 3, fields.end()),
              (std::vector<std::string>{"m_SmoothSphereCollisions", "m_Convex", "m_Mesh"}));
}

TEST_F(MeshColliderTest, RayHitsNameTheirTriangleAndItsTextureCoordinate)
{
    Mesh& mesh = NewFloorMesh();
    // The offset of 10 separates world from local positions: world x = 10.5 used as a local one
    // would give a coordinate of 5.75 instead of 0.75.
    MeshCollider& floor = MakeFloor(mesh, Vector3f(10, 0, 0));
    const struct
    {
        Vector3f point;
        uint32_t face;
    } cases[] = {{{10.5f, 0, -0.5f}, 1}, {{9.5f, 0, 0.5f}, 1}, {{10.25f, 0, -0.75f}, 0}, {{9.0f, 0, -1.0f}, 0}};
    for (const auto& c : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(GetPhysicsManager().Raycast(Ray(c.point + Vector3f(0, 1, 0), Vector3f(0, -1, 0)), INFINITY, hit, ~0u));
        EXPECT_EQ(hit.collider, &floor);
        uint32_t corners[3];
        ASSERT_TRUE(mesh.GetTriangle(hit.faceIndex, corners));
        // The square's texture coordinates are its corners' x and z mapped onto 0..1.
        const Vector2f expected((c.point.x - 10.0f + 1.0f) * 0.5f, (c.point.z + 1.0f) * 0.5f);
        // For the point (10.5, 0, -0.5) the expected pair is ((0.5 + 1) / 2, (-0.5 + 1) / 2) =
        // (0.75, 0.25). The result is computed in floats from the hit, hence the tolerance.
        const Vector2f coordinate = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, static_cast<int>(hit.faceIndex), 0);
        EXPECT_NEAR(coordinate.x, expected.x, 1e-4f) << c.point.x << " " << c.point.z;
        EXPECT_NEAR(coordinate.y, expected.y, 1e-4f) << c.point.x << " " << c.point.z;
        // Without a second set, set 1 reads the first.
        EXPECT_EQ(CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, static_cast<int>(hit.faceIndex), 1), coordinate);
    }
}

TEST_F(MeshColliderTest, OtherCollidersAndMissingFacesHaveNoTextureCoordinate)
{
    Mesh& mesh = NewFloorMesh();
    MeshCollider& floor = MakeFloor(mesh);
    BoxCollider& box = AddComponent<BoxCollider>(MakeGameObject("Box", Vector3f(5, 0, 0)));
    const Vector2f none(0, 0);
    EXPECT_EQ(CalculateRaycastTexCoord(&box, Vector2f(0.25f, 0.25f), Vector3f(0, 0, 0), 0, 0), none);
    EXPECT_EQ(CalculateRaycastTexCoord(nullptr, Vector2f(0.25f, 0.25f), Vector3f(0, 0, 0), 0, 0), none);
    // The floor has faces 0 and 1, so 2 is the first index past the end. It and the negative index
    // must both give zero.
    EXPECT_EQ(CalculateRaycastTexCoord(&floor, Vector2f(0.25f, 0.25f), Vector3f(0, 0, 0), 2, 0), none);
    EXPECT_EQ(CalculateRaycastTexCoord(&floor, Vector2f(0.25f, 0.25f), Vector3f(0, 0, 0), -1, 0), none);

    // A second set is read when asked for.
    const std::vector<Vector2f> second = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    // All four corners hold (5, 5), so any blend within a triangle is (5, 5) too. Set 0 stays
    // within 0..1 and cannot produce it.
    mesh.SetUv(1, second.data(), second.size());
    EXPECT_EQ(CalculateRaycastTexCoord(&floor, Vector2f(0.25f, 0.25f), Vector3f(0, 0, 0), 0, 1), Vector2f(5, 5));
    EXPECT_NE(CalculateRaycastTexCoord(&floor, Vector2f(0.25f, 0.25f), Vector3f(0, 0, 0), 0, 0), Vector2f(5, 5));
}

TEST_F(MeshColliderTest, AConvexHullGivesItsBodyTheMassOfItsSolid)
{
    // A box of half extents (1, 0.5, 2) centred 1 above the mesh's origin.
    std::vector<Vector3f> corners;
    // Each bit of i picks a side: bit 0 for x, bit 1 for y, bit 2 for z. For example, i = 5 gives
    // (1, 0.5, 2).
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1.0f : -1.0f, 1.0f + ((i & 2) ? 0.5f : -0.5f), (i & 4) ? 2.0f : -2.0f);
    const std::vector<uint16_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(corners.data(), corners.size());
    mesh.SetIndices(faces.data(), static_cast<uint32_t>(faces.size()), 0, kPrimitiveTriangles, kIndices16Bit);
    Tamso::GameObject& crate = MakeGameObject("Crate");
    Rigidbody& body = AddComponent<Rigidbody>(crate);
    body.SetMass(2.0f);
    MeshCollider& collider = AddComponent<MeshCollider>(crate);
    // Convex is set before the mesh, so the first shape built is already the hull.
    collider.SetConvex(true);
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(collider.GetShape(), nullptr);
    ASSERT_EQ(collider.GetShape()->GetType(), PhysicsKit::ShapeType::kConvex);
    EXPECT_TRUE(CompareApproximately(body.GetCenterOfMass(), Vector3f(0, 1, 0), 1e-5f));
    Vector3f inertia = body.GetInertiaTensor();
    std::vector<float> principal = {inertia.x, inertia.y, inertia.z};
    // Sorting makes the check independent of the order of the axes. With a = 1, b = 0.5 and c = 2
    // the sums of two squares are 1.25, 4.25 and 5, in rising order.
    std::sort(principal.begin(), principal.end());
    // m / 3 (b^2 + c^2) and its kin for half extents a, b, c.
    EXPECT_NEAR(principal[0], 2.0f / 3.0f * 1.25f, 1e-4f);
    EXPECT_NEAR(principal[1], 2.0f / 3.0f * 4.25f, 1e-4f);
    EXPECT_NEAR(principal[2], 2.0f / 3.0f * 5.0f, 1e-4f);
}

TEST_F(MeshColliderTest, SmoothSphereCollisionsKeepABallFromHoppingAtTriangleEdges)
{
    // A floor of 1 x 1 cells of two triangles each, 20 cells along x.
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    for (int x = 0; x <= 20; ++x)
        for (int z = 0; z <= 2; ++z)
            positions.emplace_back(static_cast<float>(x) - 2.0f, 0.0f, static_cast<float>(z) - 1.0f);
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 2; ++z)
        {
            // Vertices run three to a column, so a + 1 is the next one in z and a + 3 the next in
            // x. Cell x = 1, z = 0 has a = 3, b = 6 and the triangles (3, 4, 6) and (6, 4, 7).
            const uint16_t a = static_cast<uint16_t>(x * 3 + z);
            const uint16_t b = static_cast<uint16_t>(a + 3);
            indices.insert(indices.end(), {a, static_cast<uint16_t>(a + 1), b, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1)});
        }
    // The fastest upward or downward speed of a ball rolling across the floor, rough then smooth.
    float highest[2] = {0.0f, 0.0f};
    // The flag also serves as a number: it picks slot 0 or 1 of the results and lifts the second
    // floor and ball by 10, clear of the first pair, which is still in the scene.
    for (const bool smooth : {false, true})
    {
        Mesh& mesh = MakeObject<Mesh>();
        mesh.SetVertices(positions.data(), positions.size());
        mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, kIndices16Bit);
        MeshCollider& floor = MakeFloor(mesh, Vector3f(0, static_cast<float>(smooth) * 10.0f, 0));
        floor.SetSmoothSphereCollisions(smooth);
        // The centre starts one radius above the floor, so the ball touches it without a drop. At
        // z = 0 it rolls along the line where the two rows of cells meet.
        Tamso::GameObject& ball = MakeGameObject("Ball", Vector3f(0, static_cast<float>(smooth) * 10.0f + 0.25f, 0));
        AddComponent<SphereCollider>(ball).SetRadius(0.25f);
        Rigidbody& body = AddComponent<Rigidbody>(ball);
        // Ten steps let the contact settle before any speed is recorded, so the start does not
        // count as a hop.
        Step(0.02f, 10);
        body.SetVelocity(Vector3f(12, 0, 0));
        // 60 steps of 0.02 are 1.2 seconds; at speed 12 the ball covers about 14.4 from x = 0,
        // short of the floor's end at x = 18.
        for (int i = 0; i < 60; ++i)
        {
            Step(0.02f);
            highest[smooth] = std::max(highest[smooth], std::fabs(body.GetVelocity().y));
        }
        // A ball caught on an edge could show little vertical speed, so it must also have
        // travelled.
        EXPECT_GT(body.GetPosition().x, 5.0f) << smooth;
    }
    EXPECT_LT(highest[1], 0.5f);
    // Ties the result to the setting: if smoothing changed nothing, the two speeds would be alike
    // and this would fail.
    EXPECT_GT(highest[0], 3.0f * highest[1]);
}
