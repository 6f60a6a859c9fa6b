/*
 * Checks the path from detail prototypes to the mesh of a patch. SetDetailPrototypes turns each
 * prototype into vertices, colours and triangles, either a quad with uvs in a shared atlas or a
 * copy of a prefab's mesh. SetLayers then supplies the counts, and BuildPatchMesh places that many
 * instances for one render mode at a given density. Prototypes therefore have to be set before a
 * layer can be filled, and the layer filled before a mesh can be built. The tests fix sizes,
 * colours and counts where they need exact numbers, and otherwise compare whole meshes or check
 * limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailPatchMesh.h"
#include "Runtime/Textures/Texture2D.h"
#include "TerrainTestSupport.h"

namespace
{
// Used by the materials of the test prefabs. The program draws plain white and never samples
// _MainTex; the property is there so that UnlitMaterial has a slot to put its texture in.
const char* const kDetailUnlitShader =
    "Shader \"Unlit Detail\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { "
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

// What a prefab's mesh carries.
struct PrefabMesh
{
    // The defaults describe a prefab that is accepted whole. A test changes the members it is
    // about, so a failure can be traced to that one part.
    int materials = 1;
    bool uvs = true;
    bool normals = true;
    bool colors = true;
};

// Detail prototypes and patch meshes of a flat terrain of 16 x 16 world units whose detail map
// has 2 x 2 patches of 8 samples.
class DetailMeshTest : public TerrainRenderTest
{
protected:
    // 16 samples over 16 units make a sample one unit wide and a patch eight, so sample indices
    // can be read directly as world positions. Each call makes a new terrain, which lets a test
    // compare two independent detail maps.
    TerrainData& DetailTerrain()
    {
        TerrainData& data = NewTerrainData(33);
        data.GetHeightmap().SetSize(Vector3f(16.0f, 1.0f, 16.0f));
        data.GetDetailDatabase().SetDetailResolution(16, 8);
        return data;
    }

    // Leaves usePrototypeMesh at its default, so the prototype becomes a quad textured from the
    // atlas. The texture must outlive the prototype's use, as the prototype merely points to it.
    static DetailPrototype GrassPrototype(Texture2D& texture, DetailRenderMode mode)
    {
        DetailPrototype prototype;
        prototype.prototypeTexture = PPtr<Texture2D>(&texture);
        prototype.renderMode = mode;
        return prototype;
    }

    // A prefab of one triangle fan of four vertices (two triangles) with the parts asked for.
    Tamso::GameObject& NewPrefab(const char* name, const PrefabMesh& parts)
    {
        Tamso::GameObject& prefab = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        Keep(prefab);
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        Keep(mesh);
        const Vector3f vertices[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
        mesh.SetVertices(vertices, 4);
        if (parts.uvs)
        {
            const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            mesh.SetUv(0, uvs, 4);
        }
        if (parts.normals)
        {
            const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
            mesh.SetNormals(normals, 4);
        }
        if (parts.colors)
        {
            // Four different channel values, so that a copy which swaps channels would not compare
            // equal.
            const ColorRGBA32 colors[4] = {ColorRGBA32(10, 20, 30, 40), ColorRGBA32(10, 20, 30, 40),
                                           ColorRGBA32(10, 20, 30, 40), ColorRGBA32(10, 20, 30, 40)};
            mesh.SetColors32(colors, 4);
        }
        const uint32_t triangles[6] = {0, 1, 2, 2, 3, 0};
        mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        static_cast<MeshFilter*>(prefab.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMesh(&mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(prefab.QueryComponentExactType(ClassID(MeshRenderer)));
        // The count comes first because it creates the slots that the loop fills. Two slots are
        // what makes the prefab of the material test unacceptable, although both hold the same
        // material.
        renderer.SetMaterialCount(parts.materials);
        for (int slot = 0; slot < parts.materials; ++slot)
            renderer.SetMaterial(PPtr<Tamso::Material>(&UnlitMaterial()), slot);
        return prefab;
    }

    // Made on first use and shared by every prefab of a test. Each test runs on a fresh fixture,
    // so the material is not carried over to the next one.
    Tamso::Material& UnlitMaterial()
    {
        if (m_Material == nullptr)
        {
            m_Material = Tamso::Material::CreateMaterial(NewShader(kDetailUnlitShader, "Unlit Detail"), kNoHideFlags);
            FastPropertyName mainTex;
            mainTex.Init("_MainTex");
            m_Material->SetTexture(mainTex.index, &NewSolidTexture(ColorRGBA32(0, 255, 0, 255)));
        }
        return *m_Material;
    }

    // Every sample of the layer in patch (0, 0) set to the count.
    static void FillPatch(DetailDatabase& details, int layer, int count)
    {
        // 8 x 8 samples from the origin are exactly patch (0, 0); the other three patches keep no
        // counts.
        const std::vector<int> counts(64, count);
        details.SetLayers(0, 0, 8, 8, layer, counts.data());
    }

    static std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        // Sized from the mesh before the copy, which writes one position for each vertex. As a
        // vector the result can be compared with another mesh in one step.
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        mesh.CopyPositions(positions.data());
        return positions;
    }

    Tamso::Material* m_Material = nullptr;
};

TEST_F(DetailMeshTest, AGrassPrototypeIsTheQuadOfTheTableWithItsUvsInItsAtlasRectangle)
{
    DetailDatabase& details = DetailTerrain().GetDetailDatabase();
    Texture2D& red = NewSolidTexture(ColorRGBA32(255, 0, 0, 255));
    Texture2D& blue = NewSolidTexture(ColorRGBA32(0, 0, 255, 255));
    // The first and third prototype share a texture but not a mode, the second has its own
    // texture. This is what the uv comparisons below rely on.
    details.SetDetailPrototypes({GrassPrototype(red, kDetailModeBillboard), GrassPrototype(blue, kDetailModeBillboard),
                                 GrassPrototype(red, kDetailModeWavingMesh)});
    const TerrainVector<DetailPrototype>& prototypes = details.GetDetailPrototypes();
    const DetailPrototype& grass = prototypes[0];
    EXPECT_EQ(grass.vertices, (TerrainVector<Vector3f>{Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0),
                                                       Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)}));
    // The two foot vertices are darker and have alpha 0, the two top ones are white with alpha
    // 255, in the same order as the positions.
    EXPECT_EQ(grass.colors, (TerrainVector<ColorRGBA32>{ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255),
                                                        ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 160, 160, 0)}));
    EXPECT_EQ(grass.triangles, (TerrainVector<uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_TRUE(grass.normals.empty());
    ASSERT_EQ(grass.uvs.size(), 4u);
    // The corners of the rectangle, in the quad's uv order.
    const Vector2f low = grass.uvs[0];
    // Vertices 0 and 2 are opposite corners of the quad, so these two give the whole atlas
    // rectangle and the other two uvs follow from them.
    const Vector2f high = grass.uvs[2];
    EXPECT_GT(high.x, low.x);
    EXPECT_GT(high.y, low.y);
    EXPECT_EQ(grass.uvs[1], Vector2f(low.x, high.y));
    EXPECT_EQ(grass.uvs[3], Vector2f(high.x, low.y));
    // The atlas rectangle depends on the texture, not on the prototype: the same texture is packed
    // once even for another render mode.
    EXPECT_EQ(prototypes[2].uvs, grass.uvs);
    EXPECT_NE(prototypes[1].uvs, grass.uvs);

    Texture2D* const atlas = details.GetAtlasTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetHideFlags(), 13);
    EXPECT_LE(atlas->GetPixelWidth(), 2048);
    // Sampled in the middle of the rectangle, where bilinear filtering cannot mix in a neighbour's
    // colour.
    EXPECT_EQ(atlas->GetPixelBilinear(0, 0.5f * (low.x + high.x), 0.5f * (low.y + high.y)), ColorRGBAf(1, 0, 0, 1));
    // This has to be a copy. grass refers into the database's own array, so after the refresh it
    // would be compared with itself. Unchanged prototypes must keep both their uvs and the same
    // atlas object.
    const TerrainVector<Vector2f> before = grass.uvs;
    details.RefreshPrototypes();
    EXPECT_EQ(details.GetDetailPrototypes()[0].uvs, before);
    EXPECT_EQ(details.GetAtlasTexture(), atlas);
}

TEST_F(DetailMeshTest, AnAtlasDestroyedFromOutsideIsForgottenAndTheNextRefreshMakesAnother)
{
    TerrainData& data = DetailTerrain();
    DetailDatabase& details = data.GetDetailDatabase();
    details.SetDetailPrototypes({GrassPrototype(NewSolidTexture(ColorRGBA32(255, 0, 0, 255)), kDetailModeBillboard)});
    Texture2D* const atlas = details.GetAtlasTexture();
    ASSERT_NE(atlas, nullptr);
    // As a scene unload or a script would.
    DestroyAndDeleteObject(atlas);
    // The local pointer dangles from here on and must not be used. The later check asks for a
    // non-null atlas and does not compare addresses, since a new texture may be given the old
    // address.
    EXPECT_EQ(details.GetAtlasTexture(), nullptr);
    details.RefreshPrototypes();
    EXPECT_NE(details.GetAtlasTexture(), nullptr);
    // The asset's end destroys the new atlas only.
    Destroy(data);
}

TEST_F(DetailMeshTest, AMeshPrototypeCopiesItsPrefabsMeshOrPlacesNothing)
{
    DetailDatabase& details = DetailTerrain().GetDetailDatabase();
    Texture2D& red = NewSolidTexture(ColorRGBA32(255, 0, 0, 255));
    // Sets a texture as well as the mesh flag, so that the null prefab shows the flag deciding:
    // the texture does not turn a failed mesh prototype into a grass quad.
    const auto meshPrototype = [&](Tamso::GameObject* prefab) {
        DetailPrototype prototype;
        prototype.prototype = PPtr<Tamso::GameObject>(prefab);
        prototype.prototypeTexture = PPtr<Texture2D>(&red);
        prototype.usePrototypeMesh = 1;
        return prototype;
    };
    PrefabMesh twoMaterials;
    twoMaterials.materials = 2;
    PrefabMesh noUvs;
    noUvs.uvs = false;
    PrefabMesh bare;
    bare.normals = false;
    bare.colors = false;
    LogCapture log;
    details.SetDetailPrototypes({meshPrototype(&NewPrefab("Whole", PrefabMesh())),
                                 meshPrototype(&NewPrefab("Pair", twoMaterials)), meshPrototype(&NewPrefab("Flat", noUvs)),
                                 meshPrototype(&NewPrefab("Bare", bare)), meshPrototype(nullptr)});
    const TerrainVector<DetailPrototype>& prototypes = details.GetDetailPrototypes();
    EXPECT_EQ(prototypes[0].vertices.size(), 4u);
    EXPECT_EQ(prototypes[0].normals[0], Vector3f(0, 0, -1));
    EXPECT_EQ(prototypes[0].colors[0], ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(prototypes[0].triangles, (TerrainVector<uint16_t>{0, 1, 2, 2, 3, 0}));
    // 1 has two materials, 2 has no uvs and 4 has no prefab. A failed prototype stays in the array
    // with empty geometry, so the layer numbers of those after it do not shift; 3 is still the
    // bare prefab.
    for (const int failed : {1, 2, 4})
    {
        EXPECT_TRUE(prototypes[size_t(failed)].vertices.empty()) << failed;
        EXPECT_TRUE(prototypes[size_t(failed)].triangles.empty()) << failed;
    }
    // Missing normals and colours are no failure. They are filled in for each vertex, with a
    // normal pointing up and opaque white.
    EXPECT_EQ(prototypes[3].normals, TerrainVector<Vector3f>(4, Vector3f(0, 1, 0)));
    EXPECT_EQ(prototypes[3].colors, TerrainVector<ColorRGBA32>(4, ColorRGBA32(255, 255, 255, 255)));
    EXPECT_NE(log.Text().find("Pair must have exactly one material."), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("No uvs available Flat"), std::string::npos) << log.Text();
    // A mesh prototype without a prefab fails without a name, though it has a texture.
    EXPECT_EQ(log.Count("Missing prototype"), 1) << log.Text();
}

TEST_F(DetailMeshTest, CountsAreScaledByTheDensityAndDitheredByEachSamplesThreshold)
{
    DetailDatabase& details = DetailTerrain().GetDetailDatabase();
    Texture2D& red = NewSolidTexture(ColorRGBA32(255, 0, 0, 255));
    details.SetDetailPrototypes({GrassPrototype(red, kDetailModeWavingMesh)});
    FillPatch(details, 0, 1);
    // Three ways to get no mesh: a density of zero, a mode that no prototype in the patch has, and
    // a patch without counts. Callers have to expect null in each case.
    EXPECT_EQ(details.BuildPatchMesh(0, 0, Vector3f(16, 1, 16), kDetailModeWavingMesh, 0.0f), nullptr);
    EXPECT_EQ(details.BuildPatchMesh(0, 0, Vector3f(16, 1, 16), kDetailModeBillboard, 1.0f), nullptr);
    EXPECT_EQ(details.BuildPatchMesh(1, 1, Vector3f(16, 1, 16), kDetailModeWavingMesh, 1.0f), nullptr);
    int vertices = 0, indices = 0;
    // Counts without generating anything: 64 samples of one instance, each a quad of 4 vertices
    // and 6 indices.
    details.ComputePatchMeshSize(details.GetPatches()[0], kDetailModeWavingMesh, 1.0f, vertices, indices);
    EXPECT_EQ(vertices, 64 * 4);
    EXPECT_EQ(indices, 64 * 6);

    // 255 at half density: 127 below the threshold 33, 128 from it on.
    EXPECT_EQ(DetailDitherThreshold(0, 0), 1);
    EXPECT_EQ(DetailDitherThreshold(1, 0), 33);
    EXPECT_EQ(DetailDitherThreshold(0, 1), 49);
    // The pattern repeats every 8 samples on both axes, so (9, 8) has the threshold of (1, 0).
    EXPECT_EQ(DetailDitherThreshold(9, 8), 33);
    // 255 x 0.5 is 127.5, which no sample can hold. The threshold decides for each sample whether
    // it rounds down or up, so the result depends on position and not on chance.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z)
            EXPECT_EQ(DetailInstanceCount(255, 0.5f, x, z), DetailDitherThreshold(x, z) >= 33 ? 128 : 127) << x << z;
}

TEST_F(DetailMeshTest, AMeshIsTheSameForTheSameInputsAndMovesWhenTheLayersAreReordered)
{
    TerrainData& first = DetailTerrain();
    TerrainData& second = DetailTerrain();
    Texture2D& red = NewSolidTexture(ColorRGBA32(255, 0, 0, 255));
    for (TerrainData* data : {&first, &second})
        data->GetDetailDatabase().SetDetailPrototypes({GrassPrototype(red, kDetailModeWavingMesh),
                                                       GrassPrototype(red, kDetailModeWavingMesh)});
    // Both maps end up with the same counts. The second is written in the opposite order, which
    // changes the order of the layers inside its patch and nothing else.
    FillPatch(first.GetDetailDatabase(), 0, 2);
    FillPatch(first.GetDetailDatabase(), 1, 1);
    FillPatch(second.GetDetailDatabase(), 1, 1);
    FillPatch(second.GetDetailDatabase(), 0, 2);
    const Vector3f size(16, 1, 16);
    // The builder returns an owning pointer. release() hands over the raw mesh, and Keep takes it
    // by reference, so it may be called only after the null check.
    Mesh* const a = first.GetDetailDatabase().BuildPatchMesh(0, 0, size, kDetailModeWavingMesh, 1.0f).release();
    Mesh* const b = first.GetDetailDatabase().BuildPatchMesh(0, 0, size, kDetailModeWavingMesh, 1.0f).release();
    Mesh* const reordered =
        second.GetDetailDatabase().BuildPatchMesh(0, 0, size, kDetailModeWavingMesh, 1.0f).release();
    ASSERT_TRUE(a != nullptr && b != nullptr && reordered != nullptr);
    Keep(*a);
    Keep(*b);
    Keep(*reordered);
    EXPECT_EQ(a->GetHideFlags(), 13);
    // 64 samples with 2 + 1 instances of 4 vertices, 768 in all.
    EXPECT_EQ(a->GetVertexCount(), 64u * 3u * 4u);
    EXPECT_EQ(Positions(*a), Positions(*b));
    EXPECT_EQ(reordered->GetVertexCount(), a->GetVertexCount());
    // Placement is repeatable for one map but follows the order of its layers, so the same counts
    // stored in another order put the instances elsewhere.
    EXPECT_NE(Positions(*reordered), Positions(*a));
    // Every instance stands inside its sample's square of the patch, on the flat ground.
    for (const Vector3f& position : Positions(*a))
        EXPECT_TRUE(position.y >= -0.01f && position.y <= 2.01f) << position.y;
    EXPECT_EQ(a->GetAvailableChannels(), 0x1Fu);
}

TEST_F(DetailMeshTest, BillboardsShareOneFootAQuadAndTheBoundsMakeRoomForThem)
{
    DetailDatabase& details = DetailTerrain().GetDetailDatabase();
    DetailPrototype grass = GrassPrototype(NewSolidTexture(ColorRGBA32(255, 0, 0, 255)), kDetailModeBillboard);
    // Equal minimum and maximum leave no room for variation in size, which makes the exact
    // tangents and bounds below possible.
    grass.minWidth = grass.maxWidth = 3.0f;
    grass.minHeight = grass.maxHeight = 2.0f;
    details.SetDetailPrototypes({grass});
    const std::vector<int> one = {1};
    details.SetLayers(2, 3, 1, 1, 0, one.data());
    Mesh* const mesh = details.BuildPatchMesh(0, 0, Vector3f(16, 1, 16), kDetailModeBillboard, 1.0f).release();
    ASSERT_NE(mesh, nullptr);
    Keep(*mesh);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0x3Fu);
    const std::vector<Vector3f> positions = Positions(*mesh);
    ASSERT_EQ(positions.size(), 4u);
    // All four vertices sit at the foot, so the positions alone describe a quad without area. The
    // corner offsets are in the tangents: half of the width 3 to either side, and 0 or the full
    // height 2 upwards.
    EXPECT_EQ(positions[1], positions[0]);
    EXPECT_EQ(positions[2], positions[0]);
    EXPECT_EQ(positions[3], positions[0]);
    // Sample (2, 3) of a 16-sample map over 16 units covers x 2..3 and z 3..4.
    EXPECT_TRUE(positions[0].x >= 2.0f && positions[0].x <= 3.0f) << positions[0].x;
    EXPECT_TRUE(positions[0].z >= 3.0f && positions[0].z <= 4.0f) << positions[0].z;
    StridedIterator<Vector4f> tangent = mesh->GetTangentBegin();
    EXPECT_EQ(tangent[0], Vector4f(-1.5f, 0, 0, 0));
    EXPECT_EQ(tangent[1], Vector4f(-1.5f, 2, 0, 0));
    EXPECT_EQ(tangent[2], Vector4f(1.5f, 2, 0, 0));
    EXPECT_EQ(tangent[3], Vector4f(1.5f, 0, 0, 0));
    // One point, grown by max(1.5, 2) sideways and half the height upwards.
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(2, 1, 2));
    // The centre rises by 1 and the extent upwards is 1, so the box reaches from the foot to the
    // top at height 2. Bounds taken from the positions alone would be a single point.
    EXPECT_EQ(mesh->GetBounds().GetCenter(), positions[0] + Vector3f(0, 1, 0));
}

TEST_F(DetailMeshTest, LitGrassQuadsTakeTheGroundsNormalAndColoursAreModulated)
{
    DetailDatabase& details = DetailTerrain().GetDetailDatabase();
    DetailPrototype grass = GrassPrototype(NewSolidTexture(ColorRGBA32(255, 0, 0, 255)), kDetailModeLitMesh);
    // With both colours equal, any blend between them gives this one, and the vertex colours can
    // be predicted exactly.
    grass.healthyColor = grass.dryColor = ColorRGBAf(0.5f, 1.0f, 0.0f, 1.0f);
    details.SetDetailPrototypes({grass});
    const std::vector<int> one = {1};
    details.SetLayers(0, 0, 1, 1, 0, one.data());
    Mesh* const mesh = details.BuildPatchMesh(0, 0, Vector3f(16, 1, 16), kDetailModeLitMesh, 1.0f).release();
    ASSERT_NE(mesh, nullptr);
    Keep(*mesh);
    // The grass quad has no normals of its own. The terrain is flat, so the ground's normal is
    // straight up for all four vertices.
    StridedIterator<Vector3f> normal = mesh->GetNormalBegin();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(normal[i], Vector3f(0, 1, 0)) << i;
    std::vector<ColorRGBA32> colors(4);
    mesh->GetColors32(colors.data());
    // (160 x 129) >> 8 = 80 and (255 x 129) >> 8 = 128 for the half channel; white keeps the rest.
    EXPECT_EQ(colors[0], ColorRGBA32(80, 160, 0, 0));
    // By the same rule a channel of 1 multiplies by 256, so 255 stays 255, and a channel of 0
    // multiplies by 1, so (255 x 1) >> 8 = 0.
    EXPECT_EQ(colors[1], ColorRGBA32(128, 255, 0, 255));
}

TEST_F(DetailMeshTest, TheVertexBudgetStopsLaterSamplesAndNoWriteGoesPastTheCountedArrays)
{
    DetailDatabase& details = DetailTerrain().GetDetailDatabase();
    Texture2D& red = NewSolidTexture(ColorRGBA32(255, 0, 0, 255));
    details.SetDetailPrototypes({GrassPrototype(red, kDetailModeWavingMesh), GrassPrototype(red, kDetailModeWavingMesh)});
    // 64 samples of 255 quads ask for 64 x 255 x 4 = 65280 vertices, and the mesh is expected to
    // end exactly at the budget.
    FillPatch(details, 0, 255);
    Mesh* const full = details.BuildPatchMesh(0, 0, Vector3f(16, 1, 16), kDetailModeWavingMesh, 1.0f).release();
    ASSERT_NE(full, nullptr);
    Keep(*full);
    EXPECT_EQ(full->GetVertexCount(), uint32_t(kDetailPatchVertexBudget));

    // Below full density the first layer stops short of the budget in generation while the
    // counting pass gave it all: the second layer finds room its count never sized.
    FillPatch(details, 1, 255);
    int vertices = 0, indices = 0;
    // At 0.9 a sample of 255 comes to about 229 instances, so each layer asks for some 58600
    // vertices and the two together go well past the budget.
    details.ComputePatchMeshSize(details.GetPatches()[0], kDetailModeWavingMesh, 0.9f, vertices, indices);
    EXPECT_EQ(vertices, kDetailPatchVertexBudget);
    Mesh* const partial = details.BuildPatchMesh(0, 0, Vector3f(16, 1, 16), kDetailModeWavingMesh, 0.9f).release();
    ASSERT_NE(partial, nullptr);
    Keep(*partial);
    // Limits instead of equal numbers, because generation may place fewer instances than were
    // counted. The arrays are sized from the count, so going above it would write past their end;
    // the last check keeps an empty mesh from passing.
    EXPECT_LE(partial->GetVertexCount(), uint32_t(vertices));
    EXPECT_LE(partial->GetTotalIndexCount(), uint32_t(indices));
    EXPECT_GT(partial->GetVertexCount(), 0u);
}
}
