/*
 * Drives the simulated system keyboard, the toolbar buttons and the SDL event translation, and
 * checks what reaches text fields, touches, tilt and controllers. One fixture sets up a screen
 * with a key window, and its tests compare the notifications an observer logs or play recorded
 * keyboard events by advancing DeviceInput's time. The other hands SDL events to an SDLInput and
 * reads the results back from the motion, touch and controller classes. Much of this state is
 * global, so both fixtures reset it before and after a test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <string>
#include <vector>

#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/DeviceInput/GameController.h"
#include "Platform/DeviceInput/MotionManager.h"
#include "Platform/DeviceInput/SDLInput.h"
#include "Platform/DeviceInput/SystemKeyboard.h"
#include "Platform/DeviceInput/TextInput.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Screen.h"
#include "Platform/Display/Window.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// What the system keyboard tells its observers, one line per notification.
class KeyboardLog : public KeyboardObserver
{
public:
    // Registration lasts as long as the object, so a log hears just what happens after its
    // declaration.
    KeyboardLog() { SystemKeyboard::AddObserver(this); }
    ~KeyboardLog() override { SystemKeyboard::RemoveObserver(this); }

    void KeyboardDidShow(const Rectf* frame) override { Add("show", frame); }
    void KeyboardWillHide() override { lines.push_back("hide"); }
    void KeyboardDidChangeFrame(const Rectf* frame) override { Add("frame", frame); }

    std::vector<std::string> lines;

private:
    void Add(const char* what, const Rectf* frame)
    {
        char line[96];
        // %g drops trailing zeros, so 264.0f prints as 264 and the expected lines can be written
        // with whole numbers. The frame is read without a check and must not be null.
        snprintf(line, sizeof(line), "%s %g %g %g %g", what, frame->x, frame->y, frame->width, frame->height);
        lines.push_back(line);
    }
};

class ReturnCounter : public TextInputDelegate
{
public:
    bool TextInputShouldReturn(TextInputView&) override
    {
        ++returns;
        return true;
    }
    int returns = 0;
};

// A 320 x 480 point main screen in portrait with a key window.
class SystemKeyboardTest : public testing::Test
{
protected:
    SystemKeyboardTest() : m_Window(Rectf(0.0f, 0.0f, 320.0f, 480.0f))
    {
        ScreenList::ResetWithMainScreen(320.0f, 480.0f, 2.0f);
        InterfaceState::Reset();
        // The key window is set after the reset, which would otherwise be free to discard it.
        InterfaceState::SetKeyWindow(&m_Window);
        m_Window.SetHidden(false);
        DeviceInput::Reset();
    }
    ~SystemKeyboardTest() override
    {
        // The responder is cleared first, while the window is still alive: members are destroyed
        // after this body has run.
        SystemKeyboard::SetFirstResponder(nullptr);
        InterfaceState::Reset();
        DeviceInput::Reset();
    }

    Window m_Window;
};
}

TEST_F(SystemKeyboardTest, AFirstResponderBringsTheKeyboardUpAlongTheBottomAndResigningTakesItAway)
{
    KeyboardLog log;
    TextInputView field(Rectf(0.0f, 0.0f, 100.0f, 30.0f), false);
    field.BecomeFirstResponder();
    EXPECT_TRUE(SystemKeyboard::IsVisible());
    TextInputView other(Rectf(0.0f, 0.0f, 100.0f, 30.0f), true);
    other.BecomeFirstResponder();
    EXPECT_FALSE(field.IsFirstResponder());
    other.ResignFirstResponder();
    EXPECT_FALSE(SystemKeyboard::IsVisible());
    // The keyboard is 216 high on a 480 point screen, so its top is at 480 - 216 = 264. Passing
    // the focus from field to other adds no lines, since the keyboard stays up. After hiding, the
    // frame starts at 480, just below the screen.
    EXPECT_EQ((std::vector<std::string>{"show 0 264 320 216", "frame 0 264 320 216", "hide", "frame 0 480 320 216"}),
              log.lines);
}

TEST_F(SystemKeyboardTest, InLandscapeTheKeyboardIsLowerAndAsWideAsTheTurnedScreen)
{
    InterfaceState::SetStatusBarOrientation(3);
    KeyboardLog log;
    TextInputView field(Rectf(0.0f, 0.0f, 100.0f, 30.0f), false);
    field.BecomeFirstResponder();
    ASSERT_FALSE(log.lines.empty());
    // Turned, the screen is 480 wide and 320 high, and a keyboard 162 high starts at 320 - 162 =
    // 158.
    EXPECT_EQ("show 0 158 480 162", log.lines[0]);
}

TEST_F(SystemKeyboardTest, RecordedTypingGoesToTheFirstResponderAndReturnAsksItsDelegate)
{
    ReturnCounter delegate;
    TextInputView field(Rectf(0.0f, 0.0f, 100.0f, 30.0f), false);
    field.SetDelegate(&delegate);
    field.SetText("a");
    field.BecomeFirstResponder();
    RecordedInput events;
    // Of the two spaces before d, the first separates the text from the word "text" and the second
    // belongs to it. The doubled backslash puts the two characters \n in the recording, which the
    // reader turns into a newline. So "a", "bc" and " d\ne" join up, and the return adds nothing
    // to the text.
    ASSERT_TRUE(ReadInputRecording("tamso-input 1\n0 keyboard text bc\n0 keyboard text  d\\ne\n0 keyboard return\n", events));
    DeviceInput::SetRecording(events);
    // Events due exactly at the time advanced to are delivered, so 0.0 is enough to play all
    // three.
    DeviceInput::AdvanceTo(0.0);
    EXPECT_EQ("abc d\ne", field.GetText());
    EXPECT_EQ(1, delegate.returns);
}

TEST_F(SystemKeyboardTest, RecordedDoneAndCancelTapTheVisibleToolbarsButtons)
{
    int done = 0;
    int cancelled = 0;
    Toolbar bar(Rectf(0.0f, 200.0f, 320.0f, 48.0f));
    ToolbarItem doneItem;
    doneItem.systemItem = 0;
    doneItem.action = [](void* count) { ++*static_cast<int*>(count); };
    doneItem.target = &done;
    // The copy keeps the action, so both items run the same code and differ in the counter their
    // target points to.
    ToolbarItem cancelItem = doneItem;
    cancelItem.systemItem = 1;
    cancelItem.target = &cancelled;
    bar.SetItems(ToolbarItems{doneItem, cancelItem});
    m_Window.AddSubview(&bar);

    RecordedInput events;
    ASSERT_TRUE(ReadInputRecording("tamso-input 1\n0 keyboard done\n0.1 keyboard cancel\n0.2 keyboard done\n", events));
    DeviceInput::SetRecording(events);
    DeviceInput::AdvanceTo(0.1);
    // The first two events have run by 0.1. Hiding the bar before the event at 0.2 must leave that
    // one without a button to tap, so done stays at 1.
    bar.SetHidden(true);
    DeviceInput::AdvanceTo(1.0);
    EXPECT_EQ(1, done);
    EXPECT_EQ(1, cancelled);
    // The bar is local to this test while the window belongs to the fixture, so it is detached
    // before it goes out of scope.
    bar.RemoveFromSuperview();
}

namespace
{
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

std::vector<std::string> s_SDLKeys;

// Notes every key as "+name" or "-name".
class SDLKeyRecorder final : public DeviceInput::IKeyHandler
{
public:
    bool SetKeyState(const char* name, bool down) override
    {
        std::string line(down ? "+" : "-");
        line += name;
        s_SDLKeys.push_back(line);
        return true;
    }
};

SDLKeyRecorder s_SDLKeyRecorder;

// SDL events handed over as the run loop would, without a window.
class SDLInputTest : public testing::Test
{
protected:
    SDLInputTest()
    {
        DeviceInput::Reset();
        InterfaceState::Reset();
        Seams::Set<DeviceInput::IKeyHandler>(&s_SDLKeyRecorder);
        s_SDLKeys.clear();
    }
    ~SDLInputTest() override
    {
        // The handler is global, so it is taken out again and later tests do not reach this
        // recorder.
        Seams::Set<DeviceInput::IKeyHandler>(nullptr);
        InterfaceState::Reset();
        DeviceInput::Reset();
    }

    SDLInput m_Input;
};
}

TEST_F(SDLInputTest, KeysArePassedOnByTheirNamesAndTheArrowsTiltTheDevice)
{
    EXPECT_TRUE(m_Input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), 0.0));
    EXPECT_TRUE(m_Input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP), 0.0));
    EXPECT_TRUE(m_Input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), 0.0));
    EXPECT_EQ((std::vector<std::string>{"+right", "+up", "+space"}), s_SDLKeys);
    const Vector3f tilt = MotionHardware::GetAcceleration();
    EXPECT_EQ(0.5f, tilt.x);
    EXPECT_EQ(0.5f, tilt.y);
    // Gravity keeps length 1: with x and y at 0.5, z is -sqrt(1 - 0.25 - 0.25), about -0.7071.
    // With both arrows released the device lies flat at (0, 0, -1).
    EXPECT_FLOAT_EQ(-0.70710677f, tilt.z);

    m_Input.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RIGHT), 0.0);
    m_Input.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_UP), 0.0);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, -1.0f), MotionHardware::GetAcceleration());
}

TEST_F(SDLInputTest, TheArrowsTiltTheScreenWhateverTheInterfaceOrientation)
{
    InterfaceState::SetStatusBarOrientation(3);
    m_Input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), 0.0);
    const Vector3f tilt = MotionHardware::GetAcceleration();
    EXPECT_EQ(0.0f, tilt.x);
    // In this orientation the right of the screen is the device's negative y, so the tilt moves
    // from x to y.
    EXPECT_EQ(-0.5f, tilt.y);
}

TEST_F(SDLInputTest, TheLeftMouseButtonIsOneFinger)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 20;
    m_Input.HandleEvent(event, 1.0);
    EXPECT_EQ(1, TouchScreen::GetTouchCount());
    event.type = SDL_MOUSEBUTTONUP;
    m_Input.HandleEvent(event, 1.1);
    EXPECT_EQ(0, TouchScreen::GetTouchCount());
    // The same event is sent again for the right button, which must not put a finger down.
    event.button.button = SDL_BUTTON_RIGHT;
    event.type = SDL_MOUSEBUTTONDOWN;
    m_Input.HandleEvent(event, 1.2);
    EXPECT_EQ(0, TouchScreen::GetTouchCount());
}

TEST_F(SDLInputTest, ControllerEventsReachTheControllerOfTheirDevice)
{
    GameController& pad = GameControllerFramework::Connect(42, true, true, "Pad");
    int pauses = 0;
    pad.SetPausedHandler([&pauses](GameController&) { ++pauses; });
    SDL_Event event = {};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    // The event's device number has to match the 42 given to Connect, as that is how the
    // controller is found.
    event.cbutton.which = 42;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    m_Input.HandleEvent(event, 0.0);
    event.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    m_Input.HandleEvent(event, 0.0);
    EXPECT_TRUE(pad.GetGamepad()->buttonA.pressed);
    EXPECT_EQ(1, pauses);

    // SDL_Event is a union, so it is cleared before the axis fields are filled in over the button
    // ones.
    event = {};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = 42;
    event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    event.caxis.value = -32767;
    m_Input.HandleEvent(event, 0.0);
    // SDL counts a stick pushed up as negative while the controller counts it as positive, so
    // -32767 becomes 1. Full deflection also tilts the device by 0.5, as much as an arrow key
    // does.
    EXPECT_EQ(1.0f, pad.GetExtendedGamepad()->leftThumbstick.yAxis.value);
    EXPECT_EQ(0.5f, MotionHardware::GetAcceleration().y);
}

TEST_F(SDLInputTest, OtherEventsAreNotInput)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(m_Input.HandleEvent(event, 0.0));
}
