/*
 * Checks how a renderer stores its lightmap index: which values read back unchanged, which count
 * as lightmapped, and that a value out of range is logged and leaves the old index.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Camera/BaseRenderer.h"

namespace
{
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
    BaseRenderer renderer(kRendererMesh);
    renderer.SetLightmapIndexInt(GetParam().stored);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), GetParam().readBack);
    EXPECT_EQ(renderer.IsLightmapped(), GetParam().lightmapped);
    EXPECT_EQ(renderer.HasLightmapIndex(), GetParam().hasIndex);
}

// 254 is still an index but no longer counts as lightmapped, while 255 and -1 both mean no index
// and read back as -1.
INSTANTIATE_TEST_SUITE_P(Indices, LightmapIndex,
                         testing::Values(LightmapIndexCase{0, 0, true, true}, LightmapIndexCase{253, 253, true, true},
                                         LightmapIndexCase{254, 254, false, true}, LightmapIndexCase{255, -1, false, false},
                                         LightmapIndexCase{-1, -1, false, false}));

TEST(BaseRenderer, StartsWithoutALightmapIndexAndKeepsItsKind)
{
    const BaseRenderer renderer(kRendererTrail);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), -1);
    EXPECT_FALSE(renderer.HasLightmapIndex());
    EXPECT_EQ(renderer.GetRendererType(), kRendererTrail);
}

TEST(BaseRenderer, AnIndexPast255OrBelowMinusOneIsAnErrorAndStoresNothing)
{
    BaseRenderer renderer(kRendererMesh);
    renderer.SetLightmapIndexInt(7);
    // 256 is the first value too large and -2 the first too small. The 7 stored beforehand shows
    // that the old index survives, and a new capture in each round keeps the expected count at
    // one.
    for (const int index : {300, 256, -2})
    {
        LogCapture capture;
        renderer.SetLightmapIndexInt(index);
        EXPECT_EQ(capture.Count("Lightmap index must be less than 256"), 1) << index;
        EXPECT_EQ(renderer.GetLightmapIndexInt(), 7);
    }
}
}
