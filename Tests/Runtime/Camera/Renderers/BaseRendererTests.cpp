/*
 * Checks the state a base renderer keeps for drawing: lightmap index, world bounds, visibility,
 * sorting and custom properties. The plain tests work on a TestRenderer alone, while the device
 * tests follow a property block, or the object scale and LOD fade, to the graphics device.
 * CapturingDevice sits at that end and keeps a copy of what the renderer hands over.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Support/MesaDeviceFixture.h"
#include "Runtime/Camera/TestRenderer.h"

namespace
{
// One index as set and what the renderer then reports. The stored and read values differ where an
// index means that there is none.
struct LightmapIndexCase
{
    int stored;
    int readBack;
    bool lightmapped;
    bool hasIndex;
};

class LightmapIndex : public testing::TestWithParam<LightmapIndexCase>
{
};

TEST_P(LightmapIndex, ReadsBackWithLightmappedAndHasIndex)
{
    TestRenderer renderer(kRendererMesh);
    renderer.SetLightmapIndexInt(GetParam().stored);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), GetParam().readBack);
    EXPECT_EQ(renderer.IsLightmapped(), GetParam().lightmapped);
    EXPECT_EQ(renderer.HasLightmapIndex(), GetParam().hasIndex);
}

// The cases sit on the borders: 253 still counts as lightmapped, 254 is an index without being
// lightmapped, and 255 reads back as -1, just like storing -1.
INSTANTIATE_TEST_SUITE_P(Indices, LightmapIndex,
                         testing::Values(LightmapIndexCase{0, 0, true, true}, LightmapIndexCase{253, 253, true, true},
                                         LightmapIndexCase{254, 254, false, true}, LightmapIndexCase{255, -1, false, false},
                                         LightmapIndexCase{-1, -1, false, false}));

TEST(BaseRenderer, StartsWithoutALightmapIndexAndKeepsItsKind)
{
    const TestRenderer renderer(kRendererTrail);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), -1);
    EXPECT_FALSE(renderer.HasLightmapIndex());
    EXPECT_EQ(renderer.GetRendererType(), kRendererTrail);
}

TEST(BaseRenderer, AnIndexPast255OrBelowMinusOneIsAnErrorAndStoresNothing)
{
    TestRenderer renderer(kRendererMesh);
    // A known valid index, so a rejected call can be seen to leave it in place.
    renderer.SetLightmapIndexInt(7);
    // 256 is the first value too large and -2 the first too small, since -1 is accepted as no
    // index. Both ends log the same message.
    for (const int index : {300, 256, -2})
    {
        LogCapture capture;
        renderer.SetLightmapIndexInt(index);
        EXPECT_EQ(capture.Count("Lightmap index must be less than 256"), 1) << index;
        EXPECT_EQ(renderer.GetLightmapIndexInt(), 7);
    }
}

TEST(BaseRenderer, StartsWithTheDefaultsOfADrawable)
{
    const TestRenderer renderer;
    EXPECT_EQ(renderer.GetLightmapST(), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(renderer.GetCastShadows());
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetPropertyBlockHash(), 0u);
    // A renderer with no subset mapping returns the index it was asked for.
    EXPECT_EQ(renderer.GetSubsetIndex(3), 3);
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
    EXPECT_EQ(renderer.GetSortingFudge(), 0.0f);
}

TEST(BaseRenderer, TheWorldBoundsUpdateOnlyAfterAChange)
{
    TestRenderer renderer(kRendererMesh, AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    // The second read finds nothing changed and must use the stored bounds, so the update count
    // stays at 1.
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(renderer.updates, 1);
    EXPECT_EQ(bounds.GetCenter(), Vector3f(1, 2, 3));
    renderer.SetBounds(AABB(Vector3f(4, 5, 6), Vector3f(1, 1, 1)));
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(renderer.updates, 2);
    EXPECT_EQ(bounds.GetCenter(), Vector3f(4, 5, 6));
}

TEST(BaseRenderer, BecomingVisibleAndInvisibleSetsTheFlag)
{
    TestRenderer renderer;
    renderer.RendererBecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(renderer.IsVisibleInScene());
}

TEST(BaseRenderer, TheSortingWordHoldsLayerLowAndOrderHigh)
{
    TestRenderer renderer;
    renderer.SetSorting(3, -2);
    // The layer 3 fills the low 16 bits. The order -2 is stored as 16-bit two's complement,
    // 0xFFFE, in the high 16 bits.
    EXPECT_EQ(renderer.GetSortingData(), 0xFFFE0003u);
}

struct BlockCase
{
    int nameID;
    uint8_t rows;
    uint8_t cols;
};

// Uses a new renderer and block for each call, so the hash depends on the arguments alone and two
// calls can be compared.
uint32_t HashOf(const BlockCase& shape, const std::vector<float>& values)
{
    TestRenderer renderer;
    MaterialPropertyBlock block;
    block.AddProperty(shape.nameID, values.data(), shape.rows, shape.cols, 1);
    renderer.SetPropertyBlock(block);
    return renderer.GetPropertyBlockHash();
}

TEST(BaseRenderer, BlockHashesTellNamesShapesAndValuesApart)
{
    const std::vector<float> four = {1, 2, 3, 4};
    const uint32_t base = HashOf({7, 1, 4}, four);
    // A renderer without a block reports 0, so a block's hash should differ from it.
    EXPECT_NE(base, 0u);
    EXPECT_EQ(HashOf({7, 1, 4}, four), base);
    EXPECT_NE(HashOf({8, 1, 4}, four), base);                 // same values under another name
    // The same four floats as 4 rows by 1 column instead of 1 by 4, so the shape has to enter the
    // hash as well as the data.
    EXPECT_NE(HashOf({7, 4, 1}, four), base);                 // another shape
    EXPECT_NE(HashOf({7, 1, 4}, {1, 2, 3, 5}), base);         // other values
}

TEST(BaseRenderer, AnEmptyBlockRemovesTheCustomProperties)
{
    TestRenderer renderer;
    MaterialPropertyBlock block;
    block.AddFloat(1, 2.0f);
    renderer.SetPropertyBlock(block);
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    // Setting an empty block is the way to clear; both the properties and the hash return to their
    // starting state.
    renderer.SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetPropertyBlockHash(), 0u);
}

// The device's per-object properties of the next draw, as the renderer hands them over.
class CapturingDevice : public GfxDeviceGLES20
{
public:
    void SetMaterialProperties(const MaterialPropertyEntry* entries, size_t entryCount, const float* values,
                               size_t valueCount) override
    {
        ++calls;
        // Copied because the pointers belong to the caller and need not stay valid after the call.
        capturedEntries.assign(entries, entries + entryCount);
        capturedValues.assign(values, values + valueCount);
        // Passed on, so the device still handles the properties as usual.
        GfxDeviceGLES20::SetMaterialProperties(entries, entryCount, values, valueCount);
    }

    int calls = 0;
    std::vector<MaterialPropertyEntry> capturedEntries;
    std::vector<float> capturedValues;
};

class RendererDeviceTest : public MesaDeviceFixture
{
};

TEST_F(RendererDeviceTest, CustomPropertiesGoToTheDeviceForOneDrawOnly)
{
    LogCapture quiet;
    CapturingDevice capturing;
    TestRenderer plain;
    plain.ApplyCustomProperties(capturing);
    // A renderer without a block must not call the device at all.
    EXPECT_EQ(capturing.calls, 0);

    TestRenderer renderer;
    // Four values for the vector and a fifth for the float. The block packs them one after another
    // in the order added, so the captured values equal this array.
    const float values[5] = {0.1f, 0.2f, 0.3f, 0.4f, 9.0f};
    MaterialPropertyBlock block;
    block.AddVector(5, values);
    block.AddFloat(6, values[4]);
    renderer.SetPropertyBlock(block);
    renderer.ApplyCustomProperties(capturing);
    EXPECT_EQ(capturing.calls, 1);
    ASSERT_EQ(capturing.capturedEntries.size(), 2u);
    EXPECT_EQ(capturing.capturedEntries[1].nameID, 6);
    EXPECT_EQ(capturing.capturedValues, std::vector<float>(values, values + 5));
}

TEST_F(RendererDeviceTest, ObjectScaleAndLODFadeReachTheDeviceAndTheKeyword)
{
    const int keyword = GetOrCreateShaderKeyword("ENABLE_LOD_FADE");
    SetupObjectScaleAndLODFade(*device, 0.0f, 0.5f);
    // The first argument arrives in z and the second in w.
    EXPECT_EQ(device->GetBuiltinParamValues().GetInstanceVectorParam(), Vector4f(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(keyword));
    SetupObjectScaleAndLODFade(*device, 0.999f, 2.0f);
    EXPECT_EQ(device->GetBuiltinParamValues().GetInstanceVectorParam(), Vector4f(0.0f, 0.0f, 0.999f, 2.0f));
    // The keyword follows the fade value: on at 0.5 and 1, off at 2. The scale changes as well,
    // but 0 and 0.5 both leave it on.
    EXPECT_FALSE(GetActiveShaderKeywords().IsEnabled(keyword));
    SetupObjectScaleAndLODFade(*device, 0.5f, 1.0f);
    EXPECT_TRUE(GetActiveShaderKeywords().IsEnabled(keyword));
    // The active keyword set is global, so the keyword is switched off before other tests run.
    GetActiveShaderKeywords().Disable(keyword);
}
}
