/*
 * Connects pads through the controller framework and checks what polling leaves in the input
 * manager as keys, joystick axes and names. Every test starts from reset controllers with the
 * framework loaded. A test changes a pad first and then calls Frame, because the manager sees pad
 * state only through the poll. Joysticks count from 1 in key names and axis reads, but the name
 * lookup takes an index from 0.
 */
#include <gtest/gtest.h>

#include "Classes/Input/GameControllers.h"
#include "InputTestEnvironment.h"
#include "Platform/DeviceInput/GameController.h"
#include "Runtime/Input/InputManager.h"

namespace
{
// Controllers of the device polled into a fresh input manager, one frame at a time.
class GameControllersTest : public testing::Test
{
protected:
    GameControllersTest() : m_Input(kInputManagerSlot)
    {
        ResetGameControllers();
        LoadGameControllerFramework();
    }
    ~GameControllersTest() override
    {
        GameControllerFramework::DisconnectAll();
        ResetGameControllers();
    }

    void Frame()
    {
        // The manager's old frame is closed before the poll, so the keys set by the poll belong to
        // the new frame and can still be read after it.
        m_Input->EndFrame();
        PollGameControllers();
    }

    bool Key(const char* name) const { return m_Input->GetKey(StringToKey(name)); }

    InputManagerSlot<InputManager> m_Input;
};
}

TEST_F(GameControllersTest, WithoutAControllerTheCountIsZeroAndThePollDoesNothing)
{
    EXPECT_EQ(0, GetControllerCount());
    Frame();
    EXPECT_FALSE(m_Input->GetAnyKey());
    // The reset also undoes the loading of the framework, so a pad connected after it isn't
    // counted.
    ResetGameControllers();
    GameControllerFramework::Connect(1, false, true, "V");
    EXPECT_EQ(0, GetControllerCount());
}

TEST_F(GameControllersTest, TheBasicDPadGivesTheNegatedYAxisAndItsButton)
{
    GameController& pad = GameControllerFramework::Connect(7, false, false, "V");
    pad.SetControl(kPadUp, true, 1.0f);
    Frame();
    // Up at full value gives -1 because the manager's y axis runs opposite to the pad's; in the
    // same way a stick at 0.5 reads -0.5.
    EXPECT_EQ(-1.0f, m_Input->GetJoystickPosition(1, 1));
    EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(1, 0));
    EXPECT_TRUE(Key("joystick 1 button 4"));
    EXPECT_TRUE(Key("joystick button 4"));
    EXPECT_FALSE(Key("joystick 1 button 6"));
}

TEST_F(GameControllersTest, TheExtendedProfileReportsTheRightStickAndTheTriggers)
{
    GameController& pad = GameControllerFramework::Connect(3, true, true, "V");
    pad.SetAxis(kPadRightX, 1.0f);
    pad.SetAxis(kPadLeftY, 0.5f);
    pad.SetControl(kPadLeftTrigger, true, 1.0f);
    Frame();
    EXPECT_EQ(1.0f, m_Input->GetJoystickPosition(1, 2));
    EXPECT_EQ(-0.5f, m_Input->GetJoystickPosition(1, 1));
    EXPECT_TRUE(Key("joystick 1 button 10"));
    EXPECT_FALSE(Key("joystick 1 button 11"));
}

TEST_F(GameControllersTest, PauseHoldsButtonZeroForOneFrameAndTwoPressesCancelOut)
{
    GameController& pad = GameControllerFramework::Connect(1, false, true, "V");
    Frame();
    EXPECT_TRUE(pad.HasPausedHandler());
    pad.PressPause();
    Frame();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    EXPECT_TRUE(Key("joystick button 0"));
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));

    // Both presses fall between two polls, so the second undoes the first and the poll finds no
    // pause to report.
    pad.PressPause();
    pad.PressPause();
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

TEST_F(GameControllersTest, TheSecondControllerIsJoystickTwo)
{
    GameControllerFramework::Connect(10, false, true, "First");
    GameController& second = GameControllerFramework::Connect(11, true, false, "Second");
    second.SetControl(kPadA, true, 1.0f);
    Frame();
    EXPECT_TRUE(Key("joystick 2 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_FALSE(Key("joystick 1 button 14"));
}

TEST_F(GameControllersTest, ControllersAreNamedByProfileConnectionNumberAndVendor)
{
    GameControllerFramework::Connect(1, true, true, "V");
    GameControllerFramework::Connect(2, false, false, "Pad Co");
    char name[128];
    GetControllerName(0, name, sizeof(name));
    EXPECT_STREQ("[extended,wired] joystick 1 by V", name);
    GetControllerName(1, name, sizeof(name));
    EXPECT_STREQ("[basic,wireless] joystick 2 by Pad Co", name);
    // Two pads are connected, so index 2 is past the end and gives the fallback name.
    GetControllerName(2, name, sizeof(name));
    EXPECT_STREQ("unknown", name);
}
