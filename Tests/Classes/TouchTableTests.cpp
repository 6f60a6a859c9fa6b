/*
 * Sends touches through TouchScreen, or straight into ProcessTouches, and checks the touch
 * records, the mouse state and the GUI events that come out. Touch events collect in the table
 * until Frame runs, which ends the input manager's frame and then advances the table; the tests
 * read the results after that. Positions go in as view points with y from the top and come out as
 * screen pixels with y from the bottom, at twice the scale in the fixture. The last test checks
 * that conversion alone.
 */
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <vector>

#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/MouseEmulation.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Input/iPhoneInput.h"
#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/Button.h"
#include "Platform/Display/View.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/InputEvent.h"

namespace
{
// Touches on a 320 x 480 point root view, shown on a 640 x 960 pixel screen, and the GUI manager
// that the emulated mouse events go to; the frame is the input manager's end of frame followed by
// the touch-table advance, as the player runs them.
class TouchTableTest : public testing::Test
{
protected:
    TouchTableTest() : m_Input(kInputManagerSlot), m_Screen(640, 960), m_Root(Rectf(0.0f, 0.0f, 320.0f, 480.0f))
    {
        ConnectDeviceInput();
        TouchScreen::SetRootView(&m_Root);
        ResetMouseEmulation();
        InitTouchTable();
        InitGUIManager();
    }
    ~TouchTableTest() override
    {
        TouchScreen::Reset();
        TouchScreen::SetRootView(nullptr);
        CleanupGUIManager();
        ResetTouchInput();
    }

    static const std::deque<InputEvent>& GUIEvents() { return GetGUIManager().GetQueuedEvents(); }
    static void ClearGUIEvents()
    {
        // The queue is emptied by taking the GUI manager down and making it again. GUIEvents asks
        // for the manager at each call, so it reads the new queue.
        CleanupGUIManager();
        InitGUIManager();
    }

    void Frame()
    {
        m_Input->EndFrame();
        TouchFrameAdvance();
    }

    std::vector<TouchRecord> Visible()
    {
        std::vector<TouchRecord> touches(GetActiveTouchCount());
        for (size_t i = 0; i < touches.size(); ++i)
            EXPECT_TRUE(GetActiveTouch(static_cast<int>(i), touches[i]));
        return touches;
    }

    InputManagerSlot<InputManager> m_Input;
    FixedScreenManager m_Screen;
    TamsoView m_Root;
    double m_Time = 1.0;
};
}

TEST_F(TouchTableTest, ATapWithinOneFrameIsBeganThenEndedThenGone)
{
    TouchScreen::Begin(0, Vector2f(100.0f, 80.0f), m_Time);
    TouchScreen::End(0, Vector2f(100.0f, 80.0f), m_Time + 0.01);
    Frame();
    std::vector<TouchRecord> touches = Visible();
    ASSERT_EQ(1u, touches.size());
    EXPECT_EQ(kTouchPhaseBegan, touches[0].phase);
    // The scale is 640 / 320 = 2, so x is 100 * 2 = 200. The y axis is turned over first: (480 -
    // 80) * 2 = 800. rawPosition keeps the view's own points.
    EXPECT_EQ(200.0f, touches[0].position.x);
    EXPECT_EQ(800.0f, touches[0].position.y);
    EXPECT_EQ(100.0f, touches[0].rawPosition.x);
    EXPECT_EQ(80.0f, touches[0].rawPosition.y);

    // The end arrived in the same window as the begin but is held back for one frame, so that a
    // reader sees both phases. The slot is gone from the list one frame later.
    Frame();
    touches = Visible();
    ASSERT_EQ(1u, touches.size());
    EXPECT_EQ(kTouchPhaseEnded, touches[0].phase);
    EXPECT_EQ(0.0f, touches[0].positionDelta.x);
    EXPECT_EQ(0.0f, touches[0].positionDelta.y);

    Frame();
    EXPECT_TRUE(Visible().empty());
}

TEST_F(TouchTableTest, AFingerHeldStillIsStationaryEveryLaterFrame)
{
    TouchScreen::Begin(0, Vector2f(10.0f, 10.0f), m_Time);
    // This frame shows the begin; the loop checks the frames after it, in which no event arrives.
    Frame();
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        const std::vector<TouchRecord> touches = Visible();
        ASSERT_EQ(1u, touches.size());
        EXPECT_EQ(kTouchPhaseStationary, touches[0].phase);
        EXPECT_EQ(0.0f, touches[0].positionDelta.x);
    }
}

TEST_F(TouchTableTest, MovesInTheWindowOfTheBeginStayBeganWithTheirDeltasAndTimes)
{
    TouchScreen::Begin(0, Vector2f(10.0f, 240.0f), m_Time);
    TouchScreen::Move(0, Vector2f(20.0f, 240.0f), m_Time + 0.25);
    TouchScreen::Move(0, Vector2f(30.0f, 120.0f), m_Time + 0.5);
    Frame();
    const std::vector<TouchRecord> touches = Visible();
    ASSERT_EQ(1u, touches.size());
    EXPECT_EQ(kTouchPhaseBegan, touches[0].phase);
    // The two moves add up. In x, 10 to 30 is 20 points or 40 pixels; in y, 240 to 120 is 120
    // points towards the top, which is +240 pixels because the output y grows upwards. The time
    // runs from the begin to the last move, 0.5.
    EXPECT_EQ(40.0f, touches[0].positionDelta.x);
    EXPECT_EQ(240.0f, touches[0].positionDelta.y);
    EXPECT_FLOAT_EQ(0.5f, touches[0].timeDelta);
    EXPECT_EQ(1, touches[0].tapCount);

    TouchScreen::Move(0, Vector2f(35.0f, 120.0f), m_Time + 0.6);
    Frame();
    ASSERT_EQ(1u, Visible().size());
    EXPECT_EQ(kTouchPhaseMoved, Visible()[0].phase);
    // Only the new move counts: 30 to 35 is 5 points or 10 pixels. The deltas of the frame before
    // are not carried over.
    EXPECT_EQ(10.0f, Visible()[0].positionDelta.x);
}

TEST_F(TouchTableTest, SeventeenFingersGiveSixteenTouchesWithIdsZeroToFifteen)
{
    for (int finger = 0; finger < 17; ++finger)
        TouchScreen::Begin(finger, Vector2f(10.0f + finger, 10.0f), m_Time);
    Frame();
    const std::vector<TouchRecord> touches = Visible();
    // The seventeenth finger finds no free slot and is dropped, while the sixteen before it keep
    // their places. Finger 3, for example, is at 2 * (10 + 3) = 26 pixels.
    ASSERT_EQ(16u, touches.size());
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(i, touches[i].fingerId);
        EXPECT_EQ(2.0f * (10.0f + i), touches[i].position.x);
    }
}

TEST_F(TouchTableTest, ANewFingerTakesTheLowestFreeSlotAndEndedSlotsAreFreedByALaterEvent)
{
    TouchScreen::Begin(0, Vector2f(1.0f, 1.0f), m_Time);
    TouchScreen::Begin(1, Vector2f(2.0f, 1.0f), m_Time);
    Frame();
    TouchScreen::End(0, Vector2f(1.0f, 1.0f), m_Time + 1.0);
    TouchScreen::Begin(2, Vector2f(3.0f, 1.0f), m_Time + 1.0);
    // The ended touch still holds slot 0, because its end has yet to be shown. The new finger
    // therefore takes slot 2, where its x of 3 points reads as 6 pixels.
    EXPECT_NE(nullptr, GetTouchSlot(0).touch);
    EXPECT_EQ(6.0f, GetTouchSlot(2).record.position.x);
    Frame();
    // An event for another finger is enough to free the ended slot once a frame has passed.
    TouchScreen::Move(1, Vector2f(2.0f, 2.0f), m_Time + 2.0);
    EXPECT_EQ(nullptr, GetTouchSlot(0).touch);
}

TEST_F(TouchTableTest, ATouchNoLongerReportedIsCancelledAsStale)
{
    View other(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    Touch lost(&other, Vector2f(5.0f, 5.0f), m_Time);
    Touch present(&other, Vector2f(6.0f, 6.0f), m_Time);
    ProcessTouches(TouchSet{&lost}, TouchSet{&lost});
    LogCapture capture;
    // Neither set names lost any more, although it never ended, so the table has to give it up
    // itself and logs that once.
    ProcessTouches(TouchSet{&present}, TouchSet{&present});
    EXPECT_TRUE(capture.Contains("Stale touch detected!"));
    EXPECT_EQ(1, capture.Count("Stale touch detected!"));
    Frame();
    const std::vector<TouchRecord> touches = Visible();
    ASSERT_EQ(2u, touches.size());
    // Unlike the end of a tap, the cancel is not held back: lost began in this same window and
    // shows Cancelled at once. It keeps its slot, so present comes second.
    EXPECT_EQ(kTouchPhaseCancelled, touches[0].phase);
    EXPECT_EQ(kTouchPhaseBegan, touches[1].phase);
}

TEST_F(TouchTableTest, TouchesOnAnIgnoredViewLeaveNoTrace)
{
    View banner(Rectf(0.0f, 0.0f, 320.0f, 50.0f));
    m_Root.AddSubview(&banner);
    SetViewTouchPolicy(&banner, kTouchesIgnored);
    // The banner covers y 0 to 50, so finger 0 lands on it and is ignored. Finger 1 at y 100 falls
    // on the root view and is the one touch counted.
    TouchScreen::Begin(0, Vector2f(10.0f, 10.0f), m_Time);
    TouchScreen::Begin(1, Vector2f(10.0f, 100.0f), m_Time);
    Frame();
    ASSERT_EQ(1, GetActiveTouchCount());
    EXPECT_EQ(kTouchesIgnored, GetViewTouchPolicy(&banner));
    ClearViewTouchPolicy(&banner);
    // A view without a policy of its own reads as kTouchesInOwnView.
    EXPECT_EQ(kTouchesInOwnView, GetViewTouchPolicy(&banner));
    banner.RemoveFromSuperview();
}

// The table hears what reaches the engine view: a touch on a plain view inside it comes up to
// it, a touch kept by a button over it does not.
TEST_F(TouchTableTest, ATouchKeptByAButtonNeverReachesTheTable)
{
    View label(Rectf(0.0f, 100.0f, 320.0f, 50.0f));
    Button close(kButtonTypeRoundedRect, Rectf(0.0f, 0.0f, 320.0f, 50.0f));
    int presses = 0;
    close.SetTouchUpInsideAction([&presses](Button&) { ++presses; });
    m_Root.AddSubview(&label);
    m_Root.AddSubview(&close);
    // Finger 0 lands on the button at y 0 to 50 and is released inside it, which makes one press.
    // Finger 1 lands on the label that starts at y 100, so its raw y is 110 - 100 = 10, and it is
    // the only touch the table holds.
    TouchScreen::Begin(0, Vector2f(10.0f, 10.0f), m_Time);
    TouchScreen::Begin(1, Vector2f(10.0f, 110.0f), m_Time);
    TouchScreen::End(0, Vector2f(10.0f, 10.0f), m_Time + 0.01);
    Frame();
    std::vector<TouchRecord> touches = Visible();
    ASSERT_EQ(1u, touches.size());
    EXPECT_EQ(Vector2f(10.0f, 10.0f), touches[0].rawPosition);  // in the label's points
    EXPECT_EQ(1, presses);
    EXPECT_EQ(1, GetHeldTouchCount());
}

TEST_F(TouchTableTest, TouchesHoldTheMouseButtonsAndPutTheMouseAtTheirMean)
{
    TouchScreen::Begin(0, Vector2f(100.0f, 240.0f), m_Time);
    Frame();
    // One touch holds key 323 and a second one adds 324; key 325 stays up with two fingers.
    EXPECT_TRUE(m_Input->GetKey(323));
    EXPECT_FALSE(m_Input->GetKey(324));
    EXPECT_EQ(Vector2f(200.0f, 480.0f), m_Input->m_MousePosition);
    // The mouse had no position before, so the first delta is the whole way to (200, 480).
    EXPECT_EQ(200.0f, m_Input->m_MouseDelta.x);
    EXPECT_EQ(480.0f, m_Input->m_MouseDelta.y);

    TouchScreen::Begin(1, Vector2f(200.0f, 240.0f), m_Time + 0.1);
    Frame();
    EXPECT_TRUE(m_Input->GetKey(323));
    EXPECT_TRUE(m_Input->GetKey(324));
    EXPECT_FALSE(m_Input->GetKey(325));
    // The fingers are at 200 and 400 pixels, so the mean is 300 and the mouse has moved by 100,
    // although the first finger stayed where it was.
    EXPECT_EQ(Vector2f(300.0f, 480.0f), m_Input->m_MousePosition);
    EXPECT_EQ(100.0f, m_Input->m_MouseDelta.x);
}

TEST_F(TouchTableTest, TheEmulatedMouseEventsGoToTheGUIManagersQueue)
{
    TouchScreen::Begin(0, Vector2f(100.0f, 80.0f), m_Time);
    Frame();
    const GUIManager& manager = GetGUIManager();
    EXPECT_EQ(1u, manager.GetQueuedEventCount());
    EXPECT_EQ(0, manager.GetLastEvent().type);
    EXPECT_EQ(200.0f, manager.GetLastEvent().mousePosition.x);
    // GUI coordinates count y from the top: the touch is at 800 from the bottom, and 960 - 800 =
    // 160.
    EXPECT_EQ(160.0f, manager.GetLastEvent().mousePosition.y);
}

TEST_F(TouchTableTest, LiftingBothFingersReleasesBothButtonsAndQueuesMouseUpsAwayFromControls)
{
    TouchScreen::Begin(0, Vector2f(100.0f, 240.0f), m_Time);
    TouchScreen::Begin(1, Vector2f(200.0f, 240.0f), m_Time);
    Frame();
    TouchScreen::End(0, Vector2f(100.0f, 240.0f), m_Time + 0.1);
    TouchScreen::End(1, Vector2f(200.0f, 240.0f), m_Time + 0.1);
    // This drops the events queued by the first frame, so that the four counted below come only
    // from lifting the fingers.
    ClearGUIEvents();
    Frame();
    EXPECT_FALSE(m_Input->GetKey(323));
    EXPECT_FALSE(m_Input->GetKey(324));
    EXPECT_TRUE(m_Input->GetKeyUp(323));
    EXPECT_TRUE(m_Input->GetKeyUp(324));

    const float far = std::numeric_limits<float>::max();
    ASSERT_EQ(4u, GUIEvents().size());
    for (int button = 0; button < 2; ++button)
    {
        // Each button queues two events of type 1: one at the last mean position, then one at the
        // largest float, a point that no control can cover. Button 0 has entries 0 and 1, button 1
        // has entries 2 and 3.
        const InputEvent& up = GUIEvents()[2 * button];
        EXPECT_EQ(1, up.type);
        EXPECT_EQ(button, up.button);
        EXPECT_EQ(300.0f, up.mousePosition.x);
        EXPECT_EQ(960.0f - 480.0f, up.mousePosition.y);
        const InputEvent& away = GUIEvents()[2 * button + 1];
        EXPECT_EQ(1, away.type);
        EXPECT_EQ(far, away.mousePosition.x);
        EXPECT_EQ(far, away.mousePosition.y);
    }
}

TEST_F(TouchTableTest, ADragWithButtonZeroDownIsADragEventInGUICoordinates)
{
    TouchScreen::Begin(0, Vector2f(100.0f, 240.0f), m_Time);
    Frame();
    // The event of the press is dropped here, so the drag must be the only one in the queue.
    ClearGUIEvents();
    TouchScreen::Move(0, Vector2f(110.0f, 200.0f), m_Time + 0.1);
    Frame();
    ASSERT_EQ(1u, GUIEvents().size());
    EXPECT_EQ(3, GUIEvents()[0].type);
    EXPECT_EQ(0, GUIEvents()[0].button);
    EXPECT_EQ(220.0f, GUIEvents()[0].mousePosition.x);
    // The finger is at (480 - 200) * 2 = 560 pixels from the bottom, which is 960 - 560 = 400 from
    // the top.
    EXPECT_FLOAT_EQ(400.0f, GUIEvents()[0].mousePosition.y);
    EXPECT_EQ(1, GUIEvents()[0].clickCount);
    EXPECT_EQ(1.0f, GUIEvents()[0].pressure);
}

TEST(TouchPosition, ViewPointsScaleToScreenPixelsWithYFromTheBottom)
{
    FixedScreenManager screen(1024, 768);
    View view(Rectf(0.0f, 0.0f, 512.0f, 384.0f));
    // The scale is 1024 / 512 = 2, so x is 128 * 2 = 256 and y is (384 - 96) * 2 = 576. The view's
    // own height is used for the turn, before the scaling.
    const Vector2f position = ConvertTouchPosition(128.0f, 96.0f, &view);
    EXPECT_EQ(256.0f, position.x);
    EXPECT_EQ(576.0f, position.y);
}
