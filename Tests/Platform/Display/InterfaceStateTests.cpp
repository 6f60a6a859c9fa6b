/*
 * Checks that a window's root controller turns only to orientations its mask admits, and that a
 * destroyed window stops being key. The fixture makes a window with a landscape-only controller
 * key, then the tests drive the static InterfaceState, which outlives each test and is therefore
 * reset before and after.
 */
#include <gtest/gtest.h>

#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Display/Window.h"

namespace
{
class LandscapeOnlyController : public ViewController
{
public:
    ViewControllerMethods& GetMethods() const override
    {
        static ViewControllerMethods methods = [] {
            ViewControllerMethods m;
            // Bit n admits orientation n: 8 is 1 << 3 and 16 is 1 << 4, so 3 and 4 pass while 1
            // and 2 are refused.
            m.supportedInterfaceOrientations = [](const ViewController&) { return 8u | 16u; };
            return m;
        }();
        return methods;
    }
    void WillRotateToInterfaceOrientation(int orientation, float) override { willRotateTo = orientation; }
    void DidRotateFromInterfaceOrientation(int orientation) override { didRotateFrom = orientation; }
    int willRotateTo = 0;
    int didRotateFrom = 0;
};

class InterfaceStateTest : public testing::Test
{
protected:
    InterfaceStateTest() : window(Rectf(0, 0, 320, 480))
    {
        InterfaceState::Reset();
        window.SetRootViewController(&controller);
        window.MakeKeyAndVisible();
    }
    ~InterfaceStateTest() override { InterfaceState::Reset(); }
    // Declared before the window that points to it, so it is destroyed after it.
    LandscapeOnlyController controller;
    Window window;
};

TEST_F(InterfaceStateTest, TheRootControllerFollowsOnlyOrientationsItSupports)
{
    InterfaceState::SetDeviceOrientation(kDeviceOrientationPortraitUpsideDown);
    EXPECT_EQ(1, controller.GetInterfaceOrientation());
    EXPECT_EQ(0, controller.willRotateTo);

    InterfaceState::SetDeviceOrientation(kDeviceOrientationLandscapeLeft);
    EXPECT_EQ(3, controller.GetInterfaceOrientation());
    EXPECT_EQ(3, controller.willRotateTo);
    EXPECT_EQ(1, controller.didRotateFrom);
    EXPECT_EQ(3, InterfaceState::GetStatusBarOrientation());
}

TEST_F(InterfaceStateTest, DestroyedWindowsStopBeingKey)
{
    EXPECT_EQ(&window, InterfaceState::GetKeyWindow());
    {
        Window other(Rectf(0, 0, 10, 10));
        other.MakeKeyAndVisible();
        EXPECT_FALSE(other.IsHidden());
    }
    // The inner window took the key status, and its death does not hand it back to the first one.
    EXPECT_EQ(nullptr, InterfaceState::GetKeyWindow());
    InterfaceState::AttemptRotationToDeviceOrientation();
    // The attempt counts even with no key window to rotate.
    EXPECT_EQ(1, InterfaceState::GetRotationAttempts());
}
}
