/*
 * Tests tree imposters from the arithmetic up to the drawn picture. The first group feeds plain
 * numbers to the functions that lay out strips in the shared texture, derive billboard factors
 * from the camera's pitch and decide whether a turn calls for a new render. The second draws a
 * simple tree into a real texture, reads pixels back, and turns the camera to see when the texture
 * is rendered again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "TerrainTestSupport.h"

namespace
{
// Only the aspect is set, as the layout depends on nothing else in these records.
TerrainVector<TreeDatabase::Prototype> PrototypesOfAspects(std::initializer_list<float> aspects)
{
    TerrainVector<TreeDatabase::Prototype> prototypes;
    for (const float aspect : aspects)
    {
        prototypes.emplace_back();
        prototypes.back().treeAspectRatio = aspect;
    }
    return prototypes;
}

TEST(TreeImposterLayout, StripsShareTheNearestPowerOfTwoInProportionToTheirAspect)
{
    TerrainVector<Rectf> rects;
    const TerrainVector<TreeDatabase::Prototype> three = PrototypesOfAspects({0.5f, 1.0f, 2.0f});
    // A strip takes 256 texels times its aspect, at most 256, plus one: 129 + 257 + 257 = 643. The
    // nearest power of two is 512, as 643 is 131 above it but 381 below 1024.
    EXPECT_EQ(ImposterTextureWidth(three, TreeImposters::kMaxTextureWidth), 512);
    ComputeImposterRects(three, 512, rects);
    ASSERT_EQ(rects.size(), 3u);
    const float texel = 1.0f / 512.0f;
    // Each share leaves out the extra texel, so the slots end at 640 / 643 and not at 1. The
    // aspect of 2 gets no more than the aspect of 1.
    const float slots[] = {128.0f / 643.0f, 256.0f / 643.0f, 256.0f / 643.0f};
    float offset = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Each rectangle is inset by one texel on both sides, so its width is two texels less than
        // its slot.
        EXPECT_FLOAT_EQ(rects[i].x, offset + texel) << i;
        EXPECT_FLOAT_EQ(rects[i].width, slots[i] - 2.0f * texel) << i;
        EXPECT_EQ(rects[i].y, 0.0f);
        EXPECT_EQ(rects[i].height, 1.0f);
        offset += slots[i];
    }

    EXPECT_EQ(ImposterTextureWidth(PrototypesOfAspects({1.0f}), TreeImposters::kMaxTextureWidth), 256);
    TerrainVector<TreeDatabase::Prototype> many;
    for (int i = 0; i < 40; ++i)
        many.emplace_back();
    // 40 strips of 257 texels need 10280, so the width stops at the maximum.
    EXPECT_EQ(ImposterTextureWidth(many, TreeImposters::kMaxTextureWidth), 2048);
    ComputeImposterRects(many, 2048, rects);
    // Adding the margin back gives the end of the last slot: 40 x 256 / (40 x 257) = 256 / 257.
    EXPECT_NEAR(rects[39].x + rects[39].width + 1.0f / 2048.0f, 256.0f / 257.0f, 1e-5f);
}

TEST(TreeImposterLayout, SteepPitchesRaiseTheAngleFactorFromItsFloor)
{
    const float degree = 3.14159265f / 180.0f;
    const struct
    {
        // 310 degrees is the same pitch as -50, so looking up and looking down by the same angle
        // must give equal factors.
        float pitch, angle;
    } cases[] = {{50.0f, 0.104f}, {30.0f, 0.1f}, {0.0f, 0.1f}, {90.0f, 1.0f}, {360.0f - 50.0f, 0.104f}};
    for (const auto& c : cases)
    {
        const TreeBillboardFactors factors = BillboardFactorsForPitch(c.pitch * degree);
        EXPECT_NEAR(factors.angle, c.angle, 1e-4f) << c.pitch;
        EXPECT_NEAR(factors.pitch, 1.0f - std::cos(c.pitch * degree), 1e-5f) << c.pitch;
    }
}

TEST(TreeImposterLayout, OnlyATurnOfATenthOfADegreeOrMoreRendersAgain)
{
    const float degree = 3.14159265f / 180.0f;
    // An infinite last angle counts as changed whatever the new one is, so it can stand for
    // nothing rendered yet.
    EXPECT_TRUE(ImposterOrientationChanged(INFINITY, INFINITY, 0.0f, 0.0f));
    EXPECT_FALSE(ImposterOrientationChanged(0.3f, 1.0f, 0.3f, 1.0f + 0.05f * degree));
    EXPECT_TRUE(ImposterOrientationChanged(0.3f, 1.0f, 0.3f, 1.0f + 0.2f * degree));
    EXPECT_TRUE(ImposterOrientationChanged(0.3f, 1.0f, 0.3f - 0.2f * degree, 1.0f));
    // Around the circle: 359.95 degrees is 0.05 from 0.
    EXPECT_FALSE(ImposterOrientationChanged(0.0f, 0.0f, 359.95f * degree, 0.0f));
}

// A red triangle tree 2 m wide and 4 m tall, pointing up, whose leaf shader's billboard shader
// draws its colour flat.
const char* const kTreeShader =
    "Shader \"Tree Leaves\" { Properties { _Color (\"Main Color\", Color) = (1,0,0,1) } SubShader { Pass { } } "
    "Dependency \"BillboardShader\" = \"Tree Billboard\" }";

class TreeImposterDrawing : public TerrainRenderTest
{
protected:
    TreeDatabase& MakeTriangleTreeDatabase()
    {
        NewShader(kFlatTreeBillboardShader, "Tree Billboard");
        Shader& leaves = NewShader(kTreeShader, "Tree Leaves");
        Tamso::GameObject& prefab = CreateGameObject("Triangle Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        Keep(prefab);
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        const Vector3f corners[] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
        mesh.SetVertices(corners, 3);
        // The triangle is listed in both windings, so it shows from either side whichever faces
        // are culled.
        const uint32_t triangle[] = {0, 1, 2, 0, 2, 1};
        mesh.SetIndices(triangle, 6, 0, kPrimitiveTriangles);
        // The record's sizes come from the mesh bounds, so these must be up to date before the
        // prototypes are set.
        mesh.RecalculateBounds();
        Keep(mesh);
        static_cast<MeshFilter*>(prefab.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMesh(&mesh);
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(prefab.QueryComponentExactType(ClassID(MeshRenderer)));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Tamso::Material>(Tamso::Material::CreateMaterial(leaves, kNoHideFlags)), 0);
        TerrainData& terrainData = NewTerrainData();
        // Stays alive until the function returns, so it captures whatever setting the prototypes
        // logs.
        const LogCapture quiet;
        terrainData.GetTreeDatabase().SetTreePrototypes({TreePrototype{PPtr<Tamso::GameObject>(&prefab), 1.0f}});
        return terrainData.GetTreeDatabase();
    }

    static Pixel TexturePixel(RenderTexture& texture, int x, int y)
    {
        RenderTexture::SetActive(&texture);
        const Pixel pixel = ReadBoundPixel(x, y);
        // Unbinds the texture so that later drawing does not land in it.
        RenderTexture::SetActive(nullptr);
        return pixel;
    }
};

TEST_F(TreeImposterDrawing, TheTextureHoldsTheTreesSilhouetteInItsStripOverTheBackground)
{
    const TreeDatabase& database = MakeTriangleTreeDatabase();
    ASSERT_EQ(database.GetPrototypes().size(), 1u);
    Camera& camera = NewCamera(Vector3f(0.0f, 2.0f, -30.0f));
    GetRenderManager().SetCurrentCamera(&camera);
    // The texture is sized here from the record's aspect. The triangle reaches 1 m from its pivot,
    // so the aspect is 1.9 x 1 / 4 = 0.475 and the strip needs 122.6 texels, nearest to 128.
    TreeImposters imposters(database);
    ASSERT_TRUE(imposters.IsSupported());
    RenderTexture& texture = *imposters.GetTexture();
    // 2 m over 4 m: a strip of 256 x 0.475 + 1 texels, 128 wide.
    EXPECT_EQ(texture.GetWidth(), 128);
    EXPECT_EQ(texture.GetHeight(), 256);
    EXPECT_STREQ(texture.GetName(), "Tree Imposter Texture");
    EXPECT_STREQ(imposters.GetCamera()->GetGameObject()->GetName(), "Imposter Camera");
    EXPECT_FALSE(imposters.GetCamera()->GetEnabled());

    imposters.UpdateImposters(camera);
    EXPECT_EQ(imposters.GetRenderCount(), 1);
    // Rendering imposters uses another camera, so the current one must be put back afterwards.
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &camera);
    // Near the ground the triangle fills the strip's middle; near its tip only the middle.
    for (const auto& [x, y] : {std::pair{64, 20}, std::pair{30, 20}, std::pair{64, 236}})
        EXPECT_TRUE(Near(TexturePixel(texture, x, y), 255, 0, 0)) << x << ", " << y << ": " << testing::PrintToString(TexturePixel(texture, x, y));
    // This is as high as the last red sample but beside the tip. The alpha of 0 tells the
    // background from the tree.
    const Pixel background = TexturePixel(texture, 12, 236);
    EXPECT_TRUE(Near(background, 51, 51, 51)) << testing::PrintToString(background);
    EXPECT_EQ(background.a, 0);
    // Outside the strip's margin nothing was drawn either.
    EXPECT_TRUE(Near(TexturePixel(texture, 0, 20), 51, 51, 51)) << testing::PrintToString(TexturePixel(texture, 0, 20));

    Transform& transform = *camera.GetGameObject()->GetTransform();
    // 0.05 degrees is below the tenth of a degree that triggers a render, so the count stays at 1.
    transform.SetLocalEulerAngles(Vector3f(0.0f, 0.05f, 0.0f));
    imposters.UpdateImposters(camera);
    EXPECT_EQ(imposters.GetRenderCount(), 1);
    // The pitch of 50 degrees triggers a second render and must also refresh the factors, giving
    // the 0.104 known from the pitch test.
    transform.SetLocalEulerAngles(Vector3f(50.0f, 0.2f, 0.0f));
    imposters.UpdateImposters(camera);
    EXPECT_EQ(imposters.GetRenderCount(), 2);
    EXPECT_NEAR(imposters.GetBillboardFactors().angle, 0.104f, 1e-3f);
}
}
