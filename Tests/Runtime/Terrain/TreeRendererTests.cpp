/*
 * Checks how terrain trees are shared out between full meshes and billboards. The first tests call
 * the free functions for distances, fade, bend and tint with plain numbers. The fixture then
 * registers shaders and makes treeless terrain data; a test installs one prefab as the prototype,
 * adds trees, builds a TreeRenderer and calls Render, whose results the getters expose. Prototypes
 * and trees have to be in place before the renderer is built, and Render has to run before its
 * lists are read. Two tests go through a TerrainInstance instead, to cover a destroyed asset and
 * the pixels of a finished frame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/SceneNode.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/TreeShading.h"
#include "TerrainTestSupport.h"

namespace
{
// Copies into a std::vector so that gtest can compare the list with a literal and print both when
// they differ.
std::vector<int> Indices(const dynamic_array<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// With imposters, meshes reach the smaller of the billboard and tree distances, and the fade is
// the requested length clamped to the room left up to the draw distance. For 30 m, 40 m and a fade
// of 20 m only 10 m are left, so the fade is 10; a request of -2 gives 0. Without imposters both
// the mesh and the draw distance are 50 m, although the tree distance is 40.
TEST(TreeDrawing, DistancesFollowTheImpostersAndTheCrossFade)
{
    const struct
    {
        bool imposters;
        // Inputs first, then the three expected results. The values are small whole numbers, which
        // floats hold exactly, so the loop can compare with EXPECT_EQ.
        float billboard, tree, crossFade;
        float mesh, fade, draw;
    } cases[] = {
        {true, 50.0f, 40.0f, 5.0f, 40.0f, 0.0f, 40.0f},
        {false, 50.0f, 40.0f, 5.0f, 50.0f, 0.0f, 50.0f},
        {true, 30.0f, 40.0f, -2.0f, 30.0f, 0.0f, 40.0f},
        {true, 30.0f, 40.0f, 5.0f, 30.0f, 5.0f, 40.0f},
        {true, 30.0f, 40.0f, 20.0f, 30.0f, 10.0f, 40.0f},
    };
    for (const auto& c : cases)
    {
        const TreeDrawDistances d = ComputeTreeDrawDistances(c.imposters, c.billboard, c.tree, c.crossFade);
        EXPECT_EQ(d.meshDistance, c.mesh) << c.billboard << " " << c.tree << " " << c.crossFade;
        EXPECT_EQ(d.fadeLength, c.fade) << c.billboard << " " << c.tree << " " << c.crossFade;
        EXPECT_EQ(d.drawDistance, c.draw) << c.billboard << " " << c.tree << " " << c.crossFade;
    }
}

TEST(TreeDrawing, TheCrossFadeRunsFromTheMeshDistanceToTheFadesEnd)
{
    // The third argument is a squared distance. A fade length of zero gives 1 even at 100 m, far
    // past the mesh distance of 40.
    EXPECT_EQ(TreeCrossFade(40.0f, 0.0f, 100.0f * 100.0f), 1.0f);
    EXPECT_EQ(TreeCrossFade(40.0f, 10.0f, 40.0f * 40.0f), 1.0f);
    EXPECT_EQ(TreeCrossFade(40.0f, 10.0f, 50.0f * 50.0f), 0.0f);
    // At 45 m, 5 of the 10 m of fade are left, which gives 0.5.
    EXPECT_FLOAT_EQ(TreeCrossFade(40.0f, 10.0f, 45.0f * 45.0f), 0.5f);
    EXPECT_FLOAT_EQ(TreeSquashAmount(1.0f), 1.0f);
    // A tree faded out completely keeps 4 percent of its squash amount instead of reaching zero.
    EXPECT_FLOAT_EQ(TreeSquashAmount(0.0f), 0.04f);
}

TEST(TreeDrawing, TreesBendWithTheWindAndNeverWithoutIt)
{
    const Vector3f base(12.0f, 0.0f, 30.0f);
    // The w of a unit quaternion is the cosine of half the angle, and q and -q are the same
    // rotation, hence the absolute value. The tolerance lets through about 0.16 degrees.
    const auto isIdentity = [](const Quaternionf& q) { return std::fabs(q.w) > 1.0f - 1e-6f; };
    // Each of these three calls zeroes one factor, first the wind and then each of the two scalars
    // after it, and any one of them alone must stop the bend.
    EXPECT_TRUE(isIdentity(TreeBendRotation(Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 1.0f, base, 3.0f)));
    EXPECT_TRUE(isIdentity(TreeBendRotation(Vector4f(2.0f, 0.0f, 1.0f, 1.0f), 0.0f, 1.0f, base, 3.0f)));
    EXPECT_TRUE(isIdentity(TreeBendRotation(Vector4f(2.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0.0f, base, 3.0f)));
    // Wind along +x without gusts tilts the top 7 degrees per unit toward +x.
    const Quaternionf bend = TreeBendRotation(Vector4f(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 1.0f, base, 3.0f);
    // Turning the up vector shows the direction of the tilt as well as its size: x becomes sin(7
    // degrees), about 0.122, and z stays at zero because the wind has no z part.
    const Vector3f top = RotateVectorByQuat(bend, Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(top.x, std::sin(7.0f * 0.017453292f), 1e-5f);
    EXPECT_NEAR(top.z, 0.0f, 1e-6f);
}

TEST(TreeDrawing, TheTintIsTheColourTimesTheLightmapColour)
{
    const ColorRGBAf white = TreeTint(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(white, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // The channels are multiplied as fractions of 255, alpha included: red is 128/255 times 1,
    // blue is 1 times 0, and alpha is 0 times 1.
    const ColorRGBAf mixed = TreeTint(ColorRGBA32(128, 255, 255, 0), ColorRGBA32(255, 127, 0, 255));
    EXPECT_FLOAT_EQ(mixed.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(mixed.g, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(mixed.b, 0.0f);
    EXPECT_FLOAT_EQ(mixed.a, 0.0f);
}

// Reads the whole file from the folder that the build passes in as a macro. A file that can't be
// opened yields an empty string, so the problem shows up only once the text is used as a shader.
std::string TreeShaderAsset(const char* file)
{
    std::ifstream in(std::string(TAMSO_BUILTIN_SHADER_ASSETS) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tree's own shader draws its colour over the scaled mesh; its billboard shader draws the
// colour flat for the imposter.
const char* const kMeshTreeShader =
    "Shader \"Tree Solid\" { Properties { _Color (\"Main Color\", Color) = (1,0,0,1) } SubShader { Pass { "
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 _Scale;\n"
    "void main () { gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz * _Scale.xyz, 1.0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "void main () { gl_FragColor = _Color; }\n"
    "#endif\n"
    "\" } } } } Dependency \"BillboardShader\" = \"Tree Billboard\" }";

// A 320 x 320 m terrain whose trees are 2 m wide, 4 m tall triangles of one red material.
class TreeRendererTest : public TerrainRenderTest
{
protected:
    void SetUp() override
    {
        TerrainRenderTest::SetUp();
        // Registered before the tree shader, whose BillboardShader dependency refers to it by this
        // name.
        NewShader(kFlatTreeBillboardShader, "Tree Billboard");
        m_TreeShader = &NewShader(kMeshTreeShader, "Tree Solid");
        const std::string billboard = TreeShaderAsset("TerrainBillboardTree.shader");
        NewShader(billboard.c_str(), "Hidden/TerrainEngine/BillboardTree");
        m_Data = &NewTerrainData(33);
        // Tree positions are fractions of this size, so 0.05 along z is 16 m and 0.9 is 288 m.
        m_Data->GetHeightmap().SetSize(Vector3f(320.0f, 50.0f, 320.0f));
    }

    // subMeshes sub-meshes of the same triangle, materials materials.
    Tamso::GameObject& NewTreePrefab(int subMeshes, int materials)
    {
        Tamso::GameObject& prefab = CreateGameObject("Triangle Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        Keep(prefab);
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        const Vector3f corners[] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
        mesh.SetVertices(corners, 3);
        mesh.SetSubMeshCount(uint32_t(subMeshes));
        // The triangle is listed in both windings, so it shows from either side whatever the
        // culling.
        const uint32_t triangle[] = {0, 1, 2, 0, 2, 1};
        // Each sub-mesh gets the same six indices, so the sub-mesh count changes the number of
        // renderers without changing the shape or its bounds.
        for (int s = 0; s < subMeshes; ++s)
            mesh.SetIndices(triangle, 6, uint32_t(s), kPrimitiveTriangles);
        mesh.RecalculateBounds();
        Keep(mesh);
        static_cast<MeshFilter*>(prefab.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMesh(&mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(prefab.QueryComponentExactType(ClassID(MeshRenderer)));
        // The material count is independent of the sub-mesh count: tests pass fewer materials than
        // sub-meshes, or none. Each slot gets a material of its own, all from the one shader, so
        // m_TreeShader has to be set by now.
        renderer.SetMaterialCount(materials);
        for (int i = 0; i < materials; ++i)
            renderer.SetMaterial(PPtr<Tamso::Material>(Tamso::Material::CreateMaterial(*m_TreeShader, kNoHideFlags)), i);
        return prefab;
    }

    // Replaces the whole prototype list with this one prefab. The log capture is a named local so
    // that it lasts until the prototypes have been set.
    void UsePrefab(Tamso::GameObject& prefab)
    {
        const LogCapture quiet;
        m_Data->GetTreeDatabase().SetTreePrototypes({TreePrototype{PPtr<Tamso::GameObject>(&prefab), 1.0f}});
    }

    // The position is a fraction of the terrain's size, not metres. Both colours are white, so the
    // tint leaves the material's red as it is. The tree goes straight into the instance list and
    // nobody is told; the destruction test reports such an addition itself through
    // OnTerrainChanged.
    void AddTree(const Vector3f& position, float scale = 1.0f)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = scale;
        tree.heightScale = scale;
        tree.color = ColorRGBA32(255, 255, 255, 255);
        tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        m_Data->GetTreeDatabase().GetInstances().push_back(tree);
    }

    // One near tree (index 0) at z = 16 m, and 600 far ones in a row at z = 288 m: the far ones
    // make two leaves of 300.
    void AddNearAndFarTrees(float farScale = 1.0f)
    {
        AddTree(Vector3f(0.5f, 0.0f, 0.05f));
        // Dividing by 599 puts the last tree at exactly 0.9, so the row runs from x = 32 m to 288
        // m with about 0.43 m between neighbours.
        for (int i = 0; i < 600; ++i)
            AddTree(Vector3f(0.1f + 0.8f * float(i) / 599.0f, 0.0f, 0.9f), farScale);
    }

    Shader* m_TreeShader = nullptr;
    // Set by SetUp. The destruction test swaps in new data for each edit and clears the pointer
    // once that data is destroyed.
    TerrainData* m_Data = nullptr;
    dynamic_array<Light*> m_NoLights = dynamic_array<Light*>(kMemTempAlloc);
};

TEST_F(TreeRendererTest, NearTreesAreMeshesAndFarLeavesDrawAsBillboardMeshes)
{
    // Two sub-meshes but a single material, so that the second sub-mesh must not get a renderer.
    UsePrefab(NewTreePrefab(2, 1));
    AddNearAndFarTrees();
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
    ASSERT_TRUE(renderer.IsActive());
    ASSERT_NE(renderer.GetRootCell(), nullptr);
    // One renderer per sub-mesh that has a material.
    ASSERT_EQ(renderer.GetRendererRanges().size(), 601u);
    EXPECT_EQ(renderer.GetRendererRanges()[0].count, 1);
    // 601 nodes for 601 trees; a node for every sub-mesh would make 1202.
    EXPECT_EQ(renderer.GetRendererNodes().size(), 601u);

    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    // Meshes reach to 50 m, trees to 400 m, the fade is 10 m and the layer is 5. The near tree is
    // 16 m away and the far row between 288 and about 315 m, so both lie within the tree distance
    // on either side of the fade.
    renderer.Render(camera, m_NoLights, 50.0f, 400.0f, 10.0f, 50, 5);
    EXPECT_EQ(renderer.GetDistances().meshDistance, 50.0f);
    EXPECT_EQ(renderer.GetDistances().fadeLength, 10.0f);
    EXPECT_EQ(Indices(renderer.GetMeshTrees()), (std::vector<int>{0}));
    ASSERT_EQ(renderer.GetBillboardCells().size(), 2u);
    for (const TreeCell* cell : renderer.GetBillboardCells())
    {
        ASSERT_NE(cell->billboardMesh, nullptr);
        // Each of the 300 trees of a leaf is a quad of four vertices, 1200 in all.
        EXPECT_EQ(cell->billboardMesh->GetVertexCount(), 4u * 300u);
        EXPECT_EQ(cell->meshState, TreeCell::kMeshUsed);
    }
    dynamic_array<SceneNode> nodes(kMemTempAlloc);
    dynamic_array<AABB> bounds(kMemTempAlloc);
    renderer.CollectTreeRenderers(nodes, bounds);
    // Only the mesh tree is handed over as a scene node; the 600 billboard trees add none. The
    // layer given to Render must reach both the node and its renderer.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].layer, 5u);
    EXPECT_EQ(static_cast<IntermediateRenderer*>(nodes[0].renderer)->GetLayer(), 5);
    EXPECT_TRUE(bounds[0].GetCenter().z > 15.0f && bounds[0].GetCenter().z < 17.0f);

    // Beyond the tree distance nothing is drawn and the cells' meshes go.
    const TreeCell* const far = renderer.GetBillboardCells()[0];
    // The pointer to the cell is taken before this move because the next Render empties the
    // billboard list. The cell itself outlives that call, so its released mesh can still be
    // checked through the pointer. Even the near tree is now 2016 m away.
    camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(160.0f, 2.0f, -2000.0f));
    renderer.Render(camera, m_NoLights, 50.0f, 400.0f, 10.0f, 50, 5);
    EXPECT_TRUE(renderer.GetMeshTrees().empty());
    EXPECT_TRUE(renderer.GetBillboardCells().empty());
    EXPECT_EQ(far->billboardMesh, nullptr);
    EXPECT_EQ(far->meshState, TreeCell::kNoMesh);
}

TEST_F(TreeRendererTest, TreesBetweenTheFadeEndAndTheDrawDistanceInANearLeafAreLooseBillboards)
{
    UsePrefab(NewTreePrefab(1, 1));
    // The three trees stand 16, 160 and about 97 m from the camera and share one leaf. Since the
    // leaf comes within the mesh distance it gets no billboard mesh of its own, and its trees are
    // sorted one by one.
    AddTree(Vector3f(0.5f, 0.0f, 0.05f));
    AddTree(Vector3f(0.5f, 0.0f, 0.5f));
    AddTree(Vector3f(0.45f, 0.0f, 0.3f));
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    renderer.Render(camera, m_NoLights, 50.0f, 400.0f, 0.0f, 50, 0);
    EXPECT_EQ(Indices(renderer.GetMeshTrees()), (std::vector<int>{0}));
    // Far to near.
    EXPECT_EQ(Indices(renderer.GetLooseBillboards()), (std::vector<int>{1, 2}));
    ASSERT_EQ(renderer.GetLooseBillboardMeshes().size(), 1u);
    // Two loose trees with four vertices each share one mesh.
    EXPECT_EQ(renderer.GetLooseBillboardMeshes()[0]->GetVertexCount(), 8u);
}

TEST_F(TreeRendererTest, ALeafOutsideTheFrustumHandsOnItsTreesAndAnInnerCellOutsideNothing)
{
    UsePrefab(NewTreePrefab(1, 1));
    AddTree(Vector3f(0.5f, 0.0f, 0.05f));
    AddTree(Vector3f(0.52f, 0.0f, 0.06f));
    // Looking away from both trees, which share one leaf.
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f), Vector3f(0.0f, 180.0f, 0.0f));
    {
        // This renderer's scope ends before the instance list is cleared below, so it doesn't
        // outlive the trees it was built from.
        TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
        renderer.Render(camera, m_NoLights, 50.0f, 400.0f, 5.0f, 50, 0);
        // Both trees are behind the camera but only 16 and about 20 m away, and the leaf passes
        // them on as meshes all the same.
        EXPECT_EQ(Indices(renderer.GetMeshTrees()), (std::vector<int>{0, 1}));
    }
    m_Data->GetTreeDatabase().GetInstances().clear();
    AddNearAndFarTrees();
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
    // With 601 trees the root is split, so the frustum test on an inner cell applies. It cuts off
    // everything beneath, including the near tree 16 m behind the camera.
    ASSERT_FALSE(renderer.GetRootCell()->IsLeaf());
    renderer.Render(camera, m_NoLights, 50.0f, 400.0f, 5.0f, 50, 0);
    EXPECT_TRUE(renderer.GetMeshTrees().empty());
    EXPECT_TRUE(renderer.GetBillboardCells().empty());
}

TEST_F(TreeRendererTest, PrototypesWithoutMaterialsGiveAnInactiveRenderer)
{
    // A prefab with a mesh but no materials leaves nothing to draw with. The calls below must then
    // do nothing, and no imposters may exist.
    UsePrefab(NewTreePrefab(1, 0));
    AddTree(Vector3f(0.5f, 0.0f, 0.05f));
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
    EXPECT_FALSE(renderer.IsActive());
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    renderer.Render(camera, m_NoLights, 50.0f, 400.0f, 5.0f, 50, 0);
    renderer.InjectTree();
    renderer.ReloadTrees();
    dynamic_array<SceneNode> nodes(kMemTempAlloc);
    dynamic_array<AABB> bounds(kMemTempAlloc);
    renderer.CollectTreeRenderers(nodes, bounds);
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(renderer.GetImposters(), nullptr);
}

TEST_F(TreeRendererTest, OnlyTheFirstFourDirectionalLightsReachTheTreeShaders)
{
    UsePrefab(NewTreePrefab(1, 1));
    AddTree(Vector3f(0.5f, 0.0f, 0.05f));
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    dynamic_array<Light*> lights(kMemTempAlloc);
    // Five lights, one more than the shaders take, pitched from 10 to 50 degrees so that a swapped
    // or shifted slot would show.
    for (int i = 0; i < 5; ++i)
    {
        Tamso::GameObject& gameObject = CreateGameObject("Sun", "Transform", "Light", nullptr);
        Keep(gameObject);
        gameObject.GetTransform()->SetLocalEulerAngles(Vector3f(10.0f * float(i + 1), 0.0f, 0.0f));
        Light& light = *static_cast<Light*>(gameObject.QueryComponentExactType(ClassID(Light)));
        light.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
        light.SetIntensity(2.0f);
        lights.push_back(&light);
    }
    FastPropertyName directions[4];
    FastPropertyName colors[4];
    for (int i = 0; i < 4; ++i)
    {
        directions[i].Init(("_TerrainTreeLightDirections" + std::to_string(i)).c_str());
        colors[i].Init(("_TerrainTreeLightColors" + std::to_string(i)).c_str());
    }
    // The reference is to the live global sheet, so the same one serves for reading after each
    // Render.
    const ShaderScript::PropertySheet& globals = *ShaderScript::GetGlobalProperties();
    renderer.Render(camera, lights, 50.0f, 400.0f, 5.0f, 50, 0);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f forward = lights[size_t(i)]->GetGameObject()->GetTransform()->TransformDirection(Vector3f(0, 0, 1));
        // Checked first because the next line dereferences the result.
        ASSERT_NE(globals.FindVector(directions[i].index), nullptr);
        const Vector4f direction = *globals.FindVector(directions[i].index);
        // The shaders get the direction towards the light, the reverse of its forward axis, with w
        // at 0.
        EXPECT_TRUE(CompareApproximately(Vector3f(direction.x, direction.y, direction.z), -forward, 1e-5f)) << i;
        EXPECT_EQ(direction.w, 0.0f);
        // Colour times intensity, alpha included: (0.5, 0.25, 1, 1) times 2.
        EXPECT_EQ(*globals.FindVector(colors[i].index), Vector4f(1.0f, 0.5f, 2.0f, 2.0f)) << i;
    }
    // With one light left, slots 1 to 3 must be zeroed. Otherwise the directions from the previous
    // Render would go on lighting the trees.
    lights.resize_uninitialized(1);
    renderer.Render(camera, lights, 50.0f, 400.0f, 5.0f, 50, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(*globals.FindVector(directions[i].index), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)) << i;
}

TEST_F(TreeRendererTest, MeshTreesCarryTheirFadeScaleColourAndShadowsInTheirPropertyBlocks)
{
    UsePrefab(NewTreePrefab(1, 1));
    AddTree(Vector3f(0.5f, 0.0f, 0.05f), 2.0f);
    // 45 m away: half way through a fade from 40 to 50 m.
    AddTree(Vector3f(0.5f, 0.0f, 45.0f / 320.0f), 1.0f);
    // The last argument is the lightmap index, checked further down.
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, 3);
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    renderer.Render(camera, m_NoLights, 40.0f, 400.0f, 10.0f, 50, 7);
    ASSERT_EQ(Indices(renderer.GetMeshTrees()), (std::vector<int>{0, 1}));

    FastPropertyName squash, scale, color, cutoff;
    squash.Init("_SquashAmount");
    scale.Init("_Scale");
    color.Init("_Color");
    cutoff.Init("_Cutoff");
    // One material per tree means one node per tree, so node i belongs to tree i.
    const IntermediateRenderer& near = *static_cast<IntermediateRenderer*>(renderer.GetRendererNodes()[0].renderer);
    const IntermediateRenderer& fading = *static_cast<IntermediateRenderer*>(renderer.GetRendererNodes()[1].renderer);
    ASSERT_NE(near.GetCustomProperties(), nullptr);
    EXPECT_FLOAT_EQ(*near.GetCustomProperties()->FindFloat(squash.index), 1.0f);
    // The width scale goes to x and z and the height scale to y; AddTree sets both to the same
    // value.
    EXPECT_EQ(Vector4f(near.GetCustomProperties()->FindVector(scale.index)), Vector4f(2.0f, 2.0f, 2.0f, 1.0f));
    const float* const red = near.GetCustomProperties()->FindVector(color.index);
    // The material's red times a white tint.
    EXPECT_EQ(Vector4f(red), Vector4f(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(*near.GetCustomProperties()->FindFloat(cutoff.index), 0.5f);
    EXPECT_TRUE(near.GetCastShadows());
    EXPECT_TRUE(near.GetReceiveShadows());
    // The index 3 given to the constructor doesn't reach the renderer as 3: it is expected as 254,
    // while the -1 set below arrives unchanged.
    EXPECT_EQ(near.GetLightmapIndexInt(), 254);
    EXPECT_EQ(near.GetLayer(), 7);
    // The fade is 0.5, and the squash runs linearly from 0.04 to 1, which gives 0.52. The distance
    // has to be horizontal for this: with the camera's 2 m of height it would be 45.04 m and the
    // result would miss 0.52.
    EXPECT_FLOAT_EQ(*fading.GetCustomProperties()->FindFloat(squash.index), 0.5f + 0.5f * 0.04f);
    // A tree that is fading out casts no shadow, unlike the near one.
    EXPECT_FALSE(fading.GetCastShadows());

    // The index is read back after another Render, through the reference taken before it, so the
    // renderer object has to be the same one.
    renderer.SetLightmapIndex(-1);
    renderer.Render(camera, m_NoLights, 40.0f, 400.0f, 10.0f, 50, 7);
    EXPECT_EQ(near.GetLightmapIndexInt(), -1);
}

// The asset goes in the frame of an edit that left the trees to reload at the next pass: that
// pass finds the asset gone and draws nothing of it, reading nothing of the freed trees.
TEST_F(TreeRendererTest, DestroyingTheAssetInTheFrameOfAnEditLeavesNothingForTheNextPassToRead)
{
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    camera.SetFar(1000.0f);
    const std::vector<float> heights(33 * 33, 0.25f);
    for (const TerrainData::ChangedFlags edit : {TerrainData::kHeightmapChanged, TerrainData::kTreesChanged})
    {
        // Each edit needs terrain data of its own, as the previous round destroyed its data.
        m_Data = &NewTerrainData(33);
        m_Data->GetHeightmap().SetSize(Vector3f(320.0f, 50.0f, 320.0f));
        UsePrefab(NewTreePrefab(1, 1));
        AddNearAndFarTrees();
        TerrainInstance& terrain = NewTerrain(m_Data);
        EditSettings(terrain, [&](TerrainSettings& settings) { settings.editorRenderFlags = TerrainSettings::kRenderTrees; });
        const LogCapture quiet;
        PrepareTerrains(camera);
        ASSERT_EQ(terrain.GetRenderers().size(), 1u) << edit;
        TreeRenderer& trees = *terrain.GetRenderers()[0].trees;
        ASSERT_TRUE(trees.IsActive()) << edit;
        // Drops what the first pass queued, so that the count of zero at the end speaks for the
        // second pass alone.
        camera.GetIntermediateRenderers().Clear();

        if (edit == TerrainData::kHeightmapChanged)
            m_Data->GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), false);
        else
            AddTree(Vector3f(0.5f, 0.0f, 0.5f));
        // The edit is reported while the data still exists, which leaves the reload pending. Only
        // then is the data destroyed and its destruction reported; this order makes the case.
        terrain.OnTerrainChanged(edit);
        Destroy(*m_Data);
        m_Data = nullptr;
        terrain.OnTerrainChanged(TerrainData::kTerrainDataDestroyed);
        // What the pass's reload of the pending change finds, first.
        trees.ReloadTrees();
        EXPECT_FALSE(trees.IsActive()) << edit;
        EXPECT_EQ(trees.GetRootCell(), nullptr) << edit;
        EXPECT_TRUE(trees.GetRendererNodes().empty()) << edit;
        PrepareTerrains(camera);
        // The pass drops the terrain's renderer together with its trees, so the reference to them
        // mustn't be used from here on.
        EXPECT_TRUE(terrain.GetRenderers().empty()) << edit;
        EXPECT_EQ(camera.GetIntermediateRenderers().GetRendererCount(), 0u) << edit;
    }
}

TEST_F(TreeRendererTest, TheFrameShowsMeshTreesNearAndBillboardsFar)
{
    UsePrefab(NewTreePrefab(1, 1));
    // Scaled by 20, the far trees are 80 m tall and 40 m wide. Standing less than half a metre
    // apart, they overlap into an unbroken band.
    AddNearAndFarTrees(20.0f);
    TerrainInstance& terrain = NewTerrain(m_Data);
    EditSettings(terrain, [&](TerrainSettings& settings) {
        settings.editorRenderFlags = TerrainSettings::kRenderTrees;
        settings.treeDistanceMetres = 400.0f;
        settings.treeBillboardDistanceMetres = 50.0f;
        settings.treeCrossFadeLengthMetres = 5.0f;
    });
    Camera& camera = NewCamera(Vector3f(160.0f, 2.0f, 0.0f));
    camera.SetFar(1000.0f);
    // Blue appears in no tree, so a blue pixel means that nothing was drawn there.
    ClearTo(0.0f, 0.0f, 1.0f);
    {
        // The terrain's details have no shaders here.
        const LogCapture quiet;
        // Preparing comes first: it creates the terrain's renderer and queues the tree meshes that
        // the frame then draws.
        PrepareTerrains(camera);
        RenderFrame(camera);
    }
    // The near tree straight ahead; far trees 80 m tall fill a band above the horizon to the side.
    EXPECT_TRUE(Near(Read(32, 32), 255, 0, 0)) << testing::PrintToString(Read(32, 32));
    // The imposter's mipmaps blend a little of its grey background into the distant strips.
    const Pixel billboard = Read(44, 40);
    EXPECT_GT(billboard.r, 150) << testing::PrintToString(billboard);
    EXPECT_LT(billboard.g, 60) << testing::PrintToString(billboard);
    EXPECT_LT(billboard.b, 60) << testing::PrintToString(billboard);
    // Above the band. From 2 m up, an 80 m tree at 288 m rises only about 15 degrees over the
    // horizon, so the background must show here.
    EXPECT_TRUE(Near(Read(44, 60), 0, 0, 255)) << testing::PrintToString(Read(44, 60));
    const TreeRenderer& trees = *terrain.GetRenderers()[0].trees;
    EXPECT_EQ(Indices(trees.GetMeshTrees()), (std::vector<int>{0}));
    EXPECT_EQ(trees.GetBillboardCells().size(), 2u);
}
}

namespace
{
// 16,385 loose billboards at one spot need a second mesh: 16-bit indices reach 16,384 quads.
TEST_F(TreeRendererTest, LooseBillboardsBeyondSixteenThousandGoIntoAFurtherMesh)
{
    UsePrefab(NewTreePrefab(1, 1));
    // One tree more than a single mesh holds: 16,384 quads of four vertices use all 65,536 values
    // of a 16-bit index.
    for (int i = 0; i < TreeRenderer::kMaxLooseBillboardsPerMesh + 1; ++i)
        AddTree(Vector3f(0.5f, 0.0f, 30.0f / 320.0f));
    TreeRenderer renderer(m_Data->GetTreeDatabase(), Vector3f::zero, -1);
    // Trees at one spot can't be separated by splitting, so the root stays a leaf whatever their
    // number.
    ASSERT_TRUE(renderer.GetRootCell()->IsLeaf());
    // The leaf's box reaches within 31.32 m of the camera, its trees stand 31.62 m away.
    Camera& camera = NewCamera(Vector3f(150.0f, 2.0f, 0.0f));
    // The mesh distance of 31.5 m lies between the leaf's 31.32 and the trees' 31.62. The leaf
    // therefore counts as near and gets no mesh of its own, while with no fade each tree is
    // already past the mesh range and becomes a loose billboard.
    renderer.Render(camera, m_NoLights, 31.5f, 400.0f, 0.0f, 50, 0);
    EXPECT_EQ(renderer.GetLooseBillboards().size(), size_t(TreeRenderer::kMaxLooseBillboardsPerMesh + 1));
    ASSERT_EQ(renderer.GetLooseBillboardMeshes().size(), 2u);
    EXPECT_EQ(renderer.GetLooseBillboardMeshes()[0]->GetVertexCount(), 4u * TreeRenderer::kMaxLooseBillboardsPerMesh);
    EXPECT_EQ(renderer.GetLooseBillboardMeshes()[1]->GetVertexCount(), 4u);
}
}
