/*
 * Pins down the rules of the pre-pass lighting stage through direct function calls, with no
 * fixture. The stencil tests build object values with PrePassBaseStencilValue and put them through
 * Lights, which repeats the GPU's masked compare on the CPU, so what objects write and what lights
 * read are checked against each other and not just as constants. Layer bits join the two sides:
 * BuildLayerStencilTable assigns them, objects carry them, and a light tests those of the layers
 * it excludes. The remaining tests cover the shape and raster state of light volumes and the draw
 * order of objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/PrePassLighting.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

namespace
{
TEST(PrePassStencil, TheFirstFourExcludedLayersGetBitsFromTheTopAndAFifthNone)
{
    // Five layers compete for four bits. The lowest layer takes the highest bit, so 2, 5, 9 and 12
    // get bits 3, 2, 1 and 0, and 20 is left without.
    const uint32_t mask = (1u << 2) | (1u << 5) | (1u << 9) | (1u << 12) | (1u << 20);
    const LayerStencilTable table = BuildLayerStencilTable(mask);
    EXPECT_EQ(table.layerMask, mask);
    // The count includes the fifth layer, so it can exceed the number of bits handed out.
    EXPECT_EQ(table.layerCount, 5);
    EXPECT_EQ(table.bitIndex[2], 3);
    EXPECT_EQ(table.bitIndex[5], 2);
    EXPECT_EQ(table.bitIndex[9], 1);
    EXPECT_EQ(table.bitIndex[12], 0);
    EXPECT_EQ(table.bitIndex[20], -1);
    // -1 covers two cases: layer 0 is not in the mask at all, while layer 20 is in it but came too
    // late for a bit.
    EXPECT_EQ(table.bitIndex[0], -1);
    const LayerStencilTable none = BuildLayerStencilTable(0);
    EXPECT_EQ(none.layerCount, 0);
    for (const int8_t bit : none.bitIndex)
        EXPECT_EQ(bit, -1);
}

struct BaseStencilCase
{
    bool lightmappedOrProbeLit;
    bool withinShadows;
    int layerBit;
    uint32_t value;
};

TEST(PrePassStencil, TheBasePassClassifiesObjects)
{
    // Every object has 0x80. Not being lightmapped or probe lit adds 0x40, lying outside the
    // shadows adds 0x20, and a layer bit other than -1 adds 1 << layerBit. {false, true, 3} thus
    // gives 0x80 + 0x40 + 0x08 = 0xC8.
    const BaseStencilCase cases[] = {
        {true, true, -1, 0x80}, {true, false, -1, 0xA0}, {false, true, -1, 0xC0},
        {false, false, -1, 0xE0}, {false, true, 3, 0xC8}, {true, true, 0, 0x81},
    };
    for (const BaseStencilCase& c : cases)
        EXPECT_EQ(PrePassBaseStencilValue(c.lightmappedOrProbeLit, c.withinShadows, c.layerBit), c.value)
            << c.lightmappedOrProbeLit << c.withinShadows << c.layerBit;
    // The mask leaves out 0x10, the volume marking bit, so drawing an object cannot disturb it.
    EXPECT_EQ(kPrePassBaseWriteMask, 0xEFu);
}

// Whether a pass of the light lights a pixel of that stencil value: GL's equal test on the
// masked reference and value.
bool Lights(PrePassLightClass lightClass, bool dual, int pass, uint32_t layerBits, uint32_t value)
{
    const PrePassLightPasses passes = GetPrePassLightPasses(lightClass, dual);
    // A pass past the count lights nothing, which lets LitByAnyPass ask for passes 0 and 1
    // whatever the light's count is.
    if (pass >= passes.count)
        return false;
    const GfxStencilState state = GetPrePassLightStencil(lightClass, pass, layerBits, false);
    const uint32_t reference = static_cast<uint32_t>(GetPrePassLightStencilReference(passes, pass, false));
    // The return below models an equal test, so its result means nothing if the state uses another
    // function.
    EXPECT_EQ(state.stencilFuncFront, kFuncEqual);
    return (reference & state.readMask) == (value & state.readMask);
}

bool LitByAnyPass(PrePassLightClass lightClass, bool dual, uint32_t layerBits, uint32_t value)
{
    return Lights(lightClass, dual, 0, layerBits, value) || Lights(lightClass, dual, 1, layerBits, value);
}

TEST(PrePassStencil, LightsLightTheObjectsTheirClassAndLightmapModeAllow)
{
    // With no layer bit these are 0x80, 0xA0, 0xC0 and 0xE0, in the order declared.
    const uint32_t lightmappedNear = PrePassBaseStencilValue(true, true, -1);
    const uint32_t lightmappedFar = PrePassBaseStencilValue(true, false, -1);
    const uint32_t dynamicNear = PrePassBaseStencilValue(false, true, -1);
    const uint32_t dynamicFar = PrePassBaseStencilValue(false, false, -1);
    // Lacks 0x80, so it stands for a pixel that no pre-pass object wrote.
    const uint32_t background = 0x00;
    // A realtime-only light lights every pre-pass object, never the background.
    for (const uint32_t value : {lightmappedNear, lightmappedFar, dynamicNear, dynamicFar})
        EXPECT_TRUE(LitByAnyPass(kPrePassLightRealtime, false, 0, value)) << value;
    EXPECT_FALSE(LitByAnyPass(kPrePassLightRealtime, false, 0, background));
    // An auto light in single-lightmap mode: not the lightmapped objects.
    EXPECT_FALSE(LitByAnyPass(kPrePassLightLightmappedAuto, false, 0, lightmappedNear));
    EXPECT_FALSE(LitByAnyPass(kPrePassLightLightmappedAuto, false, 0, lightmappedFar));
    EXPECT_TRUE(LitByAnyPass(kPrePassLightLightmappedAuto, false, 0, dynamicNear));
    EXPECT_TRUE(LitByAnyPass(kPrePassLightLightmappedAuto, false, 0, dynamicFar));
    // In dual mode: the lightmapped objects only within the shadow distance, by the second pass.
    EXPECT_TRUE(Lights(kPrePassLightLightmappedAuto, true, 1, 0, lightmappedNear));
    EXPECT_FALSE(LitByAnyPass(kPrePassLightLightmappedAuto, true, 0, lightmappedFar));
    EXPECT_TRUE(Lights(kPrePassLightLightmappedAuto, true, 0, 0, dynamicNear));
    // Pass 0 already lights this value. If pass 1 matched it too, the light would be applied
    // twice.
    EXPECT_FALSE(Lights(kPrePassLightLightmappedAuto, true, 1, 0, dynamicNear));
    // An area light draws the same two passes in either mode.
    EXPECT_EQ(GetPrePassLightPasses(kPrePassLightBaked, false).count, 2);
}

TEST(PrePassStencil, ALightExcludingALayerDoesNotLightItsObjects)
{
    // Layers 4 and 7 are excluded by some light; this light excludes layer 7 only.
    const LayerStencilTable table = BuildLayerStencilTable((1u << 4) | (1u << 7));
    // The first argument holds the layers the light does light, hence the inverted bit. Layer 4
    // owns bit 3 and layer 7 owns bit 2, so excluding layer 7 gives 1 << 2.
    const uint32_t bits = GetLightLayerStencilBits(~(1u << 7), table);
    EXPECT_EQ(bits, 1u << 2);
    EXPECT_EQ(GetLightLayerStencilBits(0xFFFFFFFFu, table), 0u);
    // The three values are 0xC4, 0xC8 and 0xC0. They differ in their layer bits alone, so
    // differing results below must come from those bits.
    const uint32_t onLayer7 = PrePassBaseStencilValue(false, true, table.bitIndex[7]);
    const uint32_t onLayer4 = PrePassBaseStencilValue(false, true, table.bitIndex[4]);
    const uint32_t onLayer0 = PrePassBaseStencilValue(false, true, table.bitIndex[0]);
    EXPECT_FALSE(LitByAnyPass(kPrePassLightRealtime, false, bits, onLayer7));
    // Layer 4 has a bit of its own, but this light does not read it, so 0xC8 passes just as 0xC0
    // does.
    EXPECT_TRUE(LitByAnyPass(kPrePassLightRealtime, false, bits, onLayer4));
    EXPECT_TRUE(LitByAnyPass(kPrePassLightRealtime, false, bits, onLayer0));
}

TEST(PrePassStencil, VolumeMarkingClearsItsBitAsTheLightDraws)
{
    const PrePassLightPasses passes = GetPrePassLightPasses(kPrePassLightRealtime, false);
    const GfxStencilState state = GetPrePassLightStencil(kPrePassLightRealtime, 0, 0, true);
    // The write mask confines the zero operation to the marking bit. The class and layer bits
    // survive for the next light, and no mark is left behind for it.
    EXPECT_EQ(state.writeMask, kPrePassStencilVolume);
    EXPECT_EQ(state.stencilPassOpFront, kStencilOpZero);
    // 0x90 is the object bit 0x80 plus the mark 0x10, so a pixel must have both to be lit.
    EXPECT_EQ(GetPrePassLightStencilReference(passes, 0, true), 0x90);
    const GfxStencilState unmarked = GetPrePassLightStencil(kPrePassLightRealtime, 0, 0, false);
    EXPECT_EQ(unmarked.writeMask, 0xFF);
    EXPECT_EQ(unmarked.stencilPassOpFront, kStencilOpKeep);
}

struct VolumeCase
{
    LightType lightType;
    float height;
    bool asQuad;
    LightVolumeShape shape;
};

TEST(PrePassLightVolumes, PointLightsPickTheirSphereByScreenHeight)
{
    // The limit of 0.25 still belongs to the coarse sphere, and 0.26 takes the finer one. Asking
    // for a quad overrides the choice by height, and a directional light gets a quad without
    // asking.
    const VolumeCase cases[] = {
        {kLightPoint, 0.25f, false, kLightVolumeIcosahedron}, {kLightPoint, 0.26f, false, kLightVolumeIcosphere},
        {kLightSpot, 0.1f, false, kLightVolumePyramid},       {kLightPoint, 0.1f, true, kLightVolumeQuad},
        {kLightDirectional, 1.0f, false, kLightVolumeQuad},
    };
    for (const VolumeCase& c : cases)
        EXPECT_EQ(SelectLightVolume(c.lightType, c.height, c.asQuad), c.shape) << c.lightType << " " << c.height;
    EXPECT_STREQ(GetLightVolumeMeshName(kLightVolumeIcosahedron), "icosahedron.fbx");
    EXPECT_STREQ(GetLightVolumeMeshName(kLightVolumeIcosphere), "icosphere.fbx");
    EXPECT_STREQ(GetLightVolumeMeshName(kLightVolumePyramid), "pyramid.fbx");
    // The quad has no mesh file, so callers must expect null here.
    EXPECT_EQ(GetLightVolumeMeshName(kLightVolumeQuad), nullptr);
}

TEST(PrePassLightVolumes, AVolumeCrossingOnlyTheNearPlaneDrawsItsBackFacesBehindTheScene)
{
    // The flags say whether the volume crosses the near and the far plane. At the near plane the
    // front faces can be clipped away, so the back faces are drawn instead, where they lie behind
    // the scene's depth.
    const LightVolumeRaster inside = GetLightVolumeRaster(kLightPoint, true, false);
    EXPECT_EQ(inside.cullMode, kCullFront);
    EXPECT_EQ(inside.depthFunc, kFuncGreater);
    EXPECT_EQ(GetLightVolumeRaster(kLightSpot, true, false).depthFunc, kFuncGreater);
    // Crossing the far plane as well rules out the back faces, which could be clipped there. A
    // directional light keeps the ordinary state even when the near flag is set.
    for (const LightVolumeRaster r : {GetLightVolumeRaster(kLightPoint, false, false),
                                      GetLightVolumeRaster(kLightPoint, true, true),
                                      GetLightVolumeRaster(kLightDirectional, true, false)})
    {
        EXPECT_EQ(r.cullMode, kCullBack);
        EXPECT_EQ(r.depthFunc, kFuncLEqual);
    }
}

TEST(PrePassOrder, ObjectsSortByLightmapThenDescendingStaticBatchThenNearToFar)
{
    RenderObjectData a;
    RenderObjectData b;
    a.lightmapIndex = 1;
    b.lightmapIndex = 2;
    EXPECT_TRUE(PrePassObjectBefore(a, b));
    // Tying the lightmap index lets the next key decide. The higher batch index, 5 against 3, goes
    // first.
    b.lightmapIndex = 1;
    a.staticBatchIndex = 5;
    b.staticBatchIndex = 3;
    EXPECT_TRUE(PrePassObjectBefore(a, b));
    b.staticBatchIndex = 5;
    // A greater distance value means nearer, so 2 goes before 1.
    a.distance = 2.0f;
    b.distance = 1.0f;
    EXPECT_TRUE(PrePassObjectBefore(a, b));
    b.distance = 2.0f;
    // Full ties must answer false both ways, since a sort needs a strict ordering.
    EXPECT_FALSE(PrePassObjectBefore(a, b));
    EXPECT_FALSE(PrePassObjectBefore(b, a));
}
}
