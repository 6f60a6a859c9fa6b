#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "TerrainTestSupport.h"

namespace
{
// An unlit stand-in for the base-map shader: the base map as it is.
const char* const kBaseMapShader =
    "Shader \"Diffuse\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 _MainTex_ST;\n"
    "varying highp vec2 xlv_UV;\n"
    "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_UV = _glesMultiTexCoord0.xy * _MainTex_ST.xy + "
    "_MainTex_ST.zw; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "varying highp vec2 xlv_UV;\n"
    "void main () { gl_FragColor = texture2D(_MainTex, xlv_UV); }\n"
    "#endif\n"
    "\" } } } } }";

std::string ShaderAsset(const char* file)
{
    std::ifstream in(std::string(TAMSO_BUILTIN_SHADER_ASSETS) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A flat 65 x 65 terrain of 64 x 64 world units seen straight down by an orthographic camera that
// frames it exactly, with the engine's splat shaders and the stand-in base-map shader.
class TerrainDrawing : public TerrainRenderTest
{
protected:
    void SetUp() override
    {
        TerrainRenderTest::SetUp();
        m_FirstPass = ShaderAsset("TerrainSplatFirstPass.shader");
        m_AddPass = ShaderAsset("TerrainSplatAddPass.shader");
        // The passes the first pass names come first, so that it finds them as it is read.
        NewShader(m_AddPass.c_str(), "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
        NewShader(kBaseMapShader, "Diffuse");
        NewShader(m_FirstPass.c_str(), "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    }

    TerrainData& SplatTerrain(int splatCount)
    {
        TerrainData& data = NewTerrainData(65);
        data.GetHeightmap().SetSize(Vector3f(64.0f, 4.0f, 64.0f));
        SplatDatabase& splats = data.GetSplatDatabase();
        splats.SetAlphamapResolution(16);
        splats.SetBaseMapResolution(16);
        TerrainVector<SplatPrototype> prototypes;
        const ColorRGBA32 colors[2] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255)};
        for (int i = 0; i < splatCount; ++i)
        {
            SplatPrototype splat;
            splat.texture = PPtr<Texture2D>(&NewSolidTexture(colors[i % 2]));
            splat.tileSize = Vector2f(8.0f, 8.0f);
            prototypes.push_back(splat);
        }
        splats.SetSplatPrototypes(prototypes);
        return data;
    }

    // Columns 8..15 of the alphamap (world x 32..64) all on splat 1.
    static void PaintRightHalf(SplatDatabase& splats)
    {
        const int layers = int(splats.GetSplatPrototypes().size());
        std::vector<float> weights(size_t(16 * 8 * layers));
        for (size_t t = 0; t < 16 * 8; ++t)
            weights[t * size_t(layers) + 1] = 1.0f;
        splats.SetAlphamaps(8, 0, 8, 16, weights.data());
    }

    Camera& TopCamera()
    {
        Camera& camera = NewCamera(Vector3f(32.0f, 50.0f, 32.0f), Vector3f(90.0f, 0.0f, 0.0f));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(32.0f);
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        return camera;
    }

    std::string m_FirstPass;
    std::string m_AddPass;
};

TEST_F(TerrainDrawing, NearPatchesBlendTheSplatsWhereTheAlphamapPutsThem)
{
    TerrainData& data = SplatTerrain(2);
    PaintRightHalf(data.GetSplatDatabase());
    NewTerrain(&data);
    Camera& camera = TopCamera();
    const LogCapture quiet;
    RenderFrame(camera);
    // Screen x runs along world x; the left half shows splat 0, the right half splat 1.
    EXPECT_TRUE(Near(ReadBoundPixel(8, 32), 255, 0, 0, 3)) << ::testing::PrintToString(ReadBoundPixel(8, 32));
    EXPECT_TRUE(Near(ReadBoundPixel(56, 32), 0, 0, 255, 3)) << ::testing::PrintToString(ReadBoundPixel(56, 32));
    EXPECT_TRUE(Near(ReadBoundPixel(8, 4), 255, 0, 0, 3));
    EXPECT_TRUE(Near(ReadBoundPixel(56, 60), 0, 0, 255, 3));
}

TEST_F(TerrainDrawing, FarPatchesShowTheBaseMapOfTheSameSplats)
{
    TerrainData& data = SplatTerrain(2);
    PaintRightHalf(data.GetSplatDatabase());
    TerrainInstance& terrain = NewTerrain(&data);
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.basemapDistanceMetres = 1.0f; });
    Camera& camera = TopCamera();
    const LogCapture quiet;
    RenderFrame(camera);
    // The base map holds each colour times 255 / 256.
    EXPECT_TRUE(Near(ReadBoundPixel(8, 32), 254, 0, 0, 3)) << ::testing::PrintToString(ReadBoundPixel(8, 32));
    EXPECT_TRUE(Near(ReadBoundPixel(56, 32), 0, 0, 254, 3)) << ::testing::PrintToString(ReadBoundPixel(56, 32));
}

TEST_F(TerrainDrawing, FourPassesMakeFourPatchRenderersNearAndOneBeyondTheBaseMapDistance)
{
    TerrainData& data = SplatTerrain(16);
    TerrainInstance& terrain = NewTerrain(&data);
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.heightmapMaximumLOD = data.GetHeightmap().GetLevels(); });
    Camera& camera = TopCamera();
    PrepareTerrains(camera);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetRendererCount(), 4u);
    camera.GetIntermediateRenderers().Clear();
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.basemapDistanceMetres = 1.0f; });
    PrepareTerrains(camera);
    EXPECT_EQ(camera.GetIntermediateRenderers().GetRendererCount(), 1u);
    camera.GetIntermediateRenderers().Clear();
}

TEST_F(TerrainDrawing, APatchWithDeferredErrorsRebuildsItsVerticesEveryFrameUntilTheyAreApplied)
{
    TerrainData& data = SplatTerrain(1);
    TerrainInstance& terrain = NewTerrain(&data);
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.heightmapMaximumLOD = data.GetHeightmap().GetLevels(); });
    Camera& camera = TopCamera();
    const LogCapture quiet;
    RenderFrame(camera);
    const TerrainRenderer& renderer = *terrain.GetRenderers()[0].terrain;
    const QuadTreeNode& root = renderer.GetNodes().back();
    ASSERT_EQ(root.state, QuadTreeNode::kDrawn);
    EXPECT_EQ(root.flags & QuadTreeNode::kVerticesDirty, 0);

    std::vector<float> heights(65 * 65, 0.25f);
    data.GetHeightmap().SetHeights(0, 0, 65, 65, heights.data(), true);
    terrain.OnTerrainChanged(TerrainData::kHeightmapChangedDeferredLOD);
    for (int frame = 0; frame < 2; ++frame)
    {
        PrepareTerrains(camera);
        EXPECT_NE(root.flags & QuadTreeNode::kVerticesDirty, 0) << frame;
        RenderFrame(camera);
        EXPECT_EQ(root.flags & QuadTreeNode::kVerticesDirty, 0) << frame;
    }
    terrain.ApplyDelayedHeightmapModification();
    PrepareTerrains(camera);
    EXPECT_EQ(root.flags & QuadTreeNode::kVerticesDirty, 0);
    camera.GetIntermediateRenderers().Clear();
}

TEST_F(TerrainDrawing, AnOuterBorderIsFullResolutionAndACoarserNeighbourIsStitched)
{
    // A bumpy terrain split down to level 1 beside a flat one drawn as its root.
    TerrainData& bumpy = SplatTerrain(1);
    std::vector<float> heights(65 * 65);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = float(i % 7) / 7.0f;
    bumpy.GetHeightmap().SetHeights(0, 0, 65, 65, heights.data(), false);
    TerrainData& flat = SplatTerrain(1);
    TerrainInstance& left = NewTerrain(&bumpy);
    TerrainInstance& right = NewTerrain(&flat, Vector3f(64.0f, 0.0f, 0.0f));
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    EditSettings(left, [&](TerrainSettings& settings) {
        settings.heightmapMaximumLOD = 1;
        settings.heightmapPixelError = 0.01f;
    });
    Camera& camera = TopCamera();
    PrepareTerrains(camera);
    const TerrainRenderer& renderer = *left.GetRenderers()[0].terrain;
    ASSERT_EQ(right.GetRenderers()[0].terrain->GetNodes().back().state, QuadTreeNode::kDrawn);
    const Heightmap& heightmap = bumpy.GetHeightmap();
    // Level 1 on the left, the right terrain's root one level coarser.
    const QuadTreeNode& edge = renderer.GetNodes()[size_t(heightmap.PatchIndex(1, 0, 1))];
    ASSERT_EQ(edge.state, QuadTreeNode::kDrawn);
    EXPECT_EQ(edge.edgeMask, 15 & ~(1 << kPatchSideRight));
    const QuadTreeNode& outer = renderer.GetNodes()[size_t(heightmap.PatchIndex(0, 0, 1))];
    EXPECT_EQ(outer.edgeMask, 15);
    camera.GetIntermediateRenderers().Clear();
}

TEST_F(TerrainDrawing, SplatMaterialsTileByTerrainSizeAndQueueTheirPasses)
{
    TerrainData& data = SplatTerrain(5);
    TerrainVector<SplatPrototype> prototypes = data.GetSplatDatabase().GetSplatPrototypes();
    prototypes[0].tileSize = Vector2f(64.0f, 64.0f);
    prototypes[1].tileSize = Vector2f(32.0f, 16.0f);
    prototypes[1].tileOffset = Vector2f(16.0f, 8.0f);
    data.GetSplatDatabase().SetSplatPrototypes(prototypes);
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    int passes = 0;
    Tamso::Material* const* const array = materials.GetMaterials(nullptr, passes);
    ASSERT_EQ(passes, 2);
    FastPropertyName splat0;
    splat0.Init("_Splat0");
    FastPropertyName splat1;
    splat1.Init("_Splat1");
    EXPECT_EQ(array[0]->GetTextureScale(splat0.index), Vector2f(1.0f, 1.0f));
    EXPECT_EQ(array[0]->GetTextureScale(splat1.index), Vector2f(2.0f, 4.0f));
    EXPECT_EQ(array[0]->GetTextureOffset(splat1.index), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(array[1]->GetShader()->GetName(), std::string("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"));
    EXPECT_EQ(array[1]->GetRenderQueue(), array[1]->GetShader()->GetRenderQueue() + 1);
    FastPropertyName control;
    control.Init("_Control");
    EXPECT_EQ(array[1]->GetTexture(control.index), data.GetSplatDatabase().GetAlphaTexture(1));

    // Without splats: one pass whose control and splat textures are cleared.
    data.GetSplatDatabase().SetSplatPrototypes({});
    materials.GetMaterials(nullptr, passes);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(array[0]->GetTexture(control.index), nullptr);
    EXPECT_EQ(array[0]->GetTexture(splat0.index), nullptr);
}

TEST_F(TerrainDrawing, SplatsBeyondTheThirtyTwoPassesOfTheMaterialTableAreNotDrawn)
{
    TerrainData& data = NewTerrainData(33);
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    SplatPrototype splat;
    splat.texture = PPtr<Texture2D>(&NewSolidTexture(ColorRGBA32(255, 0, 0, 255)));
    splats.SetSplatPrototypes(TerrainVector<SplatPrototype>(129, splat));
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    int passes = 0;
    Tamso::Material* const* const array = materials.GetMaterials(nullptr, passes);
    EXPECT_EQ(passes, 32);
    EXPECT_NE(array[31], nullptr);
}

class SplatMaterialsWithoutShaders : public TerrainRenderTest
{
};

TEST_F(SplatMaterialsWithoutShaders, MissingSplatShadersBecomeDiffuseWithTheErrorAndDrawOnePass)
{
    NewShader(kBaseMapShader, "Diffuse");
    TerrainData& data = NewTerrainData(33);
    data.GetSplatDatabase().SetAlphamapResolution(16);
    SplatPrototype splat;
    data.GetSplatDatabase().SetSplatPrototypes(TerrainVector<SplatPrototype>(6, splat));
    SplatMaterials materials{PPtr<TerrainData>(&data)};
    LogCapture capture;
    int passes = 0;
    Tamso::Material* const* const array = materials.GetMaterials(nullptr, passes);
    EXPECT_EQ(capture.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                            "shader in Graphics settings."),
              1);
    // "Diffuse" has no "SplatCount" tag: a single pass drawing the base map.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(array[0]->GetShader()->GetName(), std::string("Diffuse"));
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    EXPECT_EQ(array[0]->GetTexture(mainTex.index), data.GetSplatDatabase().GetBasemap());
    // The shaders are known now: no error on the next call.
    materials.GetMaterials(nullptr, passes);
    EXPECT_EQ(capture.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                            "shader in Graphics settings."),
              1);
}
}

namespace
{
TEST_F(TerrainDrawing, ReleasedVertexBuffersAreMadeAgainWhenThePatchesAreNextDrawn)
{
    TerrainData& data = SplatTerrain(2);
    PaintRightHalf(data.GetSplatDatabase());
    TerrainInstance& terrain = NewTerrain(&data);
    Camera& camera = TopCamera();
    const LogCapture quiet;
    RenderFrame(camera);
    const TerrainRenderer& renderer = *terrain.GetRenderers()[0].terrain;
    const auto buffered = [&renderer] {
        int count = 0;
        for (const QuadTreeNode& node : renderer.GetNodes())
            count += node.vertexBuffer != nullptr;
        return count;
    };
    ASSERT_GT(buffered(), 0);
    Seams::Get<ITerrainManager>()->ReleaseTerrainVertexBuffers();
    EXPECT_EQ(buffered(), 0);
    EXPECT_EQ(renderer.GetPooledVertexBufferCount(), 0u);
    Seams::Get<ITerrainManager>()->RestoreTerrainVertexBuffers();
    EXPECT_EQ(buffered(), 0);
    RenderFrame(camera);
    EXPECT_GT(buffered(), 0);
    EXPECT_TRUE(Near(ReadBoundPixel(8, 32), 255, 0, 0, 3));
    EXPECT_TRUE(Near(ReadBoundPixel(56, 32), 0, 0, 255, 3));
}
}
