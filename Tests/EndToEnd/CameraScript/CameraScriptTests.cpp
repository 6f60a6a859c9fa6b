/*
 * Runs tables of script cases inside a player living in this test process, and checks the native
 * side of the camera, light, wind and compute bindings directly. A global environment starts the
 * player before the first test, so the tables find their script assembly loaded. Each table test
 * hands a class and table name to one helper, which steps the script runner over player frames;
 * the fixtures differ in whether a graphics device is set up first. The remaining tests call C++
 * objects without a script. The log and the graphics capabilities are shared by the whole process,
 * so a test that counts or searches messages clears the log first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/CameraProbeBindings.h"
#include "Bindings/EngineBindings.h"
#include "Bindings/AllInternalCalls.h"
#include "Classes/App/InternalCalls.h"
#include "CameraProbeBodies.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/NextPointer.h"
#include "Support/PlayerTestStartup.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Bindings/Graphics/Shaders/ComputeBufferCalls.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/CaseTables.h"
#include "Support/FrameCaseTables.h"
#include "Support/PlayerDeviceFixture.h"
#include "Support/ScriptCalls.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// One limit passed for every table, with or without a device; a table that needs more frames needs
// this raised for all.
const int kMostFrames = 200;
const int kCasesAssembly = MonoManager::kFirstScriptAssembly;

// Passed to StartPlayer as a callback rather than called here, so the player's start decides when
// it runs. Mono binds an internal call by its registered name, so a script method without its
// entry fails when it is called.
void RegisterCalls()
{
    RegisterAllInternalCalls();
    RegisterCameraProbeBindings();
}

// A screen of the phone's size, as the application layer would hand it over.
class PhoneScreen : public ScreenManager
{
public:
    // Portrait, 640 wide by 1136 high; script cases that depend on the aspect or on pixel
    // positions see these numbers.
    PhoneScreen() { SetScreenSize(640.0f, 1136.0f); }
    int GetSleepTimeout() const override { return m_SleepTimeout; }
    // Only -1 is kept as given; any other value becomes 15. Setting 60 reads back as 15, and so
    // does setting 0.
    void SetSleepTimeout(int timeout) override { m_SleepTimeout = timeout == -1 ? -1 : 15; }

private:
    int m_SleepTimeout = 15;
};

// The player in this process on the bundle of empty levels, with the preferences in a folder of
// the test's own.
class CameraScriptEnvironment : public testing::Environment
{
public:
    // The order matters: the preferences folder must be in the environment before the player
    // starts, and the classes are registered before it loads objects of them.
    void SetUp() override
    {
        // Made here and not in the constructor, which runs during static initialization, even when
        // no test is going to run.
        m_Home.emplace();
        // The last argument replaces a value inherited from the shell, so a developer's own
        // preferences are not the ones used. setenv copies the string.
        setenv("XDG_DATA_HOME", m_Home->Path().c_str(), 1);
        RunInitializeCallbacks();
        RegisterScriptClasses();
        // Scripts make textures of every kind.
        RegisterTextureAndLightmapClasses();
        // A failed start returns from SetUp at once, leaving the screen below uninstalled, and
        // googletest then runs none of the tests.
        ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_CAMERA_SCRIPT_APP, &RegisterCalls));
        // Installed once the player has started. The environment keeps no pointer to the screen,
        // so nothing here deletes it.
        Seams::Set<ScreenManager>(new PhoneScreen);
    }

private:
    // Empty until SetUp; afterwards the folder object lives as long as the environment, beyond the
    // last test.
    std::optional<TemporaryFolder> m_Home;
};

// Registered during static initialization, which is before the tests are run. Googletest takes
// ownership of the environment and deletes it, so it must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraScriptEnvironment);

MonoClass* RunnerClass()
{
    // Looked up on each call and not kept in a global, because the script image exists only after
    // the player has started. Mono returns null when the image has no class of this name.
    return mono_class_from_name(GetMonoManager().GetScriptImage(kCasesAssembly), "TamsoTests", "CameraCaseRunner");
}

// Each table starts in the empty level Boot and runs as a coroutine over frames of the player; the
// pointer the table set is handed to the input manager before each frame.
class CameraScriptTable : public testing::TestWithParam<TestSupport::CaseTableName>
{
};

// Runs one table of cases as a coroutine over frames of the player, from the empty level Boot;
// the pointer the table set is handed to the input manager before each frame.
void RunCaseTable(const TestSupport::CaseTableName& table)
{
    // A fatal failure in here leaves only this helper, not the test that called it. The callers
    // have nothing after the call, so no step runs on from a failed table.
    TestSupport::RunFrameCaseTable(RunnerClass(), table, &TestSupport::ApplyNextPointer, kMostFrames);
}

TEST_P(CameraScriptTable, EveryCaseHoldsOverPlayerFrames)
{
    RunCaseTable(GetParam());
}

// Each pair becomes one test with its own name, so a failure points at its table. A class may be
// split between the suites: the ComputeBufferCases tables here do without the device fixture,
// while its ShaderBuffers table is in the device suite.
INSTANTIATE_TEST_SUITE_P(
    CameraScript, CameraScriptTable,
    testing::Values(TestSupport::CaseTableName{"MouseEventCases", "Hover"}, TestSupport::CaseTableName{"MouseEventCases", "Click"},
                    TestSupport::CaseTableName{"MouseEventCases", "Drag"}, TestSupport::CaseTableName{"MouseEventCases", "Destroyed"},
                    TestSupport::CaseTableName{"MouseEventCases", "MouseUsed"},
                    TestSupport::CaseTableName{"MouseEventCases", "CameraOrder"},
                    TestSupport::CaseTableName{"MouseEventCases", "Masks"},
                    TestSupport::CaseTableName{"MouseEventCases", "Edges"},
                    TestSupport::CaseTableName{"CameraCases", "Aspect"}, TestSupport::CaseTableName{"CameraCases", "Order"},
                    TestSupport::CaseTableName{"CameraCases", "Main"},
                    TestSupport::CaseTableName{"CameraCases", "LayerCullDistances"},
                    TestSupport::CaseTableName{"CameraCases", "Conversions"}, TestSupport::CaseTableName{"CameraCases", "Paths"},
                    TestSupport::CaseTableName{"CameraCases", "Refusals"}, TestSupport::CaseTableName{"CameraCases", "Current"},
                    TestSupport::CaseTableName{"ComputeBufferCases", "Lifetime"},
                    TestSupport::CaseTableName{"ComputeBufferCases", "Elements"},
                    TestSupport::CaseTableName{"ComputeBufferCases", "Collected"},
                    TestSupport::CaseTableName{"ComputeShaderCases", "Kernels"},
                    TestSupport::CaseTableName{"ComputeShaderCases", "Values"},
                    TestSupport::CaseTableName{"ComputeShaderCases", "Bindings"},
                    TestSupport::CaseTableName{"ComputeShaderCases", "Dispatches"},
                    TestSupport::CaseTableName{"WindZoneCases", "Settings"}),
    TestSupport::CaseTableTestName);

// The tables of lights, textures, render textures and materials, whose textures need a device: on a
// real one made current for them.
class CameraScriptDeviceTable : public PlayerDeviceFixture, public testing::WithParamInterface<TestSupport::CaseTableName>
{
};

// The parameter comes through WithParamInterface because the device fixture already is a test
// class; TestWithParam would add a second testing::Test base.
TEST_P(CameraScriptDeviceTable, EveryCaseHoldsOverPlayerFrames)
{
    RunCaseTable(GetParam());
}

// A table belongs in this list, not the one above, as soon as one of its cases needs the device.
INSTANTIATE_TEST_SUITE_P(
    CameraScriptDevice, CameraScriptDeviceTable,
    testing::Values(TestSupport::CaseTableName{"LightCases", "Clamps"}, TestSupport::CaseTableName{"LightCases", "Cookies"},
                    TestSupport::CaseTableName{"LightCases", "Queries"}, TestSupport::CaseTableName{"CameraCases", "Aliases"},
                    TestSupport::CaseTableName{"TextureCases", "Creation"}, TestSupport::CaseTableName{"TextureCases", "Pixels"},
                    TestSupport::CaseTableName{"TextureCases", "Blocks"}, TestSupport::CaseTableName{"TextureCases", "Readable"},
                    TestSupport::CaseTableName{"TextureCases", "RawData"}, TestSupport::CaseTableName{"TextureCases", "Encoding"},
                    TestSupport::CaseTableName{"TextureCases", "Packing"}, TestSupport::CaseTableName{"TextureCases", "ScreenReads"},
                    TestSupport::CaseTableName{"TextureCases", "CubesAndVolumes"},
                    TestSupport::CaseTableName{"RenderTextureCases", "Pool"},
                    TestSupport::CaseTableName{"RenderTextureCases", "ColourSpaces"},
                    TestSupport::CaseTableName{"RenderTextureCases", "Settings"},
                    TestSupport::CaseTableName{"RenderTextureCases", "Limits"},
                    TestSupport::CaseTableName{"RenderTextureCases", "Active"},
                    TestSupport::CaseTableName{"MaterialCases", "Properties"}, TestSupport::CaseTableName{"MaterialCases", "Passes"},
                    TestSupport::CaseTableName{"MaterialCases", "Keywords"},
                    TestSupport::CaseTableName{"ComputeBufferCases", "ShaderBuffers"}),
    TestSupport::CaseTableTestName);

using TestSupport::BindingCallNames;

// Scripts declare these calls by name, in the order of the classes' members.
TEST(CameraBindings, TheCameraClassRegistersItsCallsInOrder)
{
    // The vectors are compared whole, so spelling, order and length all count. A call added to the
    // class must be added here at the same position.
    const std::vector<std::string> expected = {
        "get_fieldOfView", "set_fieldOfView", "get_nearClipPlane", "set_nearClipPlane", "get_farClipPlane", "set_farClipPlane",
        "get_orthographicSize", "set_orthographicSize", "get_orthographic", "set_orthographic", "get_aspect", "set_aspect",
        "get_depth", "set_depth", "get_renderingPath", "set_renderingPath", "get_transparencySortMode",
        "set_transparencySortMode", "get_hdr", "set_hdr", "get_cullingMask", "set_cullingMask", "get_eventMask",
        "set_eventMask", "get_clearFlags", "set_clearFlags", "INTERNAL_get_backgroundColor", "INTERNAL_set_backgroundColor",
        "INTERNAL_get_rect", "INTERNAL_set_rect", "INTERNAL_get_pixelRect", "INTERNAL_set_pixelRect", "get_pixelWidth",
        "get_pixelHeight", "get_targetTexture", "set_targetTexture", "get_useOcclusionCulling", "set_useOcclusionCulling",
        "get_layerCullSpherical", "set_layerCullSpherical", "get_depthTextureMode", "set_depthTextureMode",
        "get_clearStencilAfterLightingPass", "set_clearStencilAfterLightingPass", "get_layerCullDistances",
        "set_layerCullDistances", "get_actualRenderingPath", "INTERNAL_get_velocity", "INTERNAL_get_worldToCameraMatrix",
        "INTERNAL_set_worldToCameraMatrix", "INTERNAL_CALL_ResetWorldToCameraMatrix", "INTERNAL_get_cameraToWorldMatrix",
        "INTERNAL_get_projectionMatrix", "INTERNAL_set_projectionMatrix", "INTERNAL_CALL_ResetProjectionMatrix",
        "INTERNAL_CALL_ResetAspect", "INTERNAL_CALL_WorldToScreenPoint", "INTERNAL_CALL_WorldToViewportPoint",
        "INTERNAL_CALL_ScreenToWorldPoint", "INTERNAL_CALL_ViewportToWorldPoint", "INTERNAL_CALL_ScreenToViewportPoint",
        "INTERNAL_CALL_ViewportToScreenPoint", "INTERNAL_CALL_ScreenPointToRay", "INTERNAL_CALL_ViewportPointToRay", "Render",
        "RenderWithShader", "RenderDontRestore", "SetReplacementShader", "INTERNAL_CALL_ResetReplacementShader", "DoClear",
        "SetupCurrent", "Internal_RenderToCubemapRT", "Internal_RenderToCubemapTexture", "SetTargetBuffersImpl",
        "SetTargetBuffersMRTImpl", "CopyFrom", "IsFiltered", "get_main", "get_current", "get_allCameras", "GetScreenWidth",
        "GetScreenHeight"};
    // Guards the list itself: a forgotten comma makes the compiler join two neighbouring names
    // into one string, giving 81 entries.
    EXPECT_EQ(expected.size(), 82U);
    EXPECT_EQ(BindingCallNames(kCameraBindings, "TamsoEngine.Camera"), expected);
}

TEST(CameraBindings, TheLightClassRegistersItsCallsInOrder)
{
    const std::vector<std::string> expected = {
        "get_type", "set_type", "INTERNAL_get_color", "INTERNAL_set_color", "get_intensity", "set_intensity", "get_range",
        "set_range", "get_spotAngle", "set_spotAngle", "get_cookieSize", "set_cookieSize", "get_cookie", "set_cookie",
        "get_flare", "set_flare", "get_shadows", "set_shadows", "get_shadowStrength", "set_shadowStrength", "get_shadowBias",
        "set_shadowBias", "get_shadowSoftness", "set_shadowSoftness", "get_shadowSoftnessFade", "set_shadowSoftnessFade",
        "get_renderMode", "set_renderMode", "get_alreadyLightmapped", "set_alreadyLightmapped", "get_cullingMask",
        "set_cullingMask", "get_pixelLightCount", "set_pixelLightCount", "GetLights"};
    // Seventeen properties with a getter and a setter make 34, and GetLights is the last.
    EXPECT_EQ(expected.size(), 35U);
    EXPECT_EQ(BindingCallNames(kLightBindings, "TamsoEngine.Light"), expected);
}

TEST(CameraBindings, TheWindZoneAndComputeShaderClassesRegisterTheirCalls)
{
    // Six properties, each getter directly followed by its setter.
    const std::vector<std::string> wind = {"get_mode", "set_mode", "get_radius", "set_radius", "get_windMain", "set_windMain",
                                           "get_windTurbulence", "set_windTurbulence", "get_windPulseMagnitude",
                                           "set_windPulseMagnitude", "get_windPulseFrequency", "set_windPulseFrequency"};
    EXPECT_EQ(BindingCallNames(kWindZoneBindings, "TamsoEngine.WindZone"), wind);
    const std::vector<std::string> compute = {"FindKernel", "SetFloat", "SetInt", "INTERNAL_CALL_SetVector", "Internal_SetFloats",
                                              "Internal_SetInts", "SetTexture", "SetBuffer", "Dispatch"};
    EXPECT_EQ(BindingCallNames(kComputeShaderBindings, "TamsoEngine.ComputeShader"), compute);
}

// Two constant buffers share one zeroed block, back to back.
TEST(ComputeShaderDispatch, TheConstantBuffersLieBackToBackInOneZeroedBlock)
{
    // "Globals" takes 16 bytes, so "Extra" starts at 16 and its 32 bytes end the block at 48,
    // which is the 12 zero ints expected below.
    ComputeShader* const shader = NewCameraCaseComputeShader();
    EXPECT_EQ(shader->GetKernelCount(), 2);
    EXPECT_EQ(shader->GetConstantBufferOffset(0), 0U);
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 16U);
    EXPECT_EQ(CameraCaseComputeConstants(shader), std::vector<int>(12, 0));
    DestroyAndDeleteObject(shader);
}

// A real device that claims compute support, as a device with compute would.
class ComputeDevice : public PlayerDeviceFixture
{
protected:
    void SetUp() override
    {
        PlayerDeviceFixture::SetUp();
        // Set after the base fixture's SetUp, so that nothing done there to the capabilities can
        // overwrite it.
        GetGraphicsCaps().hasComputeShaders = true;
    }
};

// The cases that draw, on a real device made current for them.
class CameraScriptDevice : public PlayerDeviceFixture
{
};

TEST_F(CameraScriptDevice, AScriptsCameraClearsTheRenderTextureItMadeToItsBackgroundColour)
{
    // Uses the same runner as the tables, but as a single named test, so the expected drawing
    // result can be read from the test's name.
    RunCaseTable(TestSupport::CaseTableName{"CameraCases", "RenderIntoTexture"});
}

// On a device with compute, a dispatch uses the changed buffers its kernel binds and leaves the
// others changed; an index past the kernels does nothing, not even log.
TEST_F(ComputeDevice, ADispatchCleansOnlyTheBuffersItsKernelBinds)
{
    ComputeShader* const shader = NewCameraCaseComputeShader();
    FastPropertyName speed;
    speed.Init("speed");
    const float value = 3.0f;
    // Both buffers have a "speed", "Globals" at 0 and "Extra" at 16, so this one call changes
    // both: bit 0 and bit 1 make the mask 3.
    shader->SetValueParam(speed, sizeof(value), &value);
    ASSERT_EQ(shader->GetDirtyMask(), 3U);
    ClearCameraCasesLog();
    // The kernels are 0 and 1, so 2 is the first index past them.
    shader->Dispatch(2, 1, 1, 1);
    EXPECT_EQ(shader->GetDirtyMask(), 3U);
    // "CSMain" binds only "Extra", buffer 1: its bit is cleared and the mask goes from 3 to 1.
    shader->Dispatch(0, 4, 4, 1);
    EXPECT_EQ(shader->GetDirtyMask(), 1U);
    // "CSClear" binds both buffers, so the bit left for "Globals" goes too.
    shader->Dispatch(1, 1, 1, 1);
    EXPECT_EQ(shader->GetDirtyMask(), 0U);
    // With the capability off, a dispatch must log the refusal. The count of 0 is taken first, to
    // show that the three dispatches above logged nothing; the next one brings it to 1.
    GetGraphicsCaps().hasComputeShaders = false;
    EXPECT_EQ(CameraCasesLogCount("Platform does not support compute shaders"), 0);
    shader->Dispatch(1, 1, 1, 1);
    EXPECT_EQ(CameraCasesLogCount("Platform does not support compute shaders"), 1);
    DestroyAndDeleteObject(shader);
}

// The stored form: the name, the kernels with their resources and code, then the constant
// buffers with their parameters; read, a shader finds its kernel and lays out its block, and it
// writes back the same bytes.
TEST(ComputeShaderDispatch, AStoredShaderReadsAndWritesBackTheSameBytes)
{
    // Written by hand, field by field, so the test fixes the stored layout independently of the
    // shader's own writer.
    ByteWriter bytes;
    bytes.String("Blur");
    bytes.Int(1).String("CSMain");
    bytes.Int(1).String("Params").Int(0);
    bytes.Int(0);
    bytes.Int(1).Int(3).Int(1);
    bytes.Int(0);
    // The kernel's one output, with bind point 2, which is read back below through
    // GetKernelOutputBindPoint.
    bytes.Int(1).String("Out").Int(2);
    // Three bytes of code after their count. Align then pads them, so that the following count
    // starts on an aligned offset.
    bytes.Int(3).Byte(1).Byte(2).Byte(3).Align();
    bytes.Int(2);
    // The size of 16 puts the second buffer at offset 16; with that buffer's 32 bytes the block is
    // 48.
    bytes.String("Params").Int(16).Int(1).String("radius").Int(0).Int(4).Int(0).Int(1).Int(1);
    bytes.String("Other").Int(32).Int(0);

    ComputeShader* const shader = TAMSO_NEW(ComputeShader, kMemShader)(kMemShader, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    // The count read must equal the whole input: a field skipped or read twice would shift the end
    // even if the values checked below happened to match.
    EXPECT_EQ(ReadObject(*shader, bytes.Bytes()), bytes.Bytes().size());
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_STREQ(shader->GetName(), "Blur");
    EXPECT_EQ(shader->GetKernelCount(), 1);
    FastPropertyName name;
    name.Init("CSMain");
    EXPECT_EQ(shader->FindKernel(name), 0);
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 16U);
    EXPECT_EQ(shader->GetConstantData().size(), 48U);
    EXPECT_EQ(shader->GetKernelOutputBindPoint(0, 0), 2U);
    // Compares padding as well as values, so a writer that leaves out an alignment fails here.
    EXPECT_EQ(WriteObject(*shader), bytes.Bytes());
    DestroyAndDeleteObject(shader);
}

// A shader past the limits gets no runtime data: no kernel is found and nothing is written.
TEST(ComputeShaderDispatch, AShaderOfMoreThanSixteenConstantBuffersHasNoKernels)
{
    // Starts from a shader that already has two kernels, so the zero below also shows that the
    // refused layout does not leave the earlier one in place.
    ComputeShader* const shader = NewCameraCaseComputeShader();
    // One valid kernel is supplied, so finding none afterwards comes from the refusal and not from
    // empty input.
    ComputeShaderVector<ComputeShaderKernel> kernels(1);
    kernels[0].name.Init("CSMain");
    // One more than the limit of 16. Each gets a size, so an accepted layout would have had 17 ×
    // 16 = 272 bytes of constants.
    ComputeShaderVector<ComputeShaderCB> buffers(17);
    for (ComputeShaderCB& buffer : buffers)
        buffer.byteSize = 16;
    ClearCameraCasesLog();
    shader->SetLayout(std::move(kernels), std::move(buffers));
    EXPECT_EQ(shader->GetKernelCount(), 0);
    EXPECT_TRUE(shader->GetConstantData().empty());
    EXPECT_NE(CameraCasesLogText().find("has more than 16 constant buffers"), std::string::npos);
    DestroyAndDeleteObject(shader);
}

// A transfer moves at most count × stride bytes, in whole strides.
TEST(ComputeBufferTransfer, ATransferIsLimitedToTheBufferInWholeStrides)
{
    // Four elements of 8 bytes: 32 in all. A request of 400 is cut to 32, 20 is rounded down to
    // two strides, 16, and 7 does not fill one stride, so nothing moves.
    const ComputeBuffer buffer(4, 8, kComputeBufferDefault);
    EXPECT_EQ(buffer.TransferSize(400), 32U);
    EXPECT_EQ(buffer.TransferSize(32), 32U);
    EXPECT_EQ(buffer.TransferSize(20), 16U);
    EXPECT_EQ(buffer.TransferSize(7), 0U);
    EXPECT_EQ(buffer.TransferSize(0), 0U);
    EXPECT_FALSE(buffer.HasCounter());
    EXPECT_TRUE(ComputeBuffer(1, 4, kComputeBufferAppend).HasCounter());
    EXPECT_TRUE(ComputeBuffer(1, 4, kComputeBufferCounter).HasCounter());
}

// A script's element size never makes a transfer read or write past the array.
TEST(ComputeBufferTransfer, TheArrayBytesNeverExceedWhatTheArrayHolds)
{
    // The element size is the one the script states; the real one is that of the array's own
    // elements. The two may disagree in either direction.
    struct Case
    {
        size_t length;
        int elementSize;
        int realElementSize;
        size_t bytes;
    };
    // Ten elements stated as 16 bytes but really 4 would ask for 160, and are held to the 40 there
    // are. Stated as 4 but really 16, they move only the 40 asked for. A size of zero or below
    // moves nothing; a negative one must be caught before it turns into a huge unsigned count.
    const Case cases[] = {{10, 4, 4, 40}, {10, 16, 4, 40}, {10, 4, 16, 40}, {10, 0, 4, 0}, {10, -8, 4, 0}, {0, 4, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScriptArrayTransferBytes(c.length, c.elementSize, c.realElementSize), c.bytes)
            << c.length << " x " << c.elementSize << " of " << c.realElementSize;
}
}
