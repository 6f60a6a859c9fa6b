/*
 * Checks that the heightmap keeps its physics height field in step with its samples, resolution
 * and default material, and that linked colliders rebuild their shapes. Tests change the
 * Heightmap, read the field back through Field and count rebuilds with CountingCollider. The
 * field's contents are replaced behind an unchanged handle, which two tests compare before and
 * after. A field needs the physics interface, which one test takes away and puts back.
 */
#include <gtest/gtest.h>

#include "Platform/PhysicsKit/HeightField.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Utilities/Seam.h"
#include "TerrainTestSupport.h"

namespace
{
// Counts how often the heightmap has it build its shape.
class CountingCollider : public HeightmapCollider
{
public:
    void CreateShape() override { ++shapes; }
    int shapes = 0;
};

class HeightfieldTest : public TerrainTest
{
protected:
    // The cast is unchecked and the result is dereferenced, so the heightmap must have a field;
    // the test without physics reads GetHeightfield directly.
    static const PhysicsKit::HeightField& Field(Heightmap& heightmap)
    {
        return *static_cast<const PhysicsKit::HeightField*>(heightmap.GetHeightfield());
    }

    // Reset and awakened before it is handed out, since callers read its material index straight
    // away.
    PhysicMaterial& NewPhysicMaterial()
    {
        PhysicMaterial& material =
            *static_cast<PhysicMaterial*>(Object::Produce(ClassID(PhysicMaterial), 0, kMemBaseObject, kCreateObjectDefault));
        material.Reset();
        material.AwakeAfterLoad(kDefaultAwakeFromLoad);
        Keep(material);
        return material;
    }
};

TEST_F(HeightfieldTest, RowsRunAlongXAndEachSampleCarriesTheDefaultMaterialTwice)
{
    ASSERT_NE(Seams::Get<IPhysics>(), nullptr);
    TerrainData& terrainData = NewTerrainData(33);
    Heightmap& heightmap = terrainData.GetHeightmap();
    const PhysicMaterial& material = NewPhysicMaterial();
    const int index = material.GetMaterialIndex();
    // Index 0 would match a zeroed sample, and the material checks below would prove nothing.
    ASSERT_GT(index, 0);
    heightmap.SetDefaultPhysicMaterial(&material);
    EXPECT_EQ(heightmap.GetDefaultPhysicMaterialIndex(), index);
    const float value = 0.25f;
    heightmap.SetHeights(3, 7, 1, 1, &value, false);

    const PhysicsKit::HeightField& field = Field(heightmap);
    EXPECT_EQ(field.GetRowCount(), 33u);
    EXPECT_EQ(field.GetColumnCount(), 33u);
    // 0.25 * 32766 = 8191.5 rounds up to 8192. The swapped position (7, 3) has to stay 0, which
    // pins rows to x.
    EXPECT_EQ(field.GetSample(3, 7).height, 8192);
    EXPECT_EQ(field.GetSample(7, 3).height, 0);
    EXPECT_EQ(field.GetBulletHeight(3, 7), 8192);
    const PhysicsKit::HeightFieldSample& sample = field.GetSample(0, 0);
    // Only the low seven bits of the index are compared: an index of 130 would give 130 & 0x7F =
    // 2.
    EXPECT_EQ(sample.materialIndex0, index & 0x7F);
    EXPECT_EQ(sample.tessellationFlag, 1u);
    EXPECT_EQ(sample.materialIndex1, index & 0x7F);
    EXPECT_EQ(field.GetVerticalExtent(), 0.0f);
    EXPECT_EQ(field.GetThickness(), 0.0f);
}

TEST_F(HeightfieldTest, WritingReplacesOnlyItsRectangleInTheHeightfield)
{
    TerrainData& terrainData = NewTerrainData(33);
    Heightmap& heightmap = terrainData.GetHeightmap();
    CountingCollider collider;
    heightmap.AddCollider(collider);
    heightmap.AwakeAfterLoad();
    EXPECT_EQ(collider.shapes, 1);
    const void* const handle = heightmap.GetHeightfield();
    ASSERT_NE(handle, nullptr);
    // Three along x, two along y.
    const float values[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    heightmap.SetHeights(10, 20, 3, 2, values, false);
    EXPECT_EQ(collider.shapes, 2);
    EXPECT_EQ(heightmap.GetHeightfield(), handle);
    const PhysicsKit::HeightField& field = Field(heightmap);
    // Comparing the whole grid of 33 * 33 samples exposes a write that spills over its rectangle
    // or lands transposed.
    for (uint32_t x = 0; x < 33; ++x)
        for (uint32_t y = 0; y < 33; ++y)
        {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(field.GetSample(x, y).height, heightmap.GetRawHeight(int(x), int(y)));
            EXPECT_EQ(field.GetSample(x, y).tessellationFlag, 1u);
        }
    // The last value of the write: i = 2, j = 1 is values[5] = 0.6, stored as 19660. The non-zero
    // check keeps two empty grids from passing.
    EXPECT_EQ(field.GetSample(12, 21).height, heightmap.GetRawHeight(12, 21));
    EXPECT_NE(field.GetSample(12, 21).height, 0);
}

TEST_F(HeightfieldTest, ResizingAndRescalingReloadTheHeightfield)
{
    TerrainData& terrainData = NewTerrainData(33);
    Heightmap& heightmap = terrainData.GetHeightmap();
    CountingCollider collider;
    heightmap.AddCollider(collider);
    // Makes sure a field exists before the resize, so there is a handle to keep.
    const void* const handle = heightmap.GetHeightfield();
    heightmap.SetResolution(65);
    EXPECT_EQ(heightmap.GetHeightfield(), handle);
    EXPECT_EQ(Field(heightmap).GetRowCount(), 65u);
    // One shape up to here; the write below makes it 2 and the rescale 3.
    EXPECT_EQ(collider.shapes, 1);
    const float value = 1.0f;
    heightmap.SetHeights(64, 64, 1, 1, &value, false);
    heightmap.SetSize(Vector3f(10, 10, 10));
    // Full height is stored as 32766 whatever the world size is.
    EXPECT_EQ(Field(heightmap).GetSample(64, 64).height, 32766);
    EXPECT_EQ(collider.shapes, 3);
    // A new material reaches every sample.
    const PhysicMaterial& material = NewPhysicMaterial();
    heightmap.SetDefaultPhysicMaterial(&material);
    EXPECT_EQ(Field(heightmap).GetSample(64, 0).materialIndex1, material.GetMaterialIndex() & 0x7F);
    EXPECT_EQ(collider.shapes, 4);
}

TEST_F(HeightfieldTest, WithoutPhysicsThereIsNoHeightfield)
{
    IPhysics* const physics = Seams::Get<IPhysics>();
    // The seam is shared with other tests. The check below uses EXPECT, which carries on after a
    // failure, so the line that restores physics is still reached.
    Seams::Set<IPhysics>(nullptr);
    TerrainData& terrainData = NewTerrainData(33);
    terrainData.GetHeightmap().AwakeAfterLoad();
    EXPECT_EQ(terrainData.GetHeightmap().GetHeightfield(), nullptr);
    Seams::Set<IPhysics>(physics);
}

TEST_F(HeightfieldTest, TheAssetsEndUnlinksTheCollidersAndLeavesThemAlive)
{
    // Declared outside the inner block so that it outlives the terrain data; its node must not
    // stay linked to a destroyed heightmap.
    CountingCollider collider;
    {
        TerrainData& terrainData = NewTerrainData(33);
        terrainData.GetHeightmap().AddCollider(collider);
        EXPECT_TRUE(collider.GetHeightmapNode().IsInList());
        terrainData.GetHeightmap().GetHeightfield();
        Destroy(terrainData);
    }
    EXPECT_FALSE(collider.GetHeightmapNode().IsInList());
}
}
