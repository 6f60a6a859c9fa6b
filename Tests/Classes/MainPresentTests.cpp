#include <gtest/gtest.h>

#include "Classes/DisplayManager.h"
#include "Classes/FrameDriver.h"
#include "Classes/ScreenManagerIPhone.h"
#include "FakeAppServices.h"
#include "LogCapture.h"
#include "Platform/Display/GLLayer.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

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
        m_Device->SetPresentFrameHook(&PresentFrameHook);
        InitGLES();
    }
    void TearDown() override
    {
        SetMainPresentSuppressed(false);
        SetAppResigned(false);
        DisplayManager::Release();
        SetMainDisplaySurfaceQueries(MainDisplaySurfaceQueries());
        SetGfxDevice(nullptr);
        m_Device.reset();
        SetScreenManagerIPhone(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    int Presents() const { return m_Main->GetView()->GetGLLayer()->GetPresentCount(); }

    FakeAppServices m_Services;
    ScreenManagerIPhone m_Screen;
    DisplayConnection* m_Main = nullptr;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(MainPresent, TheDevicesPresentShowsTheMainDisplayUnlessSuppressedOrResigned)
{
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 1);
    SetMainPresentSuppressed(true);
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 1);
    SetMainPresentSuppressed(false);
    SetAppResigned(true);
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 1);
    SetAppResigned(false);
    m_Device->PresentFrame();
    EXPECT_EQ(Presents(), 2);
}
}
