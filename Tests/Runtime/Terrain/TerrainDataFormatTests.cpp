/*
 * Pins the serialized bytes of a terrain asset in both directions, together with its type tree,
 * the order of its references and the replacement of damaged heightmaps. Expected bytes are put
 * together by hand in a ByteWriter and compared with the output of WriteObject(), or fed to
 * ReadObject() and checked field by field. AppendEmptySplatAndDetail() supplies the records that
 * come before the heightmap wherever a test is not about them. FullAssetFixture() serves both the
 * round trip and the reference walk, so a change to its IDs has to be followed in both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "TerrainTestSupport.h"

namespace
{
class TerrainDataFormatTest : public TerrainTest
{
protected:
    // An asset as construction leaves it, never sized.
    TerrainData& NewEmptyTerrainData(const char* name)
    {
        TerrainData* const terrainData =
            static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
        terrainData->SetName(name);
        // Kept in the fixture's list like its other objects, as the caller gets just a reference.
        m_Objects.push_back(terrainData);
        return *terrainData;
    }

    static void Floats(ByteWriter& bytes, std::initializer_list<float> values)
    {
        for (const float value : values)
            bytes.Float(value);
    }
};

// The splat and detail records of a new asset: no splats, no patches, no prototypes, no trees.
void AppendEmptySplatAndDetail(ByteWriter& bytes)
{
    // No splats, no alpha textures, then the alphamap and base map resolutions at their default of
    // 512.
    bytes.Int(0).Int(0).Int(512).Int(512);
    // No patches, no detail prototypes, a patch count of 0 with 8 samples a patch, and no random
    // rotations.
    bytes.Int(0).Int(0).Int(0).Int(8).Int(0);
    // Four floats of grass tint, then three more grass settings, the last of them the speed.
    bytes.Float(0.7f).Float(0.6f).Float(0.5f).Float(0.0f).Float(0.5f).Float(0.5f).Float(0.5f);
    // Tree instances, tree prototypes and atlas textures, all empty. They belong to the detail
    // record, although the trees have a database of their own in memory.
    bytes.Int(0).Int(0).Int(0);
}

TEST_F(TerrainDataFormatTest, ANewAssetWritesEveryArrayAsACountOfZero)
{
    TerrainData& terrainData = NewEmptyTerrainData("T");
    ByteWriter expected;
    expected.String("T");
    AppendEmptySplatAndDetail(expected);
    // Three empty arrays (heights, errors, ranges), the two integers of the null material
    // reference, width, height and levels, then a scale of 1 on each axis.
    expected.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Float(1).Float(1).Float(1);
    EXPECT_EQ(WriteObject(terrainData), expected.Bytes());
}

TEST_F(TerrainDataFormatTest, ASmallHeightmapStoresItsSamplesPaddedAndItsPatchTables)
{
    TerrainData& terrainData = NewEmptyTerrainData("Hill");
    Heightmap& heightmap = terrainData.GetHeightmap();
    // 33 samples span 32 steps, so the size set next becomes a scale of 64 / 32 = 2, 8 and 32 / 32
    // = 1, the three floats that end the record.
    heightmap.SetResolution(33);
    heightmap.SetSize(Vector3f(64, 8, 32));
    const float peak = 1.0f;
    heightmap.SetHeights(2, 1, 1, 1, &peak, false);

    ByteWriter expected;
    expected.String("Hill");
    AppendEmptySplatAndDetail(expected);
    expected.Int(1089);
    for (int i = 0; i < 1089; ++i)
    {
        // Samples are stored with z running fastest, so (2, 1) lands at 1 + 2 * 33 = 67. The full
        // height of 1.0 is stored as 32766.
        const int16_t value = i == 1 + 2 * 33 ? 32766 : 0;
        // Low byte first: 32766 is 0x7FFE and is written as FE 7F.
        expected.Byte(uint8_t(value & 0xFF)).Byte(uint8_t(value >> 8));
    }
    // 4 + 2178 bytes: two of padding.
    expected.Byte(0).Byte(0);
    // The errors: level 0 none; the root misses the peak (2, 1) by its full height, 8.
    expected.Int(5);
    Floats(expected, {0, 0, 0, 0, 8});
    // Per patch its lowest and highest own sample over the height: only the first patch has the peak.
    expected.Int(10);
    Floats(expected, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    expected.Int(0).Int(0).Int(33).Int(33).Int(1).Float(2).Float(8).Float(1);
    const std::vector<uint8_t> bytes = WriteObject(terrainData);
    EXPECT_EQ(bytes, expected.Bytes());
}

// A hand-made asset with one record of every kind, as the format lays it out.
ByteWriter FullAssetFixture()
{
    ByteWriter bytes;
    bytes.String("Full");
    // m_SplatDatabase: one splat, one alpha texture, the resolutions.
    bytes.Int(1).Int(11).Int(0).Int(13).Int(0).Float(20).Float(25).Float(0.5f).Float(0.25f);
    bytes.Int(1).Int(15).Int(0);
    bytes.Int(256).Int(128);
    // m_DetailDatabase: one patch with 3 layers (1 byte of padding) and 6 counts (2 bytes).
    bytes.Int(1);
    // The bounds are stored as centre and extent, not as lowest and highest corner; the reading
    // test expects (4, 5, 6) as the extent.
    bytes.Vector(Vector3f(1, 2, 3)).Vector(Vector3f(4, 5, 6));
    bytes.Int(3).Byte(0).Byte(2).Byte(5).Byte(0);
    bytes.Int(6).Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Byte(6).Byte(0).Byte(0);
    // One detail prototype of 84 bytes.
    bytes.Int(1).Int(21).Int(0).Int(22).Int(0);
    // Least and greatest width, least and greatest height, noise spread and bend factor, in that
    // order.
    bytes.Float(1.5f).Float(2.5f).Float(0.75f).Float(1.25f).Float(10).Float(0.5f);
    bytes.Float(0.1f).Float(0.2f).Float(0.3f).Float(1).Float(0.4f).Float(0.5f).Float(0.6f).Float(1);
    bytes.Float(1).Int(1).Int(1);
    // Patch count and samples a patch are stored as they are; nothing here ties them to the single
    // patch above.
    bytes.Int(4).Int(2);
    bytes.Int(1).Vector(Vector3f(0.5f, -0.5f, 1));
    bytes.Float(0.7f).Float(0.6f).Float(0.5f).Float(0.0f).Float(0.25f).Float(0.75f).Float(2.0f);
    // Two trees of 32 bytes.
    bytes.Int(2);
    // Position (12 bytes), two scales (8), two packed colours (8) and the prototype index (4) make
    // 32.
    bytes.Vector(Vector3f(0.25f, 0, 0.75f)).Float(1).Float(2).UInt(0xFF0000FFu).UInt(0xFFFFFFFFu).Int(0);
    bytes.Vector(Vector3f(0.5f, 0.1f, 0.5f)).Float(1.5f).Float(0.5f).UInt(0x80808080u).UInt(0x01020304u).Int(1);
    // Two tree prototypes of 12 bytes.
    bytes.Int(2).Int(31).Int(0).Float(1).Int(0).Int(0).Float(0.5f);
    bytes.Int(1).Int(41).Int(0);
    // m_Heightmap: a 33 x 33 of zeros.
    bytes.Int(1089);
    for (int i = 0; i < 1089; ++i)
        bytes.Byte(0).Byte(0);
    // The count and 1089 samples take 4 + 2178 = 2182 bytes, so two bytes of padding follow before
    // the error count.
    bytes.Align();
    bytes.Int(5);
    for (int i = 0; i < 5; ++i)
        bytes.Float(0);
    bytes.Int(10);
    for (int i = 0; i < 10; ++i)
        bytes.Float(0);
    // The material reference 51, width and height of 33, one level, and the scale (3, 50, 4).
    bytes.Int(51).Int(0).Int(33).Int(33).Int(1).Float(3).Float(50).Float(4);
    return bytes;
}

TEST_F(TerrainDataFormatTest, EveryRecordReadsFromItsPlaceAndWritesBackTheSameBytes)
{
    const std::vector<uint8_t> fixture = FullAssetFixture().Bytes();
    TerrainData& terrainData = NewEmptyTerrainData("Empty");
    // The number of bytes read must match the fixture's length: a field read too short or too long
    // could otherwise pass unnoticed at the end.
    EXPECT_EQ(ReadObject(terrainData, fixture), fixture.size());
    EXPECT_STREQ(terrainData.GetName(), "Full");

    const SplatDatabase& splats = terrainData.GetSplatDatabase();
    ASSERT_EQ(splats.GetSplatPrototypes().size(), 1u);
    // References are compared by their stored IDs, so no textures with these IDs have to be made.
    EXPECT_EQ(splats.GetSplatPrototypes()[0].texture.GetInstanceID(), 11);
    EXPECT_EQ(splats.GetSplatPrototypes()[0].normalMap.GetInstanceID(), 13);
    EXPECT_EQ(splats.GetSplatPrototypes()[0].tileSize, Vector2f(20, 25));
    EXPECT_EQ(splats.GetAlphaTextures()[0].GetInstanceID(), 15);
    EXPECT_EQ(splats.GetAlphamapResolution(), 256);
    EXPECT_EQ(splats.GetBaseMapResolution(), 128);

    const DetailDatabase& details = terrainData.GetDetailDatabase();
    ASSERT_EQ(details.GetPatches().size(), 1u);
    const DetailPatch& patch = details.GetPatches()[0];
    EXPECT_EQ(patch.bounds.GetExtent(), Vector3f(4, 5, 6));
    // Three entries and not four: the padding byte after them must be skipped and not taken for a
    // layer.
    EXPECT_EQ(std::vector<uint8_t>(patch.layerIndices.begin(), patch.layerIndices.end()), (std::vector<uint8_t>{0, 2, 5}));
    EXPECT_EQ(patch.numberOfObjects.size(), 6u);
    ASSERT_EQ(details.GetDetailPrototypes().size(), 1u);
    const DetailPrototype& prototype = details.GetDetailPrototypes()[0];
    EXPECT_EQ(prototype.prototypeTexture.GetInstanceID(), 22);
    EXPECT_EQ(prototype.maxWidth, 2.5f);
    EXPECT_EQ(prototype.dryColor.b, 0.6f);
    EXPECT_EQ(prototype.renderMode, 1);
    // The values 4 and 2 come after the variable arrays, so they read correctly only if the
    // paddings before them were stepped over.
    EXPECT_EQ(details.GetPatchCount(), 4);
    EXPECT_EQ(details.GetPatchSamples(), 2);
    EXPECT_EQ(details.GetRandomRotations()[0], Vector3f(0.5f, -0.5f, 1));
    EXPECT_EQ(details.GetWavingGrassSpeed(), 2.0f);

    // The trees are stored inside the detail record but read back through their own database.
    const TreeDatabase& trees = terrainData.GetTreeDatabase();
    ASSERT_EQ(trees.GetInstances().size(), 2u);
    EXPECT_EQ(trees.GetInstances()[1].position, Vector3f(0.5f, 0.1f, 0.5f));
    EXPECT_EQ(trees.GetInstances()[0].color, ColorRGBA32(255, 0, 0, 255));
    // Packed colours have red in the lowest byte: 0x01020304 reads as red 4, green 3, blue 2,
    // alpha 1.
    EXPECT_EQ(trees.GetInstances()[1].lightmapColor, ColorRGBA32(4, 3, 2, 1));
    EXPECT_EQ(trees.GetInstances()[1].index, 1);
    ASSERT_EQ(trees.GetTreePrototypes().size(), 2u);
    EXPECT_EQ(trees.GetTreePrototypes()[1].bendFactor, 0.5f);
    // The atlas references follow the tree prototypes in the stream and yet belong to the detail
    // database.
    EXPECT_EQ(details.GetPreloadTextureAtlasData()[0].GetInstanceID(), 41);

    const Heightmap& heightmap = terrainData.GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), 33);
    EXPECT_EQ(heightmap.GetScale(), Vector3f(3, 50, 4));

    // Comparing all bytes also covers the fields without a check of their own above, such as the
    // noise spread, the tile offset and the patch heights.
    EXPECT_EQ(WriteObject(terrainData), fixture);
}

TEST_F(TerrainDataFormatTest, TheTypeTreeMarksTheRecordsVectorsVersionsAndAlignment)
{
    TerrainData& terrainData = NewEmptyTerrainData("T");
    TypeTree tree;
    BuildObjectTypeTree(terrainData, tree);
    EXPECT_EQ(std::string(tree.m_Name.c_str()), "Base");
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "TerrainData");
    // The children stand in the order in which their bytes are written; there is no separate entry
    // for the trees.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_Name", "m_SplatDatabase", "m_DetailDatabase", "m_Heightmap"}));
    // Paths step into a vector through its Array node and then data, the node that describes one
    // element.
    const struct
    {
        const char* path;
        const char* type;
        TransferMetaFlags flags;  // expected set
        int byteSize;             // 0: not checked
    } nodes[] = {
        {"m_SplatDatabase", "SplatDatabase", 0x1, 0},
        {"m_DetailDatabase", "DetailDatabase", 0x1, 0},
        {"m_Heightmap", "Heightmap", 0x1 | 0x8000, 0},
        {"m_SplatDatabase.m_Splats.Array.data", "SplatPrototype", 0, 32},
        {"m_SplatDatabase.m_Splats.Array.data.tileSize", "Vector2f", 0x200000, 8},
        {"m_SplatDatabase.m_Splats.Array.data.tileOffset", "Vector2f", 0x200000, 8},
        {"m_SplatDatabase.m_AlphaTextures.Array.data", "PPtr<Texture2D>", 0, 8},
        {"m_DetailDatabase.m_Patches.Array.data", "DetailPatch", 0x8000, 0},
        {"m_DetailDatabase.m_Patches.Array.data.bounds", "AABB", 0, 24},
        {"m_DetailDatabase.m_Patches.Array.data.layerIndices.Array", "Array", 0x4000, 0},
        {"m_DetailDatabase.m_Patches.Array.data.layerIndices.Array.data", "UInt8", 0, 1},
        {"m_DetailDatabase.m_Patches.Array.data.numberOfObjects.Array", "Array", 0x4000, 0},
        {"m_DetailDatabase.m_DetailPrototypes.Array.data", "DetailPrototype", 0, 84},
        {"m_DetailDatabase.m_DetailPrototypes.Array.data.prototype", "PPtr<GameObject>", 0, 8},
        {"m_DetailDatabase.m_RandomRotations.Array.data", "Vector3f", 0x200000, 12},
        {"m_DetailDatabase.WavingGrassTint", "ColorRGBA", 0, 16},
        {"m_DetailDatabase.m_TreeInstances.Array.data", "TreeInstance", 0, 32},
        {"m_DetailDatabase.m_TreeInstances.Array.data.position", "Vector3f", 0x200000, 12},
        {"m_DetailDatabase.m_TreeInstances.Array.data.color", "ColorRGBA", 0, 4},
        {"m_DetailDatabase.m_TreePrototypes.Array.data", "TreePrototype", 0, 12},
        {"m_DetailDatabase.m_PreloadTextureAtlasData.Array.data", "PPtr<Texture2D>", 0, 8},
        {"m_Heightmap.m_Heights", "vector", 0x4000, 0},
        {"m_Heightmap.m_Heights.Array.data", "SInt16", 0, 2},
        {"m_Heightmap.m_PrecomputedError.Array.data", "float", 0, 4},
        {"m_Heightmap.m_MinMaxPatchHeights.Array.data", "float", 0, 4},
        {"m_Heightmap.m_DefaultPhysicMaterial", "PPtr<PhysicMaterial>", 0, 8},
        {"m_Heightmap.m_Levels", "int", 0, 4},
        {"m_Heightmap.m_Scale", "Vector3f", 0x200000, 12},
    };
    for (const auto& expected : nodes)
    {
        SCOPED_TRACE(expected.path);
        const TypeTree* const node = TypeTree::FindByPath(tree, expected.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(std::string(node->m_Type.c_str()), expected.type);
        // Masked with the expected bits, so further flags do not fail the check, and a row with 0
        // asks nothing about flags.
        EXPECT_EQ(node->m_MetaFlags & expected.flags, expected.flags);
        if (expected.byteSize != 0)
        {
            // The sizes agree with the hand-made fixture: 84 bytes for a detail prototype, 32 for
            // a tree instance, 12 for a tree prototype.
            EXPECT_EQ(node->m_ByteSize, expected.byteSize);
        }
    }
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data")->m_Version, 2);
    // The masked check in the loop cannot show that a bit is absent, so this is asked here: the
    // error array must not carry the flag that the byte arrays and m_Heights have.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Heightmap.m_PrecomputedError")->m_MetaFlags & 0x4000, 0u);
    // Compared as an ordered list, since swapping two fields of equal size would leave the byte
    // size as it was.
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data")),
              (std::vector<std::string>{"prototype", "prototypeTexture", "minWidth", "maxWidth", "minHeight", "maxHeight",
                                        "noiseSpread", "bendFactor", "healthyColor", "dryColor", "lightmapFactor",
                                        "renderMode", "usePrototypeMesh"}));
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(tree, "m_DetailDatabase.m_TreeInstances.Array.data")),
              (std::vector<std::string>{"position", "widthScale", "heightScale", "color", "lightmapColor", "index"}));
}

TEST_F(TerrainDataFormatTest, TheReferenceWalkVisitsEveryReferenceInOrder)
{
    const std::vector<uint8_t> fixture = FullAssetFixture().Bytes();
    TerrainData& terrainData = NewEmptyTerrainData("T");
    ReadObject(terrainData, fixture);
    struct Collector : GenerateIDFunctor
    {
        // Returns each ID as it came, so the walk records the references without changing them.
        int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
        {
            seen.push_back(instanceID);
            return instanceID;
        }
        std::vector<int32_t> seen;
    } collector;
    RemapPPtrTransfer transfer(kNoTransferOptions, false);
    transfer.SetGenerateIDFunctor(&collector);
    terrainData.TransferRemapPPtr(transfer);
    // Splat texture and normal map, the alpha texture, the detail prototype's two, the two tree
    // prefabs, the atlas texture, the physic material.
    EXPECT_EQ(collector.seen, (std::vector<int32_t>{11, 13, 15, 21, 22, 31, 0, 41, 51}));
}

TEST_F(TerrainDataFormatTest, AHeightmapWhoseArraysDoNotMatchItsSizeIsReplacedByAFlatOne)
{
    // Each row but the last departs in one value from the sound set 1089, 5, 10, 33, 1. A width of
    // 33 goes with one level above the finest, 2 would need 65, and 34 is not a power of two plus
    // one. The last row is what an asset without any size writes.
    const struct
    {
        const char* fault;
        int heights, errors, ranges, width, levels;
    } cases[] = {{"short heights", 1088, 5, 10, 33, 1}, {"short errors", 1089, 4, 10, 33, 1},
                 {"short ranges", 1089, 5, 9, 33, 1},   {"levels beyond the width", 1089, 5, 10, 33, 2},
                 {"no levels", 1089, 5, 10, 33, 0},     {"a width of no level", 1089, 5, 10, 34, 1},
                 {"too many levels", 1089, 5, 10, 33, 12},  {"never sized", 0, 0, 0, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fault);
        ByteWriter bytes;
        bytes.String("Broken");
        AppendEmptySplatAndDetail(bytes);
        bytes.Int(c.heights);
        for (int i = 0; i < c.heights; ++i)
            bytes.Byte(1).Byte(0);
        // Needed because the number of samples varies: 1088 of them end on a multiple of four,
        // while 1089 need two more bytes.
        bytes.Align();
        bytes.Int(c.errors);
        for (int i = 0; i < c.errors; ++i)
            bytes.Float(0);
        bytes.Int(c.ranges);
        for (int i = 0; i < c.ranges; ++i)
            bytes.Float(0);
        bytes.Int(0).Int(0).Int(c.width).Int(c.width).Int(c.levels).Float(2).Float(3).Float(4);
        TerrainData& terrainData = NewEmptyTerrainData("T");
        // Must exist before the read, as the message is logged during it.
        LogCapture log;
        ReadObject(terrainData, bytes.Bytes());
        // The message has the name from the stream, 'Broken', and not the 'T' given to the object,
        // so the name was read before the fault was reported.
        EXPECT_NE(log.Text().find("The heightmap of the terrain asset 'Broken' is damaged"), std::string::npos) << log.Text();
        const Heightmap& heightmap = terrainData.GetHeightmap();
        EXPECT_TRUE(heightmap.HasConsistentData());
        // The replacement is 33 samples wide in each case, even where the stored width was 34 or
        // 0.
        EXPECT_EQ(heightmap.GetWidth(), 33);
        EXPECT_EQ(heightmap.GetRawHeight(5, 5), 0);
        // The stored scale survives the replacement; only the samples and the tables that belong
        // to them start anew.
        EXPECT_EQ(heightmap.GetScale(), Vector3f(2, 3, 4));
    }
}
}
