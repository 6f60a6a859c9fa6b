/*
 * Runs tables of scripted rendering cases in a player started once for the process, and checks
 * which calls the rendering bindings register. The global environment starts the player and
 * installs a screen manager before the first test. The table tests then pass a case class and a
 * table name to a runner class in the script assembly, which works over player frames. Tables that
 * need a graphics device run on fixtures derived from PlayerDeviceFixture, the others on a plain
 * one. The binding tests at the end read the registration tables directly and run no script.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/AllInternalCalls.h"
#include "Bindings/EngineBindings.h"
#include "Bindings/RenderingProbeBindings.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "RenderingProbeBodies.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/CaseTables.h"
#include "Support/FrameCaseTables.h"
#include "Support/PlayerDeviceFixture.h"
#include "Support/PlayerTestStartup.h"

namespace
{
// The runner class is looked up in this assembly, so it has to be built into the bundle's first
// script assembly.
const int kCasesAssembly = MonoManager::kFirstScriptAssembly;

// Handed to StartPlayer as a callback. It adds the probe's calls to the engine's own, so that case
// scripts can reach the functions of RenderingProbeBodies.h as well as the engine.
void RegisterCalls()
{
    RegisterAllInternalCalls();
    RegisterRenderingProbeBindings();
}

// The player in this process on the bundle of empty levels, with the device's screen manager
// over a portrait surface of 640 x 960 pixels, and the preferences in a folder of the test's own.
class RenderingScriptEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Home.emplace();
        // The last argument makes setenv replace a value that is already set, so the preferences
        // of the user running the tests are left alone. It comes before the engine's
        // initialization, so that nothing started below sees another folder.
        setenv("XDG_DATA_HOME", m_Home->Path().c_str(), 1);
        RunInitializeCallbacks();
        RegisterScriptClasses();
        // Scripts make render textures and sprites, and the level has lightmap settings: classes
        // the application layer registers.
        RegisterTextureAndLightmapClasses();
        // Both registrations above have to be done by now, as the player loads a level that holds
        // objects of those classes. If the start fails, the assertion leaves SetUp at once, and
        // googletest runs no test after a fatal failure in a global environment.
        ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_RENDERING_SCRIPT_APP, &RegisterCalls));
        // Resolution, orientation and density are set before the manager is handed over, so the
        // engine gets it fully configured. This class keeps no pointer to it.
        ScreenManagerIPhone* const screen = new ScreenManagerIPhone;
        screen->SetNativeResolution(640, 960);
        screen->SetCurrentOrientation(kScreenPortrait);
        screen->SetDPI(GetDeviceDPI());
        SetScreenManagerIPhone(screen);
    }

private:
    // Being optional, the folder is made in SetUp and not when the environment object is built,
    // which happens before main. It lasts as long as the environment, so it is there for all
    // tests.
    std::optional<TemporaryFolder> m_Home;
};

// The initializer runs before main, so the environment is registered without a main function of
// this program's own. googletest takes ownership of the object and deletes it, so nothing here may
// do so.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new RenderingScriptEnvironment);

// Usable only after SetUp has started the player, as the script image comes from the running mono
// manager.
MonoClass* RunnerClass()
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(kCasesAssembly), "TamsoTests", "RenderingCaseRunner");
}

// Each table starts in the empty level Boot and runs as a coroutine over frames of the player.
void RunCaseTable(const TestSupport::CaseTableName& table)
{
    // The class is looked up on each run and not kept in a global, since globals are initialized
    // before the environment has started the player.
    TestSupport::RunFrameCaseTable(RunnerClass(), table);
}

// Brings no device of its own, so a table that draws or needs a device's textures belongs in one
// of the device fixtures below.
class RenderingScriptTable : public testing::TestWithParam<TestSupport::CaseTableName>
{
};

TEST_P(RenderingScriptTable, EveryCaseHoldsOverPlayerFrames)
{
    RunCaseTable(GetParam());
}

// The cases that need textures of a device, on a real one made current for them.
class RenderingScriptDevice : public PlayerDeviceFixture
{
};

// This fixture takes no parameter, so the table is named in the body. The other PropertyBlockCases
// tables, Lookups and ColorSpaces, get by without a device and are in the parameter list further
// down.
TEST_F(RenderingScriptDevice, APropertyBlockFindsTheTextureOfItsTextureID)
{
    RunCaseTable(TestSupport::CaseTableName{"PropertyBlockCases", "Textures"});
}

// GUIElementCases is split: Pictures and Texts run on the device, HitTests in the suite without
// one.
TEST_F(RenderingScriptDevice, AScreenPictureKeepsItsColourTextureAndACopyOfItsBorder)
{
    RunCaseTable(TestSupport::CaseTableName{"GUIElementCases", "Pictures"});
}

// A screen text's copy of its material holds the edited colours only with a shader for a device.
TEST_F(RenderingScriptDevice, AScreenTextEditsACopyOfItsMaterial)
{
    RunCaseTable(TestSupport::CaseTableName{"GUIElementCases", "Texts"});
}

// Drawing from scripts on the real device: queued and immediate draws, targets, blits and GL.
class RenderingScriptDrawing : public PlayerDeviceFixture, public testing::WithParamInterface<TestSupport::CaseTableName>
{
};

// PlayerDeviceFixture is a test fixture already, so the parameter comes from WithParamInterface.
// TestWithParam would add a second testing::Test base.
TEST_P(RenderingScriptDrawing, EveryCaseHoldsOnTheDevice)
{
    RunCaseTable(GetParam());
}

// Each pair is a case class and one of its tables, and makes a test of its own. A class can be
// divided between the two suites: SettingsCases has Levels and Fog here, but Quality, Lightmaps
// and Probes below. A new table therefore goes into the list whose fixture offers what it needs.
INSTANTIATE_TEST_SUITE_P(
    RenderingScript, RenderingScriptDrawing,
    testing::Values(TestSupport::CaseTableName{"GraphicsCases", "Queued"}, TestSupport::CaseTableName{"GraphicsCases", "Immediate"},
                    TestSupport::CaseTableName{"GraphicsCases", "ScriptPass"},
                    TestSupport::CaseTableName{"GraphicsCases", "Targets"},
                    TestSupport::CaseTableName{"GraphicsCases", "DrawnTextures"}, TestSupport::CaseTableName{"GLCases", "Modes"},
                    TestSupport::CaseTableName{"GLCases", "DepthClear"},
                    TestSupport::CaseTableName{"RendererCases", "RenderNow"},
                    TestSupport::CaseTableName{"GLCases", "Matrices"}, TestSupport::CaseTableName{"GLCases", "Stacks"},
                    TestSupport::CaseTableName{"SettingsCases", "Levels"}, TestSupport::CaseTableName{"SettingsCases", "Fog"}),
    TestSupport::CaseTableTestName);

// A table runs only if it is named in a list or a test, so one added to the scripts needs an entry
// as well. googletest wants unique names within a suite, and Refusals occurs for MeshCases,
// CombineCases and ScreenCases, so the class has to be part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    RenderingScript, RenderingScriptTable,
    testing::Values(TestSupport::CaseTableName{"MeshCases", "NewMesh"}, TestSupport::CaseTableName{"MeshCases", "Channels"},
                    TestSupport::CaseTableName{"MeshCases", "SubMeshes"}, TestSupport::CaseTableName{"MeshCases", "Refusals"},
                    TestSupport::CaseTableName{"MeshCases", "Strips"}, TestSupport::CaseTableName{"MeshCases", "Unreadable"},
                    TestSupport::CaseTableName{"MeshCases", "Skin"}, TestSupport::CaseTableName{"MeshCases", "BlendShapes"},
                    TestSupport::CaseTableName{"CombineCases", "Forms"}, TestSupport::CaseTableName{"CombineCases", "Instances"},
                    TestSupport::CaseTableName{"CombineCases", "Refusals"},
                    TestSupport::CaseTableName{"BoneWeightCases", "Equality"},
                    TestSupport::CaseTableName{"BoneWeightCases", "Hash"},
                    TestSupport::CaseTableName{"MeshFilterCases", "Instances"},
                    TestSupport::CaseTableName{"MeshFilterCases", "Shared"},
                    TestSupport::CaseTableName{"RendererCases", "Materials"},
                    TestSupport::CaseTableName{"RendererCases", "MaterialLists"},
                    TestSupport::CaseTableName{"RendererCases", "Settings"},
                    TestSupport::CaseTableName{"RendererCases", "PropertyBlocks"},
                    TestSupport::CaseTableName{"RendererCases", "Batching"},
                    TestSupport::CaseTableName{"PropertyBlockCases", "Lookups"},
                    TestSupport::CaseTableName{"PropertyBlockCases", "ColorSpaces"},
                    TestSupport::CaseTableName{"ScreenCases", "Modes"}, TestSupport::CaseTableName{"ScreenCases", "Resolutions"},
                    TestSupport::CaseTableName{"ScreenCases", "Refusals"},
                    TestSupport::CaseTableName{"ScreenCases", "Orientation"},
                    TestSupport::CaseTableName{"ScreenCases", "Settings"},
                    TestSupport::CaseTableName{"TextCases", "TextMeshes"}, TestSupport::CaseTableName{"TextCases", "Fonts"},
                    TestSupport::CaseTableName{"GUIElementCases", "HitTests"},
                    TestSupport::CaseTableName{"OcclusionCases", "Destroyed"},
                    TestSupport::CaseTableName{"SkinnedMeshCases", "Renderers"},
                    TestSupport::CaseTableName{"SettingsCases", "Quality"},
                    TestSupport::CaseTableName{"SettingsCases", "Lightmaps"},
                    TestSupport::CaseTableName{"SettingsCases", "Probes"}, TestSupport::CaseTableName{"SpriteCases", "Create"},
                    TestSupport::CaseTableName{"SpriteCases", "Renderers"}, TestSupport::CaseTableName{"GeometryCases", "Planes"},
                    TestSupport::CaseTableName{"GeometryCases", "Batching"},
                    TestSupport::CaseTableName{"ProceduralCases", "Inputs"},
                    TestSupport::CaseTableName{"ProceduralCases", "UnknownNames"},
                    TestSupport::CaseTableName{"ProceduralCases", "Descriptions"},
                    TestSupport::CaseTableName{"ProceduralCases", "Caching"},
                    TestSupport::CaseTableName{"ProceduralCases", "Outputs"},
                    TestSupport::CaseTableName{"LODGradientCases", "Groups"},
                    TestSupport::CaseTableName{"LODGradientCases", "Gradients"},
                    TestSupport::CaseTableName{"GizmoCases", "Calls"},
                    TestSupport::CaseTableName{"FontCallbackCases", "Callbacks"},
                    TestSupport::CaseTableName{"LegacyParticleCases", "Emitters"},
                    TestSupport::CaseTableName{"LegacyParticleCases", "Animators"},
                    TestSupport::CaseTableName{"LegacyParticleCases", "Renderers"},
                    TestSupport::CaseTableName{"ParticleSystemCases", "Layouts"},
                    TestSupport::CaseTableName{"ParticleSystemCases", "Particles"},
                    TestSupport::CaseTableName{"ParticleSystemCases", "Emission"},
                    TestSupport::CaseTableName{"ParticleSystemCases", "Values"},
                    TestSupport::CaseTableName{"ParticleSystemCases", "Playback"},
                    TestSupport::CaseTableName{"RibbonCases", "Lines"}, TestSupport::CaseTableName{"RibbonCases", "Trails"},
                    TestSupport::CaseTableName{"EffectCases", "Projectors"},
                    TestSupport::CaseTableName{"EffectCases", "FlaresAndSkyboxes"},
                    TestSupport::CaseTableName{"StaticBatchingCases", "Order"},
                    TestSupport::CaseTableName{"StaticBatchingCases", "Batches"},
                    TestSupport::CaseTableName{"StaticBatchingCases", "MaterialsAndRoot"},
                    TestSupport::CaseTableName{"StaticBatchingCases", "SkippedGameObjects"},
                    TestSupport::CaseTableName{"StaticBatchingCases", "SignedZeros"}),
    TestSupport::CaseTableTestName);

using TestSupport::BindingCallNames;

// Scripts declare these calls by name.
TEST(RenderingBindings, TheMeshAndCombineInstanceRegisterTheirCalls)
{
    // Comparing vectors checks the order as well as the names, so this list follows the order of
    // the registration table. A call that is added, removed, renamed or moved there has to change
    // here too.
    const std::vector<std::string> mesh = {
        "Internal_Create", "Clear", "get_isReadable", "get_canAccess", "get_vertices", "set_vertices", "get_normals",
        "set_normals", "get_tangents", "set_tangents", "get_uv", "set_uv", "get_uv2", "set_uv2", "INTERNAL_get_bounds",
        "INTERNAL_set_bounds", "get_colors", "set_colors", "get_colors32", "set_colors32", "RecalculateBounds",
        "RecalculateNormals", "Optimize", "get_triangles", "set_triangles", "GetTriangles", "SetTriangles", "GetIndices",
        "SetIndices", "GetTopology", "get_vertexCount", "get_subMeshCount", "set_subMeshCount", "SetTriangleStrip",
        "GetTriangleStrip", "CombineMeshes", "get_boneWeights", "set_boneWeights", "get_bindposes", "set_bindposes",
        "MarkDynamic", "UploadMeshData", "get_blendShapeCount", "GetBlendShapeName", "GetBlendShapeIndex"};
    EXPECT_EQ(BindingCallNames(kMeshBindings, "TamsoEngine.Mesh"), mesh);
    // One table can serve several script classes; the second argument picks the calls of one. Mesh
    // and CombineInstance both come from kMeshBindings.
    EXPECT_EQ(BindingCallNames(kMeshBindings, "TamsoEngine.CombineInstance"), std::vector<std::string>{"InternalGetMesh"});
    // The outer parentheses stop the preprocessor from taking the commas between the braces as
    // separators of macro arguments. The list with one name above has no such comma and does
    // without them.
    EXPECT_EQ(BindingCallNames(kMeshFilterBindings, "TamsoEngine.MeshFilter"),
              (std::vector<std::string>{"get_mesh", "set_mesh", "get_sharedMesh", "set_sharedMesh"}));
}

// The emitter and the legacy renderer are checked by count, the other two classes by name. A count
// notices a call added or removed; a list also notices one renamed or moved.
TEST(RenderingBindings, TheParticleClassesRegisterTheirCalls)
{
    EXPECT_EQ(39u, BindingCallNames(kLegacyParticlesBindings, "TamsoEngine.ParticleEmitter").size());
    // Nine properties with a getter and a setter each, 18 names in all.
    const std::vector<std::string> animator = {
        "get_doesAnimateColor", "set_doesAnimateColor", "INTERNAL_get_worldRotationAxis", "INTERNAL_set_worldRotationAxis",
        "INTERNAL_get_localRotationAxis", "INTERNAL_set_localRotationAxis", "get_sizeGrow", "set_sizeGrow", "INTERNAL_get_rndForce",
        "INTERNAL_set_rndForce", "INTERNAL_get_force", "INTERNAL_set_force", "get_damping", "set_damping", "get_autodestruct",
        "set_autodestruct", "get_colorAnimation", "set_colorAnimation"};
    EXPECT_EQ(BindingCallNames(kLegacyParticlesBindings, "TamsoEngine.ParticleAnimator"), animator);
    EXPECT_EQ(18u, BindingCallNames(kLegacyParticlesBindings, "TamsoEngine.ParticleRenderer").size());
    // Six properties in pairs, taken from the particle system's table and not from the legacy one
    // used above.
    const std::vector<std::string> renderer = {"get_renderMode", "set_renderMode", "get_lengthScale", "set_lengthScale",
                                               "get_velocityScale", "set_velocityScale", "get_cameraVelocityScale",
                                               "set_cameraVelocityScale", "get_maxParticleSize", "set_maxParticleSize",
                                               "get_mesh", "set_mesh"};
    EXPECT_EQ(BindingCallNames(kParticleSystemBindings, "TamsoEngine.ParticleSystemRenderer"), renderer);
}

// The line and the trail renderer share one table. Names are compared with their prefix:
// INTERNAL_CALL_SetWidth and SetWidth would count as different calls.
TEST(RenderingBindings, TheRibbonsRegisterTheirCalls)
{
    EXPECT_EQ(BindingCallNames(kLineRendererBindings, "TamsoEngine.LineRenderer"),
              (std::vector<std::string>{"INTERNAL_CALL_SetWidth", "INTERNAL_CALL_SetColors", "INTERNAL_CALL_SetVertexCount",
                                        "INTERNAL_CALL_SetPosition", "get_useWorldSpace", "set_useWorldSpace"}));
    EXPECT_EQ(BindingCallNames(kLineRendererBindings, "TamsoEngine.TrailRenderer"),
              (std::vector<std::string>{"get_time", "set_time", "get_startWidth", "set_startWidth", "get_endWidth",
                                        "set_endWidth", "get_autodestruct", "set_autodestruct"}));
}

// resolutions, currentResolution, width, height and dpi have a getter alone, so registering a
// set_width, for example, fails this test just as a missing call does.
TEST(RenderingBindings, TheScreenRegistersItsCalls)
{
    const std::vector<std::string> screen = {
        "get_resolutions", "get_currentResolution", "SetResolution", "get_showCursor", "set_showCursor", "get_lockCursor",
        "set_lockCursor", "get_width", "get_height", "get_dpi", "get_fullScreen", "set_fullScreen",
        "get_autorotateToPortrait", "set_autorotateToPortrait", "get_autorotateToPortraitUpsideDown",
        "set_autorotateToPortraitUpsideDown", "get_autorotateToLandscapeLeft", "set_autorotateToLandscapeLeft",
        "get_autorotateToLandscapeRight", "set_autorotateToLandscapeRight", "get_orientation", "set_orientation",
        "get_sleepTimeout", "set_sleepTimeout"};
    EXPECT_EQ(BindingCallNames(kScreenBindings, "TamsoEngine.Screen"), screen);
}

TEST(RenderingBindings, TheRendererAndThePropertyBlockRegisterTheirCalls)
{
    // Materials take eight of these calls: a getter and a setter each for material,
    // sharedMaterial, sharedMaterials and materials. The two matrices, the bounds, the visibility
    // and the static batch queries can only be read.
    const std::vector<std::string> renderer = {
        "get_staticBatchRootTransform", "set_staticBatchRootTransform", "get_staticBatchIndex", "SetSubsetIndex",
        "get_isPartOfStaticBatch", "INTERNAL_get_worldToLocalMatrix", "INTERNAL_get_localToWorldMatrix", "get_enabled",
        "set_enabled", "get_castShadows", "set_castShadows", "get_receiveShadows", "set_receiveShadows", "get_material",
        "set_material", "get_sharedMaterial", "set_sharedMaterial", "get_sharedMaterials", "set_sharedMaterials",
        "get_materials", "set_materials", "get_bounds", "get_lightmapIndex", "set_lightmapIndex",
        "INTERNAL_get_lightmapTilingOffset", "INTERNAL_set_lightmapTilingOffset", "get_isVisible", "get_useLightProbes",
        "set_useLightProbes", "get_lightProbeAnchor", "set_lightProbeAnchor", "SetPropertyBlock", "GetPropertyBlock",
        "get_sortingLayerName", "set_sortingLayerName", "get_sortingLayerID", "set_sortingLayerID", "get_sortingOrder",
        "set_sortingOrder", "Render"};
    EXPECT_EQ(BindingCallNames(kRendererBindings, "TamsoEngine.Renderer"), renderer);
    // Five kinds of value can be added but only four read back: there is an AddColor and no
    // GetColor.
    const std::vector<std::string> block = {
        "InitBlock", "DestroyBlock", "AddFloat", "INTERNAL_CALL_AddVector", "INTERNAL_CALL_AddColor", "INTERNAL_CALL_AddMatrix",
        "AddTexture", "GetFloat", "GetVector", "GetMatrix", "GetTexture", "Clear"};
    EXPECT_EQ(BindingCallNames(kMaterialPropertyBlockBindings, "TamsoEngine.MaterialPropertyBlock"), block);
}

TEST(RenderingBindings, GraphicsAndGLRegisterTheirCalls)
{
    // Variants of a call need names of their own, as a name is all that tells them apart:
    // DrawMeshNow is registered with the endings 1 and 2, and setting a target has one form for a
    // texture, one for a buffer and one for several buffers.
    const std::vector<std::string> graphics = {
        "Internal_DrawMeshTR", "Internal_DrawMeshMatrix", "INTERNAL_CALL_Internal_DrawMeshNow1",
        "INTERNAL_CALL_Internal_DrawMeshNow2", "DrawProcedural", "DrawProceduralIndirect", "DrawTexture", "Blit",
        "Internal_BlitMaterial", "Internal_BlitMultiTap", "Internal_SetRT", "Internal_SetRTBuffer", "Internal_SetRTBuffers",
        "GetActiveColorBuffer", "GetActiveDepthBuffer", "ClearRandomWriteTargets", "Internal_SetRandomWriteTargetRT",
        "Internal_SetRandomWriteTargetBuffer", "SetupVertexLights"};
    EXPECT_EQ(BindingCallNames(kGraphicsBindings, "TamsoEngine.Graphics"), graphics);
    // Only modelview, wireframe and sRGBWrite appear as getter and setter pairs. The number in
    // names such as TexCoord2 and TexCoord3 keeps the variants apart.
    const std::vector<std::string> gl = {
        "Vertex3", "INTERNAL_CALL_Vertex", "INTERNAL_CALL_Color", "INTERNAL_CALL_TexCoord", "TexCoord2", "TexCoord3",
        "MultiTexCoord2", "MultiTexCoord3", "INTERNAL_CALL_MultiTexCoord", "Begin", "End", "LoadOrtho", "LoadPixelMatrix",
        "LoadPixelMatrixArgs", "INTERNAL_CALL_Viewport", "INTERNAL_CALL_LoadProjectionMatrix", "LoadIdentity",
        "INTERNAL_get_modelview", "INTERNAL_set_modelview", "INTERNAL_CALL_MultMatrix", "PushMatrix", "PopMatrix",
        "INTERNAL_CALL_GetGPUProjectionMatrix", "get_wireframe", "set_wireframe", "get_sRGBWrite", "set_sRGBWrite",
        "SetRevertBackfacing", "INTERNAL_CALL_Internal_Clear", "ClearWithSkybox", "InvalidateState", "IssuePluginEvent"};
    EXPECT_EQ(BindingCallNames(kGLBindings, "TamsoEngine.GL"), gl);
}

// The two large settings classes are checked by count alone, so a call added to either means
// raising its number here. The odd 37 shows that not every quality settings call belongs to a
// getter and setter pair.
TEST(RenderingBindings, TheSettingsAndSpriteClassesRegisterTheirCalls)
{
    EXPECT_EQ(BindingCallNames(kQualitySettingsBindings, "TamsoEngine.QualitySettings").size(), 37U);
    EXPECT_EQ(BindingCallNames(kRenderSettingsBindings, "TamsoEngine.RenderSettings").size(), 22U);
    // LightmapSettings and LightProbes are registered in the table of the render settings, so
    // three classes are read from kRenderSettingsBindings.
    EXPECT_EQ(BindingCallNames(kRenderSettingsBindings, "TamsoEngine.LightmapSettings"),
              (std::vector<std::string>{"get_lightmaps", "set_lightmaps", "get_lightmapsMode", "set_lightmapsMode",
                                        "get_bakedColorSpace", "set_bakedColorSpace", "get_lightProbes", "set_lightProbes"}));
    // Only the coefficients can be written; the positions and both counts have no setter.
    EXPECT_EQ(BindingCallNames(kRenderSettingsBindings, "TamsoEngine.LightProbes"),
              (std::vector<std::string>{"INTERNAL_CALL_GetInterpolatedLightProbe", "get_positions", "get_coefficients",
                                        "set_coefficients", "get_count", "get_cellCount"}));
    // Apart from the call that creates a sprite, all of these read, so the list holds no setter.
    // Changing a sprite's colour goes through the SpriteRenderer, checked next.
    EXPECT_EQ(BindingCallNames(kSpriteBindings, "TamsoEngine.Sprite"),
              (std::vector<std::string>{"INTERNAL_CALL_Create", "get_bounds", "get_rect", "get_texture", "get_textureRect",
                                        "Internal_GetTextureRectOffset", "get_packed", "get_packingMode",
                                        "get_packingRotation"}));
    EXPECT_EQ(BindingCallNames(kSpriteBindings, "TamsoEngine.SpriteRenderer"),
              (std::vector<std::string>{"GetSprite_INTERNAL", "SetSprite_INTERNAL", "INTERNAL_get_color",
                                        "INTERNAL_set_color"}));
}
// Covers six script classes from four tables. Most are compared by name; GUIText is checked by its
// count of 24.
TEST(RenderingBindings, TheTextMeshFontAndScreenGUIClassesRegisterTheirCalls)
{
    // The expected list is built in the order of registration: each of the eleven names gives its
    // getter and then its setter, so "text" becomes get_text and set_text. That makes 22 names,
    // and the two colour calls bring them to 24.
    std::vector<std::string> textMesh;
    for (const char* name : {"text", "font", "fontSize", "fontStyle", "offsetZ", "alignment", "anchor", "characterSize",
                             "lineSpacing", "tabSize", "richText"})
    {
        // One operand has to be a std::string, since two C strings cannot be joined with +.
        textMesh.push_back(std::string("get_") + name);
        textMesh.push_back(std::string("set_") + name);
    }
    // The colour is added after the loop because its calls start with INTERNAL_, which the loop
    // does not produce, and because they come last in the table.
    textMesh.insert(textMesh.end(), {"INTERNAL_get_color", "INTERNAL_set_color"});
    EXPECT_EQ(BindingCallNames(kTextMeshBindings, "TamsoEngine.TextMesh"), textMesh);
    // get_characterInfo and GetCharacterInfo are two separate calls: one is half of a property,
    // the other stands alone. The comparison is case-sensitive and needs both.
    EXPECT_EQ(BindingCallNames(kFontBindings, "TamsoEngine.Font"),
              (std::vector<std::string>{"Internal_CreateFont", "get_material", "set_material", "HasCharacter", "get_fontNames",
                                        "set_fontNames", "get_characterInfo", "set_characterInfo",
                                        "RequestCharactersInTexture", "GetCharacterInfo"}));
    // GUIElement, GUITexture and GUIText are all registered in the table named after the texture.
    EXPECT_EQ(BindingCallNames(kGUITextureBindings, "TamsoEngine.GUIElement"),
              (std::vector<std::string>{"INTERNAL_CALL_HitTest", "GetScreenRect"}));
    EXPECT_EQ(BindingCallNames(kGUITextureBindings, "TamsoEngine.GUITexture"),
              (std::vector<std::string>{"INTERNAL_get_color", "INTERNAL_set_color", "get_texture", "set_texture",
                                        "INTERNAL_get_pixelInset", "INTERNAL_set_pixelInset", "get_border", "set_border"}));
    EXPECT_EQ(BindingCallNames(kGUITextureBindings, "TamsoEngine.GUIText").size(), 24U);
    // The skinned renderer is found in the mesh filter's table, not in the one checked for
    // Renderer above. It has six properties in pairs, then BakeMesh and the two blend shape weight
    // calls, 15 names in all.
    EXPECT_EQ(BindingCallNames(kMeshFilterBindings, "TamsoEngine.SkinnedMeshRenderer"),
              (std::vector<std::string>{"get_bones", "set_bones", "get_rootBone", "set_rootBone", "get_quality", "set_quality",
                                        "get_sharedMesh", "set_sharedMesh", "get_updateWhenOffscreen",
                                        "set_updateWhenOffscreen", "INTERNAL_get_localBounds", "INTERNAL_set_localBounds",
                                        "BakeMesh", "GetBlendShapeWeight", "SetBlendShapeWeight"}));
}
}
