#include <gtest/gtest.h>

#include "Classes/Display/DisplayManager.h"
#include "Classes/Base/FrameState.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "FakeAppServices.h"
#include "LogCapture.h"
#include "Platform/Display/GLLayer.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The main display on Mesa with its GLES2 device, whose present reaches the application layer.
class MainPresent : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        ScreenList::ResetWithMainScreen(320, 480, 2);
        DisplayManager::Initialize();
        m_Main = DisplayManager::Instance().GetMainDisplay();
        m_Main->CreateView(true, false);
        SetScreenManagerIPhone(&m_Screen);
        LogCapture quiet;
        m_Device.reset(static_cast<GfxDeviceGLES20*>(CreatePlatformGfxDevice()));
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device.get());
        InitGLES();
    }
    void TearDown() override
    {
        SetMainPresentSuppressed(false);
        SetAppResigned(false);
        DisplayManager::Release();
        Seams::Set<IMainDisplaySurface>(nullptr);
        SetGfxDevice(nullptr);
        m_Device.reset();
        SetScreenManagerIPhone(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    int Presents() const { return m_Main->GetView()->GetGLLayer()->GetPresentCount(); }
    // A frame that clears the screen, then the device's present.
    void DrawAndPresent()
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
        m_Device->PresentFrame();
    }

    FakeAppServices m_Services;
    ScreenManagerIPhone m_Screen;
    DisplayConnection* m_Main = nullptr;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(MainPresent, TheDevicesPresentShowsTheMainDisplayUnlessSuppressedOrResigned)
{
    DrawAndPresent();
    EXPECT_EQ(Presents(), 1);
    SetMainPresentSuppressed(true);
    DrawAndPresent();
    EXPECT_EQ(Presents(), 1);
    SetMainPresentSuppressed(false);
    SetAppResigned(true);
    DrawAndPresent();
    EXPECT_EQ(Presents(), 1);
    SetAppResigned(false);
    DrawAndPresent();
    EXPECT_EQ(Presents(), 2);
}

// What reaches the window system through the main display's layer: every copy into the back
// buffer and every show of it (the EGL work of a present), passed on to the layer's own presenter.
class CountingDrawablePresenter final : public DrawablePresenter
{
public:
    explicit CountingDrawablePresenter(DrawablePresenter* next) : m_Next(next) {}
    bool CopyToBackBuffer(const PresentedFramebuffer& frame, PresentedFramebuffer& backBuffer) override
    {
        ++calls;
        return m_Next != nullptr && m_Next->CopyToBackBuffer(frame, backBuffer);
    }
    void ShowBackBuffer() override
    {
        ++calls;
        if (m_Next != nullptr)
            m_Next->ShowBackBuffer();
    }
    int calls = 0;

private:
    DrawablePresenter* m_Next;
};

// The device hands every frame to its presenter; one that drew nothing (its cameras drew nothing)
// makes no present of the main display and no call into the window system, counted at the
// layer's presenter, while a drawn one makes both.
TEST_F(MainPresent, AFrameThatDrewNothingMakesNoPresentAndNoWindowSystemCall)
{
    GLLayer& layer = *m_Main->GetView()->GetGLLayer();
    DrawablePresenter* const original = layer.GetPresenter();
    CountingDrawablePresenter counting(original);
    layer.SetPresenter(&counting);
    DrawAndPresent();
    const int drawnCalls = counting.calls;
    EXPECT_GT(drawnCalls, 0);
    EXPECT_EQ(Presents(), 1);
    for (int frame = 0; frame < 3; ++frame)
        m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 1);
    EXPECT_EQ(counting.calls, drawnCalls);
    DrawAndPresent();
    EXPECT_EQ(Presents(), 2);
    EXPECT_EQ(counting.calls, 2 * drawnCalls);
    layer.SetPresenter(original);
}

// A frame whose cameras drew nothing leaves the last picture on the screen; a frame sink waiting
// for a frame still gets one.
TEST_F(MainPresent, AFrameThatDrewNothingIsPresentedOnlyToAWaitingSink)
{
    DrawAndPresent();
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 1);

    class WaitingSink : public FrameSink
    {
    public:
        bool WantsFrame() const override { return frames == 0; }
        void ReceiveFrame(const DrawableFrame&) override { ++frames; }
        int frames = 0;
    } sink;
    GLLayer& layer = *m_Main->GetView()->GetGLLayer();
    layer.AddFrameSink(&sink);
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 2);
    EXPECT_EQ(sink.frames, 1);
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 2);
    layer.RemoveFrameSink(&sink);
}
}
