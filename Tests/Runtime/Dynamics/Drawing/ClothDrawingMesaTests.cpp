/*
 * Renders small cloth sheets and reads pixels back to check what the cloth's vertex buffer
 * supplied. Sheet builds a mesh, NewCloth hands it to an InteractiveCloth and returns the
 * ClothRenderer beside it, and Draw sets a material's pass and renders with the channels that pass
 * binds. The tests clear the target before each draw, so a pixel left over from an earlier cloth
 * cannot satisfy a check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Dynamics/ClothRenderer.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Filters/Renderers/MeshDrawingFixture.h"
#include "Runtime/Scene/TextAsset.h"

namespace
{
// A camera three units in front of the origin looking at it; the cloth is a 2 x 2 sheet across
// the view, facing the camera.
class ClothDrawingTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        Matrix4x4f view;
        // Moving the world by -3 along z puts the camera at z = 3, looking down the negative axis.
        view.SetTranslate(Vector3f(0, 0, -3));
        device->SetViewMatrix(view.GetPtr());
        Matrix4x4f projection;
        // At distance 3 a 60 degree view reaches 3 * tan(30) = 1.73 units from its centre. The
        // sheet reaches 1, so it covers the middle pixel and leaves the corners clear.
        projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
        device->SetProjectionMatrix(projection);
    }

    // Nine vertices from -1 to 1 in both directions, joined by eight triangles. Colours are
    // optional and a second coordinate set is never given, which the tests for absent channels
    // depend on.
    Mesh& Sheet(bool colours)
    {
        std::vector<Vector3f> positions;
        std::vector<uint32_t> indices;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                positions.push_back(Vector3f(static_cast<float>(x) - 1.0f, static_cast<float>(y) - 1.0f, 0.0f));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
            {
                // The lower left vertex of a cell in rows of three. For x = 1, y = 0 it is 1,
                // giving the triangles 1, 2, 5 and 1, 5, 4, both counterclockwise seen from
                // positive z, the side the normals face.
                const uint32_t a = static_cast<uint32_t>(y * 3 + x);
                indices.insert(indices.end(), {a, a + 1, a + 4, a, a + 4, a + 3});
            }
        Mesh& mesh = NewMesh(positions, indices, "Sheet");
        const std::vector<Vector3f> normals(positions.size(), Vector3f(0, 0, 1));
        mesh.SetNormals(normals.data(), normals.size());
        std::vector<Vector2f> uv;
        for (const Vector3f& p : positions)
            uv.push_back(Vector2f((p.x + 1.0f) * 0.5f, (p.y + 1.0f) * 0.5f));
        mesh.SetUv(0, uv.data(), uv.size());
        if (colours)
        {
            const std::vector<ColorRGBA32> green(positions.size(), ColorRGBA32(0, 255, 0, 255));
            mesh.SetColors32(green.data(), green.size());
        }
        return mesh;
    }

    // The mesh goes to the cloth, not to the renderer. Both components must come with the new
    // object, since the query results are dereferenced unchecked.
    ClothRenderer& NewCloth(Mesh& mesh)
    {
        Tamso::GameObject& gameObject = NewGameObject("InteractiveCloth", "ClothRenderer", nullptr);
        Tamso::InteractiveCloth& cloth =
            *static_cast<Tamso::InteractiveCloth*>(gameObject.QueryComponentExactType(ClassID(InteractiveCloth)));
        cloth.SetUseGravity(false);
        cloth.SetMesh(PPtr<Mesh>(&mesh));
        return *static_cast<ClothRenderer*>(gameObject.QueryComponentExactType(ClassID(ClothRenderer)));
    }

    Shader& NewShader(const char* name, const std::string& pass)
    {
        // The solid shader only provides the object; its source is replaced by a single pass
        // holding the given text. Cull Off draws the sheet whichever way its triangles face.
        Shader& shader = NewSolidShader(name, "(1,0,0,1)");
        shader.SetScriptText(TextAsset::ScriptString(
            (std::string("Shader \"") + name + "\" { SubShader { Pass { Cull Off " + pass + " } } }").c_str()));
        return shader;
    }

    void Draw(ClothRenderer& renderer, Tamso::Material& material)
    {
        const VertexChannelBindings* const channels = material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex());
        // A failed assertion returns from this helper alone, so the calling test still goes on to
        // its pixel checks.
        ASSERT_NE(channels, nullptr);
        const TransformInfo& info = renderer.GetTransformInfo();
        SetupObjectMatrix(info.worldMatrix, info.transformType);
        renderer.Render(0, *channels);
    }
};

TEST_F(ClothDrawingTest, TheClothDrawsThroughItsOwnBufferWithAnIdentityWorldMatrix)
{
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    ClothRenderer& renderer = NewCloth(Sheet(false));
    ClearTo(0, 0, 1);
    Draw(renderer, red);
    EXPECT_TRUE(renderer.GetTransformInfo().worldMatrix.IsIdentity());
    EXPECT_TRUE(Near(Read(), 255, 0, 0)) << testing::PrintToString(Read());
    // The sheet spans two units at three units' distance: the corners of the view stay clear.
    EXPECT_TRUE(Near(Read(1, 1), 0, 0, 255)) << testing::PrintToString(Read(1, 1));
    EXPECT_EQ(renderer.GetChannelsInVBO() & 1u, 1u);
    // The extent is half the size: the sheet runs from -1 to 1, so it is 1.
    EXPECT_NEAR(renderer.GetClothBounds().GetExtent().x, 1.0f, 1e-5f);
}

TEST_F(ClothDrawingTest, AClothWithoutColoursDrawsWhiteAndOneWithThemInTheirColour)
{
    // The pass outputs the vertex colour itself, so the pixel shows what the draw supplied for a
    // mesh with or without colours.
    Tamso::Material& vertexColour =
        NewMaterial(NewShader("Test/VertexColour", "BindChannels { Bind \"vertex\", vertex Bind \"color\", color } "
                                                  "SetTexture[_Dummy] { combine primary }"));
    ClothRenderer& plain = NewCloth(Sheet(false));
    ClearTo(0, 0, 0);
    Draw(plain, vertexColour);
    EXPECT_TRUE(Near(Read(), 255, 255, 255)) << testing::PrintToString(Read());
    ClothRenderer& green = NewCloth(Sheet(true));
    ClearTo(0, 0, 0);
    Draw(green, vertexColour);
    EXPECT_TRUE(Near(Read(), 0, 255, 0)) << testing::PrintToString(Read());
}

TEST_F(ClothDrawingTest, AClothWithoutSecondCoordinatesDrawsAndRecordsThemMissing)
{
    // Both passes output a constant colour, so the pixel tells whether the sheet was drawn at all,
    // whatever its coordinates are.
    Tamso::Material& firstSet = NewMaterial(NewShader(
        "Test/FirstSet", "BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord0 } SetTexture[_Dummy] { constantColor (1,1,0,1) combine constant }"));
    Tamso::Material& secondSet = NewMaterial(NewShader(
        "Test/SecondSet", "BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord1 } SetTexture[_Dummy] { constantColor (0,1,1,1) combine constant }"));
    ClothRenderer& renderer = NewCloth(Sheet(false));
    ClearTo(0, 0, 0);
    Draw(renderer, firstSet);
    EXPECT_TRUE(Near(Read(), 255, 255, 0)) << testing::PrintToString(Read());
    EXPECT_EQ(renderer.GetMissingChannels(), 0u);
    EXPECT_EQ(renderer.GetChannelsInVBO() & (1u << kShaderChannelTexCoord0), 1u << kShaderChannelTexCoord0);
    ClearTo(0, 0, 0);
    Draw(renderer, secondSet);
    // The sheet has no second set: its bit is recorded as missing, yet the draw still goes
    // through.
    EXPECT_EQ(renderer.GetMissingChannels(), 1u << kShaderChannelTexCoord1);
    EXPECT_TRUE(Near(Read(), 0, 255, 255)) << testing::PrintToString(Read());
}
}
