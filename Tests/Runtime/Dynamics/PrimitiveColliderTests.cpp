/*
 * Checks how the box, sphere and capsule colliders turn their local settings and the transform's
 * scale into physics shapes, and how collider fields are stored. The case tables at the top feed
 * loops that build a fresh object per row, set its scale, add the collider and then compare both
 * the collider's computed size and the shape's own. Later tests cover fitting to a mesh, the
 * skeletons used for continuous collision, and the names, order, bytes and type tree of the stored
 * fields. Objects come from the fixture's helpers, and expected numbers are written out instead of
 * being recomputed with the runtime's formulas.
 */
#include "DynamicsFixture.h"

#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/ComponentAddRemove.h"

namespace
{
struct BoxCase
{
    Vector3f size;
    Vector3f scale;
    // Half of size times scale per axis, without sign: 6 * 0.5 / 2 = 1.5 on z in the first row,
    // and 4 * -1 / 2 gives 2 on y.
    Vector3f extents;
};

// The second row shows that a negative size is mirrored to a positive extent and that a zero size
// stays exactly 0. Boxes have no smallest extent, unlike the round shapes below.
const BoxCase kBoxCases[] = {
    {{2, 4, 6}, {1, -1, 0.5f}, {1, 2, 1.5f}},
    {{-2, 0, 1}, {1, 1, 1}, {1, 0, 0.5f}},
};

struct SphereCase
{
    float radius;
    Vector3f scale;
    // The absolute radius times the largest absolute scale component, but at least 1e-5: 0.5 * 3 =
    // 1.5, 0.5 * 0 is raised to 1e-5, and -2 * 1 gives 2.
    float globalRadius;
};

const SphereCase kSphereCases[] = {
    {0.5f, {1, 3, 2}, 1.5f},
    {0.5f, {0, 0, 0}, 1e-5f},
    {-2.0f, {1, -1, 1}, 2.0f},
};

struct CapsuleCase
{
    float radius;
    float height;
    int direction;
    Vector3f scale;
    // The radius times the larger of the X and Z scales, whatever the direction: 0.5 * 4 = 2 in
    // the third row, 0.5 * 3 = 1.5 in the fourth.
    float globalRadius;
    // The length of the straight part only: height times Y scale, less twice the global radius,
    // and at least 1e-5. The fourth row gives 4 * 2 - 2 * 1.5 = 5, although its direction is 2.
    // The third gives 1 - 4 = -3, which is raised to 1e-5.
    float globalHeight;
};

const CapsuleCase kCapsuleCases[] = {
    {0.5f, 1.0f, 1, {1, 1, 1}, 0.5f, 1e-5f},
    {0.5f, 3.0f, 1, {1, 1, 1}, 0.5f, 2.0f},
    {0.5f, 1.0f, 0, {4, 1, 1}, 2.0f, 1e-5f},
    {0.5f, 4.0f, 2, {1, 2, 3}, 1.5f, 5.0f},
};

// Compares a skeleton with literal points and indices, element by element and in order, so the
// same surface with another point numbering or triangle winding fails. The comparison is exact,
// which works because the callers' coordinates are all exactly representable as floats.
void ExpectSkeleton(const PhysicsKit::CCDSkeleton& skeleton, const std::vector<Vector3f>& points,
                    const std::vector<uint32_t>& triangles)
{
    // The counts are asserted first because the loops below index the skeleton's arrays by the
    // expected sizes. A mismatch ends this helper only; the calling test goes on.
    ASSERT_EQ(skeleton.GetPointCount(), points.size());
    // Triangles are counted whole by the skeleton but listed here as three indices each, so 36
    // indices stand for 12 box triangles.
    ASSERT_EQ(skeleton.GetTriangleCount() * 3, triangles.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(skeleton.GetPoints()[i], points[i]) << i;
    for (size_t i = 0; i < triangles.size(); ++i)
        EXPECT_EQ(skeleton.GetTriangles()[i], triangles[i]) << i;
}
}

TEST_F(DynamicsFixture, BoxHalfExtentsFollowTheLossyScale)
{
    for (const BoxCase& c : kBoxCases)
    {
        Tamso::GameObject& gameObject = MakeGameObject("Box");
        TransformOf(gameObject).SetLocalScale(c.scale);
        BoxCollider& box = AddComponent<BoxCollider>(gameObject);
        box.SetSize(c.size);
        EXPECT_EQ(box.GetGlobalExtents(), c.extents);
        // The shape is queried as well as the collider, to show that SetSize reached the existing
        // shape and not just the stored field.
        EXPECT_EQ(box.GetShape()->GetDimensions(), c.extents);
    }
}

TEST_F(DynamicsFixture, SphereRadiiFollowTheLargestScaleAndNeverVanish)
{
    for (const SphereCase& c : kSphereCases)
    {
        Tamso::GameObject& gameObject = MakeGameObject("Sphere");
        TransformOf(gameObject).SetLocalScale(c.scale);
        SphereCollider& sphere = AddComponent<SphereCollider>(gameObject);
        sphere.SetRadius(c.radius);
        EXPECT_FLOAT_EQ(sphere.GetGlobalRadius(), c.globalRadius);
        EXPECT_FLOAT_EQ(sphere.GetShape()->GetRadius(), c.globalRadius);
    }
}

TEST_F(DynamicsFixture, CapsulesScaleTheirRadiusAcrossAndTheirHeightAlongY)
{
    for (const CapsuleCase& c : kCapsuleCases)
    {
        SCOPED_TRACE(c.height);
        Tamso::GameObject& gameObject = MakeGameObject("Capsule");
        TransformOf(gameObject).SetLocalScale(c.scale);
        CapsuleCollider& capsule = AddComponent<CapsuleCollider>(gameObject);
        capsule.SetRadius(c.radius);
        capsule.SetHeight(c.height);
        // The direction is set last and the results are read only after all three setters, so each
        // must leave the shape up to date for the values already set.
        capsule.SetDirection(c.direction);
        float radius;
        float height;
        // Both values are out parameters, filled by this one call because the height depends on
        // the radius.
        capsule.GetGlobalRadiusAndHeight(radius, height);
        EXPECT_FLOAT_EQ(radius, c.globalRadius);
        EXPECT_FLOAT_EQ(height, c.globalHeight);
        EXPECT_FLOAT_EQ(capsule.GetShape()->GetRadius(), c.globalRadius);
        EXPECT_FLOAT_EQ(capsule.GetShape()->GetHeight(), c.globalHeight);
    }
}

TEST_F(DynamicsFixture, ACapsuleLiesAlongItsDirection)
{
    Tamso::GameObject& gameObject = MakeGameObject("Capsule", Vector3f(1.0f, 2.0f, 3.0f));
    CapsuleCollider& capsule = AddComponent<CapsuleCollider>(gameObject);
    // With the default radius of 0.5, a total height of 3 gives a half length of 1.5 along the
    // chosen axis and 0.5 across it.
    capsule.SetHeight(3.0f);
    const struct
    {
        int direction;
        Vector3f extent;
    } cases[] = {{0, {1.5f, 0.5f, 0.5f}}, {1, {0.5f, 1.5f, 0.5f}}, {2, {0.5f, 0.5f, 1.5f}}, {7, {0.5f, 1.5f, 0.5f}}};
    for (const auto& c : cases)
    {
        capsule.SetDirection(c.direction);
        const AABB bounds = capsule.GetBounds();
        EXPECT_TRUE(CompareApproximately(bounds.GetCenter(), Vector3f(1.0f, 2.0f, 3.0f), 1e-10f));
        EXPECT_TRUE(CompareApproximately(bounds.GetExtent(), c.extent, 1e-10f)) << c.direction;
        // The collider's bounds and those of the kit shape are found separately, so both must turn
        // with the direction. The kit gives corners, hence the halved difference to get extents.
        const PhysicsKit::Bounds world = capsule.GetShape()->GetWorldBounds();
        EXPECT_TRUE(CompareApproximately((world.max - world.min) * 0.5f, c.extent, 1e-8f)) << c.direction;
    }
}

TEST_F(DynamicsFixture, WithoutRendererBoundsFittingGivesTheUnitShapes)
{
    Tamso::GameObject& gameObject = MakeGameObject("Shapes");
    BoxCollider& box = AddComponent<BoxCollider>(gameObject);
    box.SetSize(Vector3f(5.0f, 5.0f, 5.0f));
    box.SetCenter(Vector3f(1.0f, 1.0f, 1.0f));
    // Each shape is first moved away from its defaults, so the checks prove that the reset wrote
    // the values and did not merely leave them alone.
    box.ResetFromContext();
    EXPECT_EQ(box.GetSize(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f(0.0f, 0.0f, 0.0f));
    SphereCollider& sphere = AddComponent<SphereCollider>(MakeGameObject("Sphere"));
    sphere.SetRadius(3.0f);
    sphere.ResetFromContext();
    EXPECT_EQ(sphere.GetRadius(), 0.5f);
    CapsuleCollider& capsule = AddComponent<CapsuleCollider>(MakeGameObject("Capsule"));
    capsule.SetHeight(7.0f);
    capsule.ResetFromContext();
    EXPECT_EQ(capsule.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetHeight(), 1.0f);
}

// A collider added to an object with a mesh takes the mesh's local bounds: here centre (0, 2, 0)
// and extents (1, 2, 2).
TEST_F(DynamicsFixture, AddedCollidersFitTheObjectsLocalBounds)
{
    // The first two corners alone span the box from (-1, 0, -2) to (1, 4, 2); the third only
    // completes the triangle.
    const std::vector<Vector3f> corners = {{-1.0f, 0.0f, -2.0f}, {1.0f, 4.0f, 2.0f}, {1.0f, 0.0f, 2.0f}};
    const std::vector<uint16_t> triangle = {0, 1, 2};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(corners.data(), corners.size());
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit);
    // Builds a new object with the mesh already in its filter and then adds the collider, since
    // the fit happens while the component is being added. The global AddComponent is named
    // explicitly because the fixture has a template of the same name.
    const auto added = [&](int classID) -> Tamso::Component& {
        Tamso::GameObject& gameObject = MakeGameObject("Fitted");
        AddComponent<MeshFilter>(gameObject).SetSharedMeshObject(&mesh);
        EngineString error;
        Tamso::Component* const component = ::AddComponent(gameObject, classID, nullptr, &error);
        // EXPECT is used because the ASSERT macros return without a value, which a lambda with a
        // result does not allow.
        EXPECT_NE(component, nullptr) << error;
        return static_cast<Tamso::Component&>(Track(*component));
    };
    const Vector3f centre(0.0f, 2.0f, 0.0f);

    const BoxCollider& box = static_cast<BoxCollider&>(added(ClassID(BoxCollider)));
    EXPECT_EQ(box.GetSize(), Vector3f(2.0f, 4.0f, 4.0f));
    EXPECT_EQ(box.GetCenter(), centre);
    const SphereCollider& sphere = static_cast<SphereCollider&>(added(ClassID(SphereCollider)));
    // The largest of the extents (1, 2, 2), so the sphere spans the longest side without enclosing
    // the corners.
    EXPECT_EQ(sphere.GetRadius(), 2.0f);
    EXPECT_EQ(sphere.GetCenter(), centre);
    const CapsuleCollider& capsule = static_cast<CapsuleCollider&>(added(ClassID(CapsuleCollider)));
    // The radius is the larger of the X and Z extents, max(1, 2) = 2, and the height is the full Y
    // size of 4.
    EXPECT_EQ(capsule.GetRadius(), 2.0f);
    EXPECT_EQ(capsule.GetHeight(), 4.0f);
    EXPECT_EQ(capsule.GetCenter(), centre);
    const RaycastCollider& ray = static_cast<RaycastCollider&>(added(ClassID(RaycastCollider)));
    // The length equals the extent of 2, not the full Y size of 4.
    EXPECT_EQ(ray.GetLength(), 2.0f);
    EXPECT_EQ(ray.GetCenter(), centre);
    ASSERT_NE(box.GetShape(), nullptr);
    const PhysicsKit::Bounds world = box.GetShape()->GetWorldBounds();
    EXPECT_NEAR(world.max.y - world.min.y, 4.0f, 1e-4f);
}

TEST_F(DynamicsFixture, ContinuousCollisionSkeletonsCarryTheirMeshes)
{
    Tamso::GameObject& gameObject = MakeGameObject("Body");
    // The mode is set before any collider joins, so shapes are built with skeletons from the
    // start. The setters called afterwards must then bring the skeleton along with the shape's
    // size.
    AddComponent<Rigidbody>(gameObject).SetCollisionDetectionMode(kCollisionDetectionContinuous);
    Tamso::GameObject& boxObject = MakeChild(gameObject, "Box", Vector3f(0.0f, 0.0f, 0.0f));
    TransformOf(boxObject).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    BoxCollider& box = AddComponent<BoxCollider>(boxObject);
    box.SetSize(Vector3f(1.0f, 2.0f, 3.0f));
    // Half extents (1, 2, 3), skeleton scale 0.5.
    const float x = 0.5f, y = 1.0f, z = 1.5f;
    ExpectSkeleton(*box.GetShape()->GetCCDSkeleton(),
                   {{x, -y, -z}, {x, -y, z}, {x, y, -z}, {x, y, z}, {-x, -y, -z}, {-x, -y, z}, {-x, y, -z}, {-x, y, z}},
                   {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3, 4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6});

    SphereCollider& sphere = AddComponent<SphereCollider>(MakeChild(gameObject, "Sphere", Vector3f(0.0f, 0.0f, 0.0f)));
    sphere.SetRadius(2.0f);
    // Radius 2 at skeleton scale 0.5. The sphere is reduced to an octahedron of 6 points and 8
    // triangles.
    const float a = 1.0f;
    ExpectSkeleton(*sphere.GetShape()->GetCCDSkeleton(), {{0, -a, 0}, {-a, 0, 0}, {0, 0, -a}, {a, 0, 0}, {0, 0, a}, {0, a, 0}},
                   {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4});

    CapsuleCollider& capsule = AddComponent<CapsuleCollider>(MakeChild(gameObject, "Capsule", Vector3f(0.0f, 0.0f, 0.0f)));
    capsule.SetRadius(1.0f);
    capsule.SetHeight(6.0f);
    // Radius 1 and kit height 4 at scale 0.5.
    const float r = 0.5f, h = 2.0f;
    ExpectSkeleton(*capsule.GetShape()->GetCCDSkeleton(),
                   {{0, -r - h, 0}, {-r, -h, 0}, {0, -h, -r}, {r, -h, 0}, {0, -h, r}, {-r, h, 0}, {0, h, -r}, {r, h, 0},
                    {0, h, r}, {0, r + h, 0}},
                   {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                    3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8});
}

TEST_F(DynamicsFixture, SettingTheSameSizeStillResizesTheShapeAndTheMass)
{
    Tamso::GameObject& gameObject = MakeGameObject("Body");
    Rigidbody& body = AddComponent<Rigidbody>(gameObject);
    BoxCollider& box = AddComponent<BoxCollider>(gameObject);
    const Vector3f inertia = body.GetInertiaTensor();
    TransformOf(gameObject).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(box.GetShape()->GetDimensions(), Vector3f(1.0f, 1.0f, 1.0f));
    // The scale change alone already resizes the shape and updates the body. Inertia grows with
    // the square of the size at constant mass, so doubling each side gives a factor of 4.
    EXPECT_FLOAT_EQ(body.GetInertiaTensor().x, inertia.x * 4.0f);
    box.SetSize(box.GetSize());
    EXPECT_EQ(box.GetShape()->GetDimensions(), Vector3f(1.0f, 1.0f, 1.0f));
}

TEST_F(DynamicsFixture, PrimitiveFieldsFollowTheBaseInTheirOrder)
{
    const std::vector<std::string> base = {"m_GameObject", "m_Material", "m_IsTrigger", "m_Enabled"};
    // Appends a class's own names to the shared base list. The order matters, because these fields
    // are written one after another without names in the stream checked below.
    auto with = [&base](std::initializer_list<const char*> own) {
        std::vector<std::string> names = base;
        names.insert(names.end(), own.begin(), own.end());
        return names;
    };
    EXPECT_EQ(FieldNames(MakeObject<BoxCollider>()), with({"m_Size", "m_Center"}));
    EXPECT_EQ(FieldNames(MakeObject<SphereCollider>()), with({"m_Radius", "m_Center"}));
    EXPECT_EQ(FieldNames(MakeObject<CapsuleCollider>()), with({"m_Radius", "m_Height", "m_Direction", "m_Center"}));

    CapsuleCollider& capsule = MakeObject<CapsuleCollider>();
    capsule.Reset();
    ByteWriter bytes;
    // Two ints each for the game object and material references, then the trigger and enabled
    // bytes, padded before the floats. The capsule's own part follows as radius 0.5, height 1,
    // direction 1 and a zero centre.
    bytes.Int(0).Int(0).Int(0).Int(0).Byte(0).Byte(1).Align().Float(0.5f).Float(1.0f).Int(1).Vector(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(WriteObject(capsule), bytes.Bytes());
}

// Readers of the type tree see every collider's fields with their types, versions and flags: the
// collider base part, then each class's own fields; the character controller stores the
// component part only.
TEST_F(DynamicsFixture, ColliderTypeTreesGiveTheFieldsTypesVersionsAndFlags)
{
    // Each entry is a name, a type and flags. Nested nodes use a dotted path and kInheritedFlags,
    // and the lists pick out only some children, such as m_Size.x without its y and z.
    const std::vector<StoredNode> base = {
        {"m_Material", "PPtr<PhysicMaterial>", 0x800}, {"m_IsTrigger", "bool", 0x800}, {"m_Enabled", "bool", 0x101}};
    auto with = [&base](std::initializer_list<StoredNode> own) {
        std::vector<StoredNode> nodes = base;
        nodes.insert(nodes.end(), own.begin(), own.end());
        return nodes;
    };
    ExpectStoredNodes(MakeObject<BoxCollider>(), 2,
                      with({{"m_Size", "Vector3f", 0x800 | 0x200000}, {"m_Size.x", "float", StoredNode::kInheritedFlags},
                            {"m_Center", "Vector3f", 0x200000}, {"m_Center.z", "float", StoredNode::kInheritedFlags}}));
    ExpectStoredNodes(MakeObject<SphereCollider>(), 2,
                      with({{"m_Radius", "float", 0x800}, {"m_Center", "Vector3f", 0x200000}}));
    ExpectStoredNodes(MakeObject<CapsuleCollider>(), 1,
                      with({{"m_Radius", "float", 0x800},
                            {"m_Height", "float", 0x800},
                            {"m_Direction", "int", 0},
                            {"m_Center", "Vector3f", 0x200000}}));
    ExpectStoredNodes(MakeObject<MeshCollider>(), 2,
                      with({{"m_SmoothSphereCollisions", "bool", 0},
                            {"m_Convex", "bool", 0},
                            {"m_Mesh", "PPtr<Mesh>", 0},
                            {"m_Mesh.m_FileID", "int", StoredNode::kInheritedFlags},
                            {"m_Mesh.m_PathID", "int", StoredNode::kInheritedFlags}}));
    ExpectStoredNodes(MakeObject<CharacterController>(), 2,
                      {{"m_Height", "float", 0x800},
                       {"m_Radius", "float", 0x800},
                       {"m_SlopeLimit", "float", 0x800},
                       {"m_StepOffset", "float", 0x800},
                       {"m_SkinWidth", "float", 0x800},
                       {"m_MinMoveDistance", "float", 0},
                       {"m_Center", "Vector3f", 0x200000},
                       {"m_Center.y", "float", StoredNode::kInheritedFlags}});
}

