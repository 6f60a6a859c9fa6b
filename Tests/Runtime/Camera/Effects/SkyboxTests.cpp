#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/Render/CameraRender.h"
#include "Runtime/Camera/Effects/Skybox.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// A sky shader with one pass per fragment expression; the passes see the vertex's texture
// coordinate as xlv_TEXCOORD0.
std::string SkyShader(const char* name, const std::vector<std::string>& fragments, const std::string& state = "")
{
    std::string text = std::string("Shader \"") + name + "\" { SubShader { ";
    for (const std::string& fragment : fragments)
        text += "Pass { Cull Off ZWrite Off " + state +
                " Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                "attribute vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\nvarying highp vec3 xlv_TEXCOORD0;\n"
                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz; }\n"
                "#endif\n#ifdef FRAGMENT\nvarying highp vec3 xlv_TEXCOORD0;\nvoid main() { gl_FragColor = " +
                fragment + "; }\n#endif\n\" } } } ";
    return text + "} }";
}

// A camera at the origin looking along +Z that clears to a skybox over a red target whose
// depth is 0, so that only a cleared depth lets the sky through the depth test.
class SkyboxTest : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        camera = &MakeCamera();
        camera->SetClearFlags(kClearSkybox);
        camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
        sky = static_cast<Skybox*>(&AddComponentOfClass(*camera->GetGameObject(), ClassID(Skybox)));
    }

    void Clear()
    {
        ClearTo(1.0f, 0.0f, 0.0f);
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GetGfxDevice().Clear(kGfxClearDepth, black, 0.0f, 0);
        camera->SetupRender(kRenderFlagSetTargetAndViewport);
        camera->Clear();
    }

    Camera* camera = nullptr;
    Skybox* sky = nullptr;
};

TEST_F(SkyboxTest, ClearingForASkyClearsDepthAndStencilAndDrawsTheSkyOverTheOldColour)
{
    // Added to what is there: red stays when the colour is not cleared.
    Tamso::Material& green = MakeMaterial(MakeShader(SkyShader("Sky/Add", {"vec4(0.0, 1.0, 0.0, 1.0)"}, "Blend One One")), 1, 1, 1);
    sky->SetMaterial(&green);
    ASSERT_EQ(camera->GetSkyboxMaterial(), &green);
    Clear();
    const int last = Size() - 1;
    for (const auto& [x, y] : {std::pair{Size() / 2, Size() / 2}, {0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_TRUE(Near(Read(x, y), 255, 255, 0)) << x << ", " << y << ": " << testing::PrintToString(Read(x, y));
}

TEST_F(SkyboxTest, WithoutAnEnabledSkyWithAMaterialTheCameraClearsToItsBackground)
{
    Tamso::Material& green = MakeMaterial(MakeShader(SkyShader("Sky/Green", {"vec4(0.0, 1.0, 0.0, 1.0)"})), 1, 1, 1);
    Clear();
    EXPECT_EQ(camera->GetSkyboxMaterial(), nullptr);
    EXPECT_TRUE(Near(Read(), 51, 102, 153)) << testing::PrintToString(Read());
    sky->SetMaterial(&green);
    sky->SetEnabled(false);
    Clear();
    EXPECT_EQ(camera->GetSkyboxMaterial(), nullptr);
    EXPECT_TRUE(Near(Read(), 51, 102, 153)) << testing::PrintToString(Read());
    sky->SetEnabled(true);
    Clear();
    EXPECT_TRUE(Near(Read(), 0, 255, 0)) << testing::PrintToString(Read());
}

TEST_F(SkyboxTest, ASixPassSkyDrawsEachFaceWithItsPassAndTheFacesTextureCoordinates)
{
    std::vector<std::string> faces;
    for (int face = 0; face < 6; ++face)
        faces.push_back("vec4(" + std::to_string(face) + ".0 / 5.0, xlv_TEXCOORD0.xy, 1.0)");
    Tamso::Material& six = MakeMaterial(MakeShader(SkyShader("Sky/Six", faces)), 1, 1, 1);
    sky->SetMaterial(&six);
    Clear();
    // Looking along +Z: face 0 with its centre at (0.5, 0.5).
    EXPECT_TRUE(Near(Read(), 0, 128, 128, 4)) << testing::PrintToString(Read());
    // Looking along +X: face 2.
    camera->GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    Clear();
    EXPECT_TRUE(Near(Read(), 102, 128, 128, 4)) << testing::PrintToString(Read());
}

TEST_F(SkyboxTest, OtherPassCountsDrawTheWholeCubeWithItsDirections)
{
    Tamso::Material& directions =
        MakeMaterial(MakeShader(SkyShader("Sky/Directions", {"vec4(abs(xlv_TEXCOORD0), 1.0)"})), 1, 1, 1);
    sky->SetMaterial(&directions);
    Clear();
    // The centre pixel looks a sixteenth of the half-height off the axis: (0.04, 0.04, 1).
    EXPECT_TRUE(Near(Read(), 9, 9, 255, 3)) << testing::PrintToString(Read());
    // The device's matrices are the camera's again afterwards.
    EXPECT_EQ(std::memcmp(GetGfxDevice().GetProjectionMatrix().GetPtr(), camera->GetProjectionMatrix().GetPtr(),
                          sizeof(float) * 16),
              0);
}

TEST_F(SkyboxTest, ClearWithSkyboxDrawsTheSkyWhateverTheClearFlags)
{
    Tamso::Material& green = MakeMaterial(MakeShader(SkyShader("Sky/Green", {"vec4(0.0, 1.0, 0.0, 1.0)"})), 1, 1, 1);
    sky->SetMaterial(&green);
    camera->SetClearFlags(kClearNothing);
    ClearTo(1.0f, 0.0f, 0.0f);
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GetGfxDevice().Clear(kGfxClearDepth, black, 0.0f, 0);
    camera->SetupRender(kRenderFlagSetTargetAndViewport);
    ClearWithSkybox(true, *camera);
    EXPECT_TRUE(Near(Read(), 0, 255, 0)) << testing::PrintToString(Read());
}

TEST_F(SkyboxTest, TheComponentStoresItsMaterialAfterTheBehaviourFields)
{
    TypeTree tree;
    BuildObjectTypeTree(*sky, tree);
    const std::vector<std::string> names = ChildNames(tree);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "m_CustomSkybox");
    EXPECT_TRUE(HasTypes(tree, {{"m_Enabled", "UInt8"}, {"m_CustomSkybox", "PPtr<Material>"}}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CustomSkybox")->m_MetaFlags & 0x800u, 0x800u);
    EXPECT_TRUE(sky->GetEnabled());
    EXPECT_EQ(sky->GetMaterial(), nullptr);
    sky->SetMaterial(nullptr);
    EXPECT_EQ(sky->GetMaterial(), nullptr);
}
}

namespace
{
// Shows two of the sky's matrix entries as colours: red = −100 × the projection's row 2, column 3
// (−1.999999 × the near plane), green = the world matrix's x scale (the cube's half-size) / 40000.
std::string MatrixSkyShader()
{
    return "Shader \"Sky/Matrices\" { SubShader { Pass { Cull Off ZWrite Off Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
           "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "uniform highp mat4 glstate_matrix_projection;\nuniform highp mat4 _Object2World;\nvarying highp vec2 entries;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "entries = vec2(-100.0 * glstate_matrix_projection[3][2], _Object2World[0][0] / 40000.0); }\n"
           "#endif\n#ifdef FRAGMENT\nvarying highp vec2 entries;\nvoid main() { gl_FragColor = vec4(entries, 0.0, 1.0); }\n"
           "#endif\n\" } } } } }";
}
}

// A camera with near 0.3 and far 1000 draws its sky with the near plane at 0.003 and a cube of
// half-size 10000 around it.
TEST_F(SkyboxTest, TheSkyTakesAHundredthOfTheNearPlaneAndTenTimesTheFarPlane)
{
    camera->SetNear(0.3f);
    camera->SetFar(1000.0f);
    sky->SetMaterial(&MakeMaterial(MakeShader(MatrixSkyShader()), 1, 1, 1));
    Clear();
    // −100 × −1.999999 × 0.003 = 0.6, and 10000 / 40000 = 0.25.
    EXPECT_TRUE(Near(Read(), 153, 64, 0, 2)) << testing::PrintToString(Read());
}
