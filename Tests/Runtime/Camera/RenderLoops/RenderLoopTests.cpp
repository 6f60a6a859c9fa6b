/*
 * Checks how culled nodes become the opaque and transparent object lists, how shader replacement
 * picks and orders its draws, and how a render loop context returns temporary textures. The list
 * tests fill a CullResults by hand, pass it to Sorted and inspect the context it returns. The
 * replacement tests skip the lists, hand the nodes straight to RenderSceneShaderReplacement and
 * compare the names logged in drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
class RenderLoopDispatch : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        camera = &MakeCamera();
        // The base set-up has to run before a camera can be made, and the camera is made current
        // before a test touches its loop.
        GetRenderManager().SetCurrentCamera(camera);
    }

    // Prepare must come before the lists are built. The returned context belongs to the camera, so
    // a second call would work on the same one.
    RenderLoopContext& Sorted(CullResults& results)
    {
        RenderLoopContext& context = camera->GetRenderLoop();
        context.Prepare(results, false);
        BuildRenderObjectLists(context, results);
        return context;
    }

    Camera* camera = nullptr;
};

TEST_F(RenderLoopDispatch, ACustomQueueAboveTwoThousandFiveHundredIsTransparent)
{
    Shader& shader = MakeShader(ColorShader("Geometry"));
    Tamso::Material& above = MakeMaterial(shader, 1, 0, 0);
    above.SetCustomRenderQueue(2501);
    Tamso::Material& at = MakeMaterial(shader, 0, 1, 0);
    at.SetCustomRenderQueue(2500);
    Tamso::Material& plain = MakeMaterial(shader, 0, 0, 1);
    CullResults results;
    // One object is listed per material, so these two quads yield three objects.
    AddQuad(results, "above", {&above});
    AddQuad(results, "at", {&at, &plain});
    const RenderLoopContext& context = Sorted(results);
    ASSERT_EQ(context.transparentObjects.size(), 1u);
    EXPECT_EQ(context.transparentObjects[0].queue, 2501);
    ASSERT_EQ(context.opaqueObjects.size(), 2u);
    // Both objects come from the same quad and stand in material order, 2500 before 2000, with
    // equal distances.
    EXPECT_EQ(context.opaqueObjects[0].queue, 2500);
    EXPECT_EQ(context.opaqueObjects[1].queue, 2000);
    EXPECT_EQ(context.opaqueObjects[1].materialIndex, 1);
    EXPECT_EQ(context.opaqueObjects[0].distance, context.opaqueObjects[1].distance);
}

TEST_F(RenderLoopDispatch, QueuesBeyondSixteenBitsAreClampedNotWrapped)
{
    Shader& shader = MakeShader(ColorShader("Geometry"));
    Tamso::Material& huge = MakeMaterial(shader, 1, 0, 0);
    huge.SetCustomRenderQueue(70000);
    CullResults results;
    AddQuad(results, "huge", {&huge});
    const RenderLoopContext& context = Sorted(results);
    ASSERT_EQ(context.transparentObjects.size(), 1u);
    // Wrapping to 16 bits would turn 70000 into 4464, which is still above 2500 and would land in
    // the same list. The exact value is what tells clamping from wrapping.
    EXPECT_EQ(context.transparentObjects[0].queue, std::numeric_limits<int16_t>::max());
}

TEST_F(RenderLoopDispatch, AZeroScaleNodeIsNeverListed)
{
    Shader& shader = MakeShader(ColorShader("Geometry"));
    CullResults results;
    AddQuad(results, "flat", {&MakeMaterial(shader, 1, 0, 0)});
    // An infinite inverse scale is how a node of scale zero shows itself, being 1 / 0.
    results.nodes[0].invScale = std::numeric_limits<float>::infinity();
    const RenderLoopContext& context = Sorted(results);
    EXPECT_TRUE(context.opaqueObjects.empty());
    EXPECT_TRUE(context.transparentObjects.empty());
}

TEST_F(RenderLoopDispatch, ATaggedReplacementSkipsObjectsWhoseShadersLackTheTagValue)
{
    Shader& replacement = MakeShader(ColorShader("Replacement", "Tags { \"RenderType\" = \"Opaque\" }"));
    Shader& opaque = MakeShader(ColorShader("O", "Tags { \"RenderType\" = \"Opaque\" }"));
    Shader& untagged = MakeShader(ColorShader("U"));
    Shader& transparent = MakeShader(ColorShader("T", "Tags { \"RenderType\" = \"Transparent\" }"));
    CullResults results;
    AddQuad(results, "opaque", {&MakeMaterial(opaque, 1, 0, 0)});
    AddQuad(results, "untagged", {&MakeMaterial(untagged, 1, 0, 0)});
    AddQuad(results, "transparent", {&MakeMaterial(transparent, 1, 0, 0)});
    // The value of the tag must match the replacement's own, so the quad without the tag and the
    // one with another value are both left out.
    RenderSceneShaderReplacement(results.nodes.data(), results.nodes.size(), replacement, EngineString("RenderType"));
    EXPECT_EQ(drawn, (std::vector<std::string>{"opaque"}));
    // The log accumulates across calls, so it is emptied before the second one.
    drawn.clear();
    // With no tag name there is nothing to match, and all three quads are drawn.
    RenderSceneShaderReplacement(results.nodes.data(), results.nodes.size(), replacement, EngineString());
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(RenderLoopDispatch, ReplacementDrawsSortingLayerZeroFirstWhateverTheDepths)
{
    Shader& replacement = MakeShader(ColorShader("Replacement"));
    Shader& shader = MakeShader(ColorShader("Geometry"));
    CullResults results;
    // The quad of layer 1 is both the nearest and the first added, so neither depth nor insertion
    // order could put it last. Within layer 0 the quads go near to far, 3 before 50.
    QuadRenderer& layerOneNear = AddQuad(results, "layer 1 near", {&MakeMaterial(shader, 1, 0, 0)}, Vector3f(0, 0, 2));
    layerOneNear.SetSorting(1, 0);
    AddQuad(results, "layer 0 far", {&MakeMaterial(shader, 1, 0, 0)}, Vector3f(0, 0, 50));
    AddQuad(results, "layer 0 near", {&MakeMaterial(shader, 1, 0, 0)}, Vector3f(0, 0, 3));
    RenderSceneShaderReplacement(results.nodes.data(), results.nodes.size(), replacement, EngineString());
    EXPECT_EQ(drawn, (std::vector<std::string>{"layer 0 near", "layer 0 far", "layer 1 near"}));
}

TEST_F(RenderLoopDispatch, EveryRegisteredTemporaryTextureGoesBackToThePool)
{
    RenderLoopContext& context = camera->GetRenderLoop();
    TempBufferManager& pool = GetTempBufferManager();
    for (int i = 0; i < 9; ++i)
        context.RegisterTempTexture(pool.GetTempBuffer(8, 8, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteDefault,
                                                       1));
    // Registering does not give a texture back; all nine stay taken until the release.
    EXPECT_EQ(pool.GetTakenCount(), 9u);
    context.ReleaseTempTextures();
    EXPECT_EQ(pool.GetTakenCount(), 0u);
    // The context must forget the textures too, or it would hold on to buffers the pool may hand
    // out again.
    EXPECT_EQ(context.GetTempTextureCount(), 0u);
}
}
