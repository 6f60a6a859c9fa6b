/*
 * Draws cubes through the graphics device and checks the result by reading pixels back and
 * counting draw calls and triangles. The first fixture sets the view and projection matrices
 * itself and draws single renderers by hand: set up the pass, set the object matrix, render with
 * the channels the pass returned. The second goes through a real camera, which culls the scene and
 * then renders it, and so also covers batching. Both clear to blue, so a blue pixel means that
 * nothing was drawn there.
 */
#include <gtest/gtest.h>

#include "MeshDrawingFixture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A camera three units in front of the origin looking at it, with a 60 degree field of view.
class CubeDrawingTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below use the inherited device.
        MeshDrawingTest::SetUp();
        Matrix4x4f view;
        // The view matrix moves the world 3 units along -z, the viewing direction, which is the
        // same as placing the camera at z = 3.
        view.SetTranslate(Vector3f(0, 0, -3));
        device->SetViewMatrix(view.GetPtr());
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
        device->SetProjectionMatrix(projection);
    }

    // Sets the material's pass up and draws the renderer's first slot with its transform data.
    void Draw(MeshRenderer& renderer, Tamso::Material& material)
    {
        // The pass must be set first, since Render needs the vertex channels that it returns.
        const VertexChannelBindings* const channels =
            material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex());
        // A failed ASSERT leaves just this helper; the calling test goes on to its own checks.
        ASSERT_NE(channels, nullptr);
        const TransformInfo& info = renderer.GetTransformInfo();
        SetupObjectMatrix(info.worldMatrix, info.transformType);
        renderer.Render(renderer.GetSubsetIndex(0), *channels);
    }
};

TEST_F(CubeDrawingTest, ACubeDrawsItsMaterialColourInTheCentreAndLeavesTheCornersClear)
{
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    MeshRenderer& renderer = NewRenderer(&NewCube());
    ClearTo(0, 0, 1);
    Draw(renderer, red);
    EXPECT_TRUE(Near(Read(), 255, 0, 0)) << testing::PrintToString(Read());
    // The cube's front face is 2.5 units away, where half the view is 2.5 * tan(30°), about 1.44
    // units high. The cube reaches 0.5, about a third of that, so the corners stay blue.
    const int last = Size() - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_TRUE(Near(Read(x, y), 0, 0, 255)) << x << ", " << y << ": " << testing::PrintToString(Read(x, y));
    EXPECT_EQ(Stats().drawCalls, 1);
    // Six faces of two triangles each.
    EXPECT_EQ(Stats().triangles, 12);
}

// A renderer's block colour reaches a fixed-function pass that takes its colour from the material,
// as a stage's constant colour, as the pass's colour or as a lit material's emission, for that
// renderer's draw only: the next renderer of the material draws the material's colour.
TEST_F(CubeDrawingTest, ABlockColourReachesAFixedFunctionPassForItsDrawOnly)
{
    FastPropertyName colour;
    colour.Init("_Color");
    const char* const passes[] = {"Cull Off SetTexture[_Dummy] { constantColor [_Color] combine constant }",
                                  "Cull Off Color [_Color]",
                                  "Cull Off Lighting On Material { Emission [_Color] }"};
    for (const char* pass : passes)
    {
        // The shader is built by hand here, with its instance ID and Reset in place before the
        // script text is set. The text differs with each round of the loop.
        Shader& shader = *TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader.AssignNewInstanceID();
        shader.Reset();
        m_Objects.push_back(&shader);
        const std::string text = std::string("Shader \"Test/Tinted\" { SubShader { Pass { ") + pass + " } } }";
        shader.SetScriptText(TextAsset::ScriptString(text.c_str()));
        Tamso::Material& material = NewMaterial(shader);
        // The material is red and the block green, so the pixel tells which of the two colours
        // reached the pass.
        material.SetColor(colour.index, ColorRGBAf(1, 0, 0, 1));
        MeshRenderer& blocked = NewRenderer(&NewCube());
        MaterialPropertyBlock block;
        block.AddColor(colour.index, ColorRGBAf(0, 1, 0, 1));
        blocked.SetPropertyBlock(block);
        MeshRenderer& plain = NewRenderer(&NewCube());

        ClearTo(0, 0, 1);
        const VertexChannelBindings* const channels = material.SetPass(0, shader.GetActiveSubShaderIndex());
        ASSERT_NE(channels, nullptr) << pass;
        // The block is applied after SetPass, on top of the material's values already set up, and
        // before the draw it is meant for.
        blocked.ApplyCustomProperties(*device);
        SetupObjectMatrix(blocked.GetTransformInfo().worldMatrix, blocked.GetTransformInfo().transformType);
        blocked.Render(blocked.GetSubsetIndex(0), *channels);
        EXPECT_TRUE(Near(Read(), 0, 255, 0)) << pass << ": " << testing::PrintToString(Read());

        ClearTo(0, 0, 1);
        SetupObjectMatrix(plain.GetTransformInfo().worldMatrix, plain.GetTransformInfo().transformType);
        // SetPass is deliberately not repeated: the red result shows that the block's colour ended
        // with the previous draw, without the pass being set up again.
        plain.Render(plain.GetSubsetIndex(0), *channels);
        EXPECT_TRUE(Near(Read(), 255, 0, 0)) << pass << ": " << testing::PrintToString(Read());
        // The override must not be written back into the material either.
        EXPECT_EQ(material.GetColor(colour.index), ColorRGBAf(1, 0, 0, 1)) << pass;
    }
}

TEST_F(CubeDrawingTest, ANonUniformlyScaledCubeDrawsWithItsScaleBakedIntoACopy)
{
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    Mesh& cube = NewCube();
    MeshRenderer& plain = NewRenderer(&cube);
    MeshRenderer& wide = NewRenderer(&cube, Vector3f(4, 1, 1));
    // Three quarters of the way to the right edge: outside the unit cube, inside the wide one.
    const int x = Size() * 7 / 8;
    ClearTo(0, 0, 1);
    Draw(plain, red);
    EXPECT_TRUE(Near(Read(x, Size() / 2), 0, 0, 255));
    ClearTo(0, 0, 1);
    Draw(wide, red);
    EXPECT_TRUE(Near(Read(x, Size() / 2), 255, 0, 0)) << testing::PrintToString(Read(x, Size() / 2));
    // Near the upper or lower edge of the target the wide cube must leave the background visible,
    // as its height is not scaled.
    EXPECT_TRUE(Near(Read(Size() / 2, Size() - 2), 0, 0, 255));
    // A scaled copy exists for the renderer with unequal scale alone; the unscaled one shares the
    // mesh without a copy.
    ASSERT_NE(wide.GetScaledMesh(), nullptr);
    EXPECT_EQ(plain.GetScaledMesh(), nullptr);
}

// A camera five units behind the origin looking along +Z, drawing the scene's renderers.
class CameraCubeTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        screen.SetScreenSize(static_cast<float>(Size()), static_cast<float>(Size()));
        // The seam holds a plain pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        Seams::Set<ScreenManager>(&screen);
        InitializeRenderManager();
        // The window rectangle matches the screen size and the drawing target, so pixel
        // coordinates in the tests map directly to the camera's view.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(Size()), static_cast<float>(Size())));
        CreateTempBufferManager();
        CreateLightManager();
        Tamso::GameObject& holder = NewGameObject("Camera", nullptr);
        holder.GetTransform()->SetPosition(Vector3f(0, 0, -5));
        // The static_cast relies on the lookup by exact type. The pointer is borrowed from the
        // game object, which keeps the component.
        camera = static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera)));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        camera->SetRenderingPath(kRenderPathForward);
    }
    void TearDown() override
    {
        // The buffers are released while their manager still exists. The render manager and the
        // screen stay in place until the base fixture has been torn down.
        GetTempBufferManager().ReleaseAll();
        DestroyTempBufferManager();
        DestroyLightManager();
        MeshDrawingTest::TearDown();
        CleanupRenderManager();
        Seams::Set<ScreenManager>(nullptr);
    }
    void Render()
    {
        // Positions set after a renderer was created are passed on here, so that culling and
        // drawing see the cubes where the test put them.
        Renderer::FlushTransformChanges();
        CullResults results;
        camera->Cull(nullptr, "", results);
        // Resetting between culling and rendering makes the counts cover the camera's rendering
        // alone.
        ResetStats();
        camera->Render(results, kRenderFlagSetTargetAndViewport);
    }

    ScreenManager screen;
    Camera* camera = nullptr;
};

TEST_F(CameraCubeTest, CubesOfOneMaterialSeenByACameraAreDrawnInOneDynamicBatch)
{
    Tamso::Material& red = NewMaterial(NewSolidShader("Test/Red", "(1,0,0,1)"));
    Mesh& cube = NewCube();
    for (const float x : {-1.5f, 1.5f})
    {
        MeshRenderer& renderer = NewRenderer(&cube);
        renderer.GetGameObject()->GetTransform()->SetPosition(Vector3f(x, 0, 0));
        // Both renderers share one mesh and one material, which lets their draws be joined.
        renderer.SetMaterial(PPtr<Tamso::Material>(&red), 0);
    }
    Render();
    EXPECT_EQ(Stats().drawCalls, 1);
    // Twice the 12 triangles of a cube: together with the single draw call this shows that both
    // cubes were drawn, and not that one was dropped.
    EXPECT_EQ(Stats().triangles, 24);
    const int quarter = Size() / 4;
    EXPECT_TRUE(Near(Read(quarter + 1, Size() / 2), 255, 0, 0)) << testing::PrintToString(Read(quarter + 1, Size() / 2));
    EXPECT_TRUE(Near(Read(Size() - quarter - 1, Size() / 2), 255, 0, 0));
    // The cubes span x from -2 to -1 and from 1 to 2, so the centre of the image looks through the
    // gap between them.
    EXPECT_TRUE(Near(Read(), 0, 0, 255)) << testing::PrintToString(Read());
    EXPECT_TRUE(Near(Read(0, 0), 0, 0, 255));
}
}
