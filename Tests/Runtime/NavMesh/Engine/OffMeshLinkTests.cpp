/*
 * Exercises the link component from its serialized form to an agent walking across it. A link
 * either places a run-time connection in the tiled mesh and joins the manager's list, or binds to
 * a connection baked into a tile and stays off that list. Tests change the component through its
 * setters, run the manager's update where one is needed, and read the result back from the mesh.
 * The settings must be loaded with a mesh before a connection can be looked up, and run-time
 * connections need spare polygon references in the tile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "NavMeshAgentFixture.h"
#include "Runtime/NavMesh/Core/RuntimeLinks.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// Polygon references per tile beyond the 16 cells, for the connections links place.
constexpr int kRoomForLinks = 64;

// Keeps the two end transforms of the latest link, so that a test can move an end after the link
// has been placed.
class OffMeshLinkTest : public NavMeshAgentTest
{
protected:
    // A link between two end objects at start and end.
    OffMeshLink& MakeLink(const Vector3f& start, const Vector3f& end)
    {
        m_Start = MakeGameObject("Start", start).GetTransform();
        m_End = MakeGameObject("End", end).GetTransform();
        // The component is enabled on an active object before its ends are known, so the link
        // comes back without a connection. UpdateOffMeshLinks or UpdatePositions places it.
        OffMeshLink& link = AddComponent<OffMeshLink>(MakeGameObject("Link"));
        link.SetStartTransform(m_Start);
        link.SetEndTransform(m_End);
        return link;
    }

    // Dereferences the settings' mesh without a check, so the settings must have been loaded
    // first.
    static TiledNavMesh& LevelMesh() { return *GetNavMeshSettings().GetTiledNavMesh(); }
    // Looks the connection up anew at each call, because a rebuild can replace it and leave an
    // earlier pointer out of date. Gives null while the link has no connection.
    static const RuntimeOffMeshConnection* Placed(const OffMeshLink& link)
    {
        return link.GetRuntimeConnection() != 0 ? LevelMesh().GetRuntimeConnection(link.GetRuntimeConnection()) : nullptr;
    }

    Transform* m_Start = nullptr;
    Transform* m_End = nullptr;
};

TEST_F(OffMeshLinkTest, TheDefaultsAndTheSerializedFieldsInTheirOrder)
{
    OffMeshLink& link = *Make<OffMeshLink>();
    EXPECT_EQ(link.GetCostOverride(), -1.0f);
    EXPECT_TRUE(link.GetBiDirectional());
    EXPECT_TRUE(link.GetActivated());
    EXPECT_FALSE(link.GetAutoUpdatePositions());
    EXPECT_EQ(link.GetNavMeshLayer(), 0u);
    EXPECT_EQ(link.GetBakedConnection(), 0u);
    EXPECT_EQ(link.ManagerSlot(), -1);

    TypeTree tree;
    BuildObjectTypeTree(link, tree);
    EXPECT_EQ(tree.m_Version, 2);
    // The fields inherited from the base classes come first in the tree, so only the last eight
    // names are compared with this list.
    const std::vector<std::string> own = {"m_NavMeshLayer", "m_Start",     "m_End",     "m_NavPolyRef",
                                          "m_CostOverride", "m_BiDirectional", "m_Activated", "m_AutoUpdatePositions"};
    const std::vector<std::string> names = ChildNames(tree);
    // Guards the subtraction below, which would otherwise step in front of the first name.
    ASSERT_GE(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(own.size()), names.end()), own);
    EXPECT_TRUE(HasTypes(tree, {{"m_NavMeshLayer", "unsigned int"},
                                {"m_Start", "PPtr<Transform>"},
                                {"m_End", "PPtr<Transform>"},
                                {"m_NavPolyRef", "unsigned int"},
                                {"m_CostOverride", "float"},
                                {"m_BiDirectional", "bool"},
                                {"m_AutoUpdatePositions", "bool"}}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_NavPolyRef")->m_MetaFlags & 1u, 1u);
    EXPECT_NE(TypeTree::FindByPath(tree, "m_CostOverride")->m_MetaFlags & kMetaFlagAlignBytes, 0u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_AutoUpdatePositions")->m_MetaFlags & kMetaFlagAlignBytes, 0u);

    // The cost and the three booleans end the record, without padding.
    ByteWriter tail;
    // Cost, both directions, activated, automatic updates: the defaults checked above, in 4 + 1 +
    // 1 + 1 = 7 bytes.
    tail.Float(-1.0f).Byte(1).Byte(1).Byte(0);
    const std::vector<uint8_t> written = WriteObject(link);
    ASSERT_GE(written.size(), tail.Bytes().size());
    EXPECT_EQ(std::vector<uint8_t>(written.end() - static_cast<long>(tail.Bytes().size()), written.end()), tail.Bytes());

    // Keeps the inherited fields and references as written and replaces only the last 7 bytes, so
    // the changed record stays valid without spelling out its beginning.
    std::vector<uint8_t> changed(written.begin(), written.end() - static_cast<long>(tail.Bytes().size()));
    ByteWriter other;
    other.Float(2.5f).Byte(0).Byte(1).Byte(1);
    changed.insert(changed.end(), other.Bytes().begin(), other.Bytes().end());
    OffMeshLink& copy = *Make<OffMeshLink>();
    // Reading must use up the whole record; a shorter count would mean that a trailing field was
    // skipped.
    EXPECT_EQ(ReadObject(copy, changed), changed.size());
    EXPECT_EQ(copy.GetCostOverride(), 2.5f);
    EXPECT_FALSE(copy.GetBiDirectional());
    EXPECT_TRUE(copy.GetAutoUpdatePositions());
    EXPECT_EQ(WriteObject(copy), changed);
}

TEST_F(OffMeshLinkTest, ARegisteredLinkPlacesItsConnectionAndFollowsItsSettings)
{
    LoadFloor(2, 0.0f, kRoomForLinks);
    OffMeshLink& link = MakeLink(Vector3f(1, 0, 1), Vector3f(6, 0, 3));
    EXPECT_EQ(link.GetRuntimeConnection(), 0u) << "the ends came after enabling";
    ASSERT_NE(link.ManagerSlot(), -1);
    GetNavMeshManager()->UpdateOffMeshLinks();
    const RuntimeOffMeshConnection* placed = Placed(link);
    ASSERT_NE(placed, nullptr) << "a link without a connection tries again every frame";
    // The instance ID stored as the user ID ties a connection in the mesh back to its component.
    EXPECT_EQ(placed->userId, static_cast<uint32_t>(link.GetInstanceID()));
    EXPECT_EQ(Vector3f(placed->start), Vector3f(1, 0, 1));
    EXPECT_EQ(Vector3f(placed->end), Vector3f(6, 0, 3));
    EXPECT_EQ(placed->costOverride, -1.0f);

    // A negative override gives the mesh none and is kept as given.
    link.SetCostOverride(-5.0f);
    EXPECT_EQ(Placed(link)->costOverride, -1.0f);
    EXPECT_EQ(link.GetCostOverride(), -5.0f);
    // No manager update runs between the setter and the check, so the new cost has to reach the
    // placed connection at once.
    link.SetCostOverride(3.0f);
    EXPECT_EQ(Placed(link)->costOverride, 3.0f);

    // The same layer does not rebuild, another one does at once; layer 1 never gets a connection.
    const PolyRef first = link.GetRuntimeConnection();
    link.SetNavMeshLayer(0);
    EXPECT_EQ(link.GetRuntimeConnection(), first);
    link.SetNavMeshLayer(3);
    ASSERT_NE(Placed(link), nullptr);
    EXPECT_EQ(Placed(link)->area, 3);
    link.SetNavMeshLayer(1);
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    // The update retries links that have no connection, so it must be shown that layer 1 still
    // gets none.
    GetNavMeshManager()->UpdateOffMeshLinks();
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    // A layer of 32 or more is an area no agent uses.
    link.SetNavMeshLayer(40);
    // The connection is still placed, but 40 lies beyond bits 0 to 31 of a 32-bit mask, which
    // leaves its flags empty.
    ASSERT_NE(Placed(link), nullptr);
    EXPECT_EQ(Placed(link)->areaFlags, 0u);
    link.SetNavMeshLayer(0);

    // Deactivating removes and unregisters, activating places again; the same value does nothing.
    link.SetActivated(false);
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    // Slot -1 means that the link is not in the manager's list, so the per-frame update no longer
    // tries to place it.
    EXPECT_EQ(link.ManagerSlot(), -1);
    link.SetActivated(false);
    EXPECT_EQ(link.ManagerSlot(), -1);
    link.SetActivated(true);
    EXPECT_NE(Placed(link), nullptr);
    EXPECT_NE(link.ManagerSlot(), -1);

    // Disabling removes the connection; no crowd agent occupies it meanwhile.
    EXPECT_FALSE(link.GetOccupied());
    link.SetEnabled(false);
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    // The list can be compared with zero because this test makes a single link.
    EXPECT_EQ(GetNavMeshManager()->GetOffMeshLinks().size(), 0u);
    link.SetEnabled(true);
    EXPECT_NE(Placed(link), nullptr);
}

TEST_F(OffMeshLinkTest, AutomaticUpdatesRebuildOnlyWhenAnEndMovedByTheRadius)
{
    LoadFloor(2, 0.0f, kRoomForLinks);
    OffMeshLink& link = MakeLink(Vector3f(1, 0, 1), Vector3f(6, 0, 3));
    link.SetAutoUpdatePositions(true);
    GetNavMeshManager()->UpdateOffMeshLinks();
    ASSERT_NE(Placed(link), nullptr);
    const PolyRef first = link.GetRuntimeConnection();
    const float radius = Placed(link)->rad;
    // Makes sure that the half-radius move below is a real distance and not lost in rounding.
    ASSERT_GT(radius, 0.1f);

    // Half the radius is too little to rebuild. With a radius of 0.4, for example, the start would
    // stand at x 1.2 while the connection still began at x 1.
    m_Start->SetPosition(Vector3f(1.0f + radius * 0.5f, 0, 1));
    GetNavMeshManager()->UpdateOffMeshLinks();
    EXPECT_EQ(link.GetRuntimeConnection(), first);
    EXPECT_EQ(Vector3f(Placed(link)->start), Vector3f(1, 0, 1));

    // A full radius at one end is enough. The rebuild reads both ends again, so it also picks up
    // the small move of the start that was passed over before.
    m_End->SetPosition(Vector3f(6.0f, 0, 3.0f + radius));
    GetNavMeshManager()->UpdateOffMeshLinks();
    ASSERT_NE(Placed(link), nullptr);
    EXPECT_EQ(Vector3f(Placed(link)->start), Vector3f(1.0f + radius * 0.5f, 0, 1));
    EXPECT_EQ(Vector3f(Placed(link)->end), Vector3f(6.0f, 0, 3.0f + radius));

    // Without automatic updates the ends are stored only.
    link.SetAutoUpdatePositions(false);
    m_End->SetPosition(Vector3f(7, 0, 1));
    GetNavMeshManager()->UpdateOffMeshLinks();
    EXPECT_EQ(Vector3f(Placed(link)->end), Vector3f(6.0f, 0, 3.0f + radius));
    // An explicit call rebuilds whether or not automatic updates are on.
    link.UpdatePositions();
    EXPECT_EQ(Vector3f(Placed(link)->end), Vector3f(7, 0, 1));

    // Deactivating removes the connection; on the inactive object UpdatePositions does nothing.
    link.GetGameObject()->Deactivate();
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    link.UpdatePositions();
    EXPECT_EQ(link.GetRuntimeConnection(), 0u);
    EXPECT_EQ(link.ManagerSlot(), -1);
    // Activation places the connection by itself, without a manager update.
    link.GetGameObject()->Activate();
    EXPECT_NE(Placed(link), nullptr);
}

TEST_F(OffMeshLinkTest, ABakedFixedLinkBindsAtLoadAndStaysOutOfTheManagersList)
{
    // One open tile with a baked connection.
    NavTileGridDef grid;
    grid.walkableRadius = 0.4f;
    // Room is needed even though the link starts out baked: the layer change at the end places a
    // run-time connection in this tile.
    grid.maxPolys = kRoomForLinks;
    NavTileDef tile;
    tile.cellAreas.assign(16, 0);
    NavOffMeshLinkDef def;
    const float start[3] = {0.5f, 0.0f, 0.5f};
    const float end[3] = {3.5f, 0.0f, 3.5f};
    std::memcpy(def.start, start, sizeof(start));
    std::memcpy(def.end, end, sizeof(end));
    tile.offMeshLinks.push_back(def);
    const std::vector<uint8_t> bytes = WriteNavMeshTileSet(grid, {tile});
    NavMesh* const mesh = Make<NavMesh>();
    mesh->SetMeshData(bytes.data(), bytes.size());
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    settings->SetNavMesh(mesh);
    // LevelMesh finds the mesh through the current settings, so the slot must be filled before it
    // is called.
    SetManagerPtrInContext(kNavMeshSettingsSlot, settings);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    TiledNavMesh& tiled = LevelMesh();
    const NavMeshTile& baked = *tiled.GetTile(0);
    // A polygon reference is the tile's base combined with a polygon index. The base has index 0,
    // so OR-ing in offMeshBase, where the connections' polygons begin, names the tile's first
    // connection.
    const PolyRef connection = tiled.GetPolyRefBase(&baked) | static_cast<PolyRef>(baked.header->offMeshBase);

    Tamso::GameObject& owner = MakeGameObject("Baked");
    // Made apart from its game object so that the baked reference, cost and activation are set
    // before the link is added and awoken, which then has to apply them to the mesh.
    OffMeshLink& link = *Make<OffMeshLink>();
    link.SetBakedConnection(connection);
    link.SetCostOverride(4.0f);
    link.SetActivated(false);
    owner.AddComponentInternal(&link);
    link.AwakeAfterLoad(kDefaultAwakeFromLoad);
    uint32_t userId = 0;
    ASSERT_EQ(tiled.GetOffMeshLinkUserId(connection, userId), kNavSuccess);
    EXPECT_EQ(userId, static_cast<uint32_t>(link.GetInstanceID()));
    EXPECT_EQ(tiled.GetTile(0)->offMeshCons[0].costOverride, 4.0f);
    uint16_t linkType = 0;
    // Starts at 1 so that the 0 expected below can only come from the call.
    int activated = 1;
    ASSERT_TRUE(tiled.GetOffMeshLinkInfo(connection, userId, linkType, activated));
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(link.ManagerSlot(), -1);
    EXPECT_EQ(GetNavMeshManager()->GetOffMeshLinks().size(), 0u);

    // Activation switches the baked connection; disabling switches it off, enabling re-applies it.
    link.SetActivated(true);
    ASSERT_TRUE(tiled.GetOffMeshLinkInfo(connection, userId, linkType, activated));
    EXPECT_EQ(activated, 1);
    link.SetEnabled(false);
    ASSERT_TRUE(tiled.GetOffMeshLinkInfo(connection, userId, linkType, activated));
    EXPECT_EQ(activated, 0);
    link.SetEnabled(true);
    ASSERT_TRUE(tiled.GetOffMeshLinkInfo(connection, userId, linkType, activated));
    EXPECT_EQ(activated, 1);

    // Another layer rebuilds it as a run-time connection and switches the baked one off.
    link.SetNavMeshLayer(2);
    ASSERT_TRUE(tiled.GetOffMeshLinkInfo(connection, userId, linkType, activated));
    EXPECT_EQ(activated, 0);
    EXPECT_NE(link.ManagerSlot(), -1);
}

// Two tiles with a gap two cells wide between x 3 and 5; the link crosses it along z 2.
TEST_F(OffMeshLinkTest, AnAgentCrossingALinkReportsItAndSwitchesItsComponent)
{
    NavTileGridDef grid;
    grid.walkableRadius = 0.4f;
    grid.walkableHeight = 1.8f;
    grid.walkableClimb = 0.5f;
    grid.maxPolys = kRoomForLinks;
    NavTileDef left;
    left.cellAreas.assign(16, 0);
    // Copied while all 16 cells are still open, so each tile gets only its own blocked column.
    NavTileDef right = left;
    right.x = 1;
    for (int z = 0; z < 4; ++z)
    {
        // Cells are indexed z * 4 + x. At z 2 this blocks cell 11 on the left, x 3 to 4, and cell
        // 8 on the right, x 4 to 5 in the world.
        left.cellAreas[z * 4 + 3] = kNavBlockedCell;
        right.cellAreas[z * 4 + 0] = kNavBlockedCell;
    }
    const std::vector<uint8_t> bytes = WriteNavMeshTileSet(grid, {left, right});
    NavMesh* const mesh = Make<NavMesh>();
    mesh->SetMeshData(bytes.data(), bytes.size());
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    settings->SetNavMesh(mesh);
    SetManagerPtrInContext(kNavMeshSettingsSlot, settings);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);

    OffMeshLink& link = MakeLink(Vector3f(2.5f, 0, 2), Vector3f(5.5f, 0, 2));
    // Places the connection now that both ends are set, before the agent asks for its path.
    link.UpdatePositions();
    ASSERT_NE(Placed(link), nullptr);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0, 2));
    ASSERT_TRUE(agent.IsPlaced());
    const Vector3f target(7.5f, 0, 2);
    ASSERT_TRUE(agent.SetDestination(target));
    NavMeshManager& manager = *GetNavMeshManager();
    // Carving and links are updated before the crowd, so agents move over the mesh as it stands in
    // the same frame.
    auto step = [&] {
        manager.UpdateCarving();
        manager.UpdateOffMeshLinks();
        manager.UpdateCrowd(1.0f / 30.0f);
    };

    // Ahead of the link the next link is the one ahead; the first polygon never counts.
    for (int frame = 0; frame < 5; ++frame)
        step();
    // Five frames are about 0.17 seconds: enough for the path to contain the link, too short for
    // the 2 units from x 0.5 to its start at x 2.5.
    ASSERT_FALSE(agent.IsOnOffMeshLink());
    OffMeshLinkData next = {};
    ASSERT_TRUE(agent.GetNextOffMeshLinkData(next));
    EXPECT_EQ(next.valid, 1);
    EXPECT_EQ(next.instanceID, link.GetInstanceID());
    EXPECT_EQ(next.linkType, 0);

    int frame = 0;
    // The limit of 120 frames, 4 seconds, keeps a failure from looping forever; the assertion
    // after the loop tells arrival from running out of frames.
    for (; frame < 120 && !agent.IsOnOffMeshLink(); ++frame)
        step();
    ASSERT_TRUE(agent.IsOnOffMeshLink());
    EXPECT_TRUE(std::isinf(agent.GetRemainingDistance()));
    EXPECT_TRUE(link.GetOccupied());
    OffMeshLinkData current = {};
    ASSERT_TRUE(agent.GetCurrentOffMeshLinkData(current));
    EXPECT_EQ(current.valid, 1);
    EXPECT_EQ(current.activated, 1);
    EXPECT_EQ(current.instanceID, link.GetInstanceID());
    EXPECT_FALSE(agent.GetNextOffMeshLinkData(next)) << "the connection being crossed is the corridor's first polygon";
    // The structure still held a 1 from the earlier call, so the failed call must have cleared it.
    EXPECT_EQ(next.valid, 0);

    // The agent switches the component that owns the connection, and back.
    agent.ActivateCurrentOffMeshLink(false);
    EXPECT_FALSE(link.GetActivated());
    // Leaves the link activated again before the agent walks on to its target.
    agent.ActivateCurrentOffMeshLink(true);
    EXPECT_TRUE(link.GetActivated());

    // Allows up to 200 frames, about 6.7 seconds. The distance is tested again afterwards because
    // the loop also ends at that limit.
    for (frame = 0; frame < 200 && Magnitude(TransformOf(agent).GetPosition() - target) > 0.1f; ++frame)
        step();
    EXPECT_LT(Magnitude(TransformOf(agent).GetPosition() - target), 0.1f);
    // Occupation has to end once the agent has left the link, not only when the link is removed.
    EXPECT_FALSE(link.GetOccupied());
}
}
