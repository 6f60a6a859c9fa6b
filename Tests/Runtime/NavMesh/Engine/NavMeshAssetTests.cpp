/*
 * Follows a navigation mesh asset from its stored bytes to its runtime objects, and checks the
 * height lookup that refines positions on it. Data is set or deserialized first, and Create then
 * builds the tiled mesh, the query and, where a source of heights exists, the height query. Bytes
 * can come inline from the stream or from a separate resource image that the stream refers to by
 * count and offset. The last fixture installs a terrain manager of its own, so that heights from
 * tiles and terrains can be compared with plain numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "NavigationTestFixture.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/StandInTerrainManager.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class NavMeshAssetTest : public NavigationObjectTest
{
protected:
    // Returns the mesh before Create has run, so a test can still add heightmaps or begin
    // capturing the log.
    NavMesh* MakeMesh(const std::vector<uint8_t>& bytes)
    {
        NavMesh* const mesh = Make<NavMesh>();
        mesh->SetMeshData(bytes.data(), bytes.size());
        return mesh;
    }
};

TEST_F(NavMeshAssetTest, EmptyDataBuildsNothingAndLogsNothing)
{
    NavMesh* const mesh = Make<NavMesh>();
    LogCapture log;
    mesh->Create();
    EXPECT_EQ(mesh->GetTiledNavMesh(), nullptr);
    EXPECT_EQ(mesh->GetQuery(), nullptr);
    EXPECT_TRUE(log.Text().empty()) << log.Text();
}

TEST_F(NavMeshAssetTest, ASetWithoutTilesBuildsNothingAndLogsNothing)
{
    NavMeshSetHeader header = {};
    // Magic and version are the expected ones, so the header is accepted and the tile count of 0
    // alone decides the outcome.
    header.magic = kNavMeshSetMagic;
    header.version = kNavMeshSetVersion;
    header.tileCount = 0;
    header.params.tileWidth = header.params.tileHeight = 4.0f;
    header.params.maxTiles = 1;
    header.params.maxPolys = 16;
    // The set is exactly one header long, with no tile data after it.
    std::vector<uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    NavMesh* const mesh = MakeMesh(bytes);
    LogCapture log;
    mesh->Create();
    EXPECT_EQ(mesh->GetTiledNavMesh(), nullptr);
    EXPECT_EQ(mesh->GetQuery(), nullptr);
    EXPECT_TRUE(log.Text().empty()) << log.Text();
}

TEST_F(NavMeshAssetTest, DamagedBytesLogOnceAndLeaveNoRuntimeObjects)
{
    std::vector<uint8_t> bytes = OpenFloorSet();
    // Flipping all eight bits changes the byte whatever its value was.
    bytes[0] ^= 0xff; // the set magic
    NavMesh* const mesh = MakeMesh(bytes);
    LogCapture log;
    mesh->Create();
    EXPECT_EQ(log.Count("Creating NavMesh failed"), 1) << log.Text();
    EXPECT_EQ(mesh->GetTiledNavMesh(), nullptr);
    EXPECT_EQ(mesh->GetQuery(), nullptr);
    EXPECT_EQ(mesh->GetHeightQuery(), nullptr);

    // Cut short: the bounded walk refuses it without reading past the array.
    const std::vector<uint8_t> whole = OpenFloorSet();
    // The beginning of the set is intact here, so the refusal comes from the lost 40 bytes at the
    // end and not from the header's magic.
    NavMesh* const cut = MakeMesh(std::vector<uint8_t>(whole.begin(), whole.end() - 40));
    // Drops the first mesh's message, so that the count of 1 below belongs to the cut mesh alone.
    log.Clear();
    cut->Create();
    EXPECT_EQ(log.Count("Creating NavMesh failed"), 1) << log.Text();
    EXPECT_EQ(cut->GetTiledNavMesh(), nullptr);
}

TEST_F(NavMeshAssetTest, ExtentsComeFromTheFirstTileAndHeightsNeedASource)
{
    NavMesh* const plain = MakeMesh(OpenFloorSet());
    plain->Create();
    ASSERT_NE(plain->GetTiledNavMesh(), nullptr);
    ASSERT_NE(plain->GetQuery(), nullptr);
    // The query exists as soon as the mesh does, with its node pool sized by the asset's own
    // constant.
    EXPECT_EQ(plain->GetQuery()->GetNodePool().GetMaxNodes(), NavMesh::kQueryNodes);
    // The extents are walkable radius, height and radius again, in the order x, y, z.
    EXPECT_EQ(plain->GetQueryExtents(), Vector3f(0.4f, 1.8f, 0.4f));
    // With neither heightmaps nor a height mesh in the tiles there is no height query, and the
    // mesh query holds a null pointer to match.
    EXPECT_EQ(plain->GetHeightQuery(), nullptr);
    EXPECT_EQ(plain->GetQuery()->GetHeightQuery(), nullptr);

    NavMesh* const withTerrain = MakeMesh(OpenFloorSet());
    HeightmapData heightmap;
    heightmap.position = Vector3f(1.0f, 2.0f, 3.0f);
    // Heightmaps have to be set before Create, because that is where it is decided whether a
    // height query is built.
    withTerrain->SetHeightmaps(&heightmap, 1);
    withTerrain->Create();
    ASSERT_NE(withTerrain->GetHeightQuery(), nullptr);
    EXPECT_FLOAT_EQ(withTerrain->GetHeightQuery()->GetVerticalOffset(), 0.5f * 1.05f);
    // Both getters return the same object, so the mesh query works with the asset's height query
    // and not with a second one.
    EXPECT_EQ(withTerrain->GetQuery()->GetHeightQuery(), withTerrain->GetHeightQuery());

    // The other source of heights: tiles that bring their own height mesh, with no heightmap set.
    NavMesh* const withHeightMesh = MakeMesh(OpenFloorSet(1, 0.0f, true));
    withHeightMesh->Create();
    EXPECT_NE(withHeightMesh->GetHeightQuery(), nullptr);
}

TEST_F(NavMeshAssetTest, BuildingTwiceKeepsOneSetOfRuntimeObjects)
{
    NavMesh* const mesh = MakeMesh(OpenFloorSet(2));
    mesh->Create();
    ASSERT_NE(mesh->GetTiledNavMesh(), nullptr);
    mesh->Create();
    ASSERT_NE(mesh->GetTiledNavMesh(), nullptr);
    // The second build replaces the first; adding to it would give 4 tiles.
    EXPECT_EQ(mesh->GetTiledNavMesh()->GetTileCount(), 2);
    // The query must refer to the mesh of the latest build, since a pointer to the earlier one
    // would dangle.
    EXPECT_EQ(mesh->GetQuery()->GetNavMesh(), mesh->GetTiledNavMesh());
    mesh->Cleanup();
    EXPECT_EQ(mesh->GetTiledNavMesh(), nullptr);
    EXPECT_EQ(mesh->GetQuery(), nullptr);
}

TEST_F(NavMeshAssetTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    NavMesh* const mesh = Make<NavMesh>();
    ByteWriter bytes;
    // The layout is the name, a byte count with its bytes, and padding up to the alignment before
    // the next field.
    bytes.String("Level Mesh").Int(5).Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Align();
    // The heightmap count is followed by 20 bytes per entry: three floats for the position and two
    // ints for the terrain reference.
    bytes.Int(2).Float(1.0f).Float(2.0f).Float(3.0f).Int(0).Int(0).Float(-4.0f).Float(0.5f).Float(6.0f).Int(0).Int(0);
    // The result is the number of bytes consumed; matching the stream's size shows that no field
    // was skipped or read twice.
    EXPECT_EQ(ReadObject(*mesh, bytes.Bytes()), bytes.Bytes().size());
    EXPECT_STREQ(mesh->GetName(), "Level Mesh");
    ASSERT_EQ(mesh->GetMeshData().size(), 5u);
    EXPECT_EQ(mesh->GetMeshData()[4], 5);
    ASSERT_EQ(mesh->GetHeightmaps().size(), 2u);
    EXPECT_EQ(mesh->GetHeightmaps()[1].position, Vector3f(-4.0f, 0.5f, 6.0f));
    // Writing gives back the same bytes, padding included.
    EXPECT_EQ(WriteObject(*mesh), bytes.Bytes());

    NavMesh* const copy = Make<NavMesh>();
    const std::vector<uint8_t> set = OpenFloorSet(2);
    NavMesh* const baked = MakeMesh(set);
    // Neither mesh has been created: serialization works on the stored bytes and needs no runtime
    // objects.
    ReadObject(*copy, WriteObject(*baked));
    EXPECT_EQ(std::vector<uint8_t>(copy->GetMeshData().begin(), copy->GetMeshData().end()), set);
}

// A resource image of 8 bytes of padding, then five mesh bytes at 8 and, at 16, two heightmaps
// in their in-memory form (three floats and an instance ID each).
class NavMeshResourceImageTest : public NavMeshAssetTest
{
protected:
    // Builds a file of 48 bytes. Offsets 0 to 7 are zero, 8 to 12 hold 0xB0 to 0xB4, 13 to 15 are
    // zero, and the two heightmaps take 16 to 31 and 32 to 47.
    NavMeshResourceImageTest()
    {
        std::vector<uint8_t> bytes(16, 0);
        for (int i = 0; i < 5; ++i)
            bytes[8 + i] = static_cast<uint8_t>(0xB0 + i);
        const float positions[2][3] = {{1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, 6.0f}};
        const int32_t instanceIDs[2] = {0, 77};
        for (int k = 0; k < 2; ++k)
        {
            // Entry k starts at 16 + 16 * k, its position takes 12 bytes and its instance ID the
            // last 4.
            const size_t at = bytes.size();
            bytes.resize(at + 16);
            std::memcpy(bytes.data() + at, positions[k], 12);
            std::memcpy(bytes.data() + at + 12, &instanceIDs[k], 4);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the image opens it.
        std::ofstream(m_Path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        m_Image = std::make_unique<ResourceImage>(m_Path.c_str(), false);
        // The group holds a plain pointer; m_Image keeps the ownership and has to outlive every
        // read through the group.
        m_Group.images[kResourceImageStreamed] = m_Image.get();
    }
    ~NavMeshResourceImageTest() override
    {
        // The image goes before its file, because some platforms refuse to remove a file that is
        // still open.
        m_Image.reset();
        std::remove(m_Path.c_str());
    }

    template<class Read>
    size_t ReadFromImage(const std::vector<uint8_t>& stream, Read&& read)
    {
        // The group and the active image are set on the reader before the callback runs. From then
        // on an array in the stream is a count and an offset into the image instead of its
        // elements.
        return ReadBytesWith(stream, [&](StreamedBinaryRead& transfer) {
            transfer.GetCachedReader().SetResourceImageGroup(m_Group);
            transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
            read(transfer);
        });
    }

    std::string m_Path = testing::TempDir() + "navmesh_test.resS";
    std::unique_ptr<ResourceImage> m_Image;
    ResourceImageGroup m_Group;
};

TEST_F(NavMeshResourceImageTest, TheMeshBytesComeFromTheImageAndTheModeEndsWithThem)
{
    NavMesh* const mesh = Make<NavMesh>();
    ByteWriter stream;
    stream.String("Imaged").Int(5).Int(8);  // five bytes at 8
    // This heightmap is inline again. If the image were still active after the mesh bytes, the
    // bits of 7.0f would be taken for an offset.
    stream.Int(1).Float(7.0f).Float(8.0f).Float(9.0f).Int(0).Int(0);  // then a heightmap in the stream
    EXPECT_EQ(ReadFromImage(stream.Bytes(), [&](StreamedBinaryRead& transfer) { mesh->TransferRead(transfer); }),
              stream.Bytes().size());
    ASSERT_EQ(mesh->GetMeshData().size(), 5u);
    EXPECT_EQ(mesh->GetMeshData()[0], 0xB0);
    EXPECT_EQ(mesh->GetMeshData()[4], 0xB4);
    ASSERT_EQ(mesh->GetHeightmaps().size(), 1u);
    EXPECT_EQ(mesh->GetHeightmaps()[0].position, Vector3f(7.0f, 8.0f, 9.0f));
}

TEST_F(NavMeshResourceImageTest, HeightmapsInTheImageAreReferredToInPlace)
{
    dynamic_array<HeightmapData> heightmaps(kMemNavigation);
    ByteWriter stream;
    stream.Int(2).Int(16);
    ReadFromImage(stream.Bytes(), [&](StreamedBinaryRead& transfer) { TransferHeightmaps(transfer, heightmaps); });
    ASSERT_EQ(heightmaps.size(), 2u);
    // The array points straight into the image and copies nothing, so it is usable only while
    // m_Image lives. Being local to the test, it is gone before the fixture releases the image.
    EXPECT_EQ(static_cast<const void*>(heightmaps.data()), static_cast<const void*>(m_Image->GetData() + 16));
    EXPECT_EQ(heightmaps[1].position, Vector3f(-4.0f, 0.5f, 6.0f));
    EXPECT_EQ(heightmaps[1].terrainData.GetInstanceID(), 77);

    // Beyond the image: refused with a message, and the array stays empty.
    ByteWriter beyond;
    // Two entries of 16 bytes at offset 40 would end at 72, past the image's 48 bytes.
    beyond.Int(2).Int(40);
    LogCapture log;
    ReadFromImage(beyond.Bytes(), [&](StreamedBinaryRead& transfer) { TransferHeightmaps(transfer, heightmaps); });
    // The array held two entries from the read before, so a refused read clears it instead of
    // keeping old data.
    EXPECT_TRUE(heightmaps.empty());
    EXPECT_FALSE(log.Text().empty());
}

TEST_F(NavMeshAssetTest, TheTypeTreeNamesTheArraysAndTheirElements)
{
    NavMesh* const mesh = Make<NavMesh>();
    TypeTree tree;
    // The mesh holds no data, yet the tree still describes the element types of its empty arrays.
    BuildObjectTypeTree(*mesh, tree);
    EXPECT_TRUE(HasTypes(tree, {{"m_Name", "string"},
                                {"m_MeshData", "vector"},
                                {"m_MeshData.Array", "Array"},
                                {"m_MeshData.Array.data", "UInt8"},
                                {"m_Heightmaps", "vector"},
                                {"m_Heightmaps.Array.data", "HeightmapData"},
                                {"m_Heightmaps.Array.data.position", "Vector3f"},
                                {"m_Heightmaps.Array.data.position.x", "float"},
                                {"m_Heightmaps.Array.data.terrainData", "PPtr<Object>"}}));
    const TypeTree* position = TypeTree::FindByPath(tree, "m_Heightmaps.Array.data.position");
    ASSERT_NE(position, nullptr);
    EXPECT_NE(position->m_MetaFlags & 0x200000, 0u);
}

// Terrains of one height over the square 0..10 × 0..10 in x and z.
class FlatTerrains : public StandInTerrainManager
{
public:
    // Looks only at x and z, with both borders included, and takes the terrain's own y as its
    // height everywhere. Outside the square the height argument is left unwritten. The terrain
    // object itself plays no part.
    bool SampleHeightAt(const Object&, const Vector3f& terrainPosition, const Vector3f& point,
                        float& height) const override
    {
        if (point.x < terrainPosition.x || point.x > terrainPosition.x + 10.0f || point.z < terrainPosition.z ||
            point.z > terrainPosition.z + 10.0f)
            return false;
        height = terrainPosition.y;
        return true;
    }
};

class HeightMeshQueryTest : public NavMeshAssetTest
{
protected:
    // The manager is a member, so it is fully constructed before this body runs and destroyed
    // after the destructor's body has cleared the seam. The seam therefore never points to a dead
    // object.
    HeightMeshQueryTest() { Seams::Set<ITerrainManager>(&terrains); }
    ~HeightMeshQueryTest() override { Seams::Set<ITerrainManager>(nullptr); }

    // The height under (x, y, z) on the polygon of cell (0, 0) of a height-mesh floor at h.
    NavStatus HeightOver(float floor, const std::vector<float>& terrainHeights, float offset, float x, float y, float z,
                         float& height)
    {
        NavMesh* const mesh = MakeMesh(OpenFloorSet(1, floor, true));
        mesh->Create();
        const NavMeshTile* tile = mesh->GetTiledNavMesh()->GetTile(0);
        // The table test calls this helper once per case, so the terrains of the case before must
        // go.
        m_Heightmaps.clear();
        for (float h : terrainHeights)
        {
            HeightmapData heightmap;
            heightmap.position = Vector3f(0.0f, h, 0.0f);
            heightmap.terrainData = mesh; // any live object stands for the terrain's data
            m_Heightmaps.push_back(heightmap);
        }
        // The query is given the address of the list, which is why the list is a member of the
        // fixture and not a local.
        query.Init(&m_Heightmaps, offset);
        const float pos[3] = {x, y, z};
        return query.GetHeight(tile, &tile->polys[0], pos, &height);
    }

    FlatTerrains terrains;
    HeightMeshQuery query;

private:
    dynamic_array<HeightmapData> m_Heightmaps{kMemNavigation};
};

TEST_F(HeightMeshQueryTest, TheMeshAndTheTerrainsCompeteForTheRaisedPoint)
{
    struct Case
    {
        const char* name;
        float floor;
        std::vector<float> terrains;
        float offset, y;
        NavStatus status;
        float height;
    };
    // The reference point is y + offset, and the source nearest to it wins. In the second case it
    // is 2.5 + 0.5 = 3: the terrain at 3.2 lies above and drops out, leaving the floor at 0. In
    // the third, the terrain at 2 is 1 away and the floor 3. In the last, the floor at 3 and the
    // terrain at 1 are both 1 away from 2; the height mesh may lie above the point, a terrain may
    // not.
    const Case cases[] = {
        {"on the height mesh", 1.25f, {}, 0.5f, 1.25f, kNavSuccess, 1.25f},
        {"a terrain above the raised point is ignored", 0.0f, {3.2f}, 0.5f, 2.5f, kNavSuccess, 0.0f},
        {"the nearer terrain wins", 0.0f, {2.0f}, 0.5f, 2.5f, kNavSuccess, 2.0f},
        {"the highest terrain below the point", 0.0f, {1.0f, 2.8f, 1.5f}, 0.0f, 2.9f, kNavSuccess, 2.8f},
        {"equal distances go to the terrain", 3.0f, {1.0f}, 0.0f, 2.0f, kNavSuccess, 1.0f},
    };
    for (const Case& c : cases)
    {
        // A value that no case expects, so a height that was never written is noticed.
        float height = -99.0f;
        EXPECT_EQ(HeightOver(c.floor, c.terrains, c.offset, 0.5f, c.y, 0.5f, height), c.status) << c.name;
        EXPECT_FLOAT_EQ(height, c.height) << c.name;
    }
}

TEST_F(HeightMeshQueryTest, NothingUnderThePointFailsAndKeepsItsHeight)
{
    float height = -99.0f;
    // Outside the polygon of cell (0, 0) and outside every terrain.
    EXPECT_EQ(HeightOver(0.0f, {}, 0.5f, 2.5f, 4.0f, 2.5f, height), kNavFailure);
    // On failure the output is the queried point's own y of 4, neither the -99 from before nor a
    // height raised by the offset.
    EXPECT_EQ(height, 4.0f);
}
}
