/*
 * Checks the native input services against a real display setup: how touches are measured by view,
 * how recorded events reach the keys, which view owns the multi-touch switch and when orientation
 * notifications run. The fixture creates the main display's view and connects device input before
 * it sets the root view and the touch table. Its destructor removes the pointers to its views, the
 * key handler and the display again, as these are held outside the fixture.
 */
#include <gtest/gtest.h>

#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Input/iPhoneInput.h"
#include "InputTestEnvironment.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/GLView.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The engine view of a 320 x 480 point main screen on 640 x 960 pixels, and a banner view
// along the bottom of a root view of the same size.
class InputServicesTest : public testing::Test
{
protected:
    InputServicesTest()
        : m_Input(kInputManagerSlot), m_Screen(640, 960), m_Root(Rectf(0.0f, 0.0f, 320.0f, 480.0f)),
          m_Banner(Rectf(0.0f, 400.0f, 320.0f, 80.0f))
    {
        // The main screen has to be in the list before the display manager is initialised, and the
        // engine view can be created only after that.
        ScreenList::ResetWithMainScreen(320.0f, 480.0f, 2.0f);
        DisplayManager::Initialize();
        DisplayManager::Instance().GetMainDisplay()->CreateView(true, false);
        m_Root.AddSubview(&m_Banner);
        DeviceInput::Reset();
        ConnectDeviceInput();
        TouchScreen::SetRootView(&m_Root);
        InitTouchTable();
    }
    ~InputServicesTest() override
    {
        // The policy is recorded for the banner's address, so it is removed while the banner still
        // exists.
        ClearViewTouchPolicy(&m_Banner);
        TouchScreen::SetRootView(nullptr);
        Seams::Set<DeviceInput::IKeyHandler>(nullptr);
        DeviceInput::Reset();
        ResetTouchInput();
        SetInputRootView(nullptr);
        DisplayManager::Release();
    }

    InputManagerSlot<InputManager> m_Input;
    FixedScreenManager m_Screen;
    TamsoView m_Root;
    View m_Banner;
};
}

TEST_F(InputServicesTest, ATouchOnAViewInTheEngineViewSetIsMeasuredInTheEngineView)
{
    ASSERT_NE(nullptr, GetEngineView());
    SetViewTouchPolicy(&m_Banner, kTouchesInEngineView);
    TouchScreen::Begin(0, Vector2f(10.0f, 410.0f), 1.0);
    // The policy matters when a touch begins: slot 0 keeps its measurement after the policy is
    // cleared, and only the next touch is measured in the banner.
    ClearViewTouchPolicy(&m_Banner);
    TouchScreen::Begin(1, Vector2f(10.0f, 410.0f), 1.0);
    EXPECT_EQ(20.0f, GetTouchSlot(0).record.position.x);
    // In the engine view y is (480 - 410) * 2 = 140, and the raw point stays (10, 410). For the
    // second touch the raw y is 410 - 400 = 10, counted from the banner's top.
    EXPECT_FLOAT_EQ(140.0f, GetTouchSlot(0).record.position.y);
    EXPECT_EQ(Vector2f(10.0f, 410.0f), GetTouchSlot(0).record.rawPosition);
    EXPECT_EQ(20.0f, GetTouchSlot(1).record.position.x);
    EXPECT_FLOAT_EQ(840.0f, GetTouchSlot(1).record.position.y);
    EXPECT_EQ(Vector2f(10.0f, 10.0f), GetTouchSlot(1).record.rawPosition);
}

TEST_F(InputServicesTest, RecordedKeysSetTheInputManagersKeys)
{
    RecordedInput events;
    ASSERT_TRUE(ReadInputRecording("tamso-input 1\n0 key down left shift\n0 key down joystick 1 button 4\n", events));
    DeviceInput::SetRecording(events);
    // Events take effect when the clock reaches their time, so advancing to 0 is enough for both
    // lines.
    DeviceInput::AdvanceTo(0.0);
    EXPECT_TRUE(m_Input->GetKey(StringToKey("left shift")));
    EXPECT_TRUE(m_Input->GetKey(StringToKey("joystick 1 button 4")));
    EXPECT_FALSE(SetInputKeyStateByName("no such key", true));
}

TEST_F(InputServicesTest, MultiTouchIsTheSwitchOfTheFirstGLViewOfTheRootView)
{
    // With no GL view to ask, the switch reads as off.
    EXPECT_FALSE(IsMultiTouchEnabled());
    GLView gl(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    m_Root.AddSubview(&gl);
    SetInputRootView(&m_Root);
    EXPECT_EQ(&gl, FindGLView());
    SetMultiTouchEnabled(true);
    EXPECT_TRUE(IsMultiTouchEnabled());
    EXPECT_TRUE(gl.IsMultipleTouchEnabled());
    // The view is looked up in the current tree, so a removed view is no longer found.
    gl.RemoveFromSuperview();
    EXPECT_EQ(nullptr, FindGLView());
}

TEST_F(InputServicesTest, AskingTheDeviceOrientationStartsItsNotificationsUntilTheReset)
{
    InterfaceState::SetDeviceOrientation(kDeviceOrientationLandscapeLeft);
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications());
    EXPECT_EQ(3, GetDeviceOrientation());
    EXPECT_TRUE(IsGeneratingDeviceOrientationNotifications());
    ResetTouchInput();
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications());
    // The fixture's destructor makes no such call, so the orientation set above is put back here.
    InterfaceState::Reset();
}
