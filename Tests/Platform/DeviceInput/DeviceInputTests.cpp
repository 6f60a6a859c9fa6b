/*
 * Plays input recordings and direct touch calls through the device input and checks what arrives
 * at views, key handler, controllers and accelerometer handler. Time is driven by hand:
 * SetRecording loads parsed events, and AdvanceTo delivers those due up to and including the given
 * time, so results can be checked as soon as it returns. The recorders append to static vectors,
 * which the fixture clears before each of its tests, along with resetting the device input.
 */
#include <gtest/gtest.h>

#include <thread>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/DeviceInput/GameController.h"
#include "Platform/DeviceInput/MotionManager.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/View.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Holds values copied at the moment of the call, so they can be checked after the touch has moved
// on or ended. The view is only compared by address.
struct TouchEvent
{
    int phase;
    Vector2f location;
    double timestamp;
    View* view;
    size_t changed;
    size_t all;
};

struct Reading
{
    AccelerometerData data;
    bool onMainThread;
};

std::vector<TouchEvent> s_Touches;
std::vector<std::string> s_Keys;
std::vector<Reading> s_Readings;

// Adds one entry per changed touch, so a call with two changed touches leaves two entries, each
// with changed = 2. Passing no view gives the location in the window, whichever view the touch
// belongs to.
void RecordTouches(const TouchSet& changed, const TouchSet& all)
{
    for (const Touch* touch : changed)
        s_Touches.push_back(TouchEvent{touch->GetPhase(), touch->LocationInView(nullptr), touch->GetTimestamp(),
                                       touch->GetView(), changed.size(), all.size()});
}

// Records every touch that reaches it.
class RecordingView : public View
{
public:
    explicit RecordingView(const Rectf& frame) : View(frame) {}
    // None of the overrides calls View's own version, which passes touches to the superview, so a
    // touch stops at the first RecordingView it meets.
    void TouchesBegan(const TouchSet& touches, const TouchSet& all) override { RecordTouches(touches, all); }
    void TouchesMoved(const TouchSet& touches, const TouchSet& all) override { RecordTouches(touches, all); }
    void TouchesEnded(const TouchSet& touches, const TouchSet& all) override { RecordTouches(touches, all); }
    void TouchesCancelled(const TouchSet& touches, const TouchSet& all) override { RecordTouches(touches, all); }
};

// Notes every key but "nonsense" as "+name" or "-name".
class KeyRecorder final : public DeviceInput::IKeyHandler
{
public:
    // Returning false tells the caller that the name is unknown, which is what makes the device
    // input log it.
    bool SetKeyState(const char* name, bool down) override
    {
        if (std::string(name) == "nonsense")
            return false;
        std::string line(down ? "+" : "-");
        line += name;
        s_Keys.push_back(line);
        return true;
    }
};

KeyRecorder s_KeyRecorder;

void RecordReading(const AccelerometerData* data, void*)
{
    s_Readings.push_back(Reading{*data, Thread::CurrentThreadIsMainThread()});
}

// Text that cannot be read marks the test as failed but does not stop it, as ASSERT cannot be used
// in a function that returns a value.
RecordedInput Parse(const char* text)
{
    RecordedInput events;
    EXPECT_TRUE(ReadInputRecording(text, events));
    return events;
}

// The device input with a 320 x 480 root view that records the touches reaching it, a plain
// subview, recording handlers and a running accelerometer.
class DeviceInputTest : public testing::Test
{
protected:
    DeviceInputTest() : m_Root(Rectf(0.0f, 0.0f, 320.0f, 480.0f)), m_Button(Rectf(20.0f, 40.0f, 100.0f, 50.0f))
    {
        // Reset comes first, so that nothing left from an earlier test can reach the views and
        // handlers installed below.
        DeviceInput::Reset();
        m_Root.AddSubview(&m_Button);
        TouchScreen::SetRootView(&m_Root);
        Seams::Set<DeviceInput::IKeyHandler>(&s_KeyRecorder);
        s_Touches.clear();
        s_Keys.clear();
        s_Readings.clear();
    }
    ~DeviceInputTest() override
    {
        // The device input holds plain pointers to the root view and the key handler. They are
        // cleared here, in the destructor's body, because m_Root is destroyed right after it.
        m_Motion.StopAccelerometerUpdates();
        DeviceInput::Reset();
        TouchScreen::SetRootView(nullptr);
        Seams::Set<DeviceInput::IKeyHandler>(nullptr);
    }

    void StartAccelerometer(double interval)
    {
        // The interval is set on an accelerometer that is already running and has to take effect
        // from the first reading on.
        m_Motion.StartAccelerometerUpdates(m_Queue, &RecordReading, nullptr);
        m_Motion.SetAccelerometerUpdateInterval(interval);
    }

    RecordingView m_Root;
    View m_Button;
    MotionUpdateQueue m_Queue;
    MotionManager m_Motion;
};
}

// The readings reach the handler as the clock advances, on the main thread: none is left in flight.
TEST_F(DeviceInputTest, RecordedTiltIsReadAtTheAccelerometersRateOnTheMainThread)
{
    StartAccelerometer(0.25);
    DeviceInput::SetRecording(Parse("tamso-input 1\n0 tilt 0.5 0 -0.8\n0.6 tilt 0 -0.5 -0.8\n"));
    DeviceInput::AdvanceTo(0.5);
    // The second tilt is due at 0.6, so the recording still has an event to play.
    EXPECT_FALSE(DeviceInput::IsRecordingFinished());
    DeviceInput::AdvanceTo(1.0);
    EXPECT_TRUE(DeviceInput::IsRecordingFinished());

    ASSERT_EQ(4u, s_Readings.size());
    // Readings fall at 0.25, 0.5, 0.75 and 1.0. The tilt changes at 0.6, so the first two carry
    // the old one and the last two the new one.
    const double expected[][3] = {{0.5, 0.0, -0.8}, {0.5, 0.0, -0.8}, {0.0, -0.5, -0.8}, {0.0, -0.5, -0.8}};
    for (size_t i = 0; i < s_Readings.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Multiples of 0.25 are exact in binary, so the times can be compared without a tolerance.
        EXPECT_EQ(0.25 * (i + 1), s_Readings[i].data.timestamp);
        EXPECT_EQ(static_cast<float>(expected[i][0]), static_cast<float>(s_Readings[i].data.x));
        EXPECT_EQ(static_cast<float>(expected[i][1]), static_cast<float>(s_Readings[i].data.y));
        EXPECT_TRUE(s_Readings[i].onMainThread);
    }
}

TEST_F(DeviceInputTest, AStoppedAccelerometerDeliversNothing)
{
    StartAccelerometer(0.1);
    m_Motion.StopAccelerometerUpdates();
    DeviceInput::AdvanceTo(1.0);
    EXPECT_TRUE(s_Readings.empty());
    EXPECT_FALSE(m_Motion.IsAccelerometerActive());
}

TEST_F(DeviceInputTest, RecordedTouchesReachTheViewUnderTheFingerAtTheirTimes)
{
    DeviceInput::SetRecording(Parse("tamso-input 1\n"
                                    "0.1 touch begin 5 30 50\n"
                                    "0.1 touch begin 6 200 300\n"
                                    "0.2 touch move 5 35 55\n"
                                    "0.3 touch end 5 36 56\n"
                                    "0.4 touch cancel 6 0 0\n"));
    // Events due exactly at 0.2 are included: two begins and one move.
    DeviceInput::AdvanceTo(0.2);
    ASSERT_EQ(3u, s_Touches.size());
    EXPECT_EQ(kTouchPhaseBegan, s_Touches[0].phase);
    // Finger 5 lands at (30, 50), inside the button, which spans 20 to 120 across and 40 to 90
    // down. The plain button hands the touch on, so the root records it, yet the touch's view
    // stays the button.
    EXPECT_EQ(&m_Button, s_Touches[0].view);
    EXPECT_EQ(&m_Root, s_Touches[1].view);
    EXPECT_EQ(2u, s_Touches[1].all);
    EXPECT_EQ(kTouchPhaseMoved, s_Touches[2].phase);
    EXPECT_EQ(Vector2f(35.0f, 55.0f), s_Touches[2].location);
    EXPECT_EQ(0.2, s_Touches[2].timestamp);
    EXPECT_EQ(1u, s_Touches[2].changed);

    DeviceInput::AdvanceTo(1.0);
    ASSERT_EQ(5u, s_Touches.size());
    EXPECT_EQ(kTouchPhaseEnded, s_Touches[3].phase);
    // A touch that ends is still counted among all touches in that call, and is gone by the next
    // one.
    EXPECT_EQ(2u, s_Touches[3].all);
    EXPECT_EQ(kTouchPhaseCancelled, s_Touches[4].phase);
    // The cancel line says 0 0, but a cancelled touch keeps the last place it had.
    EXPECT_EQ(Vector2f(200.0f, 300.0f), s_Touches[4].location);
    EXPECT_EQ(1u, s_Touches[4].all);
    EXPECT_EQ(0, TouchScreen::GetTouchCount());
}

TEST(TouchLocation, IsMeasuredFromTheViewsOriginInTheWindow)
{
    View window(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    View panel(Rectf(10.0f, 20.0f, 200.0f, 200.0f));
    View inner(Rectf(5.0f, 5.0f, 50.0f, 50.0f));
    window.AddSubview(&panel);
    panel.AddSubview(&inner);
    Touch touch(&inner, Vector2f(40.0f, 60.0f), 0.0);
    // The inner view's origin in the window is (10 + 5, 20 + 5) = (15, 25), so the point (40, 60)
    // is (25, 35) in it, and (30, 40) in the panel at (10, 20).
    EXPECT_EQ(Vector2f(25.0f, 35.0f), touch.LocationInView(&inner));
    EXPECT_EQ(Vector2f(30.0f, 40.0f), touch.LocationInView(&panel));
    EXPECT_EQ(&inner, HitTestView(&window, Vector2f(40.0f, 60.0f)));
    inner.SetHidden(true);
    // A hidden view is passed over and the panel behind it is found. The last point lies to the
    // right of the 320 wide window and hits nothing.
    EXPECT_EQ(&panel, HitTestView(&window, Vector2f(40.0f, 60.0f)));
    EXPECT_EQ(nullptr, HitTestView(&window, Vector2f(400.0f, 60.0f)));
}

// A view over the finger that takes no touches (disabled, or inside a disabled view) lets the
// touch fall to the views behind it; the frontmost one that takes touches gets it.
TEST(TouchHitTest, FindsTheFrontmostViewThatTakesTouches)
{
    View window(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    View back(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    View overlay(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    View overlayChild(Rectf(10.0f, 10.0f, 100.0f, 100.0f));
    // Later subviews lie in front of earlier ones, and a child in front of its parent.
    window.AddSubview(&back);
    window.AddSubview(&overlay);
    overlay.AddSubview(&overlayChild);
    const Vector2f point(20.0f, 20.0f);
    EXPECT_EQ(&overlayChild, HitTestView(&window, point));
    overlayChild.SetUserInteractionEnabled(false);
    EXPECT_EQ(&overlay, HitTestView(&window, point));
    overlayChild.SetUserInteractionEnabled(true);
    // The child is enabled again, but its disabled parent hides it from touches as well, so the
    // hit falls through to the view behind.
    overlay.SetUserInteractionEnabled(false);
    EXPECT_EQ(&back, HitTestView(&window, point));
    window.SetUserInteractionEnabled(false);
    EXPECT_EQ(nullptr, HitTestView(&window, point));
}

// Only the view the touch began on, and the superviews it hands the touch to, see it: a view
// that keeps its touches stops them there.
TEST_F(DeviceInputTest, ATouchGoesToTheViewItBeganOnAndUpToTheFirstThatHandlesIt)
{
    RecordingView handler(Rectf(200.0f, 0.0f, 100.0f, 100.0f));
    View plain(Rectf(10.0f, 10.0f, 50.0f, 50.0f));
    m_Root.AddSubview(&handler);
    handler.AddSubview(&plain);
    // The plain view sits at (210, 10) in the window and spans 50 each way, so (220, 20) hits it.
    TouchScreen::Begin(0, Vector2f(220.0f, 20.0f), 1.0);
    // The finger leaves both views, but the touch stays with the view it began on.
    TouchScreen::Move(0, Vector2f(30.0f, 300.0f), 1.1);
    TouchScreen::End(0, Vector2f(30.0f, 300.0f), 1.2);
    // Three events and not six: the handler keeps the touches, so the root, a recorder too, never
    // sees them.
    ASSERT_EQ(3u, s_Touches.size());
    for (const TouchEvent& event : s_Touches)
        EXPECT_EQ(&plain, event.view);
    EXPECT_EQ(kTouchPhaseEnded, s_Touches[2].phase);

    s_Touches.clear();
    // Starts outside the root view, so there is no view to tell; the finger must still be taken
    // off the count when it ends.
    TouchScreen::Begin(1, Vector2f(400.0f, 20.0f), 2.0);
    TouchScreen::End(1, Vector2f(400.0f, 20.0f), 2.1);
    EXPECT_TRUE(s_Touches.empty());
    EXPECT_EQ(0, TouchScreen::GetTouchCount());
}

// A view destroyed under a finger leaves the touch without a view: its later changes reach no
// one and the finger still ends.
TEST_F(DeviceInputTest, ATouchOutlivesItsDestroyedView)
{
    {
        View doomed(Rectf(200.0f, 200.0f, 50.0f, 50.0f));
        m_Root.AddSubview(&doomed);
        TouchScreen::Begin(0, Vector2f(210.0f, 210.0f), 1.0);
        // The view itself records nothing; this entry comes from the root, its superview. The
        // address is compared while the view still exists.
        ASSERT_EQ(1u, s_Touches.size());
        EXPECT_EQ(&doomed, s_Touches[0].view);
    }
    TouchScreen::Move(0, Vector2f(215.0f, 215.0f), 1.1);
    TouchScreen::End(0, Vector2f(215.0f, 215.0f), 1.2);
    // Still the one entry from the beginning: the move and the end were not passed to the root in
    // the lost view's place.
    EXPECT_EQ(1u, s_Touches.size());
    EXPECT_EQ(0, TouchScreen::GetTouchCount());
}

TEST_F(DeviceInputTest, RecordedKeysGoToTheKeyHandlerAndUnknownNamesAreReported)
{
    DeviceInput::SetRecording(Parse("tamso-input 1\n0 key down left shift\n0.1 key up left shift\n0.2 key down nonsense\n"));
    // Has to exist before the advance, since the message is logged while the event is played.
    LogCapture capture;
    DeviceInput::AdvanceTo(1.0);
    EXPECT_EQ((std::vector<std::string>{"+left shift", "-left shift"}), s_Keys);
    EXPECT_TRUE(capture.Contains("Recorded input: unknown key \"nonsense\""));
}

TEST_F(DeviceInputTest, RecordedControllersConnectReportAndGo)
{
    // Pad 4 is basic and pad 9 extended. The l2 and rx lines address pad 4, which has no extended
    // gamepad, and must not keep the later events from playing.
    DeviceInput::SetRecording(Parse("tamso-input 1\n"
                                    "0 pad connect 4 basic wireless First\n"
                                    "0 pad connect 9 extended wired Second\n"
                                    "0.1 pad button 4 left down\n"
                                    "0.1 pad button 4 l2 down\n"
                                    "0.1 pad axis 9 ly -1\n"
                                    "0.1 pad axis 4 rx 1\n"
                                    "0.2 pad disconnect 4\n"
                                    "0.3 pad button 4 a down\n"));
    DeviceInput::AdvanceTo(0.1);
    // A reference to the live list: after the disconnect below it shows one controller without
    // being fetched again.
    const GameControllerList& controllers = GameControllerFramework::GetControllers();
    ASSERT_EQ(2u, controllers.size());
    EXPECT_EQ("First", controllers[0]->GetVendorName());
    EXPECT_EQ(nullptr, controllers[0]->GetExtendedGamepad());
    EXPECT_TRUE(controllers[0]->GetGamepad()->dpad.left.pressed);
    // Pressing left also drives the pad's horizontal axis to -1. On the thumbstick it works the
    // other way round: an axis at -1 presses down.
    EXPECT_EQ(-1.0f, controllers[0]->GetGamepad()->dpad.xAxis.value);
    const ExtendedGamepad* const second = controllers[1]->GetExtendedGamepad();
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(controllers[1]->IsAttachedToDevice());
    EXPECT_EQ(-1.0f, second->leftThumbstick.yAxis.value);
    EXPECT_TRUE(second->leftThumbstick.down.pressed);

    LogCapture capture;
    DeviceInput::AdvanceTo(1.0);
    ASSERT_EQ(1u, controllers.size());
    EXPECT_EQ("Second", controllers[0]->GetVendorName());
    // The button event at 0.3 comes after the disconnect at 0.2, so it is reported and changes
    // nothing.
    EXPECT_TRUE(capture.Contains("Recorded input: controller 4 is not connected"));
}

TEST_F(DeviceInputTest, ThePauseButtonOnlyCallsThePausedHandler)
{
    GameController& pad = GameControllerFramework::Connect(1, true, true, "V");
    int pauses = 0;
    pad.SetPausedHandler([&pauses](GameController&) { ++pauses; });
    // Two lines with the same time count as two presses and are not merged into one.
    DeviceInput::SetRecording(Parse("tamso-input 1\n0 pad pause 1\n0 pad pause 1\n"));
    DeviceInput::AdvanceTo(0.0);
    EXPECT_EQ(2, pauses);
}

TEST_F(DeviceInputTest, TasksHandedToTheMainThreadRunInTheNextTurn)
{
    int runs = 0;
    // Joining first means that the task has been handed over and that runs is read without a race.
    // The lambda captures nothing, so it converts to a function pointer; the counter travels as
    // the void pointer.
    std::thread([&runs] { DeviceInput::PerformOnMainThread([](void* count) { ++*static_cast<int*>(count); }, &runs); }).join();
    EXPECT_EQ(0, runs);
    DeviceInput::AdvanceTo(0.0);
    EXPECT_EQ(1, runs);
    DeviceInput::AdvanceTo(0.0);
    // A second turn must not run the task again.
    EXPECT_EQ(1, runs);
}
