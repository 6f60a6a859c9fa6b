/*
 * Drives the display classes on a real GLES2 device with faked application services, from the
 * creation of the main surface through presenting to screens that come and go. The fixture builds
 * the main display, installs the device and the screen manager as globals, and undoes this after
 * each test. Rendering is checked by clearing the surface, presenting it and reading back the PNG
 * written from the frame. The fake services record what the display code reports, such as display
 * lists, camera resets and player steps, and the tests compare these counts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/RenderPluginDelegate.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Display/DisplayCalls.h"
#include "Classes/Display/ScreenshotWriter.h"
#include "FakeAppServices.h"
#include "LogCapture.h"
#include "Platform/Display/Window.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class CountingDelegate : public RenderPluginDelegate
{
public:
    void OnFrameResolved() override { ++resolved; }
    int resolved = 0;
};

// The player's display side on Mesa: a 320 x 480 point main screen at scale 2, its GLES2
// device made by the platform start, the main surface built by InitGLES.
class AppDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept before the device is made and put back in TearDown, so capabilities changed by the
        // device or a test do not reach the next test.
        m_SavedCaps = GetGraphicsCaps();
        ScreenList::ResetWithMainScreen(320, 480, 2);
        DisplayManager::Initialize();
        main = DisplayManager::Instance().GetMainDisplay();
        ASSERT_NE(nullptr, main);
        main->CreateView(true, false);
        SetScreenManagerIPhone(&screen);
        // Captures what is logged for the rest of the set-up, so the device's start does not fill
        // the test output.
        LogCapture quiet;
        device.reset(CreatePlatformGfxDevice());
        ASSERT_NE(nullptr, device);
        // The device has to be the current one before InitGLES builds the main surface with it.
        SetGfxDevice(device.get());
        InitGLES();
    }
    // The displays are released while the device still exists. The global device pointer is
    // cleared before the device is destroyed, and the screen manager pointer before the fixture
    // that holds the object is gone, so neither global is left dangling.
    void TearDown() override
    {
        DisplayManager::Release();
        Seams::Set<IMainDisplaySurface>(nullptr);
        SetGfxDevice(nullptr);
        device.reset();
        SetScreenManagerIPhone(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    void ClearMainTo(float r, float g, float b)
    {
        // The viewport follows the target size, which is what the frame is rendered at. It can be
        // smaller than the system size when a lower resolution was requested.
        BindMainFramebuffer(&main->GetSurface());
        device->SetViewport(0, 0, static_cast<int>(main->GetSurface().targetW),
                            static_cast<int>(main->GetSurface().targetH));
        const float rgba[4] = {r, g, b, 1.0f};
        device->Clear(kGfxClearColor | kGfxClearDepth, rgba, 1.0f, 0);
    }

    // Presents the main display and decodes the PNG written from it.
    void PresentToPNG(ImageBuffer& decoded)
    {
        // Each test runs in a process of its own, side by side with the others: one file each.
        const std::string path = testing::TempDir() + "main-display-" + std::to_string(getpid()) + ".png";
        // Removes a picture left by an earlier run, so a present that writes nothing cannot pass
        // with old pixels.
        std::remove(path.c_str());
        ScreenshotWriter writer;
        GLLayer* const layer = main->GetView()->GetGLLayer();
        // The sink is attached and the request made before the present, since the file is written
        // from the presented frame. The writer is a local object, so it is detached again before
        // the function ends.
        layer->AddFrameSink(&writer);
        writer.Request(path.c_str());
        main->Present();
        layer->RemoveFrameSink(&writer);
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ImageBufferDecodeTarget target(decoded);
        ASSERT_TRUE(DecodePNGIntoImage(target, bytes.data(), bytes.size()));
    }

    static uint32_t RGBAt(const ImageBuffer& image, int x, int y)
    {
        // A pixel is four bytes in the order alpha, red, green, blue. The alpha is left out of the
        // result: the bytes FF 00 00 FF give 0x0000FF, plain blue.
        const uint8_t* argb = image.GetRowPtr(y) + x * 4;
        return uint32_t(argb[1]) << 16 | uint32_t(argb[2]) << 8 | argb[3];
    }

    FakeAppServices services;
    ScreenManagerIPhone screen;
    DisplayConnection* main = nullptr;
    OwnedPtr<GfxDevice, kMemGfxDevice> device;

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(AppDisplayTest, MainSurfaceHasTheScreensPixelSize)
{
    const TamsoRenderingSurface& surface = main->GetSurface();
    // 320 x 480 points at scale 2 make 640 x 960 pixels. Rendering at the full size needs no
    // framebuffer of its own, which is why the target framebuffer is 0.
    EXPECT_EQ(640u, surface.systemW);
    EXPECT_EQ(960u, surface.systemH);
    EXPECT_EQ(0u, surface.targetFB);
    EXPECT_EQ(640, screen.GetWidth());
    EXPECT_TRUE(surface.allowScreenshot);
    EXPECT_EQ(surface.systemFB, GetDefaultFramebufferGLES());
    EXPECT_EQ(Rectf(0, 0, 640, 960), services.GetWindowRect());
}

TEST_F(AppDisplayTest, PresentedFrameIsWrittenAsAPNGOfItsPixels)
{
    ClearMainTo(0.0f, 0.0f, 1.0f);
    ImageBuffer png;
    PresentToPNG(png);
    EXPECT_EQ(640, png.GetWidth());
    EXPECT_EQ(960, png.GetHeight());
    EXPECT_EQ(0x0000FFu, RGBAt(png, 0, 0));
    // The last pixel of the last row; together with the first it shows that the frame reaches both
    // ends of the picture.
    EXPECT_EQ(0x0000FFu, RGBAt(png, 639, 959));
}

TEST_F(AppDisplayTest, LowerResolutionFrameIsStretchedOverTheWholeScreen)
{
    // A change of resolution takes three steps: the request is recorded, the screen manager
    // applies it, and the view then rebuilds its surface. Only after the last does the surface
    // have the new target size.
    RequestMainResolution(320, 480);
    screen.ApplyRequestedResolution();
    main->GetTamsoView()->RecreateGLESSurfaceIfNeeded();
    const TamsoRenderingSurface& surface = main->GetSurface();
    ASSERT_EQ(320u, surface.targetW);
    // A smaller target is drawn into a framebuffer of its own and stretched to the system size
    // when presented, so the system width stays 640.
    ASSERT_NE(0u, surface.targetFB);
    EXPECT_EQ(640u, surface.systemW);

    ClearMainTo(0.0f, 1.0f, 0.0f);
    ImageBuffer png;
    PresentToPNG(png);
    ASSERT_EQ(640, png.GetWidth());
    // All four corners and the middle are read, since a blit that is not scaled would leave part
    // of the 640 x 960 picture uncovered.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 959}, {639, 959}, {320, 480}})
        EXPECT_EQ(0x00FF00u, RGBAt(png, x, y)) << x << "," << y;
    // The blit leaves the render manager's rectangle as it was.
    EXPECT_EQ(Rectf(0, 0, 320, 480), services.GetWindowRect());
}

TEST_F(AppDisplayTest, ExternalScreenJoinsTheListAndRendersAtItsSizeWhenActivated)
{
    Screen& tv = ScreenList::Connect("tv", 400, 300, 1);
    ASSERT_FALSE(services.displayLists.empty());
    EXPECT_EQ(2u, services.displayLists.back().size());
    EXPECT_EQ(&tv, services.displayLists.back()[1]);
    DisplayConnection* const external = DisplayManager::Instance().GetDisplay(&tv);
    ASSERT_NE(nullptr, external);
    EXPECT_EQ(nullptr, external->GetView());

    unsigned width = 0, height = 0;
    // Asking for the size is what activates the display: it had no view just before, and
    // afterwards it has a GL view and a visible window.
    GetDisplaySystemResolution(&tv, &width, &height);
    EXPECT_EQ(400u, width);
    EXPECT_EQ(300u, height);
    EXPECT_NE(nullptr, dynamic_cast<GLView*>(external->GetView()));
    EXPECT_FALSE(external->GetWindow()->IsHidden());
    // With a common share group, textures and buffers made in one context can be used in the
    // other.
    EXPECT_EQ(external->GetSurface().context->GetShareGroup(), main->GetSurface().context->GetShareGroup());
    // Activating another display must not change the default framebuffer, which remains that of
    // the main one.
    EXPECT_EQ(main->GetSurface().systemFB, GetDefaultFramebufferGLES());

    RenderSurfaceHandle color, depth;
    GetDisplayRenderBuffers(&tv, &color, &depth);
    EXPECT_TRUE(color.IsValid());
    EXPECT_EQ(400, ToSurfaceGLES(color)->width);

    // The buffers were fetched before the disconnect, so the test can check that the cameras are
    // reset away from exactly these two handles.
    ScreenList::Disconnect(&tv);
    EXPECT_EQ(1, services.cameraResets);
    EXPECT_EQ(color, services.resetColor);
    EXPECT_EQ(depth, services.resetDepth);
    EXPECT_EQ(1, DisplayManager::Instance().GetDisplayCount());
    EXPECT_EQ(1u, services.displayLists.back().size());
}

TEST_F(AppDisplayTest, ScriptsReadADisplayByItsHandleAndNothingByAnUnknownOne)
{
    Screen& tv = ScreenList::Connect("tv", 400, 300, 1);
    struct Case
    {
        const char* name;
        void* handle;
        int width, height;
    };
    // Its address is a valid pointer that belongs to no screen. It stands for a stale or foreign
    // handle, which has to be looked up and not dereferenced.
    int stranger = 0;
    const Case cases[] = {{"the main display", ScreenList::GetMainScreen(), 640, 960},
                          {"an external one", &tv, 400, 300},
                          {"no display", nullptr, 0, 0},
                          {"an address naming none", &stranger, 0, 0}};
    for (const Case& test : cases)
    {
        // Starting at -1 shows that an unknown handle writes zeros and does not just leave the
        // outputs alone.
        int systemWidth = -1, systemHeight = -1, width = -1, height = -1;
        GetScriptDisplaySystemExtent(test.handle, systemWidth, systemHeight);
        GetScriptDisplayRenderingExtent(test.handle, width, height);
        EXPECT_EQ(systemWidth, test.width) << test.name;
        EXPECT_EQ(systemHeight, test.height) << test.name;
        EXPECT_EQ(width, test.width) << test.name;
        EXPECT_EQ(height, test.height) << test.name;
    }

    // 11 and 12 are the scripts' own instance numbers. The call fills in the buffer pointer and
    // must keep the number as it was.
    ScriptRenderBuffer color{11, nullptr};
    ScriptRenderBuffer depth{12, nullptr};
    GetScriptDisplayRenderingBuffers(&tv, color, depth);
    RenderSurfaceHandle tvColor, tvDepth;
    GetDisplayRenderBuffers(&tv, &tvColor, &tvDepth);
    EXPECT_EQ(color.bufferPtr, tvColor.object);
    EXPECT_EQ(depth.bufferPtr, tvDepth.object);
    EXPECT_NE(color.bufferPtr, nullptr);
    EXPECT_EQ(color.renderTextureInstanceID, 11) << "only the second word is the engine's";
    // The colour buffer still holds the pointer from the previous call, so the null afterwards
    // shows that an unknown handle clears it.
    GetScriptDisplayRenderingBuffers(&stranger, color, depth);
    EXPECT_EQ(color.bufferPtr, nullptr);

    SetScriptDisplayRenderingResolution(&stranger, 10, 10);
    // A negative size is raised to zero for that side alone: -5 x 150 is stored as 0 x 150. The
    // request to the unknown handle just before has no effect on this display.
    SetScriptDisplayRenderingResolution(&tv, -5, 150);
    DisplayConnection* const external = DisplayManager::Instance().GetDisplay(&tv);
    EXPECT_EQ((std::pair<float, float>(0.0f, 150.0f)), external->GetRequestedRenderingSize());
}

TEST_F(AppDisplayTest, ExternalResolutionRequestTakesEffectAfterItsNextPresent)
{
    Screen& tv = ScreenList::Connect("tv", 400, 300, 1);
    SetDisplayRenderingResolution(&tv, 200, 150);
    DisplayConnection* const external = DisplayManager::Instance().GetDisplay(&tv);
    // The request is only recorded here. The surface keeps its 400 pixels until the present has
    // finished with it.
    EXPECT_EQ(400u, external->GetSurface().targetW);
    external->Present();
    EXPECT_EQ(200u, external->GetSurface().targetW);
    EXPECT_EQ(150u, external->GetSurface().targetH);
    EXPECT_EQ((std::pair<float, float>(200.0f, 150.0f)), external->GetRequestedRenderingSize());

    // A request of zero or less goes back to the screen's own size, so 0 x -3 gives 400 x 300
    // after the next present.
    external->RequestRenderingResolution(0.0f, -3.0f);
    external->Present();
    EXPECT_EQ(400u, external->GetSurface().targetW);
    EXPECT_EQ(300u, external->GetSurface().targetH);
}

TEST_F(AppDisplayTest, EachDisplayResolvesOncePerPresent)
{
    CountingDelegate delegate;
    services.renderDelegate = &delegate;
    GLLayer* const mainLayer = main->GetView()->GetGLLayer();
    const int presented = mainLayer->GetPresentCount();
    // With the main display alone there is nothing to present, so neither the delegate's count nor
    // the layer's may move.
    DisplayManager::Instance().PresentAllButMain();
    EXPECT_EQ(0, delegate.resolved);
    EXPECT_EQ(presented, mainLayer->GetPresentCount());

    Screen& tv = ScreenList::Connect("tv", 400, 300, 1);
    ActivateDisplayForRendering(DisplayManager::Instance().GetDisplay(&tv));
    DisplayManager::Instance().PresentAll();
    // One for the main display and one for the external, which was activated first so that it has
    // a surface to present.
    EXPECT_EQ(2, delegate.resolved);
    // The delegate is a local object, so the services must let go of it before the test ends.
    services.renderDelegate = nullptr;
}

TEST_F(AppDisplayTest, DisconnectOfAScreenWithoutAConnectionOnlyUpdatesTheList)
{
    Screen stranger("stranger", 10, 10, 1);
    const size_t lists = services.displayLists.size();
    // The screen never went through the screen list, so the handler is called directly. The
    // display list is still sent out once more, but no camera is reset because no display was
    // removed.
    DisplayManager::Instance().ScreenDidDisconnect(stranger);
    EXPECT_EQ(0, services.cameraResets);
    EXPECT_EQ(lists + 1, services.displayLists.size());
    EXPECT_EQ(1, DisplayManager::Instance().GetDisplayCount());
}

TEST_F(AppDisplayTest, RotationMarksTheViewAndRebuildsTheSurfaceAtTheNewSize)
{
    TamsoView* const view = main->GetTamsoView();
    // Swapping the sides by hand takes the place of a turned device. The layout only marks the
    // view; the rebuild waits for DidRotate, which also steps the player once. The new size is 480
    // x 320 points at scale 2, so 960 x 640 pixels.
    view->SetBounds(Rectf(0, 0, 480, 320));
    view->LayoutSubviews();
    EXPECT_TRUE(view->NeedsRecreate());
    view->WillRotateTo(3);
    EXPECT_EQ(3, screen.GetScreenOrientation());
    view->DidRotate();
    EXPECT_FALSE(view->NeedsRecreate());
    EXPECT_EQ(960u, main->GetSurface().systemW);
    EXPECT_EQ(640u, main->GetSurface().systemH);
    EXPECT_EQ(1, services.playerSteps);
}

// A render delegate that asks for 16-bit colour whenever the main surface is rebuilt.
class SixteenBitDelegate : public RenderPluginDelegate
{
public:
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        // The parameters are changed in place before the surface is built, so the new surface gets
        // this value and not the one from the settings.
        params->use32bitColor = false;
        ++rebuilds;
    }
    int rebuilds = 0;
};

// The surface is built with what the delegate made of the parameters, and that surface stays:
// a surface that differs from the settings only by the delegate's change is not rebuilt (and
// no hidden frame is stepped) at every later frame.
TEST_F(AppDisplayTest, ASurfaceTheRenderDelegateChangedIsBuiltOnceWithItsValues)
{
    TamsoView* const view = main->GetTamsoView();
    // Settles a rebuild that may still be due before the delegate is installed, so that the counts
    // below come only from the changes made in this test.
    view->RecreateGLESSurfaceIfNeeded();
    SixteenBitDelegate delegate;
    services.renderDelegate = &delegate;
    services.engineStarted = true;
    const int steps = services.playerSteps;
    // The changed depth setting is what triggers the rebuild; the delegate then adds its own
    // change of the colour to the same one.
    services.use24bit = false;
    view->RecreateGLESSurfaceIfNeeded();
    EXPECT_FALSE(main->GetSurface().use32bitColor);
    EXPECT_FALSE(main->GetSurface().use24bitDepth);
    for (int frame = 0; frame < 3; ++frame)
        view->RecreateGLESSurfaceIfNeeded();
    // Three more frames have passed without a further rebuild. Comparing the finished surface with
    // the bare settings would find the colour different at each frame and rebuild each time.
    EXPECT_EQ(1, delegate.rebuilds);
    EXPECT_EQ(steps + 1, services.playerSteps);
    // A real change of the settings is still noticed while the delegate's change is in force, so
    // the count goes to 2.
    services.use24bit = true;
    view->RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(2, delegate.rebuilds);
    EXPECT_TRUE(main->GetSurface().use24bitDepth);
    services.renderDelegate = nullptr;
}

TEST_F(AppDisplayTest, SecondInitializeIsReportedAndKeepsTheInstance)
{
    DisplayManager* const first = &DisplayManager::Instance();
    LogCapture capture;
    DisplayManager::Initialize();
    EXPECT_TRUE(capture.Contains("[DisplayManager Initialize] called after creating handler"));
    // The same address means that the second call did not replace the manager, so pointers to its
    // displays remain usable.
    EXPECT_EQ(first, &DisplayManager::Instance());
}
}
