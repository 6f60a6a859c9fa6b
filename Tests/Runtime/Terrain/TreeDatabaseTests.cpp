/*
 * Exercises a terrain's tree database in two groups. The first builds real prefabs, shaders and
 * materials, hands them over as prototypes, and reads back the records and log lines they lead to,
 * with missing and incomplete prefabs among them. The second leaves the prefabs out and checks how
 * stored trees are clamped, put on the ground and removed. Both compare the messages recorded for
 * a terrain user where a change has to be announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Support/MesaDeviceFixture.h"
#include "TerrainTestSupport.h"

namespace
{
// The colour and cutoff here are the source of the figures the record test expects, and the
// dependency is the name by which the billboard shader is found.
const char* const kLeafShader =
    "Shader \"Leaves\" { Properties { _Color (\"Main Color\", Color) = (1,0.5,0.25,1) _Cutoff (\"Cutoff\", Float) = 0.25 } "
    "SubShader { Pass { } } Dependency \"BillboardShader\" = \"Leaf Billboard\" }";
// It has no properties and no dependency, so its material shows what a record falls back to.
const char* const kBarkShader = "Shader \"Bark\" { SubShader { Pass { } } }";
const char* const kBillboardShader = "Shader \"Leaf Billboard\" { SubShader { Pass { } } }";

// Tree prefabs over the GLES2 device on Mesa, whose shaders parse only with a device; every
// object goes before the device does.
class TreeDatabaseTest : public MesaDeviceFixture, public TerrainObjects
{
protected:
    // The mapper has to be in its context slot before any test calls NewShader, which registers
    // each shader by name there.
    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        ShaderScript::InitShaderScript();
        Object* const mapper = Object::Produce(ClassID(ScriptMapper), 0, kMemManager, kCreateObjectDefault);
        mapper->Reset();
        SetManagerPtrInContext(kScriptMapperSlot, mapper);
    }

    void TearDown() override
    {
        DestroyAll();
        // NewMaterial and NewShader do not pass their objects to Keep, so DestroyAll does not know
        // them and this sweep takes them. Materials go first because they refer to shaders.
        for (const int classID : {ClassID(Material), ClassID(Shader)})
        {
            // The pointers are gathered before anything is destroyed, so the search never runs
            // over a set that is shrinking.
            dynamic_array<Object*> objects(kMemTempAlloc);
            Object::FindAllDerivedObjectPointers(classID, &objects, 0);
            for (Object* object : objects)
                DestroyAndDeleteObject(object);
        }
        Object* const mapper = GetManagerPtrFromContext(kScriptMapperSlot);
        // The slot is emptied before the mapper is deleted, so the context never holds a pointer
        // to a dead object.
        SetManagerPtrInContext(kScriptMapperSlot, nullptr);
        DestroyAndDeleteObject(mapper);
        ReleaseErrorShader();
        MesaDeviceFixture::TearDown();
    }

    // Registering the shader under its name is what lets another shader's dependency find it. The
    // name passed here should match the one in the text, since the tests compare against the
    // latter.
    Shader& NewShader(const char* text, const char* name)
    {
        Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader->AssignNewInstanceID();
        shader->Reset();
        shader->SetScriptText(TextAsset::ScriptString(text));
        static_cast<ScriptMapper*>(GetManagerPtrFromContext(kScriptMapperSlot))->AddShader(shader, name);
        return *shader;
    }

    Tamso::Material& NewMaterial(Shader& shader)
    {
        return *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    }

    // A prefab with a mesh of the bounds and a mesh renderer of the materials (null: an empty slot).
    Tamso::GameObject& NewPrefab(const char* name, const AABB& bounds, std::initializer_list<Tamso::Material*> materials)
    {
        Tamso::GameObject& prefab = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        Keep(prefab);
        // The mesh gets bounds but no vertices, which is enough because a record takes its sizes
        // from the bounds.
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        mesh.SetBounds(bounds);
        Keep(mesh);
        static_cast<MeshFilter*>(prefab.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMesh(&mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(prefab.QueryComponentExactType(ClassID(MeshRenderer)));
        renderer.SetMaterialCount(int(materials.size()));
        int slot = 0;
        for (Tamso::Material* material : materials)
            renderer.SetMaterial(PPtr<Tamso::Material>(material), slot++);
        return prefab;
    }

    // Replaces the whole prototype list and rebuilds the records at once, so a test can read them
    // straight after this call. An empty list is allowed.
    static void UsePrototypes(TerrainData& terrainData, std::initializer_list<std::pair<Tamso::GameObject*, float>> prefabs)
    {
        TerrainVector<TreePrototype> prototypes;
        for (const auto& [prefab, bend] : prefabs)
            prototypes.push_back(TreePrototype{PPtr<Tamso::GameObject>(prefab), bend});
        terrainData.GetTreeDatabase().SetTreePrototypes(prototypes);
    }
};

TEST_F(TreeDatabaseTest, ARecordTakesThePrefabsMeshSizesAndPerMaterialFigures)
{
    Shader& leaves = NewShader(kLeafShader, "Leaves");
    // Registered after the leaf shader that names it, yet it must still be found when the
    // prototypes are set.
    NewShader(kBillboardShader, "Leaf Billboard");
    Shader& bark = NewShader(kBarkShader, "Bark");
    Tamso::Material& leafMaterial = NewMaterial(leaves);
    Tamso::Material& barkMaterial = NewMaterial(bark);
    // Bounds from (-1, 0, -3) to (2, 4, 1).
    Tamso::GameObject& prefab = NewPrefab("Oak", AABB(Vector3f(0.5f, 2, -1), Vector3f(1.5f, 2, 2)), {&leafMaterial, &barkMaterial});
    TerrainData& terrainData = NewTerrainData();
    // The capture has to exist before the prototypes are set, because the warning about the bark
    // material is logged during that call.
    LogCapture log;
    UsePrototypes(terrainData, {{&prefab, 0.75f}});

    const TreeDatabase& trees = terrainData.GetTreeDatabase();
    ASSERT_EQ(trees.GetPrototypes().size(), 1u);
    const TreeDatabase::Prototype& record = trees.GetPrototypes()[0];
    EXPECT_EQ(record.prefab.GetInstanceID(), prefab.GetInstanceID());
    EXPECT_NE(record.mesh.GetInstanceID(), 0);
    // Leaves: 0.5 / 0.25 = 2. Bark has no cutoff property and gets 1, just as its missing colour
    // becomes white.
    EXPECT_EQ(record.halfOverCutoff, (TerrainVector<float>{2.0f, 1.0f}));
    EXPECT_EQ(record.originalColors[0], ColorRGBAf(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(record.originalColors[1], ColorRGBAf(1, 1, 1, 1));
    // Height and top agree because the bounds start at y 0: the centre 2 plus the extent 2 gives a
    // top of 4, and twice the extent gives a height of 4.
    EXPECT_EQ(record.treeHeight, 4.0f);
    EXPECT_EQ(record.treeTop, 4.0f);
    // The 3 is the farthest the bounds reach from the pivot along x or z, here at z = -3, and not
    // the depth of 4. That gives a width of 5.7 and an aspect of 5.7 / 4 = 1.425.
    EXPECT_FLOAT_EQ(record.treeWidth, 1.9f * 3.0f);
    EXPECT_FLOAT_EQ(record.treeAspectRatio, 1.9f * 3.0f / 4.0f);
    EXPECT_EQ(record.bendFactor, 0.75f);
    ASSERT_EQ(record.materials.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(record.materials[i].get(), nullptr);
        // The record holds its own copies, so changing them leaves the prefab's materials alone.
        // Entries stay in the order of the renderer's slots.
        EXPECT_NE(record.materials[i].get(), i == 0 ? &leafMaterial : &barkMaterial);
        EXPECT_EQ(record.materials[i]->GetHideFlags(), 13);
        EXPECT_EQ(record.imposterMaterials[i]->GetHideFlags(), 13);
    }
    EXPECT_EQ(record.materials[0]->GetShader(), &leaves);
    EXPECT_STREQ(record.imposterMaterials[0]->GetShader()->GetName(), "Leaf Billboard");
    // Bark has no billboard shader: its imposter copy keeps it, and the prefab is named.
    EXPECT_EQ(record.imposterMaterials[1]->GetShader(), &bark);
    EXPECT_NE(log.Text().find("The tree Oak must use the Nature/Soft Occlusion shader"), std::string::npos) << log.Text();
}

TEST_F(TreeDatabaseTest, AMissingPrefabLogsTheAssetsNameAndKeepsADefaultRecordAndTheTrees)
{
    Tamso::GameObject& prefab = NewPrefab("Gone", AABB(Vector3f::zero, Vector3f(1, 1, 1)), {});
    // The ID is read while the prefab is alive; after Destroy the reference must not be used, and
    // the ID alone makes a pointer to a missing object.
    const int prefabID = prefab.GetInstanceID();
    Destroy(prefab);
    TerrainData& terrainData = NewTerrainData(33, "Meadow");
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    // A tree planted beforehand shows that a failed prototype does not cost the terrain its
    // instances.
    trees.GetInstances().push_back(TreeInstance{});
    LogCapture log;
    TerrainVector<TreePrototype> prototypes(1);
    prototypes[0].prefab = PPtr<Tamso::GameObject>(prefabID);
    trees.SetTreePrototypes(prototypes);
    EXPECT_NE(log.Text().find("A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the "
                              "Meadow asset in a scene and make it reference only tree prefabs that exist."),
              std::string::npos)
        << log.Text();
    // A prototype that fails to load still takes up a record, so the indices stored in the trees
    // keep their meaning.
    ASSERT_EQ(trees.GetPrototypes().size(), 1u);
    const TreeDatabase::Prototype& record = trees.GetPrototypes()[0];
    EXPECT_EQ(record.mesh.GetInstanceID(), 0);
    EXPECT_TRUE(record.materials.empty());
    EXPECT_EQ(record.treeHeight, 1.0f);
    EXPECT_EQ(record.treeAspectRatio, 1.0f);
    EXPECT_EQ(record.bendFactor, 0.0f);
    EXPECT_EQ(trees.GetInstances().size(), 1u);
}

TEST_F(TreeDatabaseTest, APrefabWithoutAMeshRendererOrWithAnEmptyMaterialSlotIsOnlyPartlyFilled)
{
    Shader& bark = NewShader(kBarkShader, "Bark");
    Tamso::Material& barkMaterial = NewMaterial(bark);
    Tamso::GameObject& holed = NewPrefab("Holed", AABB(Vector3f::zero, Vector3f(1, 2, 1)), {&barkMaterial, nullptr});
    Tamso::GameObject& bare = CreateGameObject("Bare", "Transform", nullptr);
    Keep(bare);
    TerrainData& terrainData = NewTerrainData();
    LogCapture log;
    // Both prototypes go in with one call, so the test also shows that a failure in the first does
    // not stop the second from being handled.
    UsePrototypes(terrainData, {{&holed, 1.0f}, {&bare, 1.0f}});
    const std::string text = log.Text();
    EXPECT_NE(text.find("The tree Holed couldn't be instanced because one of the materials is missing"), std::string::npos) << text;
    EXPECT_NE(text.find("The tree Bare couldn't be instanced because the prefab contains no valid mesh renderer"),
              std::string::npos)
        << text;
    const TreeDatabase& trees = terrainData.GetTreeDatabase();
    // The mesh is set although the materials failed, so a valid mesh does not mean that the record
    // is complete.
    EXPECT_NE(trees.GetPrototypes()[0].mesh.GetInstanceID(), 0);
    EXPECT_TRUE(trees.GetPrototypes()[0].materials.empty());
    // The bounds are 4 high (twice the extent of 2), but the height keeps its default of 1: the
    // sizes are not filled in when a material is missing.
    EXPECT_EQ(trees.GetPrototypes()[0].treeHeight, 1.0f);
    EXPECT_EQ(trees.GetPrototypes()[1].mesh.GetInstanceID(), 0);
}

TEST_F(TreeDatabaseTest, RefreshingTellsTheUsersEverythingChanged)
{
    TerrainData& terrainData = NewTerrainData();
    const int user = NewUser(terrainData).GetInstanceID();
    UsePrototypes(terrainData, {});
    terrainData.GetTreeDatabase().RefreshPrototypes();
    // One message comes from setting the prototypes and one from the explicit refresh. Even an
    // empty list is announced.
    const std::vector<TerrainMessage> expected = {{user, 8, -1}, {user, 8, -1}};
    EXPECT_EQ(TerrainChangeRecorder::s_Messages, expected);
}

// These tests need no graphics device: their prototypes are default ones without a prefab, since
// only the number of prototypes matters to the trees' indices.
class TreeInstancesTest : public TerrainTest
{
protected:
    // Positions are fractions of the terrain's size, from 0 to 1 on each axis, and not metres.
    static TreeInstance At(float x, float y, float z, int index = 0)
    {
        TreeInstance instance;
        instance.position = Vector3f(x, y, z);
        instance.index = index;
        return instance;
    }

    // Keeps the stored order, so comparing the result also checks that the remaining trees were
    // not reordered.
    static std::vector<Vector3f> Positions(const TreeDatabase& trees)
    {
        std::vector<Vector3f> positions;
        for (const TreeInstance& instance : trees.GetInstances())
            positions.push_back(instance.position);
        return positions;
    }
};

TEST_F(TreeInstancesTest, ValidationClampsPositionsAndIndices)
{
    TerrainData& terrainData = NewTerrainData();
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    // Without prototypes every index of 0 or more becomes -1, and no reader takes it for one.
    trees.GetInstances() = {At(1.5f, -2, 0.5f, 0), At(0.25f, 0.5f, 1.0001f, -5), At(0, 0, 0, 3)};
    EXPECT_EQ(trees.GetInstances()[0].position, Vector3f(1.5f, -2, 0.5f)) << "clamped only when validated";
    trees.UpdateTreeInstances();
    EXPECT_EQ(Positions(trees), (std::vector<Vector3f>{{1, 0, 0.5f}, {0.25f, 0.5f, 1}, {0, 0, 0}}));
    // With no prototypes the highest index is 0 - 1 = -1. The indices 0 and 3 lie above it and
    // become -1, while -5 is below zero and becomes 0. FindPrototype has to return null for both
    // results.
    EXPECT_EQ(trees.GetInstances()[0].index, -1);
    EXPECT_EQ(trees.GetInstances()[1].index, 0);
    EXPECT_EQ(trees.GetInstances()[2].index, -1);
    EXPECT_EQ(trees.FindPrototype(-1), nullptr);
    EXPECT_EQ(trees.FindPrototype(0), nullptr);

    // One prototype: index 3 becomes 0.
    TerrainVector<TreePrototype> one(1);
    // The trees are stored before the prototypes are set, and no update is called afterwards, so
    // SetTreePrototypes itself must bring the index into range.
    trees.GetInstances() = {At(0.5f, 0, 0.5f, 3)};
    trees.SetTreePrototypes(one);
    EXPECT_EQ(trees.GetInstances()[0].index, 0);
    EXPECT_NE(trees.FindPrototype(0), nullptr);
    EXPECT_EQ(trees.FindPrototype(1), nullptr);
}

TEST_F(TreeInstancesTest, TreesStandOnTheGround)
{
    TerrainData& terrainData = NewTerrainData();
    Heightmap& heightmap = terrainData.GetHeightmap();
    heightmap.SetSize(Vector3f(32, 50, 32));
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    trees.AddTree(At(0.5f, 0.9f, 0.5f));
    // The y of 0.9 passed in is ignored: AddTree takes the height from the ground, which is still
    // flat at 0.
    EXPECT_EQ(trees.GetInstances()[0].position.y, 0.0f);
    const float half = 0.5f;
    // Raises the single sample at (16, 16), which lies under the position (0.5, 0.5). The tree's y
    // then becomes 0.5, a fraction of the terrain's height of 50, and not 25 metres.
    heightmap.SetHeights(16, 16, 1, 1, &half, false);
    trees.AddTree(At(0.5f, 0, 0.5f));
    EXPECT_FLOAT_EQ(trees.GetInstances()[1].position.y, 0.5f);
    EXPECT_EQ(trees.GetInstances()[0].position.y, 0.0f) << "only the added tree is placed";
    trees.RecalculateTreePositions();
    EXPECT_FLOAT_EQ(trees.GetInstances()[0].position.y, 0.5f);
}

TEST_F(TreeInstancesTest, RemovingTakesTheTreesWithinTheRadiusOfThePrototype)
{
    TerrainData& terrainData = NewTerrainData();
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    TerrainVector<TreePrototype> two(2);
    trees.SetTreePrototypes(two);
    const int user = NewUser(terrainData).GetInstanceID();
    // Measured from (0.5, 0.5) on the ground, the trees are 0, 0, 0.1 and 0.25 away. The second
    // stands at y 0.7 to show that height does not count towards the distance.
    const std::vector<TreeInstance> planted = {At(0.5f, 0, 0.5f, 0), At(0.5f, 0.7f, 0.5f, 1), At(0.5f, 0, 0.6f, 0),
                                               At(0.75f, 0, 0.5f, 1)};
    // A prototype of -1 matches trees of every prototype. With radius 0.15 and -1 the trees at 0,
    // 0 and 0.1 go and the one at 0.25 stays; with radius 0.25 and prototype 1 the second and
    // fourth go.
    const struct
    {
        Vector2f position;
        float radius;
        int prototype;
        std::vector<Vector3f> left;
    } cases[] = {
        {{0.5f, 0.5f}, 0.0f, -1, {{0.5f, 0, 0.6f}, {0.75f, 0, 0.5f}}},
        {{0.5f, 0.5f}, 0.0f, 1, {{0.5f, 0, 0.5f}, {0.5f, 0, 0.6f}, {0.75f, 0, 0.5f}}},
        // Exactly at the radius counts.
        {{0.5f, 0.5f}, 0.25f, 1, {{0.5f, 0, 0.5f}, {0.5f, 0, 0.6f}}},
        {{0.5f, 0.5f}, 0.15f, -1, {{0.75f, 0, 0.5f}}},
        {{0.1f, 0.1f}, 0.1f, -1, {{0.5f, 0, 0.5f}, {0.5f, 0.7f, 0.5f}, {0.5f, 0, 0.6f}, {0.75f, 0, 0.5f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.prototype);
        // Each case starts from the full planting and an empty message list, so no case depends on
        // the one before.
        trees.GetInstances().assign(planted.begin(), planted.end());
        TerrainChangeRecorder::s_Messages.clear();
        const int removed = trees.RemoveTrees(c.position, c.radius, c.prototype);
        EXPECT_EQ(removed, int(planted.size() - c.left.size()));
        EXPECT_EQ(Positions(trees), c.left);
        // A removal sends one message however many trees it takes, and none if it takes no tree.
        const std::vector<TerrainMessage> heard =
            removed != 0 ? std::vector<TerrainMessage>{{user, 2, -1}} : std::vector<TerrainMessage>{};
        EXPECT_EQ(TerrainChangeRecorder::s_Messages, heard);
    }
}

TEST_F(TreeInstancesTest, InstanceChangesTellTheUsersTreesChanged)
{
    TerrainData& terrainData = NewTerrainData();
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    const int user = NewUser(terrainData).GetInstanceID();
    trees.AddTree(At(0.1f, 0, 0.1f));
    trees.RecalculateTreePositions();
    trees.UpdateTreeInstances();
    trees.ValidateTrees();
    // Four calls lead to three identical messages, so the comparison fixes the total and not which
    // call sent which.
    const std::vector<TerrainMessage> expected = {{user, 2, -1}, {user, 2, -1}, {user, 2, -1}};
    EXPECT_EQ(TerrainChangeRecorder::s_Messages, expected);
}

TEST_F(TreeInstancesTest, PrototypesAreNotRemovedOutsideTheEditor)
{
    TerrainData& terrainData = NewTerrainData();
    TerrainVector<TreePrototype> one(1);
    terrainData.GetTreeDatabase().SetTreePrototypes(one);
    // Capturing starts after the prototypes are set, so the text holds only what the removal logs.
    LogCapture log;
    terrainData.GetTreeDatabase().RemoveTreePrototype(0);
    EXPECT_NE(log.Text().find("only implemented in editor"), std::string::npos);
    EXPECT_EQ(terrainData.GetTreeDatabase().GetTreePrototypes().size(), 1u);
}
}
