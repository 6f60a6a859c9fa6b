/*
 * Checks when a button runs its touch-up-inside action, by sending it touches phase by phase and
 * watching its highlight and a counter. The fixture's helper moves a touch and then delivers it,
 * so a test reads as a sequence of began, moved and ended or cancelled. The last test calls the
 * touch methods directly, because it needs a button that its own action can delete.
 */
#include <gtest/gtest.h>

#include "Platform/Display/Button.h"

namespace
{
// A 100 x 40 button at (50, 60) in a 320 x 480 window, counting its actions; touches are
// driven through their phases as the touch screen drives them.
class ButtonTest : public testing::Test
{
protected:
    ButtonTest() : window(Rectf(0, 0, 320, 480)), button(kButtonTypeRoundedRect, Rectf(50, 60, 100, 40))
    {
        window.AddSubview(&button);
        button.SetTouchUpInsideAction([this](Button& pressed) {
            EXPECT_EQ(&button, &pressed);
            ++actions;
        });
    }

    void Send(Touch& touch, int phase, const Vector2f& location)
    {
        // A new touch already has its starting point from its constructor, so for the began phase
        // the location passed here is not used.
        if (phase != kTouchPhaseBegan)
            touch.Update(phase, location, 0.0);
        TouchSet touches(1, &touch);
        DeliverTouches(button, phase, touches, touches);
    }

    View window;
    Button button;
    int actions = 0;
};
}

TEST_F(ButtonTest, ATouchEndingInsideRunsTheActionOnce)
{
    Touch touch(&button, Vector2f(60, 70), 0.0);
    Send(touch, kTouchPhaseBegan, Vector2f(60, 70));
    EXPECT_TRUE(button.IsHighlighted());
    Send(touch, kTouchPhaseMoved, Vector2f(140, 95));
    Send(touch, kTouchPhaseEnded, Vector2f(140, 95));
    EXPECT_EQ(1, actions);
    EXPECT_FALSE(button.IsHighlighted());
}

TEST_F(ButtonTest, ATouchThatLeavesOrIsCancelledRunsNothing)
{
    struct Case
    {
        const char* name;
        int lastPhase;
        Vector2f lastLocation;
    };
    const Case cases[] = {
        {"ended outside", kTouchPhaseEnded, Vector2f(150, 70)},
        {"ended above", kTouchPhaseEnded, Vector2f(60, 59)},
        {"cancelled inside", kTouchPhaseCancelled, Vector2f(60, 70)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Touch touch(&button, Vector2f(60, 70), 0.0);
        Send(touch, kTouchPhaseBegan, Vector2f(60, 70));
        Send(touch, kTouchPhaseMoved, c.lastLocation);
        // Moving out drops the highlight before the touch ends. The cancelled case stays inside,
        // so it is still lit here and has to be cleared by the cancel.
        EXPECT_EQ(c.lastPhase == kTouchPhaseCancelled, button.IsHighlighted());
        Send(touch, c.lastPhase, c.lastLocation);
        EXPECT_FALSE(button.IsHighlighted());
    }
    EXPECT_EQ(0, actions);
}

// The button follows the first finger only; a second one ending inside does nothing.
TEST_F(ButtonTest, OnlyTheTrackedTouchCounts)
{
    Touch first(&button, Vector2f(60, 70), 0.0);
    Touch second(&button, Vector2f(70, 70), 0.0);
    Send(first, kTouchPhaseBegan, Vector2f(60, 70));
    Send(second, kTouchPhaseBegan, Vector2f(70, 70));
    Send(second, kTouchPhaseEnded, Vector2f(70, 70));
    EXPECT_EQ(0, actions);
    Send(first, kTouchPhaseEnded, Vector2f(60, 70));
    EXPECT_EQ(1, actions);
}

TEST_F(ButtonTest, TheActionMayDestroyTheButton)
{
    Button* const owned = new Button(kButtonTypeCustom, Rectf(0, 0, 10, 10));
    window.AddSubview(owned);
    bool ran = false;
    owned->SetTouchUpInsideAction([&ran](Button& pressed) {
        // The flag is set through the lambda's capture after the delete, so the button must keep
        // the callable alive until it returns and must not use its own members afterwards.
        delete &pressed;
        ran = true;
    });
    Touch touch(owned, Vector2f(5, 5), 0.0);
    TouchSet touches(1, &touch);
    owned->TouchesBegan(touches, touches);
    touch.Update(kTouchPhaseEnded, Vector2f(5, 5), 0.1);
    owned->TouchesEnded(touches, touches);
    EXPECT_TRUE(ran);
    // The one subview left is the fixture's button. The touch outlives the view it began on, so
    // its view has to be null rather than dangling.
    EXPECT_EQ(1u, window.GetSubviews().size());
    EXPECT_EQ(nullptr, touch.GetView());
}
