/*
 * Checks a camera's frame from the outside: the tests build cameras, quads, filters and flares
 * with the fixture's helpers, run a render, a setup or a load, and then look at what came out as
 * messages, filter calls, built-in shader values, log text or pixels. Two file-level logs collect
 * what the callbacks see, and the fixture's SetUp empties them before each test. Tests that need a
 * time or quality manager put it in the manager context themselves and empty the slot before they
 * delete it. The probe class has to be registered at startup, before a test adds one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CameraRenderFixture.h"
#include "LogCapture.h"
#include "Runtime/Camera/Render/CameraRender.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Camera/Effects/LensFlare.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// File-level because the recording callback is a static function with no pointer to the running
// test.
std::vector<std::string> s_Messages;

// Records the camera messages its game object gets.
class CameraMessageProbe : public Tamso::Component
{
public:
    // Borrows an existing engine class ID, so producing an object of that ID in this program
    // yields the probe.
    static constexpr int kClassID = ClassID(ParticleAnimator);
    CameraMessageProbe(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }

    // Only these two messages are subscribed to, so an expected list holds just them, whatever
    // else the camera sends to its game object.
    static void InitializeClass()
    {
        RegisterMessageCallback(kClassID, kOnPreRender, &Record);
        RegisterMessageCallback(kClassID, kOnPostRender, &Record);
    }

private:
    static void Record(Object*, int messageID, MessageData&)
    {
        // The name is stored instead of the number, so tests compare with plain strings and a
        // failure can be read directly.
        s_Messages.push_back(GetMessageHandler().GetMessageName(messageID));
    }
};

std::vector<std::string> s_Filtered;

// Takes the place of an image effect's callback. It ignores its other two arguments and draws
// nothing; it only notes which game object holds the filter's component, which is enough to tell
// whether and for whom a filter ran.
void RecordFilter(Object* component, Object*, Object*)
{
    s_Filtered.push_back(static_cast<Tamso::Component*>(component)->GetGameObject()->GetName());
}

// Reads what the current device holds at this moment, so the camera must have gone through
// SetupRender or Render first.
Vector4f Vector(int index)
{
    return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
}

int VectorIndex(const char* name)
{
    // A name that is not found is reported with its spelling, because the index alone would not
    // tell which lookup failed.
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    return index;
}

class CameraFrame : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first, since it brings up the managers that cameras use. The logs
        // outlive a single test and would otherwise carry entries over from the one before.
        CameraRenderFixture::SetUp();
        s_Messages.clear();
        s_Filtered.clear();
    }
};

// Carries the camera and its cull results into the quad's callback through the untyped user
// pointer, as the lambda itself captures nothing.
struct RenderAgain
{
    Camera* camera;
    CullResults* results;
};

// The quad calls Render on its own camera in the middle of that camera's frame. If the nested call
// got through, the quad would draw and call Render again without end, so one entry in the draw log
// and one warning show that it was refused at once.
TEST_F(CameraFrame, ACameraRenderingAlreadyRefusesToRenderAgainWithTheWarning)
{
    Camera& camera = MakeCamera();
    Shader& shader = MakeShader(ColorShader("Red"));
    CullResults results;
    QuadRenderer& quad = AddQuad(results, "quad", {&MakeMaterial(shader, 1, 0, 0)});
    RenderAgain again{&camera, &results};
    quad.user = &again;
    quad.onRender = [](QuadRenderer& renderer) {
        const RenderAgain& nested = *static_cast<RenderAgain*>(renderer.user);
        nested.camera->Render(*nested.results, kRenderFlagSetTargetAndViewport);
    };
    LogCapture capture;
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad"}));
    EXPECT_EQ(capture.Count("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                            "(Camear.CopyFrom) if you wish to do this."),
              1);
    // The refused call must not leave the camera marked as rendering, or the next frame would be
    // refused too.
    EXPECT_FALSE(camera.IsCurrentlyRendering());
    // The frame is over: the camera renders again.
    quad.onRender = nullptr;
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    // The draw log is not emptied between the frames: one entry comes from the first and one from
    // this.
    EXPECT_EQ(drawn.size(), 2u);
}

// The first render is the baseline with both messages and the filter; the second adds the
// replacement flags and must lose the messages alone. The probe sits on the camera's game object
// and the filter's component on another, so the recorded name is that of the component's holder,
// not the camera's.
TEST_F(CameraFrame, ReplacementRenderingSendsNoMessagesButRunsTheImageFilters)
{
    Camera& camera = MakeCamera();
    AddComponentOfClass(*camera.GetGameObject(), CameraMessageProbe::kClassID);
    Tamso::GameObject& effect = MakeGameObject("Effect");
    camera.AddImageFilter({&AddComponentOfClass(effect, ClassID(Transform)), &RecordFilter, false, false});
    CullResults results;
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    EXPECT_EQ(s_Messages, (std::vector<std::string>{"OnPreRender", "OnPostRender"}));
    EXPECT_EQ(s_Filtered, (std::vector<std::string>{"Effect"}));

    // Without this the entries of the first render would still be there and hide what the second
    // one did.
    s_Messages.clear();
    s_Filtered.clear();
    camera.Render(results, kRenderFlagSetTargetAndViewport | kRenderFlagExplicit | kRenderFlagReplacementShader);
    EXPECT_TRUE(s_Messages.empty());
    EXPECT_EQ(s_Filtered, (std::vector<std::string>{"Effect"}));
}

// Both renders are asked for by a direct call on the same disabled camera; the explicit flag is
// the one difference, so it alone decides whether the filter runs.
TEST_F(CameraFrame, ADisabledCameraRunsItsFiltersOnlyWhenRenderedExplicitly)
{
    Camera& camera = MakeCamera();
    Tamso::GameObject& effect = MakeGameObject("Effect");
    camera.AddImageFilter({&AddComponentOfClass(effect, ClassID(Transform)), &RecordFilter, false, false});
    camera.SetEnabled(false);
    CullResults results;
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    EXPECT_TRUE(s_Filtered.empty());
    camera.Render(results, kRenderFlagSetTargetAndViewport | kRenderFlagExplicit);
    EXPECT_EQ(s_Filtered, (std::vector<std::string>{"Effect"}));
}

// Adds and removes the filter through the interface that scripts reach by way of the seam, then
// looks in the camera's own render loop to see that the call arrived there.
TEST_F(CameraFrame, ScriptHooksReachTheCamerasImageFilters)
{
    Camera& camera = MakeCamera();
    Tamso::Component& component = AddComponentOfClass(MakeGameObject("Effect"), ClassID(Transform));
    IScriptImageFilters* const filters = Seams::Get<IScriptImageFilters>();
    ASSERT_NE(filters, nullptr);
    // The final true puts the filter in the opaque list. The other tests pass false there, and
    // their filters land in the final list.
    filters->AddImageFilter(camera, component, &RecordFilter, false, true);
    ASSERT_EQ(camera.GetRenderLoop().imageFilters.GetOpaqueFilters().size(), 1u);
    EXPECT_EQ(camera.GetRenderLoop().imageFilters.GetOpaqueFilters()[0].component, &component);
    // Removal names the filter by component and callback; the two flags are not needed.
    filters->RemoveImageFilter(camera, component, &RecordFilter);
    EXPECT_FALSE(camera.GetRenderLoop().imageFilters.HasFilters());
}

// The filters are added second first, the reverse of the order in which their components joined
// the holder. A list that merely kept insertion order would therefore fail.
TEST_F(CameraFrame, FiltersRunInTheOrderOfTheirComponents)
{
    Camera& camera = MakeCamera();
    Tamso::GameObject& holder = MakeGameObject("Holder");
    Tamso::Component& first = AddComponentOfClass(holder, ClassID(Camera));
    Tamso::Component& second = AddComponentOfClass(holder, ClassID(Camera));
    ImageFilters& filters = camera.GetRenderLoop().imageFilters;
    filters.AddImageFilter({&second, &RecordFilter, false, false});
    filters.AddImageFilter({&first, &RecordFilter, false, false});
    ASSERT_EQ(filters.GetFinalFilters().size(), 2u);
    EXPECT_EQ(filters.GetFinalFilters()[0].component, &first);
    EXPECT_EQ(filters.GetFinalFilters()[1].component, &second);
}

// Besides drawing the faces, the call has to borrow the camera's field of view, aspect, path, view
// matrix and target, so the second half checks that each is as it was.
TEST_F(CameraFrame, CubemapRenderingDrawsTheMaskedFacesAndPutsTheCameraBack)
{
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets";
    Camera& camera = MakeCamera();
    AddComponentOfClass(*camera.GetGameObject(), CameraMessageProbe::kClassID);
    // A cube face spans 90 degrees, so 45 makes a missing restore visible.
    camera.SetFov(45.0f);
    camera.SetRenderingPath(kRenderPathForward);
    const float aspect = camera.GetAspect();
    RenderTexture& cube = static_cast<RenderTexture&>(*Object::Produce(ClassID(RenderTexture), 0, kMemBaseObject,
                                                                        kCreateObjectDefault));
    // Reset comes before the size and dimension are set, so that it cannot overwrite them with
    // defaults.
    cube.Reset();
    cube.SetWidth(16);
    cube.SetHeight(16);
    cube.SetDimension(4);
    // Bits above the sixth face are ignored.
    EXPECT_TRUE(camera.RenderToCubemap(&cube, 0x05 | 0x40));
    // 0x05 has bits 0 and 2 set, so two faces are drawn and each brings one pair of messages; bit
    // 6 adds none. The face index left behind is that of the last face drawn, 2.
    EXPECT_EQ(s_Messages, (std::vector<std::string>{"OnPreRender", "OnPostRender", "OnPreRender", "OnPostRender"}));
    EXPECT_EQ(camera.GetCurrentCubeFace(), 2);
    EXPECT_EQ(camera.GetFov(), 45.0f);
    EXPECT_EQ(camera.GetAspect(), aspect);
    EXPECT_TRUE(camera.IsImplicitAspect());
    EXPECT_EQ(camera.GetStoredRenderingPath(), kRenderPathForward);
    EXPECT_TRUE(camera.IsImplicitWorldToCameraMatrix());
    EXPECT_EQ(camera.GetTargetTexture(), nullptr);
    // The cube was produced directly and is not in the fixture's object list, so the test deletes
    // it.
    DeleteObject(&cube);
}

// The GLES2 device on the test's context, answering that it cannot draw now.
class UnreadyDevice : public GfxDeviceGLES20
{
public:
    bool IsReadyToRender() const override { return false; }
};

// The failure path must restore as thoroughly as the successful one. The viewport and world matrix
// get values that no default would match, so a restore that was left out shows up.
TEST_F(CameraFrame, CubemapRenderingOnADeviceThatIsNotReadyPutsEverythingBack)
{
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets";
    Camera& camera = MakeCamera();
    AddComponentOfClass(*camera.GetGameObject(), CameraMessageProbe::kClassID);
    camera.SetFov(45.0f);
    camera.SetRenderingPath(kRenderPathPrePass);
    const float aspect = camera.GetAspect();
    RenderTexture& cube = static_cast<RenderTexture&>(*Object::Produce(ClassID(RenderTexture), 0, kMemBaseObject,
                                                                        kCreateObjectDefault));
    cube.Reset();
    cube.SetWidth(16);
    cube.SetHeight(16);
    cube.SetDimension(4);
    UnreadyDevice unready;
    // The swap precedes the state calls because the viewport and matrix belong to the device
    // object. The state is read back while this device is still current, and the fixture's own
    // device returns before the local one goes out of scope.
    SetGfxDevice(&unready);
    unready.SetViewport(1, 2, 3, 4);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    unready.SetWorldMatrix(world.GetPtr());

    // 0x3F asks for all six faces. None is drawn, so the call returns false and the probe hears
    // nothing.
    EXPECT_FALSE(camera.RenderToCubemap(&cube, 0x3F));
    int viewport[4];
    unready.GetViewport(viewport);
    const Matrix4x4f restoredWorld = unready.GetWorldMatrix();
    SetGfxDevice(device.get());

    EXPECT_TRUE(s_Messages.empty());
    EXPECT_EQ(camera.GetFov(), 45.0f);
    EXPECT_EQ(camera.GetAspect(), aspect);
    EXPECT_TRUE(camera.IsImplicitAspect());
    EXPECT_EQ(camera.GetStoredRenderingPath(), kRenderPathPrePass);
    EXPECT_EQ(camera.GetTargetTexture(), nullptr);
    EXPECT_EQ((std::vector<int>(viewport, viewport + 4)), (std::vector<int>{1, 2, 3, 4}));
    // Row 1 of column 3 is the y part of the translation, set to 2 above.
    EXPECT_FLOAT_EQ(restoredWorld.Get(1, 3), 2.0f);
    DeleteObject(&cube);
}

// RGBA32 also has four 8-bit channels, yet it is refused: the format itself counts, not the size
// of a texel.
TEST_F(CameraFrame, OnlyARGB32AndRGB24CubemapsCanBeRenderedInto)
{
    Camera& camera = MakeCamera();
    Cubemap& cubemap = static_cast<Cubemap&>(*Object::Produce(ClassID(Cubemap), 0, kMemBaseObject, kCreateObjectDefault));
    cubemap.Reset();
    ASSERT_TRUE(cubemap.InitTexture(8, 8, kTexFormatRGBA32, false));
    {
        LogCapture capture;
        EXPECT_FALSE(camera.RenderToCubemapTexture(&cubemap, 0x3F));
        EXPECT_TRUE(capture.Contains("Unsupported cubemap format - needs to be ARGB32 or RGB24"));
    }
    {
        // A fresh capture in its own scope, so the message from the first call cannot satisfy this
        // check. A null cubemap is answered with false and an error.
        LogCapture capture;
        EXPECT_FALSE(camera.RenderToCubemapTexture(nullptr, 0x3F));
        EXPECT_TRUE(capture.Contains("Cubemap is null"));
    }
    DeleteObject(&cubemap);
}

struct DeltaCase
{
    float delta;
    float expected;
};

TEST_F(CameraFrame, TheShaderDeltaTimeIsClampedToAFiveMillisecondToFifthOfASecondRange)
{
    Camera& camera = MakeCamera();
    // One case below the range, one above it and one inside: 0.001 is raised to 0.005, 0.5 is cut
    // to 0.2, and 0.05 passes unchanged.
    for (const DeltaCase c : {DeltaCase{0.001f, 0.005f}, DeltaCase{0.5f, 0.2f}, DeltaCase{0.05f, 0.05f}})
    {
        TimeManager* const time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemManager,
                                                                            kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        // The time manager limits the delta as well. With its limit raised to ten seconds, the
        // half-second frame reaches the camera whole, and the cut to 0.2 is the camera's own.
        time->SetMaximumDeltaTime(10.0f);
        // A capture frame rate fixes the frame time at its inverse, free of the real clock: 0.001
        // becomes 1000 frames a second, 0.5 becomes 2 and 0.05 becomes 20. Rounding keeps a
        // quotient that falls just short of the whole number from losing a frame.
        time->SetCaptureFramerate(static_cast<int>(std::lround(1.0f / c.delta)));
        time->Update();
        time->Update();
        camera.SetupRender(0);
        const Vector4f value = Vector(VectorIndex("tamso_DeltaTime"));
        EXPECT_NEAR(value.x, c.expected, 1e-6f) << c.delta;
        // The second component is the inverse of the clamped delta, not of the raw one: 200 for
        // the shortest case, where the raw delta would give 1000. Such larger values need the
        // wider tolerance.
        EXPECT_NEAR(value.y, 1.0f / c.expected, 1e-3f) << c.delta;
        // The slot is emptied before the deletion, so the context never points at a dead manager.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }
}

TEST_F(CameraFrame, BuiltInValuesDescribeTheCamera)
{
    Camera& camera = MakeCamera(Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    // Half the width makes the camera's rectangle differ from the window, so _ScreenParams shows
    // which one is used. Its last two components are 1 plus the inverse of width and height; the
    // width is size / 2, hence 2 / size.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    camera.SetupRender(0);
    struct Case
    {
        const char* name;
        Vector4f value;
    };
    // Far over near is 200, which makes _ZBufferParams (-199, 200, -1.99, 2). The 0.01 in
    // _ProjectionParams is the inverse of the far distance.
    const float ratio = 100.0f / 0.5f;
    const float size = static_cast<float>(Size());
    // No time manager is installed in this test, and the time is expected to read as zero, whose
    // cosine is 1. The grey of 0.5 is the gamma-space value; the linear one has its own test.
    for (const Case& c : {Case{"_WorldSpaceCameraPos", Vector4f(1.0f, 2.0f, 3.0f, 0.0f)},
                          Case{"_ProjectionParams", Vector4f(1.0f, 0.5f, 100.0f, 0.01f)},
                          Case{"_ScreenParams", Vector4f(size / 2, size, 1.0f + 2.0f / size, 1.0f + 1.0f / size)},
                          Case{"_ZBufferParams", Vector4f(1.0f - ratio, ratio, (1.0f - ratio) / 100.0f, ratio / 100.0f)},
                          Case{"_Time", Vector4f(0.0f, 0.0f, 0.0f, 0.0f)},
                          Case{"_CosTime", Vector4f(1.0f, 1.0f, 1.0f, 1.0f)},
                          Case{"tamso_ColorSpaceGrey", Vector4f(0.5f, 0.5f, 0.5f, 0.5f)}})
    {
        const Vector4f value = Vector(VectorIndex(c.name));
        EXPECT_NEAR(value.x, c.value.x, 1e-4f) << c.name;
        EXPECT_NEAR(value.y, c.value.y, 1e-4f) << c.name;
        EXPECT_NEAR(value.z, c.value.z, 1e-4f) << c.name;
        EXPECT_NEAR(value.w, c.value.w, 1e-4f) << c.name;
    }
    int matrix = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_CameraToWorld", matrix));
    const Matrix4x4f& cameraToWorld = GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(matrix);
    // The last column of the matrix holds the camera's position.
    EXPECT_FLOAT_EQ(cameraToWorld.Get(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(cameraToWorld.Get(2, 3), 3.0f);
}

struct ClearCase
{
    CameraClearFlags flags;
    bool colorCleared;
};

// The camera covers the right half only. The right pixel tells whether the colour was cleared, and
// the left one must stay red whatever the flags are.
TEST_F(CameraFrame, ClearsFollowTheClearFlagsInsideTheCamerasRectangle)
{
    Camera& camera = MakeCamera();
    camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    for (const ClearCase c : {ClearCase{kClearSkybox, true}, ClearCase{kClearSolidColor, true},
                              ClearCase{kClearDepthOnly, false}, ClearCase{kClearNothing, false}})
    {
        camera.SetClearFlags(c.flags);
        // Painted anew for each case; otherwise the background from the solid colour case would
        // still be there when the depth-only case expects red.
        ClearTo(1.0f, 0.0f, 0.0f);
        camera.SetupRender(kRenderFlagSetTargetAndViewport);
        camera.ClearNoSkybox(false);
        const Pixel right = Read(Size() - 2, Size() / 2);
        // The background of 0.2, 0.4, 0.6 times 255 gives 51, 102, 153.
        EXPECT_EQ(Near(right, 51, 102, 153), c.colorCleared) << c.flags;
        EXPECT_TRUE(Near(Read(1, Size() / 2), 255, 0, 0)) << c.flags;
        // A GL clear is bounded by the scissor and not by the viewport, so clearing half the
        // target calls for one, and it must not stay on for later draws.
        EXPECT_FALSE(GetGfxDevice().IsScissorEnabled());
    }
}

TEST_F(CameraFrame, LinearColourSpaceClearsWithTheLinearBackground)
{
    UseLinearColorSpace();
    Camera& camera = MakeCamera();
    camera.SetClearFlags(kClearSolidColor);
    // The three channels take different parts of the sRGB curve: 0.5 the power part, 0.02 the
    // straight part below 0.04045, and 1 the fixed end point.
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.02f, 1.0f, 1.0f));
    camera.SetupRender(kRenderFlagSetTargetAndViewport);
    camera.ClearNoSkybox(false);
    // 0.5 -> 0.214 (55); 0.02 / 12.92 -> 0.0015 (0); 1 stays 1.
    EXPECT_TRUE(Near(Read(), 55, 0, 255)) << testing::PrintToString(Read());
    const Vector4f grey = Vector(VectorIndex("tamso_ColorSpaceGrey"));
    // The sRGB curve at 0.5 is ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.2140.
    EXPECT_NEAR(grey.x, 0.214041f, 1e-6f);
}

// The flares fade (and draw) after the camera's objects, for a camera whose game object has an
// enabled flare layer, unless it renders with a replacement shader.
TEST_F(CameraFrame, ACameraWithAFlareLayerFadesItsFlaresAfterRenderingUnlessReplacing)
{
    TimeManager* const time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, time);
    time->SetMaximumDeltaTime(10.0f);
    time->SetCaptureFramerate(60);
    time->Update();
    time->Update();

    Camera& camera = MakeCamera();
    Camera& plain = MakeCamera();
    AddComponentOfClass(*camera.GetGameObject(), ClassID(FlareLayer));
    // This camera has a flare layer too, disabled below, so the test covers a layer that is
    // switched off and not merely one that is absent.
    FlareLayer& disabled = static_cast<FlareLayer&>(AddComponentOfClass(*plain.GetGameObject(), ClassID(FlareLayer)));
    Tamso::GameObject& source = MakeGameObject("Source", Vector3f(0.0f, 0.0f, 5.0f));
    const LensFlare& flare = static_cast<LensFlare&>(AddComponentOfClass(source, ClassID(LensFlare)));
    // The brightness lookups below go by this handle, so without a valid one they would prove
    // nothing and the test stops here.
    ASSERT_NE(flare.GetHandle(), -1);
    disabled.SetEnabled(false);

    CullResults results;
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    // Fade speed 3 over one sixtieth of a second.
    EXPECT_NEAR(FlareManager::Get().GetCameraBrightness(camera, flare.GetHandle()), 0.05f, 1e-5f);
    // A disabled layer keeps no brightness for its camera.
    plain.Render(results, kRenderFlagSetTargetAndViewport);
    // The -1 stands apart from a brightness of 0, which would be a flare that is known but dark.
    EXPECT_EQ(FlareManager::Get().GetCameraBrightness(plain, flare.GetHandle()), -1.0f);

    Shader& replacement = MakeShader(ColorShader("Replacement"));
    results.replacementShader = &replacement;
    camera.Render(results, kRenderFlagSetTargetAndViewport | kRenderFlagExplicit | kRenderFlagReplacementShader);
    // Still 0.05: the replacement render took no fade step.
    EXPECT_NEAR(FlareManager::Get().GetCameraBrightness(camera, flare.GetHandle()), 0.05f, 1e-5f);
    results.replacementShader = nullptr;
    camera.Render(results, kRenderFlagSetTargetAndViewport);
    // A second step of 0.05 on top of the first. The time manager is not updated between the
    // renders, so each normal render fades by the same sixtieth of a second.
    EXPECT_NEAR(FlareManager::Get().GetCameraBrightness(camera, flare.GetHandle()), 0.1f, 1e-5f);

    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DeleteObject(time);
}
// The flares are added over what the camera drew: a yellow flare quad in the middle of a blue
// object turns it white there, and a camera without a flare layer leaves it blue.
TEST_F(CameraFrame, FlaresAreAddedOverTheCamerasObjects)
{
    TimeManager* const time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, time);
    time->SetMaximumDeltaTime(10.0f);
    time->SetCaptureFramerate(60);
    time->Update();
    time->Update();
    std::ifstream file(std::string(TAMSO_SHADER_ASSETS) + "/Internal-Flare.shader");
    std::stringstream text;
    text << file.rdbuf();
    Shader& flareShader = MakeShader(text.str());
    // The shader is registered by name before the first render, so that it can be found when the
    // flare material is made.
    MakeManager<ScriptMapper>(kScriptMapperSlot).AddShader(&flareShader, flareShader.GetName());

    Texture2D& white = MakeObject<Texture2D>();
    ASSERT_TRUE(white.AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
    // White texels leave the element's own colour unchanged, so the quad is plain yellow.
    const std::vector<ColorRGBA32> texels(16, ColorRGBA32(255, 255, 255, 255));
    white.SetPixels32(0, texels.data(), 16);
    white.Apply(false, false);
    Flare& asset = MakeObject<Flare>();
    asset.SetTexture(&white);
    asset.SetUseFog(false);
    FlareElement element;
    element.m_ImageIndex = 0;
    element.m_Size = 20.0f; // a half-size of 1 at depth 5, a third of the picture's height
    element.m_Zoom = false;
    element.m_UseLightColor = false;
    // Yellow added to the blue object gives (1, 1, 1). Replacing the blue would leave yellow and
    // multiplying would give black, so a white centre proves the addition.
    element.m_Color = ColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f);
    asset.SetElements(&element, 1);

    Camera& camera = MakeCamera();
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    Camera& plain = MakeCamera();
    plain.SetClearFlags(kClearSolidColor);
    plain.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    AddComponentOfClass(*camera.GetGameObject(), ClassID(FlareLayer));
    LensFlare& source = static_cast<LensFlare&>(AddComponentOfClass(MakeGameObject("Source", Vector3f(0.0f, 0.0f, 5.0f)), ClassID(LensFlare)));
    source.SetFadeSpeed(1000.0f); // fully lit after one frame
    source.SetFlare(&asset);

    CullResults results;
    AddQuad(results, "quad", {&MakeMaterial(MakeShader(ColorShader("Blue")), 0, 0, 1)});
    // Both cameras draw to the same target, the one with flares first. The second camera's clear
    // and blue quad cover the white centre again, so blue there means that no flare was added.
    for (Camera* const which : {&camera, &plain})
    {
        SCOPED_TRACE(which == &camera ? "flare layer" : "no flare layer");
        which->Render(results, kRenderFlagSetTargetAndViewport);
        if (which == &camera)
            EXPECT_TRUE(Near(Read(), 255, 255, 255)) << testing::PrintToString(Read());
        else
            EXPECT_TRUE(Near(Read(), 0, 0, 255)) << testing::PrintToString(Read());
        // The corner lies outside the flare and stays blue for both cameras.
        EXPECT_TRUE(Near(Read(1, 1), 0, 0, 255)) << testing::PrintToString(Read(1, 1));
    }

    // The flare material outlives the test's shader.
    DeleteObject(FlareManager::GetMaterial());
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DeleteObject(time);
}
}

// Kept outside the unnamed namespace so that the environment, which declares it by hand, can link
// to it and run it among the class registrations.
void SupplyCameraFrameTestClasses()
{
    RegisterClassImplementation<CameraMessageProbe>(&CameraMessageProbe::InitializeClass);
}

namespace
{
// One row of settings with the warnings they should cause; the label names the row when a check
// fails.
struct HDRWarningCase
{
    const char* what;
    bool hdr;
    int antiAliasing;
    bool hdrFormatSupported;
    bool multisampleWarning;
    bool formatWarning;
};

// An HDR camera says at load why it will draw without HDR buffers; the flag itself stays set.
TEST_F(CameraFrame, AnHDRCameraWarnsAtLoadOfWhatKeepsItFromHDRBuffers)
{
    QualitySettings& quality = *static_cast<QualitySettings*>(
        Object::Produce(ClassID(QualitySettings), 0, kMemManager, kCreateObjectDefault));
    quality.Reset();
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    GraphicsCaps& caps = GetGraphicsCaps();
    const int hdrFormat = GetGfxDevice().GetDefaultHDRRTFormat();
    // The caps are shared by the whole program, so the original answer is kept and put back after
    // the loop.
    const bool hadHDRFormat = caps.supportsRenderTextureFormat[hdrFormat];
    // The two obstacles are judged independently, so the row with both expects both warnings. The
    // last row has both obstacles as well, but with HDR off neither is worth a warning.
    const HDRWarningCase cases[] = {
        {"multisampling in forward", true, 4, true, true, false},
        {"no HDR format", true, 0, false, false, true},
        {"both", true, 2, false, true, true},
        {"nothing in the way", true, 0, true, false, false},
        {"HDR off", false, 4, false, false, false},
    };
    for (const HDRWarningCase& c : cases)
    {
        // Changed in place in the level that is current, since that is the one in effect when the
        // camera loads.
        quality.m_QualitySettings[static_cast<size_t>(quality.m_CurrentQuality)].antiAliasing = c.antiAliasing;
        caps.supportsRenderTextureFormat[hdrFormat] = c.hdrFormatSupported;
        Camera& camera = MakeCamera();
        // Set explicitly because the multisampling warning concerns the forward path.
        camera.SetRenderingPath(kRenderPathForward);
        camera.SetHDR(c.hdr);
        // Started after the setters, so only what the load itself logs is counted.
        LogCapture capture;
        camera.AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(c.multisampleWarning,
                  capture.Contains("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This "
                                   "camera will render without HDR buffers. Disable Antialiasing in the Quality settings "
                                   "if you want to use HDR."))
            << c.what;
        EXPECT_EQ(c.formatWarning, capture.Contains("HDR RenderTexture format is not supported on this platform. This "
                                                     "camera will render without HDR buffers."))
            << c.what;
        EXPECT_EQ(c.hdr, camera.GetHDR()) << c.what;
        // The wish and the outcome are separate: GetHDR returns the flag as set, while GetUsesHDR
        // also needs both obstacles gone, which holds only in the fourth row.
        EXPECT_EQ(c.hdr && !c.multisampleWarning && !c.formatWarning, camera.GetUsesHDR()) << c.what;
    }
    caps.supportsRenderTextureFormat[hdrFormat] = hadHDRFormat;
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
    DeleteObject(&quality);
}
} // namespace
