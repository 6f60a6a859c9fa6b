/*
 * Checks the terrain collider against a real physics scene: the heightfield shape made from a
 * terrain asset, the capsules made for its trees, and when both are built again or released. The
 * fixture builds the asset first and the collider after it, since assigning the asset creates the
 * shapes and reads the trees present at that moment. Some tests look at the shapes directly,
 * others let a ball fall or roll towards them and measure where it ends up.
 */
#include "../../Dynamics/DynamicsFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// A terrain of 33 x 33 samples, 10 m apart, 200 m high at most, on the physics scene.
class TerrainColliderTest : public DynamicsFixture
{
protected:
    // 33 samples enclose 32 cells, so the terrain is 32 * 10 = 320 m long on both sides.
    static constexpr float kCell = 10.0f;
    static constexpr float kHeight = 200.0f;

    TerrainData& MakeTerrainData()
    {
        TerrainData& terrainData = MakeObject<TerrainData>();
        terrainData.Reset();
        Heightmap& heightmap = terrainData.GetHeightmap();
        heightmap.SetResolution(33);
        heightmap.SetSize(Vector3f(32.0f * kCell, kHeight, 32.0f * kCell));
        return terrainData;
    }

    TerrainCollider& MakeTerrain(TerrainData& terrainData, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Tamso::GameObject& gameObject = MakeGameObject("Terrain", position);
        TerrainCollider& collider = AddComponent<TerrainCollider>(gameObject);
        // This builds the shapes. Trees that should have capsules must be in the asset before, or
        // the shape has to be created again.
        collider.SetTerrainData(&terrainData);
        return collider;
    }

    // An inactive prefab with a capsule collider, as a tree prototype of the asset.
    CapsuleCollider& AddCapsulePrototype(TerrainData& terrainData, float radius, float height, const Vector3f& center)
    {
        Tamso::GameObject& prefab =
            static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
        prefab.SetName("Tree");
        AddComponent<Transform>(prefab);
        // Differs from the terrain's layer, so that a test can tell whose layer a capsule takes
        // over.
        prefab.SetLayer(9);
        CapsuleCollider& capsule = AddComponent<CapsuleCollider>(prefab);
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetCenter(center);
        // Works on a copy of the list and sets it as a whole, so a further call keeps the earlier
        // prototypes and its own gets the next index: 0, then 1.
        TerrainVector<TreePrototype> prototypes = terrainData.GetTreeDatabase().GetTreePrototypes();
        TreePrototype prototype;
        prototype.prefab = &prefab;
        prototypes.push_back(prototype);
        // The prefab has no renderer; the capture keeps what is logged about it out of the test's
        // output.
        const LogCapture noRenderer;
        terrainData.GetTreeDatabase().SetTreePrototypes(prototypes);
        return capsule;
    }

    // The position is a fraction of the terrain's size: 0.5 along x is 160 m of 320. The tree goes
    // straight into the list without a notice, so an existing collider does not learn of it.
    static void AddTree(TerrainData& terrainData, const Vector3f& position, float widthScale, float heightScale, int index = 0)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = widthScale;
        tree.heightScale = heightScale;
        tree.index = index;
        terrainData.GetTreeDatabase().GetInstances().push_back(tree);
    }

    Tamso::GameObject& MakeBall(const Vector3f& position, float radius)
    {
        Tamso::GameObject& ball = MakeGameObject("Ball", position);
        AddComponent<SphereCollider>(ball).SetRadius(radius);
        Rigidbody& body = AddComponent<Rigidbody>(ball);
        // A ball that cannot turn cannot roll downhill. The resting test relies on this, as it
        // expects the ball within 0.05 m of where it was dropped.
        body.SetFreezeRotation(true);
        return ball;
    }

    static Vector3f BallPosition(Tamso::GameObject& ball)
    {
        // Taken from the physics actor itself, not from the transform. The object must have a
        // rigidbody, because the result of the query is used unchecked.
        const Rigidbody& body = *static_cast<Rigidbody*>(ball.QueryComponentDerivedFrom(ClassID(Rigidbody)));
        return body.GetActor()->GetGlobalPosition();
    }
};

// h(x, y) = 0.001 x y of the height: every cell is twisted, so the two ways of splitting it differ
// by 0.05 m at (3/4, 1/4) of a cell near (10, 10).
void WriteTwistedHeights(Heightmap& heightmap)
{
    // Row by row, x running fastest. The far corner gets 0.001 * 32 * 32 = 1.024, slightly more
    // than the full height of 1; the bounds are still expected to end at 200 m.
    std::vector<float> heights(33 * 33);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x)
            heights[x + y * 33] = 0.001f * float(x) * float(y);
    heightmap.SetHeights(0, 0, 33, 33, heights.data(), false);
}
}

TEST_F(TerrainColliderTest, ABallComesToRestOnTheRenderedSurfaceOfATwistedTerrain)
{
    TerrainData& terrainData = MakeTerrainData();
    Heightmap& heightmap = terrainData.GetHeightmap();
    WriteTwistedHeights(heightmap);
    const Vector3f origin(-50.0f, 3.0f, 20.0f);
    MakeTerrain(terrainData, origin);
    const float radius = 0.5f;
    // In cells, not metres: the first two lie in the same cell, mirrored at its diagonal, so they
    // test both of its triangles. The third is the middle of a cell elsewhere.
    const struct
    {
        float x, z;
    } drops[] = {{10.75f, 10.25f}, {10.25f, 10.75f}, {20.5f, 6.5f}};
    for (const auto& drop : drops)
    {
        SCOPED_TRACE(testing::Message() << drop.x << ", " << drop.z);
        // The heightmap is asked with fractions of its length: 10.75 cells are 10.75 / 32 = 0.336.
        const float u = drop.x / 32.0f;
        const float v = drop.z / 32.0f;
        // The centre starts 1 m above the surface, which leaves roughly half a metre to fall.
        Tamso::GameObject& ball =
            MakeBall(origin + Vector3f(drop.x * kCell, heightmap.GetInterpolatedHeight(u, v) + 1.0f, drop.z * kCell), radius);
        // 600 steps of 0.005 s are 3 s, enough to land and settle.
        Step(0.005f, 600);
        const Vector3f at = BallPosition(ball) - origin;
        // Resting on the cell's triangle: the centre lies r / n.y above the surface under it, less
        // the contact skin.
        const float step = 0.01f / 32.0f;
        // Measured from where the ball really lies, not from where it was dropped, so a small
        // slide does not spoil the expected height.
        const float su = at.x / (32.0f * kCell);
        const float sv = at.z / (32.0f * kCell);
        const float ground = heightmap.GetInterpolatedHeight(su, sv);
        // The step is a hundredth of a cell, so the difference in height is divided by 0.01 * 10 =
        // 0.1 m.
        const float slopeX = (heightmap.GetInterpolatedHeight(su + step, sv) - ground) / (step * 32.0f * kCell);
        const float slopeZ = (heightmap.GetInterpolatedHeight(su, sv + step) - ground) / (step * 32.0f * kCell);
        const float skin = Manager().GetMinPenetrationForPenalty();
        // The root is 1 / n.y for a surface with these slopes. With 0.2 in both directions it is
        // sqrt(1.08) = 1.039, and a radius of 0.5 m lifts the centre by 0.52 m instead of 0.5.
        const float lift = (radius - skin) * std::sqrt(1.0f + slopeX * slopeX + slopeZ * slopeZ);
        // Tighter than the 0.05 m between the two ways of splitting a cell, so a shape split along
        // the other diagonal would fail here.
        EXPECT_NEAR(at.y, ground + lift, 0.01f);
        EXPECT_NEAR(at.x, drop.x * kCell, 0.05f);
        Rigidbody& body = *static_cast<Rigidbody*>(ball.QueryComponentDerivedFrom(ClassID(Rigidbody)));
        EXPECT_LT(Magnitude(body.GetVelocity()), 0.01f);
        DestroyObjectWithChecks(&ball);
    }
}

TEST_F(TerrainColliderTest, TheShapeLiesAtTheTerrainsPositionWhateverItsRotationAndScale)
{
    TerrainData& terrainData = MakeTerrainData();
    WriteTwistedHeights(terrainData.GetHeightmap());
    TerrainCollider& collider = MakeTerrain(terrainData, Vector3f(5.0f, -2.0f, 7.0f));
    Transform& transform = *collider.GetGameObject()->GetTransform();
    // The transform is changed after the shape was made, so the new position has to reach an
    // existing shape. A turn by 1 radian would widen the bounds, and a scale of 3 would stretch
    // them to 960 m.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.0f));
    transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    transform.SetPosition(Vector3f(15.0f, -1.0f, 17.0f));
    ASSERT_NE(collider.GetShape(), nullptr);
    const PhysicsKit::Bounds bounds = collider.GetShape()->GetWorldBounds();
    EXPECT_NEAR(bounds.min.x, 15.0f, 0.05f);
    EXPECT_NEAR(bounds.max.x, 15.0f + 320.0f, 0.05f);
    EXPECT_NEAR(bounds.min.z, 17.0f, 0.05f);
    EXPECT_NEAR(bounds.max.z, 17.0f + 320.0f, 0.05f);
    // The lowest samples have height 0 and lie at the object's own y of -1; the top is 200 m above
    // that.
    EXPECT_NEAR(bounds.min.y, -1.0f, 0.05f);
    EXPECT_NEAR(bounds.max.y, -1.0f + kHeight, 0.05f);
    const PhysicsKit::Pose pose = collider.GetShape()->GetGlobalPose();
    // A quaternion with w = 1 is no rotation at all.
    EXPECT_NEAR(pose.rotation.w, 1.0f, 1e-6f);
}

TEST_F(TerrainColliderTest, TheHeightfieldDescriptionScalesHeightsRowsAndColumns)
{
    TerrainData& terrainData = MakeTerrainData();
    const TerrainCollider& collider = MakeTerrain(terrainData);
    ASSERT_NE(collider.GetShape(), nullptr);
    const PhysicsKit::Shape& shape = *collider.GetShape();
    EXPECT_EQ(shape.GetType(), PhysicsKit::ShapeType::kHeightField);
    // The same pointer: the shape uses the heightmap's heightfield and holds no copy of its own.
    EXPECT_EQ(shape.GetHeightField(), terrainData.GetHeightmap().GetHeightfield());
    EXPECT_FLOAT_EQ(shape.GetHeightFieldScale().x, kCell);
    // The full height is divided into 32766 units, about 6.1 mm each for 200 m.
    EXPECT_FLOAT_EQ(shape.GetHeightFieldScale().y, kHeight / 32766.0f);
    EXPECT_FLOAT_EQ(shape.GetHeightFieldScale().z, kCell);
    EXPECT_EQ(shape.GetHoleMaterial(), 1u);
    EXPECT_EQ(shape.GetMeshFlags(), uint32_t(PhysicsKit::kMeshShapeSmoothSphereCollisions));
    EXPECT_EQ(ColliderOfShape(&shape), &collider);
    EXPECT_FALSE(collider.SupportsMaterial());
    // Names and order are both compared, so renaming, moving or adding a field fails here. The
    // cast is needed because the helper takes an object that is not const.
    EXPECT_EQ(FieldNames(const_cast<TerrainCollider&>(collider)),
              (std::vector<std::string>{"m_GameObject", "m_IsTrigger", "m_Enabled", "m_TerrainData", "m_CreateTreeColliders"}));
}

TEST_F(TerrainColliderTest, AHeightEditBuildsTheShapeAgainAndTheSameAssetDoesNot)
{
    TerrainData& terrainData = MakeTerrainData();
    TerrainCollider& collider = MakeTerrain(terrainData);
    const PhysicsKit::Shape* const first = collider.GetShape();
    ASSERT_NE(first, nullptr);
    collider.SetTerrainData(&terrainData);
    // Assigning the asset it already has must not cost a rebuild.
    EXPECT_EQ(collider.GetShape(), first);
    EXPECT_NEAR(first->GetWorldBounds().max.y, 0.0f, 0.05f);

    const float top = 1.0f;
    // Raises a single sample to 1.0, which is the full 200 m.
    terrainData.GetHeightmap().SetHeights(4, 4, 1, 1, &top, false);
    ASSERT_NE(collider.GetShape(), nullptr);
    // Asks the collider for its shape again, as the old pointer may no longer be valid after the
    // edit. The bounds show the rebuild, while a new shape could happen to lie at the same
    // address.
    EXPECT_NEAR(collider.GetShape()->GetWorldBounds().max.y, kHeight, 0.05f);
    // The former actor has to be gone, or two terrains would lie on top of each other.
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 1u);
}

TEST_F(TerrainColliderTest, OnlyTheDestructionNoticeReleasesTheShape)
{
    TerrainData& terrainData = MakeTerrainData();
    AddCapsulePrototype(terrainData, 0.5f, 4.0f, Vector3f(0.0f, 2.0f, 0.0f));
    AddTree(terrainData, Vector3f(0.5f, 0.0f, 0.5f), 1.0f, 1.0f);
    TerrainCollider& collider = MakeTerrain(terrainData);
    ASSERT_EQ(collider.GetTreeShapes().size(), 1u);
    // A new tree reaches the capsules only when the shape is built again.
    AddTree(terrainData, Vector3f(0.25f, 0.0f, 0.5f), 1.0f, 1.0f);
    // The third value has the destruction bit together with another one and must not release
    // anything: only the bit on its own counts as the notice.
    for (const TerrainData::ChangedFlags flags :
         {TerrainData::kTreesChanged, TerrainData::kHeightmapChanged, TerrainData::kTerrainDataDestroyed | TerrainData::kHeightmapChanged})
    {
        collider.OnTerrainChanged(flags);
        EXPECT_NE(collider.GetShape(), nullptr) << flags;
        // Still one capsule for two trees, so none of the notices has built the shapes again.
        EXPECT_EQ(collider.GetTreeShapes().size(), 1u) << flags;
    }
    collider.OnTerrainChanged(TerrainData::kTerrainDataDestroyed);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 0u);
    collider.CreateShape(nullptr);
    // The asset is still assigned after the release, so the shape can be made again, and now both
    // trees are read.
    EXPECT_EQ(collider.GetTreeShapes().size(), 2u);
}

TEST_F(TerrainColliderTest, TreeCapsulesStandUprightWithAbsoluteScalesAndNeverANegativeHeight)
{
    TerrainData& terrainData = MakeTerrainData();
    AddCapsulePrototype(terrainData, 0.5f, 4.0f, Vector3f(0.25f, 2.0f, -0.5f));
    // The expected height is the part between the caps. For a width scale of 2 the radius is 0.5 *
    // 2 = 1 and the height 4 * 1 - 2 * 1 = 2. For a height scale of -0.5 it is 4 * 0.5 - 2 * 0.5 =
    // 1.
    const struct
    {
        float widthScale, heightScale, radius, height;
    } cases[] = {
        {2.0f, 1.0f, 1.0f, 2.0f},
        {-2.0f, 1.0f, 1.0f, 2.0f},
        {1.0f, -0.5f, 0.5f, 1.0f},
        // 4 x 0.1 = 0.4 m tall with 2 x 0.5 m of caps: a sphere-like capsule.
        {1.0f, 0.1f, 0.5f, 1e-5f},
    };
    // All trees stand at the same place; only their scales differ.
    for (const auto& c : cases)
        AddTree(terrainData, Vector3f(0.5f, 0.25f, 0.25f), c.widthScale, c.heightScale);
    const Vector3f origin(100.0f, 5.0f, -20.0f);
    TerrainCollider& collider = MakeTerrain(terrainData, origin);
    collider.GetGameObject()->SetLayer(0);
    // Has to stop the test on a mismatch, as the loop pairs shapes and cases by index.
    ASSERT_EQ(collider.GetTreeShapes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.widthScale << ", " << c.heightScale);
        const PhysicsKit::Shape& shape = *collider.GetTreeShapes()[i];
        EXPECT_FLOAT_EQ(shape.GetRadius(), c.radius);
        EXPECT_FLOAT_EQ(shape.GetHeight(), c.height);
        // The group is the prefab's layer 9, not the terrain's, which was set to 0.
        EXPECT_EQ(shape.GetGroup(), 9u);
        EXPECT_EQ(ColliderOfShape(&shape), &collider);
        EXPECT_FALSE(shape.GetActor().IsDynamic());
        const PhysicsKit::Pose pose = shape.GetGlobalPose();
        // Radius and height drop the sign of the scales, but the centre's offset keeps it. The
        // tree's foot is at (260, 55, 60); a width scale of 2 adds (0.5, 2, -1), one of -2 adds
        // (-0.5, 2, 1).
        const Vector3f expected = origin + Vector3f(160.0f, 0.25f * kHeight, 80.0f) +
                                  Vector3f(c.widthScale * 0.25f, c.heightScale * 2.0f, c.widthScale * -0.5f);
        EXPECT_TRUE(CompareApproximately(pose.position, expected, 1e-4f)) << pose.position.x << " " << pose.position.y;
        EXPECT_NEAR(pose.rotation.w, 1.0f, 1e-6f);
    }
}

TEST_F(TerrainColliderTest, ABallStopsAgainstATreeCapsuleAtTheSumOfTheRadii)
{
    TerrainData& terrainData = MakeTerrainData();
    AddCapsulePrototype(terrainData, 0.5f, 6.0f, Vector3f(0.0f, 3.0f, 0.0f));
    // The width scale makes the radius 0.5 * 1.5 = 0.75.
    AddTree(terrainData, Vector3f(0.5f, 0.0f, 0.5f), 1.5f, 1.0f);
    MakeTerrain(terrainData);
    const Vector3f tree(160.0f, 0.0f, 160.0f);
    // At a height of 2 m the ball meets the straight part of the capsule, which reaches from 0.75
    // to 5.25 m, so the contact is level and the distance along x is the true one.
    Tamso::GameObject& ball = MakeBall(tree + Vector3f(-4.0f, 2.0f, 0.0f), 0.5f);
    Rigidbody& body = *static_cast<Rigidbody*>(ball.QueryComponentDerivedFrom(ClassID(Rigidbody)));
    // Otherwise the ball would drop to the ground on its way and no longer move freely.
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    // The ball comes no closer to the tree's axis than the two radii, less the contact skin.
    float closest = 4.0f;
    // At 1 m/s the gap of 4 - 1.25 = 2.75 m is closed well within the 4 s simulated. The smallest
    // distance is kept because the ball may bounce back before the end.
    for (int i = 0; i < 400; ++i)
    {
        Step(0.01f);
        closest = std::min(closest, tree.x - BallPosition(ball).x);
    }
    EXPECT_NEAR(closest, 0.5f + 0.75f - Manager().GetMinPenetrationForPenalty(), 0.02f);
    EXPECT_LE(body.GetVelocity().x, 0.0f);
    // The push is head-on, so the ball must not be turned aside.
    EXPECT_NEAR(BallPosition(ball).z, tree.z, 0.01f);
}

TEST_F(TerrainColliderTest, NoTreeCollidersWhenSwitchedOffOrWithoutACapsule)
{
    TerrainData& terrainData = MakeTerrainData();
    AddCapsulePrototype(terrainData, 0.5f, 4.0f, Vector3f(0.0f, 2.0f, 0.0f));
    AddTree(terrainData, Vector3f(0.5f, 0.0f, 0.5f), 1.0f, 1.0f);
    TerrainCollider& collider = MakeTerrain(terrainData);
    collider.SetCreateTreeColliders(false);
    // The switch is read when the shapes are built, so they are created anew here and again after
    // it is turned on.
    collider.CreateShape(nullptr);
    EXPECT_NE(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 1u);

    // A prefab without a capsule is passed over without a word.
    CapsuleCollider& capsule = AddCapsulePrototype(terrainData, 0.5f, 4.0f, Vector3f(0.0f, 2.0f, 0.0f));
    // Only the capsule goes; the prefab remains in the list as prototype 1, which the next tree
    // uses.
    DestroyObjectWithChecks(&capsule);
    AddTree(terrainData, Vector3f(0.25f, 0.0f, 0.5f), 1.0f, 1.0f, 1);
    collider.SetCreateTreeColliders(true);
    const LogCapture log;
    collider.CreateShape(nullptr);
    EXPECT_EQ(log.Text(), "");
    // The tree of prototype 0 still has its capsule: one that is passed over does not stop the
    // others.
    EXPECT_EQ(collider.GetTreeShapes().size(), 1u);
}

TEST_F(TerrainColliderTest, TreesWithoutPrototypesAreLoggedAndAFailedActorRemovesEveryTreeCapsule)
{
    TerrainData& terrainData = MakeTerrainData();
    // Index 0 points to nothing, as the asset has no prototypes. The terrain itself must be built
    // all the same.
    AddTree(terrainData, Vector3f(0.5f, 0.0f, 0.5f), 1.0f, 1.0f, 0);
    {
        const LogCapture log;
        const TerrainCollider& collider = MakeTerrain(terrainData);
        EXPECT_EQ(log.Count("Prototype for tree missing."), 1);
        EXPECT_NE(collider.GetShape(), nullptr);
        EXPECT_TRUE(collider.GetTreeShapes().empty());
    }

    TerrainData& other = MakeTerrainData();
    AddCapsulePrototype(other, 0.5f, 4.0f, Vector3f(0.0f, 2.0f, 0.0f));
    AddTree(other, Vector3f(0.5f, 0.0f, 0.5f), 1.0f, 1.0f);
    // A width scale that is not a number gives a radius that no actor can be made with. It sits in
    // the middle on purpose: the capsule made before it has to be taken away again.
    AddTree(other, Vector3f(0.25f, 0.0f, 0.5f), std::numeric_limits<float>::quiet_NaN(), 1.0f);
    AddTree(other, Vector3f(0.75f, 0.0f, 0.5f), 1.0f, 1.0f);
    const LogCapture log;
    const TerrainCollider& collider = MakeTerrain(other);
    // Logged once for the whole set of trees and not for each one.
    EXPECT_EQ(log.Count("Could not create tree colliders. Maybe there are more Trees then the physics scene can handle?"), 1);
    EXPECT_NE(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    // The two heightfields alone.
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 2u);
}

TEST_F(TerrainColliderTest, ADestroyedAssetTakesTheShapesWithIt)
{
    TerrainData& terrainData = MakeTerrainData();
    AddCapsulePrototype(terrainData, 0.5f, 4.0f, Vector3f(0.0f, 2.0f, 0.0f));
    AddTree(terrainData, Vector3f(0.5f, 0.0f, 0.5f), 1.0f, 1.0f);
    TerrainCollider& collider = MakeTerrain(terrainData);
    ASSERT_NE(collider.GetShape(), nullptr);
    // The collider's game object is no user of the asset: the heightmap itself has it let go.
    DestroyObjectWithChecks(&terrainData);
    // The collider outlives the asset, so it has to drop the shapes, which rest on the asset's
    // heightfield, and its reference to the asset.
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_EQ(collider.GetTerrainData(), nullptr);
    // Both actors are gone, the terrain's and the one of the tree.
    EXPECT_EQ(GetPhysicsScene().GetActorCount(), 0u);
}
