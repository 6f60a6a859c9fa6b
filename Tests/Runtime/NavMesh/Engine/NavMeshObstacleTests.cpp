/*
 * Tests an obstacle in its two roles: as a moving record in the crowd, or as a box carved out of
 * the navigation mesh. Switching carving on takes it out of the crowd and registers it for
 * carving, and switching it off reverses this. Registration alone changes no tile; that happens in
 * the carving update, which compares each obstacle with its last snapshot and rebuilds the tiles
 * it touches. The tests recognize a rebuilt tile by its changed reference and an uncut one by its
 * 16 polygons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavMeshAgentFixture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class NavMeshObstacleTest : public NavMeshAgentTest
{
protected:
    NavMeshObstacle& MakeObstacle(const Vector3f& position)
    {
        return AddComponent<NavMeshObstacle>(MakeGameObject("Obstacle", position));
    }

    // Needs an obstacle that has a crowd record, so a test checks the handle against -1 first
    // where that is in doubt. The record is looked up anew on each call and so shows the current
    // state.
    static const CrowdObstacle& RecordOf(const NavMeshObstacle& obstacle) { return TheCrowd().GetObstacle(obstacle.GetCrowdHandle()); }
    static int PolygonsOfTile(int slot) { return GetNavMeshSettings().GetTiledNavMesh()->GetTile(slot)->header->polyCount; }
    // Replacing a tile gives its slot a new reference, even when the new tile has the same
    // polygons. Comparing references before and after therefore tells whether the tile was
    // rebuilt.
    static PolyRef TileRef(int slot)
    {
        TiledNavMesh& mesh = *GetNavMeshSettings().GetTiledNavMesh();
        return mesh.GetTileRef(mesh.GetTile(slot));
    }
};

TEST_F(NavMeshObstacleTest, TheDefaultsTheSerializedFieldsAndTheSizeLimits)
{
    NavMeshObstacle& obstacle = *Make<NavMeshObstacle>();
    EXPECT_EQ(obstacle.GetRadius(), 0.5f);
    EXPECT_EQ(obstacle.GetHeight(), 2.0f);
    EXPECT_EQ(obstacle.GetMoveThreshold(), 0.0f);
    EXPECT_FALSE(obstacle.GetCarving());
    EXPECT_EQ(obstacle.GetCarveDirtyFlags(), 2);
    EXPECT_EQ(obstacle.GetMessageMask(), 32u);

    TypeTree tree;
    BuildObjectTypeTree(obstacle, tree);
    const std::vector<std::string> own = {"m_Radius", "m_Height", "m_MoveThreshold", "m_Carve"};
    const std::vector<std::string> names = ChildNames(tree);
    ASSERT_GE(names.size(), own.size());
    // Inherited fields come first, so the obstacle's own four are the last children of the tree.
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()), own);
    EXPECT_TRUE(HasTypes(tree, {{"m_Radius", "float"}, {"m_Height", "float"}, {"m_MoveThreshold", "float"}, {"m_Carve", "bool"}}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Carve")->m_MetaFlags & kMetaFlagAlignBytes, 0u);

    ByteWriter tail;
    // Three floats and one byte, 13 bytes in all: the final bool is not padded, in line with the
    // absent align flag above.
    tail.Float(0.5f).Float(2.0f).Float(0.0f).Byte(0);
    const std::vector<uint8_t> written = WriteObject(obstacle);
    ASSERT_GE(written.size(), tail.Bytes().size());
    EXPECT_EQ(std::vector<uint8_t>(written.end() - static_cast<long>(tail.Bytes().size()), written.end()), tail.Bytes());
    // Keeps the inherited fields as they were written and exchanges just the tail, so the test
    // need not know the base classes' layout.
    std::vector<uint8_t> changed(written.begin(), written.end() - static_cast<long>(tail.Bytes().size()));
    ByteWriter other;
    other.Float(1.5f).Float(3.0f).Float(0.25f).Byte(1);
    changed.insert(changed.end(), other.Bytes().begin(), other.Bytes().end());
    NavMeshObstacle& copy = *Make<NavMeshObstacle>();
    EXPECT_EQ(ReadObject(copy, changed), changed.size());
    EXPECT_EQ(copy.GetRadius(), 1.5f);
    EXPECT_EQ(copy.GetMoveThreshold(), 0.25f);
    EXPECT_TRUE(copy.GetCarving());

    // Zero, a negative value and a positive one below the limit all end at the minimum of 1e-5, so
    // neither size can become zero.
    for (float small : {0.0f, -2.0f, 1e-6f})
    {
        obstacle.SetRadius(small);
        obstacle.SetHeight(small);
        EXPECT_EQ(obstacle.GetRadius(), 1e-5f) << small;
        EXPECT_EQ(obstacle.GetHeight(), 1e-5f) << small;
    }
    obstacle.ResetFromContext();
    EXPECT_EQ(obstacle.GetRadius(), 0.5f) << "no bounds: the defaults";
    EXPECT_EQ(obstacle.GetHeight(), 2.0f);
}

TEST_F(NavMeshObstacleTest, ResetFromContextFitsTheObstacleToItsMesh)
{
    Tamso::GameObject& gameObject = MakeGameObject("Crate");
    Mesh& mesh = *Make<Mesh>();
    mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 0.5f, 2)));
    // The filter and its mesh must be on the object before ResetFromContext, which takes the sizes
    // from the mesh's bounds.
    AddComponent<MeshFilter>(gameObject).SetSharedMeshObject(&mesh);
    NavMeshObstacle& obstacle = AddComponent<NavMeshObstacle>(gameObject);
    obstacle.ResetFromContext();
    // The box has half extents (1, 0.5, 2): the radius equals the larger horizontal one, 2, and
    // the height is twice the vertical one, 1.
    EXPECT_EQ(obstacle.GetRadius(), 2.0f);
    EXPECT_EQ(obstacle.GetHeight(), 1.0f);
    Matrix4x4f shape;
    Vector3f halfExtents;
    obstacle.GetCarveShape(shape, halfExtents);
    EXPECT_EQ(halfExtents, Vector3f(1, 0.5f, 2)) << "the carved box is the mesh's";
}

TEST_F(NavMeshObstacleTest, TheCrowdRecordFollowsTheTransformAndStartsWithoutVelocity)
{
    NavMeshObstacle& early = MakeObstacle(Vector3f(5, 0, 1));
    // Set while there is no crowd to receive it; the record made later by the mesh load starts at
    // zero velocity all the same.
    early.SetVelocity(Vector3f(1, 0, 0));
    EXPECT_EQ(early.GetCrowdHandle(), -1) << "no crowd yet";
    LoadFloor();
    ASSERT_NE(early.GetCrowdHandle(), -1) << "the mesh load gave it a record";
    EXPECT_EQ(Vector3f(RecordOf(early).velocity), Vector3f(0, 0, 0));

    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2, 0, 2));
    // With a mesh loaded the record exists as soon as the component is added.
    ASSERT_NE(obstacle.GetCrowdHandle(), -1);
    EXPECT_EQ(Vector3f(RecordOf(obstacle).position), Vector3f(2, 0, 2));
    EXPECT_EQ(RecordOf(obstacle).radius, 0.5f);
    EXPECT_EQ(RecordOf(obstacle).height, 2.0f);

    Transform& transform = *obstacle.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(3, 0, 1));
    EXPECT_EQ(Vector3f(RecordOf(obstacle).position), Vector3f(3, 0, 1)) << "in the same frame";
    transform.SetLocalScale(Vector3f(-2, 3, 1));
    // The radius scales with the larger absolute value of the x and z scales, 0.5 * |-2| = 1, and
    // the height with y, 2 * 3 = 6. A mirrored object thus keeps a positive radius.
    EXPECT_FLOAT_EQ(RecordOf(obstacle).radius, 1.0f);
    EXPECT_FLOAT_EQ(RecordOf(obstacle).height, 6.0f);
    obstacle.SetVelocity(Vector3f(0, 0, 2));
    EXPECT_EQ(Vector3f(RecordOf(obstacle).velocity), Vector3f(0, 0, 2));

    // Carving leaves the crowd; the record comes back when carving stops.
    obstacle.SetCarving(true);
    EXPECT_EQ(obstacle.GetCrowdHandle(), -1);
    // Handle 0 is the first entry of the carving registry, and -1 stands for not registered.
    EXPECT_EQ(obstacle.CarvingHandle(), 0);
    obstacle.SetCarving(false);
    EXPECT_NE(obstacle.GetCrowdHandle(), -1);
    EXPECT_EQ(obstacle.CarvingHandle(), -1);

    // Unloading the mesh removes the records.
    GetNavMeshManager()->UnloadNavMesh();
    EXPECT_EQ(obstacle.GetCrowdHandle(), -1);
    EXPECT_EQ(early.GetCrowdHandle(), -1);
}

TEST_F(NavMeshObstacleTest, RotationsAlwaysCarveAgainAndShortMovesDoNot)
{
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2, 0, 2));
    obstacle.SetMoveThreshold(0.5f);
    Matrix4x4f shape;
    Vector3f halfExtents;
    // An obstacle without a snapshot has nothing to be compared with and counts as changed.
    EXPECT_TRUE(obstacle.NeedsRecarve());
    // Besides returning the shape, this stores the pose that later calls of NeedsRecarve measure
    // against.
    obstacle.TakeCarveSnapshot(shape, halfExtents);
    EXPECT_FALSE(obstacle.NeedsRecarve());
    EXPECT_EQ(halfExtents, Vector3f(0.5f, 2.0f, 0.5f)) << "without bounds: radius, height, radius";
    EXPECT_EQ(shape.GetPosition(), Vector3f(2, 0, 2));

    Transform& transform = *obstacle.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(2.3f, 0, 2));
    EXPECT_FALSE(obstacle.NeedsRecarve());
    transform.SetPosition(Vector3f(2.6f, 0, 2));
    // The distance counts from the snapshot at x = 2, giving 0.6 against a threshold of 0.5. The
    // step from 2.3 alone would be 0.3, so small moves add up.
    EXPECT_TRUE(obstacle.NeedsRecarve());
    obstacle.TakeCarveSnapshot(shape, halfExtents);
    // A turn of about 0.004 radians, or 0.23 degrees, with no movement since the snapshot: the
    // move threshold does not apply to rotations.
    transform.SetRotation(Quaternionf(0.0f, 0.0019999987f, 0.0f, 0.999998f));
    EXPECT_TRUE(obstacle.NeedsRecarve());
}

TEST_F(NavMeshObstacleTest, CarvingCutsTheTilesOnceARegisteredObstacleIsSeenAndRestoresThemWhenItGoes)
{
    NavMesh& mesh = LoadFloor(2, 0.0f, 64);
    // A copy taken before any carving, to be compared with the asset's bytes at the end.
    const std::vector<uint8_t> baked(mesh.GetMeshData().begin(), mesh.GetMeshData().end());
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(6, 0, 2));
    ASSERT_TRUE(agent.IsPlaced());
    ASSERT_TRUE(agent.SetDestination(Vector3f(7, 0, 3)));
    Transform* start = MakeGameObject("Start", Vector3f(5, 0, 1)).GetTransform();
    Transform* end = MakeGameObject("End", Vector3f(7, 0, 3)).GetTransform();
    OffMeshLink& link = AddComponent<OffMeshLink>(MakeGameObject("Link"));
    link.SetStartTransform(start);
    link.SetEndTransform(end);
    // The link gets its runtime connection in this update, so it has to run before the connection
    // can be checked.
    GetNavMeshManager()->UpdateOffMeshLinks();
    ASSERT_NE(link.GetRuntimeConnection(), 0u);

    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2, 0, 2));
    obstacle.SetRadius(0.3f);
    obstacle.SetCarving(true);
    NavMeshCarving& carving = *GetNavMeshManager()->GetCarving();
    // SetCarving registers the obstacle at once, but the tiles are still whole, so the references
    // taken next are those from before the cut.
    ASSERT_EQ(carving.GetRecords().size(), 1u);
    const PolyRef before0 = TileRef(0);
    const PolyRef before1 = TileRef(1);

    // The first update carves the obstacle's tile only; in the same frame the link is placed
    // again and the agent re-placed.
    GetNavMeshManager()->UpdateCarving();
    // Has to follow the carving update, so that the link is connected to the tiles as they now
    // are.
    GetNavMeshManager()->UpdateOffMeshLinks();
    EXPECT_NE(TileRef(0), before0);
    EXPECT_NE(PolygonsOfTile(0), 16);
    EXPECT_EQ(TileRef(1), before1) << "the tile beyond the grown bounds stays";
    EXPECT_NE(link.GetRuntimeConnection(), 0u);
    EXPECT_TRUE(agent.IsPlaced());
    // The agent must also have a path again, not just a position.
    EXPECT_TRUE(GetNavMeshManager()->GetCrowd()->GetAgent(agent.GetCrowdSlot()).corridor.GetPathCount() > 0);

    // Nothing changed: no tile is touched.
    const PolyRef carved = TileRef(0);
    // Update reports whether it changed any tile.
    EXPECT_FALSE(carving.Update());
    EXPECT_EQ(TileRef(0), carved);

    // A move shorter than the threshold carves nothing; a rotation carves again.
    obstacle.SetMoveThreshold(1.0f);
    Transform& transform = *obstacle.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(2.5f, 0, 2));
    EXPECT_FALSE(carving.Update());
    // A turn of 45 degrees about y, since 0.3827 is the sine of 22.5. The position stays within
    // the threshold, so the rotation alone causes the new cut.
    transform.SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    EXPECT_TRUE(carving.Update());
    EXPECT_NE(TileRef(0), carved);

    // Leaving the registry restores exactly the tiles its bounds touched.
    obstacle.SetCarving(false);
    const PolyRef untouched = TileRef(1);
    // The tile is restored by this update and not by SetCarving, so it stays cut in between.
    EXPECT_TRUE(carving.Update());
    EXPECT_EQ(PolygonsOfTile(0), 16);
    EXPECT_EQ(TileRef(1), untouched);
    EXPECT_EQ(std::vector<uint8_t>(mesh.GetMeshData().begin(), mesh.GetMeshData().end()), baked) << "the asset's bytes never change";
    // The restored bounds are dealt with once; a further update finds nothing to do.
    EXPECT_FALSE(carving.Update());
}

TEST_F(NavMeshObstacleTest, ABoxWithoutLengthOnOneAxisCarvesNothing)
{
    LoadFloor();
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2, 0, 2));
    // The zero scale on x gives the carved box no width there, although the obstacle still
    // registers and its tile is processed.
    obstacle.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(0, 1, 1));
    obstacle.SetCarving(true);
    const PolyRef before = TileRef(0);
    // The tile is restored from its baked bytes, and nothing is cut from it.
    EXPECT_TRUE(GetNavMeshManager()->GetCarving()->Update());
    EXPECT_EQ(PolygonsOfTile(0), 16);
    // The polygon count is the same as before, so the new reference is what shows that the tile
    // was replaced.
    EXPECT_NE(TileRef(0), before);
}
}
