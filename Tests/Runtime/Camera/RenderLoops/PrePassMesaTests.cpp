/*
 * Renders small scenes through the pre-pass path on a real device and checks both the order of
 * draws and the pixels that result. A frame goes through a base pass that writes depth and
 * normals, a lighting stage that fills "_LightBuffer", and a final pass that reads this buffer;
 * forward-only objects are drawn besides. PrePassLoop supplies the camera, the internal shaders
 * and the light volume, and its Render runs a frame and leaves the target bound for reading. Two
 * derived fixtures add depth textures and a shadowed sun. Device capabilities, shader keywords and
 * the built-in resource lookup are global, so what the fixtures change there is put back in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Shadows/PlaneAndBoxScene.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"

namespace
{
// A shader with a pre-pass subshader: the base pass writes depth and a normal facing the camera,
// the final pass paints what the picture formula gives with "_LightBuffer" at the pixel.
std::string PrePassShader(const char* name, const char* finalColour)
{
    // Positions pass through untransformed, so a quad's coordinates are clip space: x from -1 to 1
    // spans the picture whatever the camera does.
    const std::string vertex = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n";
    // The base colour (0.5, 0.5, 1.0) is the normal (0, 0, 1) packed as n * 0.5 + 0.5. The final
    // pass tests with LEqual and writes no depth, so it paints where its depth matches what the
    // base pass wrote. finalColour is pasted in as a GLSL expression and may use the local "light"
    // and the uniform "_Color".
    return std::string("Shader \"") + name +
           "\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) } SubShader { "
           "Pass { Tags { \"LightMode\" = \"PrePassBase\" } Cull Off ZTest LEqual ZWrite On "
           "BindChannels { Bind \"vertex\", vertex } Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n" +
           vertex +
           "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(0.5, 0.5, 1.0, 0.0); }\n#endif\n\" } } } "
           "Pass { Tags { \"LightMode\" = \"PrePassFinal\" } Cull Off ZTest LEqual ZWrite Off "
           "BindChannels { Bind \"vertex\", vertex } Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n" +
           vertex +
           "#ifdef FRAGMENT\nuniform sampler2D _LightBuffer;\nuniform highp vec4 _ScreenParams;\n"
           "uniform lowp vec4 _Color;\nvoid main() { highp vec4 light = texture2D(_LightBuffer, gl_FragCoord.xy / "
           "_ScreenParams.xy);\n gl_FragColor = " +
           finalColour + "; }\n#endif\n\" } } } } }";
}

// The whole file is returned as one string, which is empty when the file cannot be opened.
std::string ReadShaderAsset(const char* file)
{
    std::ifstream in(std::string(TAMSO_SHADER_ASSETS) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lookup is a plain function without a fixture to refer to, so the mesh reaches it through
// this variable. It is set in SetUp and goes back to null in TearDown.
Mesh* s_LightVolume = nullptr;

// Every light-volume name gives the test's volume.
Object* FindLightVolume(int classID, const char*)
{
    return classID == ClassID(Mesh) ? s_LightVolume : nullptr;
}
BuiltinResourceFunction s_LightVolumeLookup(&FindLightVolume);

// A skip in SetUp can leave camera null, so a derived fixture has to check IsSkipped before it
// uses anything set up here.
class PrePassLoop : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        if (!caps.hasNativeDepthTexture || !caps.hasPackedDepthStencil)
            GTEST_SKIP() << "the driver lacks depth textures or packed depth-stencil, so there is no pre-pass";
        // As the device start-up decides it.
        m_HadPrePass = caps.hasPrePassRenderLoop;
        // Recomputes the flag from the current capabilities. The old value was saved just before,
        // as the capabilities outlive the test.
        caps.UpdatePrePassSupport();
        if (!caps.hasPrePassRenderLoop)
            GTEST_SKIP() << "the device offers no pre-pass render loop";
        camera = &MakeCamera();
        camera->SetRenderingPath(kRenderPathPrePass);
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        ScriptMapper& mapper = MakeManager<ScriptMapper>(kScriptMapperSlot);
        for (const char* file : {"Internal-PrePassLighting.shader", "Internal-CombineDepthNormals.shader",
                                 "Internal-PrePassCollectShadows.shader"})
        {
            // Each shader is registered under the name its own source declares, which need not be
            // the file name.
            Shader& shader = MakeShader(ReadShaderAsset(file));
            mapper.AddShader(&shader, shader.GetName());
        }
        s_LightVolume = &MakeObject<Mesh>();
        MakeBox(*s_LightVolume);
        // Installed after the mesh is built, so a lookup never finds a half-made volume.
        Seams::Set<IBuiltinResources>(&s_LightVolumeLookup);
    }
    void TearDown() override
    {
        // Render leaves its target active, so the target is unbound before the base fixture tears
        // down.
        RenderTexture::SetActive(nullptr);
        GetGraphicsCaps().hasPrePassRenderLoop = m_HadPrePass;
        Seams::Set<IBuiltinResources>(nullptr);
        s_LightVolume = nullptr;
        CameraRenderFixture::TearDown();
    }

    // A box of half-size 1, wound outwards: it holds the unit sphere.
    static void MakeBox(Mesh& mesh)
    {
        // The bits of a corner's index give its signs: bit 0 is x, bit 1 is y and bit 2 is z.
        // Corner 5, binary 101, is therefore (1, -1, 1).
        const Vector3f corners[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
        // Six indices make a face, in the order -z, +z, -y, +y, -x, +x. For the first triangle 0,
        // 2, 1 the cross product of the edges from corner 0 to corners 2 and 1 is (0, 0, -4),
        // which points out of the box; a new triangle must keep this winding.
        const uint16_t triangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        mesh.SetVertices(corners, 8);
        mesh.SetIndices(triangles, 36, 0, kPrimitiveTriangles, kIndices16Bit);
    }

    // Makes a light and also writes by hand the record that the render loop reads from the cull
    // results, since no culling runs here. The point light count is set to 1 and not increased, so
    // call this once for a given CullResults.
    Light& AddPointLight(CullResults& results, const Vector3f& position, float range, bool cameraInside)
    {
        Light& light = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Light", position), ClassID(Light)));
        light.SetType(kLightPoint);
        light.SetRange(range);
        light.SetColor(ColorRGBAf(1, 1, 1, 1));
        light.SetIntensity(0.5f);
        // These two calls follow the setters, so that values derived from the light's settings are
        // up to date before rendering.
        light.UpdateTransformCache();
        light.Precalc();
        ActiveLight& record = results.activeLights.lights.push_back(ActiveLight());
        record.light = &light;
        record.lightType = kLightPoint;
        // This is a copy. A test that changes the light's mask later must also update the record,
        // or the two disagree.
        record.cullingMask = light.GetCullingMask();
        // Covers the whole view, so the light is not limited to a part of the picture.
        record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        record.nearClipped = cameraInside;
        results.activeLights.numPointLights = 1;
        return light;
    }

    // The camera's frame without its image-filter stage, into a 16 x 16 target with depth and
    // stencil that stays active for reading back.
    // A pixel of the target.
    Pixel ReadTarget(int x, int y) const { return ReadBoundPixel(x, y); }
    Pixel ReadTarget() const { return ReadBoundPixel(Size() / 2, Size() / 2); }

    // Runs one frame by hand: it makes the camera current, sets up its target and viewport, runs
    // the loop and releases the loop's temporary textures. A failed ASSERT in here returns from
    // this helper and not from the test that called it.
    void Render(CullResults& results)
    {
        results.renderPath = camera->GetRenderingPath();
        ASSERT_EQ(results.renderPath, kRenderPathPrePass);
        // The target is made on the first call and kept, so a later frame finds the colour and
        // depth that the earlier one left.
        if (m_Target == nullptr)
        {
            m_Target = &MakeObject<RenderTexture>();
            m_Target->SetWidth(Size());
            m_Target->SetHeight(Size());
            m_Target->AwakeAfterLoad(kDefaultAwakeFromLoad);
            ASSERT_TRUE(m_Target->Create());
            camera->SetTargetTexture(m_Target);
        }
        GetRenderManager().SetCurrentCamera(camera);
        camera->SetupRender(kRenderFlagSetTargetAndViewport);
        DoRenderLoop(camera->GetRenderLoop(), results.renderPath, results, false);
        camera->GetRenderLoop().ReleaseTempTextures();
        // The loop may end with another target bound. Binding this one again lets ReadTarget, or a
        // Clear from the test, act on the camera's picture.
        RenderTexture::SetActive(m_Target);
    }

    // Null until SetUp has got past its capability checks.
    Camera* camera = nullptr;

private:
    bool m_HadPrePass = false;
    RenderTexture* m_Target = nullptr;
};

TEST_F(PrePassLoop, WithoutLightsTheFinalPassReadsAWhiteLightBuffer)
{
    Shader& shader = MakeShader(PrePassShader("Raw", "light"));
    CullResults results;
    AddQuad(results, "quad", {&MakeMaterial(shader, 1, 1, 1)});
    ClearTo(0, 0, 0);
    Render(results);
    // The two entries are the base pass and the final pass of the same quad.
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad", "quad"}));
    // Without HDR the buffer holds light as 2 to the power of -light, so no light is 1, or white:
    // -log2(1) = 0. A buffer cleared to black would decode as very bright light.
    EXPECT_TRUE(Near(ReadTarget(), 255, 255, 255)) << testing::PrintToString(ReadTarget());
}

// The HDR buffer starts from the opposite value: no light is stored as 0, so the final pass that
// paints the raw buffer gives black.
TEST_F(PrePassLoop, WithoutLightsAnHDRCameraReadsABlackLightBuffer)
{
    Shader& shader = MakeShader(PrePassShader("Raw", "light"));
    CullResults results;
    AddQuad(results, "quad", {&MakeMaterial(shader, 1, 1, 1)});
    camera->SetHDR(true);
    // Asking for HDR is not enough; the camera reports whether it really uses it on this device.
    if (!camera->GetUsesHDR())
        GTEST_SKIP() << "no HDR render textures";
    ClearTo(0, 0, 1);
    Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad", "quad"}));
    EXPECT_TRUE(Near(ReadTarget(), 0, 0, 0)) << testing::PrintToString(ReadTarget());
}

TEST_F(PrePassLoop, ACameraThatClearsNothingKeepsTheDepthAlreadyInItsTarget)
{
    Shader& shader = MakeShader(PrePassShader("Raw", "vec4(1.0)"));
    CullResults results;
    AddQuad(results, "quad", {&MakeMaterial(shader, 1, 1, 1)});
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    for (const CameraClearFlags flags : {kClearSolidColor, kClearNothing})
    {
        SCOPED_TRACE(testing::Message() << "clear flags " << flags);
        // This first frame creates the target and binds it, which the Clear below needs.
        Render(results);
        // The target (still active) gets red with everything nearer than the quad.
        GetGfxDevice().Clear(kGfxClearAll, red, 0.0f, 0);
        // With kClearSolidColor the camera's own clear removes the depth of 0, so the quad passes
        // its test and paints white. With kClearNothing the 0 stays, the quad at a greater depth
        // fails LEqual, and the red remains.
        camera->SetClearFlags(flags);
        Render(results);
        if (flags == kClearNothing)
            EXPECT_TRUE(Near(ReadTarget(), 255, 0, 0)) << testing::PrintToString(ReadTarget());
        else
            EXPECT_TRUE(Near(ReadTarget(), 255, 255, 255)) << testing::PrintToString(ReadTarget());
    }
}

TEST_F(PrePassLoop, APointLightBrightensTheQuadNearItWhileAForwardQuadBesideItStillDraws)
{
    // The lit quad fills the left half, the forward-only quad the right half; both lie at half the
    // depth range, about 0.6 in front of the camera. The light hangs 0.2 in front of the left
    // quad, a quarter across the picture; the camera is inside its range.
    Shader& lit = MakeShader(PrePassShader("Lit", "vec4(_Color.rgb * -log2(max(light.rgb, 0.001)), 1.0)"));
    Shader& forward = MakeShader(ColorShader("Forward", "", {"Tags { \"LightMode\" = \"ForwardBase\" }"}));
    CullResults results;
    QuadRenderer& left = AddQuad(results, "lit", {&MakeMaterial(lit, 1, 1, 1)});
    // Clip-space x = 0 is the middle of the picture, so the two quads meet there without
    // overlapping.
    left.right = 0.0f;
    QuadRenderer& right = AddQuad(results, "forward", {&MakeMaterial(forward, 0, 1, 0)});
    right.left = 0.0f;
    AddPointLight(results, Vector3f(-0.17f, 0.0f, 0.4f), 1.0f, true);
    ClearTo(0, 0, 0);
    Render(results);
    // The lit quad is drawn for the base and final passes, the forward quad once and after both.
    EXPECT_EQ(drawn, (std::vector<std::string>{"lit", "lit", "forward"}));
    // Column 4 of 16 is the quarter where the light hangs, and column 0 is the left edge, farther
    // from it. The edge must still be above 10, which shows that the light reaches it and merely
    // weakens with distance.
    const Pixel atLight = ReadTarget(4, 8);
    const Pixel away = ReadTarget(0, 8);
    EXPECT_GT(atLight.r, away.r + 20) << testing::PrintToString(atLight) << " " << testing::PrintToString(away);
    EXPECT_GT(away.r, 10) << testing::PrintToString(away);
    // Column 12 is the middle of the forward quad. Pure green shows that the light buffer did not
    // affect it.
    EXPECT_TRUE(Near(ReadTarget(12, 8), 0, 255, 0)) << testing::PrintToString(ReadTarget(12, 8));
}

// The pre-pass's depth-normals texture as the frame left it in the global properties.
RenderTexture* GlobalRenderTexture(const char* name)
{
    // The global property gives a texture ID and no object, so the live render textures are
    // searched for the one with that ID. The result is null when the property is not set or no
    // render texture matches.
    FastPropertyName property;
    property.Init(name);
    const ShaderScript::TexEnv* const env = ShaderScript::GetGlobalProperties()->GetTexEnv(property.index);
    if (env == nullptr)
        return nullptr;
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(RenderTexture), &textures, 0);
    for (Object* const object : textures)
    {
        RenderTexture* const texture = static_cast<RenderTexture*>(object);
        if (texture->GetTextureID() == env->GetAssignedTextureID())
            return texture;
    }
    return nullptr;
}

TEST_F(PrePassLoop, ObjectsThePrePassDidNotDrawJoinItsDepthNormalsTexture)
{
    // The depth-normals pass of the test paints its objects red.
    Shader& depthNormals = MakeShader(
        "Shader \"Hidden/Camera-DepthNormalTexture\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } "
        "Pass { Cull Off ZTest Always ZWrite Off BindChannels { Bind \"vertex\", vertex } Program \"vp\" { "
        "SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
        "void main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n\" } } } } }");
    // The test's shader is registered under the name in its source, so the replacement draw can be
    // recognised by its red.
    GetScriptMapperPtr()->AddShader(&depthNormals, depthNormals.GetName());
    ASSERT_TRUE(depthNormals.IsSupported());
    // Lit on the left, forward-only in the middle, transparent on the right; the forward ones
    // carry the tag the replacement matches.
    Shader& lit = MakeShader(PrePassShader("Lit", "vec4(1.0)"));
    Shader& forward = MakeShader(ColorShader("Forward", "Tags { \"RenderType\"=\"Opaque\" }",
                                             {"Tags { \"LightMode\" = \"ForwardBase\" }"}));
    Shader& transparent = MakeShader(ColorShader("Transparent", "Tags { \"RenderType\"=\"Opaque\" \"Queue\"=\"Transparent\" }",
                                                 {"Tags { \"LightMode\" = \"ForwardBase\" }"}));
    CullResults results;
    QuadRenderer& left = AddQuad(results, "lit", {&MakeMaterial(lit, 1, 1, 1)});
    // Clip-space -0.4 and 0.4 fall at columns 4.8 and 11.2 of 16, so the columns 1, 8 and 14 read
    // below lie well inside the lit, forward and transparent quads.
    left.right = -0.4f;
    QuadRenderer& middle = AddQuad(results, "forward", {&MakeMaterial(forward, 0, 1, 0)});
    middle.left = -0.4f;
    middle.right = 0.4f;
    QuadRenderer& right = AddQuad(results, "transparent", {&MakeMaterial(transparent, 0, 0, 1)});
    right.left = 0.4f;
    camera->SetDepthTextureMode(kDepthTextureDepthNormals);
    Render(results);
    // The lit quad's two draws are its own passes. The other two have a single forward pass each,
    // so their second entry is the draw into the depth-normals texture.
    EXPECT_EQ(drawn, (std::vector<std::string>{"lit", "lit", "forward", "forward", "transparent", "transparent"}));
    RenderTexture* const texture = GlobalRenderTexture("_CameraDepthNormalsTexture");
    ASSERT_NE(texture, nullptr);
    // ReadTarget reads whatever is bound, so from here on it reads the depth-normals texture and
    // not the picture.
    RenderTexture::SetActive(texture);
    EXPECT_TRUE(Near(ReadTarget(8, 8), 255, 0, 0)) << testing::PrintToString(ReadTarget(8, 8));
    EXPECT_TRUE(Near(ReadTarget(14, 8), 255, 0, 0)) << testing::PrintToString(ReadTarget(14, 8));
    // The pre-pass object keeps what the pre-pass combined for it.
    EXPECT_FALSE(Near(ReadTarget(1, 8), 255, 0, 0)) << testing::PrintToString(ReadTarget(1, 8));
    // Without the camera asking for depth-normals nothing more is drawn.
    drawn.clear();
    camera->SetDepthTextureMode(kDepthTextureNone);
    Render(results);
    // Each forward object is down to one draw, which confirms that the extra entries above came
    // from the depth-normals request.
    EXPECT_EQ(drawn, (std::vector<std::string>{"lit", "lit", "forward", "transparent"}));
}

TEST_F(PrePassLoop, ALightThatExcludesTheQuadsLayerLeavesItUnlit)
{
    Shader& lit = MakeShader(PrePassShader("Lit", "vec4(_Color.rgb * -log2(max(light.rgb, 0.001)), 1.0)"));
    CullResults results;
    QuadRenderer& quad = AddQuad(results, "lit", {&MakeMaterial(lit, 1, 1, 1)});
    quad.layer = 3;
    Light& light = AddPointLight(results, Vector3f(0.0f, 0.0f, 0.4f), 1.0f, true);
    // The light manager holds the lights whose masks decide the layer bits.
    light.AddToManager();
    // The first frame is lit, so the darkness expected later can be put down to the mask.
    Render(results);
    EXPECT_GT(ReadTarget().r, 20) << testing::PrintToString(ReadTarget());
    // Clears bit 3 alone, so layer 3 is excluded while layer 4 stays in the mask.
    light.SetCullingMask(~(1u << 3));
    // The cull record holds its own copy of the mask, which must change together with the light's.
    results.activeLights.lights[0].cullingMask = light.GetCullingMask();
    Render(results);
    // An unlit pixel reads 1 from the buffer, and -log2(1) = 0 makes it black.
    EXPECT_TRUE(Near(ReadTarget(), 0, 0, 0)) << testing::PrintToString(ReadTarget());
    // Another layer is still lit.
    quad.layer = 4;
    Render(results);
    EXPECT_GT(ReadTarget().r, 20) << testing::PrintToString(ReadTarget());
}

// A replacement shader of the name drawing objects tagged opaque.
std::string DepthShader(const char* name)
{
    // The RenderType tag has to match that of the objects to be drawn. The tests using this shader
    // look at the list of draws, so its plain white output does not matter.
    return std::string("Shader \"") + name +
           "\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } "
           "Pass { Cull Off ZTest Always BindChannels { Bind \"vertex\", vertex } Program \"vp\" { "
           "SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
           "void main() { gl_Position = _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n\" } } } } }";
}

class PrePassDepthTextures : public PrePassLoop
{
protected:
    void SetUp() override
    {
        PrePassLoop::SetUp();
        // GTEST_SKIP returns just from the function it stands in. Without this check, SetUp would
        // go on with a null camera after the base fixture has skipped.
        if (IsSkipped())
            return;
        for (const char* name : {"Hidden/Camera-DepthTexture", "Hidden/Camera-DepthNormalTexture"})
        {
            Shader& shader = MakeShader(DepthShader(name));
            GetScriptMapperPtr()->AddShader(&shader, shader.GetName());
        }
        Shader& opaque = MakeShader(ColorShader("Opaque", "Tags { \"RenderType\"=\"Opaque\" }",
                                                {"Tags { \"LightMode\" = \"ForwardBase\" }"}));
        // The quad goes into the member results, so every test of this fixture starts with exactly
        // one object in the scene.
        AddQuad(results, "quad", {&MakeMaterial(opaque, 0, 1, 0)});
        // The depth textures take the current camera's size.
        GetRenderManager().SetCurrentCamera(camera);
        m_HadStencil = GetGraphicsCaps().hasStencilInDepthTexture;
        ASSERT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth]);
    }
    void TearDown() override
    {
        GetGraphicsCaps().hasStencilInDepthTexture = m_HadStencil;
        if (m_Quality != nullptr)
        {
            // The slot is emptied first, so the manager context never points at the deleted
            // object.
            SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
            DeleteObject(m_Quality);
        }
        // Keywords are global and UpdateDepthTextures can leave this one on, which would carry
        // over into later tests.
        GetActiveShaderKeywords().Disable(GetOrCreateShaderKeyword("SOFTPARTICLES_ON"));
        PrePassLoop::TearDown();
    }

    // Call this at most once in a test: m_Quality keeps a single object for TearDown to delete. A
    // test that does not call it leaves m_Quality null.
    void UseSoftParticles()
    {
        m_Quality = static_cast<QualitySettings*>(
            Object::Produce(ClassID(QualitySettings), 0, kMemManager, kCreateObjectDefault));
        m_Quality->Reset();
        m_Quality->m_QualitySettings[m_Quality->m_CurrentQuality].softParticles = true;
        SetManagerPtrInContext(kQualitySettingsSlot, m_Quality);
    }

    static bool SoftParticlesOn()
    {
        return GetActiveShaderKeywords().IsEnabled(GetOrCreateShaderKeyword("SOFTPARTICLES_ON"));
    }

    CullResults results;

private:
    bool m_HadStencil = false;
    QualitySettings* m_Quality = nullptr;
};

TEST_F(PrePassDepthTextures, TheCameraDrawsADepthTextureOnlyWhereDepthTexturesLoseTheStencil)
{
    // The pre-pass makes the depth-normals texture itself, and the depth texture where it keeps
    // the stencil in it; otherwise the camera draws the depth texture, even unasked.
    struct Case
    {
        DepthTextureMode mode;
        bool stencilInDepthTexture;
        bool cameraDraws;
    };
    // In the third case both textures are asked for, yet one draw is expected: the camera draws
    // the depth texture and leaves depth-normals to the pre-pass. The fourth case asks for nothing
    // and still gets that draw.
    const Case cases[] = {
        {kDepthTextureDepth | kDepthTextureDepthNormals, true, false},
        {kDepthTextureDepthNormals, true, false},
        {kDepthTextureDepth | kDepthTextureDepthNormals, false, true},
        {kDepthTextureNone, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stencil " << c.stencilInDepthTexture);
        GetGraphicsCaps().hasStencilInDepthTexture = c.stencilInDepthTexture;
        camera->SetDepthTextureMode(c.mode);
        drawn.clear();
        camera->UpdateDepthTextures(results);
        EXPECT_EQ(drawn, c.cameraDraws ? std::vector<std::string>{"quad"} : std::vector<std::string>{});
    }
}

TEST_F(PrePassDepthTextures, SoftParticlesTurnOnForThePrePassWithoutADepthTextureMode)
{
    GetGraphicsCaps().hasStencilInDepthTexture = true;
    camera->SetDepthTextureMode(kDepthTextureNone);
    camera->UpdateDepthTextures(results);
    // No quality settings that allow soft particles have been installed yet, so the keyword must
    // be off.
    EXPECT_FALSE(SoftParticlesOn());
    UseSoftParticles();
    camera->UpdateDepthTextures(results);
    EXPECT_TRUE(SoftParticlesOn());
    // The keyword comes on without any draw, because the pre-pass provides the depth itself.
    EXPECT_TRUE(drawn.empty());
    // A forward camera needs a depth texture for them.
    camera->SetRenderingPath(kRenderPathForward);
    camera->UpdateDepthTextures(results);
    // The same call must also turn the keyword off again, not merely leave it unset.
    EXPECT_FALSE(SoftParticlesOn());
    camera->SetDepthTextureMode(kDepthTextureDepth);
    camera->UpdateDepthTextures(results);
    EXPECT_TRUE(SoftParticlesOn());
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad"}));
}

TEST_F(PrePassDepthTextures, ForwardObjectsReceivingShadowsDrawTheirDepthUnderAShadowedSun)
{
    // The quad has only forward passes, so it is left over from the base pass; under a sun
    // that casts shadows its depth is drawn before the lighting, for the shadows to fall on it.
    Light& sun = static_cast<Light&>(AddComponentOfClass(MakeGameObject("Sun"), ClassID(Light)));
    sun.SetType(kLightDirectional);
    sun.UpdateTransformCache();
    sun.Precalc();
    ActiveLight& record = results.activeLights.lights.push_back(ActiveLight());
    record.light = &sun;
    record.lightType = kLightDirectional;
    record.cullingMask = sun.GetCullingMask();
    record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    record.isShadowCandidate = true;
    results.activeLights.hasMainLight = true;
    results.activeLights.numDirLights = 1;
    // Node 0 is the quad that SetUp added.
    BaseRenderer& quad = *results.nodes[0].renderer;
    struct Case
    {
        LightShadowType shadows;
        bool receives;
        bool depthDrawn;
    };
    // One draw is the quad's forward pass; the second is its depth. The depth is drawn only when
    // the sun casts shadows and the quad receives them, so each of the last two cases takes away
    // one condition.
    const Case cases[] = {{kShadowHard, true, true}, {kShadowHard, false, false}, {kShadowNone, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shadows " << c.shadows << " receives " << c.receives);
        sun.SetShadowType(c.shadows);
        quad.SetReceiveShadows(c.receives);
        drawn.clear();
        Render(results);
        EXPECT_EQ(drawn.size(), c.depthDrawn ? 2u : 1u);
    }
}

// A world-space pre-pass shader: the base pass writes the eye-space normal of an upward surface,
// the final pass paints the colour times the light that "_LightBuffer" holds at the pixel, and the
// caster pass writes depth only.
std::string WorldPrePassShader()
{
    const std::string matrices = "attribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n";
    // Wraps a vertex and a fragment body into a complete Pass. The shared declarations go into the
    // vertex half alone, so a fragment body must declare its own uniforms and varyings.
    const auto pass = [&](const char* lightMode, const char* state, const std::string& vertex, const std::string& fragment) {
        return std::string("Pass { Tags { \"LightMode\" = \"") + lightMode + "\" } Cull Off " + state +
               " Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n" + matrices + vertex +
               "\n#endif\n#ifdef FRAGMENT\n" + fragment + "\n#endif\n\" } } } ";
    };
    // The normal has w = 0, so the matrix rotates it without moving it. Scaling by 0.5 and adding
    // 0.5 brings its components from -1..1 into the 0..1 that a colour can hold.
    const std::string base = pass(
        "PrePassBase", "ZWrite On",
        "uniform highp mat4 glstate_matrix_modelview0;\nvarying highp vec3 xlv_NORMAL;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
        "xlv_NORMAL = (glstate_matrix_modelview0 * vec4(0.0, 1.0, 0.0, 0.0)).xyz; }",
        "varying highp vec3 xlv_NORMAL;\nvoid main() { gl_FragColor = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0); }");
    const std::string final = pass(
        "PrePassFinal", "ZWrite Off", "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }",
        "uniform sampler2D _LightBuffer;\nuniform highp vec4 _ScreenParams;\nuniform lowp vec4 _Color;\n"
        "void main() { highp vec4 light = texture2D(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy);\n"
        "gl_FragColor = vec4(_Color.rgb * -log2(max(light.rgb, 0.001)), 1.0); }");
    // The bias is multiplied by w before it is added, so after the perspective divide it moves
    // depth by the same amount at any distance.
    const std::string caster = pass(
        "ShadowCaster", "Offset 1, 1",
        "uniform highp vec4 tamso_LightShadowBias;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
        "gl_Position.z += tamso_LightShadowBias.x * gl_Position.w; }",
        "void main() { gl_FragColor = vec4(0.0); }");
    return "Shader \"Test/WorldPrePass\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) } SubShader { " + base + final +
           caster + "} }";
}

// A camera looking straight down from 10 above on a floor with a square 2 above it, lit by a sun
// that travels down and towards -x at 45 degrees, so that the square's shadow lies 2 to its -x side.
class PrePassShadows : public PrePassLoop
{
protected:
    void SetUp() override
    {
        PrePassLoop::SetUp();
        if (IsSkipped())
            return;
        if (!CheckPlatformSupportsShadows())
            GTEST_SKIP() << "the driver lacks depth textures or cube targets";
        QualitySettings& quality = MakeManager<QualitySettings>(kQualitySettingsSlot);
        // A 16-pixel view gets a small map: keep the shadowed range near the floor.
        quality.m_QualitySettings[static_cast<size_t>(quality.m_CurrentQuality)].shadowDistance = 12.0f;
        Transform& view = *camera->GetGameObject()->GetTransform();
        view.SetPosition(Vector3f(0.0f, 10.0f, 0.0f));
        // A quarter turn about x, as 0.7071068 is both the sine and the cosine of 45 degrees. It
        // turns the forward direction +z to -y.
        view.SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
        camera->SetFov(60.0f);
        sun = &static_cast<Light&>(AddComponentOfClass(MakeGameObject("Sun"), ClassID(Light)));
        sun->SetType(kLightDirectional);
        sun->SetIntensity(0.5f);
        ShadowSettings settings;
        settings.m_Type = kShadowHard;
        settings.m_Resolution = 3;
        sun->SetShadowSettings(settings);
        // This turns +z to about (-0.707, -0.707, 0), the 45 degree slope that puts the shadow of
        // something 2 above the floor 2 towards -x.
        sun->GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.2705981f, -0.6532815f, 0.2705981f, 0.6532815f));
        // Follows the rotation, so that the cached transform has the sun's final direction.
        sun->UpdateTransformCache();
        sun->Precalc();
        scene.Fill(*camera, *sun, MakeMaterial(MakeShader(WorldPrePassShader()), 1, 1, 1), results);
    }
    void TearDown() override
    {
        // Cleared before the base fixture tears down, while the camera and sun it was filled with
        // still exist.
        scene.Clear();
        PrePassLoop::TearDown();
    }

    // The target's pixel over the floor point (x, z), seen across 2 x 10 tan 30 = 11.5 units.
    Pixel ReadFloor(float x, float z) const
    {
        // Half the visible floor is 10 * tan 30 = 5.77. ReadFloor(-0.6, 0) gives (-0.6 / 5.77 *
        // 0.5 + 0.5) * 16 = 7.2, so column 7, and row 8. Points at 5.77 or beyond fall outside the
        // target.
        const float half = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
        return ReadTarget(static_cast<int>((x / half * 0.5f + 0.5f) * Size()), static_cast<int>((z / half * 0.5f + 0.5f) * Size()));
    }

    Light* sun = nullptr;
    PlaneAndBoxScene scene;
    CullResults results;
};

TEST_F(PrePassShadows, AShadowedSunDarkensTheFloorBehindTheCasterAndNotWithoutShadows)
{
    struct Case
    {
        LightShadowType shadows;
        bool darkened;
    };
    for (const Case c : {Case{kShadowHard, true}, Case{kShadowNone, false}})
    {
        SCOPED_TRACE(testing::Message() << "shadows " << c.shadows);
        sun->SetShadowType(c.shadows);
        Render(results);
        // The square covers x 0.5 to 2.5, its shadow x -1.5 to 0.5 on the floor.
        const Pixel lit = ReadFloor(-2.5f, 0.0f);
        // Seen from 10 above, the square at height 2 hides the floor from x 0.63 to 3.13. At -0.6
        // the camera therefore sees floor, inside the shadow, while -2.5 is clear of both square
        // and shadow.
        const Pixel behind = ReadFloor(-0.6f, 0.0f);
        // Needed for the comparison below: the shadowed pixel must be more than 100 darker, which
        // a dim floor could not show.
        EXPECT_GT(int{lit.r}, 120) << testing::PrintToString(lit);
        if (c.darkened)
            EXPECT_LT(behind.r + 100, int{lit.r}) << testing::PrintToString(behind) << " vs " << testing::PrintToString(lit);
        else
            EXPECT_TRUE(Near(behind, lit.r, lit.g, lit.b)) << testing::PrintToString(behind) << " vs " << testing::PrintToString(lit);
    }
}
}
