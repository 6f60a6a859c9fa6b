/*
 * Checks how detail grass is cached, built and drawn by rendering frames of a small terrain, then
 * reading the renderer's patch cache, counters, log and pixels. Most tests load the shaders, make
 * grass with GrassTerrain, wrap it with DetailsOnly, render through a camera and inspect the
 * result through DetailsOf and Keys. The shaders have to exist before the first frame, because a
 * renderer looks them up when it is constructed. Patches are keyed by column + row * 8, so key 27
 * is column 3, row 3.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "TerrainTestSupport.h"

namespace
{
// A minimal GLES program: one source holds both stages, split by the VERTEX and FRAGMENT defines.
// The fragment stage writes constant white and never reads _MainTex, so a surface drawn with it
// cannot pass for the pure green grass.
const char* const kDetailDiffuseShader =
    "Shader \"Diffuse\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "void main () { gl_FragColor = vec4(1.0); }\n"
    "#endif\n"
    "\" } } } } }";

// Copies the whole stream buffer, which keeps the whitespace that operator>> into a string would
// drop. A file that cannot be opened yields an empty string and no error here.
std::string DetailShaderText(const char* file)
{
    std::ifstream in(std::string(TAMSO_BUILTIN_SHADER_ASSETS) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Grass over a flat terrain of 64 x 64 world units with a detail map of 8 x 8 patches of 8
// samples (one sample a world unit), drawn through the engine's detail shaders.
class DetailRendererTest : public TerrainRenderTest
{
protected:
    // Call this before anything constructs a DetailRenderer: one made while only Diffuse is
    // registered gets Diffuse materials, as the first test shows.
    void LoadDetailShaders()
    {
        NewShader(kDetailDiffuseShader, "Diffuse");
        m_Billboard = DetailShaderText("TerrainDetailBillboard.shader");
        m_Lit = DetailShaderText("TerrainDetailLit.shader");
        m_Waving = DetailShaderText("TerrainDetailWaving.shader");
        NewShader(m_Billboard.c_str(), "Hidden/TerrainEngine/Details/BillboardWavingDoublePass");
        NewShader(m_Lit.c_str(), "Hidden/TerrainEngine/Details/Vertexlit");
        NewShader(m_Waving.c_str(), "Hidden/TerrainEngine/Details/WavingDoublePass");
    }

    // Grass of the mode in world columns [0, grassWidth) over the whole depth.
    TerrainData& GrassTerrain(DetailRenderMode mode, int grassWidth = 32, int count = 4)
    {
        TerrainData& data = NewTerrainData(65);
        // 65 samples have 64 intervals, so a size of 64 puts height samples one unit apart, in
        // line with the detail samples.
        data.GetHeightmap().SetSize(Vector3f(64.0f, 1.0f, 64.0f));
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetDetailResolution(64, 8);
        details.SetWavingGrassAmount(0.0f);
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(&NewSolidTexture(ColorRGBA32(0, 255, 0, 255)));
        // Equal colours here and equal minimum and maximum sizes below leave no range to vary in,
        // so the blades are untinted and 2 by 2 units.
        grass.healthyColor = grass.dryColor = ColorRGBAf(1, 1, 1, 1);
        grass.minWidth = grass.maxWidth = 2.0f;
        grass.minHeight = grass.maxHeight = 2.0f;
        grass.renderMode = mode;
        details.SetDetailPrototypes({grass});
        // One count for each detail sample of the rectangle, 32 * 64 = 2048 by default. The counts
        // are equal, so the order of the array does not matter.
        const std::vector<int> counts(size_t(grassWidth * 64), count);
        // Layer 0 belongs to the single prototype set above, so the prototypes go in first.
        details.SetLayers(0, 0, grassWidth, 64, 0, counts.data());
        return data;
    }

    // Switches on detail drawing alone, so no ground mesh mixes with the grass in the pixel test.
    // A distance of 500 reaches across the 64 unit terrain from a camera near it; tests about
    // range overwrite it afterwards.
    TerrainInstance& DetailsOnly(TerrainData& data, const Vector3f& position = Vector3f(0, 0, 0))
    {
        TerrainInstance& terrain = NewTerrain(&data, position);
        EditSettings(terrain, [&](TerrainSettings& settings) {
            settings.editorRenderFlags = TerrainSettings::kRenderDetails;
            settings.detailObjectDistanceMetres = 500.0f;
        });
        return terrain;
    }

    // Takes the terrain's first renderer entry without checking that there is one, so tests call
    // it after a RenderFrame.
    static DetailRenderer& DetailsOf(TerrainInstance& terrain)
    {
        return *terrain.GetRenderers()[0].details;
    }

    // Returns an ordered set, so comparisons do not depend on the order in which the cache
    // iterates.
    static std::set<int> Keys(const DetailRenderer& renderer, DetailRenderMode mode)
    {
        std::set<int> keys;
        for (const auto& [key, entry] : renderer.GetPatches(mode))
            keys.insert(key);
        return keys;
    }

    // Members rather than locals, so the text behind the c_str() pointers given to NewShader
    // outlives LoadDetailShaders and lasts as long as the fixture.
    std::string m_Billboard, m_Lit, m_Waving;
};

TEST_F(DetailRendererTest, MissingDetailShadersBecomeDiffuseMaterialsWithOneError)
{
    // With only Diffuse registered all three detail lookups fail, and the error must still be
    // logged once, not once per mode.
    NewShader(kDetailDiffuseShader, "Diffuse");
    FastPropertyName cutoff;
    cutoff.Init("_Cutoff");
    {
        // The inner scope ends this capture and the first renderer before the shaders are added,
        // so the second half starts with a log of its own.
        LogCapture log;
        DetailRenderer renderer(PPtr<TerrainData>(), Vector3f(0, 0, 0), 0);
        EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                            "shader in Graphics settings."),
                  1)
            << log.Text();
        for (const DetailRenderMode mode : {kDetailModeBillboard, kDetailModeLitMesh, kDetailModeWavingMesh})
        {
            Tamso::Material* const material = renderer.GetMaterial(mode);
            ASSERT_NE(material, nullptr);
            EXPECT_STREQ(material->GetShader()->GetName(), "Diffuse");
            // 0.375 is exact in binary, so plain equality works on the float.
            EXPECT_EQ(material->GetFloat(cutoff.index), 0.375f);
            EXPECT_EQ(material->GetHideFlags(), 13);
        }
    }
    LoadDetailShaders();
    LogCapture log;
    DetailRenderer renderer(PPtr<TerrainData>(), Vector3f(0, 0, 0), 0);
    EXPECT_EQ(log.Text(), "");
    EXPECT_STREQ(renderer.GetMaterial(kDetailModeLitMesh)->GetShader()->GetName(), "Hidden/TerrainEngine/Details/Vertexlit");
}

TEST_F(DetailRendererTest, CacheNodesComeFromAPoolOf32768ByteBubbles)
{
    LoadDetailShaders();
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeWavingMesh));
    Camera& camera = NewCamera(Vector3f(4, 5, 4));
    RenderFrame(camera);
    // Without a cached patch the pool checks below would say nothing about real use.
    ASSERT_FALSE(DetailsOf(terrain).GetPatches(kDetailModeWavingMesh).empty());
    const MemoryPool& pool = GetDetailPatchPool(0);
    EXPECT_GE(pool.GetBlockSize(), int(sizeof(DetailPatchRender)));
    // Integer division counts whole blocks only: a block size of 100 bytes would give 327 blocks,
    // with 68 bytes left over.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 32768 / pool.GetBlockSize());
    EXPECT_GE(pool.GetBubbleCount(), 1u);
}

TEST_F(DetailRendererTest, ADetailDistanceOfAThousandthOrLessNeverCallsTheRenderer)
{
    LoadDetailShaders();
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeWavingMesh));
    // The limit itself still counts as off, so the comparison is strict; 0.002 below is past it.
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = 0.001f; });
    Camera& camera = NewCamera(Vector3f(4, 5, 4));
    RenderFrame(camera);
    EXPECT_EQ(DetailsOf(terrain).GetRenderCount(), 0);
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = 0.002f; });
    RenderFrame(camera);
    // The first frame left the count at 0, so the 1 comes from the second frame alone.
    EXPECT_EQ(DetailsOf(terrain).GetRenderCount(), 1);
}

TEST_F(DetailRendererTest, AFarCameraKeepsTheEdgePatchesCachedButDrawsNone)
{
    LoadDetailShaders();
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeWavingMesh, 64));
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = 10.0f; });
    // The camera is 500 units away with a reach of 10. Both ends of the column range clamp to 0,
    // which leaves one column instead of an empty range, so border patches are still asked for.
    Camera& camera = NewCamera(Vector3f(-500, 5, 4));
    // The second frame shows that patches which are not drawn still stay cached from frame to
    // frame.
    for (int frame = 0; frame < 2; ++frame)
        RenderFrame(camera);
    const DetailRenderer& renderer = DetailsOf(terrain);
    // Column 0, rows 0..4: the range collapses onto the border patches.
    EXPECT_EQ(Keys(renderer, kDetailModeWavingMesh), (std::set<int>{0, 8, 16, 24, 32}));
    for (const auto& [key, entry] : renderer.GetPatches(kDetailModeWavingMesh))
    {
        // Being cached and being visible are separate states: the mesh exists, yet the entry is
        // not marked for drawing.
        EXPECT_FALSE(entry.visible) << key;
        EXPECT_NE(entry.mesh, nullptr) << key;
    }
}

TEST_F(DetailRendererTest, AnEndlessDistanceOrAFarCameraClampsThePatchRangeToTheGrid)
{
    LoadDetailShaders();
    std::set<int> everyPatch;
    for (int key = 0; key < 64; ++key)
        everyPatch.insert(key);
    // 1e12 / 8 = 1.25e11 patches does not fit a 32 bit int, so the range has to be clamped before
    // it becomes integer indices. Column 7 gives the keys 7 + 8 * 0 = 7 to 7 + 8 * 4 = 39, and row
    // 7 gives 56 + 0 = 56 to 56 + 4 = 60.
    const struct
    {
        Vector3f camera;
        float distance;
        std::set<int> keys;
    } cases[] = {
        {Vector3f(4, 5, 4), 1.0e12f, everyPatch},
        // Column 7, rows 0..4: the range collapses onto the far border.
        {Vector3f(1.0e12f, 5, 4), 10.0f, {7, 15, 23, 31, 39}},
        {Vector3f(4, 5, 1.0e12f), 10.0f, {56, 57, 58, 59, 60}},
    };
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeWavingMesh, 64));
    Camera& camera = NewCamera(Vector3f(4, 5, 4));
    // The cases share one terrain and its cache. The first fills all 64 keys, so leftovers would
    // show up in the later ones.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.camera.x << ", " << c.camera.z << " at " << c.distance);
        EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = c.distance; });
        camera.GetGameObject()->GetTransform()->SetPosition(c.camera);
        RenderFrame(camera);
        // Each frame keeps only the patches it asked for.
        EXPECT_EQ(Keys(DetailsOf(terrain), kDetailModeWavingMesh), c.keys);
    }
}

TEST_F(DetailRendererTest, BillboardPatchesAreNeverMadeWithoutBillboardShaderSupport)
{
    // The billboard name will resolve to a shader whose text does not parse, while the lit and
    // waving modes have only Diffuse to fall back on.
    NewShader(kDetailDiffuseShader, "Diffuse");
    // Declared before the malformed shader, so that messages about it land in this capture; the
    // test does not check them.
    LogCapture quiet;
    NewShader("Shader \"Hidden/TerrainEngine/Details/BillboardWavingDoublePass\" { not a shader",
              "Hidden/TerrainEngine/Details/BillboardWavingDoublePass");
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeBillboard));
    Camera& camera = NewCamera(Vector3f(4, 5, 4));
    RenderFrame(camera);
    EXPECT_TRUE(DetailsOf(terrain).GetPatches(kDetailModeBillboard).empty());
    // Lit and waving patches of billboard grass are asked for, and place nothing.
    EXPECT_FALSE(DetailsOf(terrain).GetPatches(kDetailModeLitMesh).empty());
    // An entry with isMeshNull set records a patch that was worked out and found empty, which is
    // why the cache has entries but no meshes.
    for (const auto& [key, entry] : DetailsOf(terrain).GetPatches(kDetailModeLitMesh))
        EXPECT_TRUE(entry.isMeshNull) << key;
}

TEST_F(DetailRendererTest, CrossingAPatchMiddleMakesOneColumnAndDropsTheOppositeOne)
{
    LoadDetailShaders();
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeWavingMesh, 64));
    // Eight units of detail distance: two patches of range on each side of the nearest border.
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = 8.0f; });
    // x = 20 is 2.5 patches, whose nearest border rounds up to 3, so the columns run from 3 - 2 =
    // 1 to 3 + 2 = 5. x = 23 is 2.875 and still gives 3. x = 29 is 3.625, past the middle of
    // column 3 at x = 28, and gives 4, so columns 2 to 6.
    Camera& camera = NewCamera(Vector3f(20, 2, 28));
    RenderFrame(camera);
    const DetailRenderer& renderer = DetailsOf(terrain);
    // key % 8 takes the column out of column + row * 8, and the set merges the rows.
    const auto columns = [&] {
        std::set<int> seen;
        for (const int key : Keys(renderer, kDetailModeWavingMesh))
            seen.insert(key % 8);
        return seen;
    };
    EXPECT_EQ(columns(), (std::set<int>{1, 2, 3, 4, 5}));
    // Patch (3, 3) is in range at all three camera positions, so its mesh must keep its address; a
    // new one would mean a needless rebuild. The pointer serves only for comparison.
    const Mesh* const kept = renderer.GetPatches(kDetailModeWavingMesh).at(3 + 3 * 8).mesh.get();
    camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(23, 2, 28));
    RenderFrame(camera);
    EXPECT_EQ(columns(), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(renderer.GetPatches(kDetailModeWavingMesh).at(3 + 3 * 8).mesh.get(), kept);
    camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(29, 2, 28));
    RenderFrame(camera);
    EXPECT_EQ(columns(), (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(renderer.GetPatches(kDetailModeWavingMesh).at(3 + 3 * 8).mesh.get(), kept);
}

// Waving grass: its patches are asked for in every mode, and only the waving one places anything.
TEST_F(DetailRendererTest, TheManagerCountsThePatchMeshesMadeNotTheEmptyPatchesAndNotTheReusedOnes)
{
    LoadDetailShaders();
    TerrainInstance& terrain = DetailsOnly(GrassTerrain(kDetailModeWavingMesh, 64));
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = 8.0f; });
    const ITerrainManager& manager = *Seams::Get<ITerrainManager>();
    // The manager's counter may already hold builds from other terrains, so the checks use the
    // difference from this start value.
    const uint64_t before = manager.GetDetailMeshBuildCount();
    Camera& camera = NewCamera(Vector3f(20, 2, 28));
    RenderFrame(camera);
    DetailRenderer& renderer = DetailsOf(terrain);
    uint64_t meshes = 0;
    uint64_t empty = 0;
    // An entry without a mesh is a patch that placed nothing. Both kinds must occur, or the
    // equality below would not show that empty patches are left out of the count.
    for (const DetailRenderMode mode : {kDetailModeBillboard, kDetailModeLitMesh, kDetailModeWavingMesh})
        for (const auto& [key, entry] : renderer.GetPatches(mode))
        {
            if (entry.mesh != nullptr)
                ++meshes;
            else
                ++empty;
        }
    ASSERT_GT(meshes, 0u);
    ASSERT_GT(empty, 0u);
    EXPECT_EQ(manager.GetDetailMeshBuildCount() - before, meshes);
    EXPECT_EQ(renderer.GetBuiltMeshCount(), meshes);
    // Moving within the patch reuses every mesh.
    camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(21, 2, 28));
    // x = 21 is 2.625 patches, still nearest to border 3, so the same patches are asked for.
    RenderFrame(camera);
    EXPECT_EQ(manager.GetDetailMeshBuildCount() - before, meshes);
    // Dropped meshes made again count again.
    renderer.ReloadAllDetails();
    // The camera has not moved, so the frame asks for the same patches again and the total is
    // exactly twice the first count.
    RenderFrame(camera);
    EXPECT_EQ(manager.GetDetailMeshBuildCount() - before, 2 * meshes);
}

TEST_F(DetailRendererTest, ReloadingDirtyDetailsDropsThePatchesOfAGridTheDatabaseNoLongerHas)
{
    LoadDetailShaders();
    TerrainData& data = GrassTerrain(kDetailModeWavingMesh, 64);
    TerrainInstance& terrain = DetailsOnly(data);
    EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDistanceMetres = 8.0f; });
    Camera& camera = NewCamera(Vector3f(20, 2, 28));
    RenderFrame(camera);
    DetailRenderer& renderer = DetailsOf(terrain);
    // Key 27 is valid while the grid is 8 wide. With 16 / 8 = 2 patches a side, only four patches
    // remain.
    ASSERT_EQ(renderer.GetPatches(kDetailModeWavingMesh).count(3 + 3 * 8), 1u);
    // Two patches a side now: every cached patch lies in rows 2 to 6, outside the new grid.
    data.GetDetailDatabase().SetDetailResolution(16, 8);
    // No frame is rendered before the check, so the emptying is the reload's own work and not the
    // dropping of unrequested patches by a frame.
    renderer.ReloadDirtyDetails();
    EXPECT_TRUE(renderer.GetPatches(kDetailModeWavingMesh).empty());
}

TEST_F(DetailRendererTest, BillboardGrassIsDrawnWhereTheDensityMapHasCountsAndTheGroundShowsElsewhere)
{
    LoadDetailShaders();
    DetailsOnly(GrassTerrain(kDetailModeBillboard, 32));
    // Looking 45 degrees down at the middle of the terrain; world x 0..64 spans pixels 6..58.
    Camera& camera = NewCamera(Vector3f(32, 45, -13), Vector3f(45, 0, 0));
    camera.SetOrthographic(true);
    // A half height of 40 shows 80 world units at 0.8 pixels a unit. Around pixel 32, x = 0 lands
    // on 32 - 25.6 = 6.4 and x = 64 on 57.6, and the edge of the grass at x = 32 stays on pixel
    // 32.
    camera.SetOrthographicSize(40.0f);
    camera.SetClearFlags(kClearSolidColor);
    // The ground itself is not drawn, so pixels without grass keep this black, which the green <
    // 10 check relies on.
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    RenderFrame(camera);
    int grass = 0, ground = 0;
    // The two windows leave out pixels 28 to 37, because blades 2 units wide can reach past the
    // edge at 32. Each window holds 16 * 18 = 288 pixels.
    for (int y = 24; y < 40; ++y)
    {
        for (int x = 10; x < 28; ++x)
            grass += Read(x, y).g > 100 && Read(x, y).r < 40 && Read(x, y).b < 40;
        for (int x = 38; x < 56; ++x)
            ground += Read(x, y).g < 10;
    }
    // Blades leave gaps, so more than 288 * 9 / 10 = 259 pixels are enough. The bare half gets no
    // such allowance.
    EXPECT_GT(grass, 16 * 18 * 9 / 10) << "left of x 32 is grass";
    EXPECT_EQ(ground, 16 * 18) << "right of x 32 is the ground";
}
}
