/*
 * Checks how controllers present and dismiss one another inside a window, and which of them then
 * turns with the device. The controllers append each callback to one shared event list, so a test
 * compares both the resulting links and views and the exact order of the callbacks. The fixture
 * builds a key window with a root controller and leaves two small controllers, movie and sheet,
 * free to be presented.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Display/Window.h"

namespace
{
// Shared by all controllers so that the order of callbacks between them is kept; it outlives a
// test, so the fixture empties it.
std::vector<std::string> s_Events;

// A controller that turns to every orientation and writes down what it hears.
class RecordingController : public ViewController
{
public:
    // The view is a member, so the pointer given to SetView is good for as long as the controller
    // lives.
    RecordingController(const char* name, const Rectf& frame) : m_Name(name), m_View(frame) { SetView(&m_View); }

    ViewControllerMethods& GetMethods() const override
    {
        // Default methods, with no orientation callback set; the rotation test relies on these
        // defaults admitting landscape.
        static ViewControllerMethods methods;
        return methods;
    }
    void ViewDidAppear(bool animated) override { s_Events.push_back(m_Name + (animated ? " appeared animated" : " appeared")); }
    void ViewDidDisappear(bool) override { s_Events.push_back(m_Name + " disappeared"); }
    void DidRotateFromInterfaceOrientation(int from) override
    {
        s_Events.push_back(m_Name + " rotated from " + std::to_string(from));
    }

    View& GetOwnView() { return m_View; }

private:
    std::string m_Name;
    View m_View;
};

// A key window whose root controller's view fills it.
class ModalPresentationTest : public testing::Test
{
protected:
    ModalPresentationTest()
        : window(Rectf(0, 0, 320, 480)), root("root", Rectf(0, 0, 320, 480)), movie("movie", Rectf(0, 0, 10, 10)),
          sheet("sheet", Rectf(0, 0, 10, 10))
    {
        InterfaceState::Reset();
        s_Events.clear();
        // Puts the root's view into the window, which is where a presented view is then added
        // beside it. The loose controller further down skips this step.
        window.AddSubview(root.GetView());
        window.SetRootViewController(&root);
        // The event list is already empty here and no test expects an entry for root, so showing
        // the window must not report an appearance.
        window.MakeKeyAndVisible();
    }
    // The reset runs while the window and the controllers still exist, since members are destroyed
    // after the destructor's body.
    ~ModalPresentationTest() override { InterfaceState::Reset(); }

    Window window;
    RecordingController root;
    RecordingController movie;
    RecordingController sheet;
};
}

TEST_F(ModalPresentationTest, APresentedViewCoversTheWindowUntilDismissed)
{
    root.PresentViewController(&movie, true);
    EXPECT_EQ(&movie, root.GetPresentedViewController());
    EXPECT_EQ(&root, movie.GetPresentingViewController());
    // The root's view stays in the window, with the presented view behind it in the list, which is
    // the front.
    ASSERT_EQ(2u, window.GetSubviews().size());
    EXPECT_EQ(&movie.GetOwnView(), window.GetSubviews().back());
    // The movie's view started at 10 x 10, so presenting has resized it to the window.
    EXPECT_EQ(Rectf(0, 0, 320, 480), movie.GetOwnView().GetFrame());
    EXPECT_EQ(Rectf(0, 0, 320, 480), movie.GetOwnView().GetBounds());

    root.DismissViewController(false);
    EXPECT_EQ(nullptr, root.GetPresentedViewController());
    EXPECT_EQ(nullptr, movie.GetPresentingViewController());
    EXPECT_EQ(nullptr, movie.GetOwnView().GetSuperview());
    EXPECT_EQ((std::vector<std::string>{"movie appeared animated", "movie disappeared"}), s_Events);
}

TEST_F(ModalPresentationTest, OneControllerAtATimeAndDismissalFromEitherEnd)
{
    root.PresentViewController(&movie, false);
    // Each of the next four calls must be refused without an event: root is already presenting
    // movie, null and root itself cannot be presented by root, and movie already has a presenter.
    root.PresentViewController(&sheet, false);
    root.PresentViewController(nullptr, false);
    root.PresentViewController(&root, false);
    sheet.PresentViewController(&movie, false);
    EXPECT_EQ(&movie, root.GetPresentedViewController());
    EXPECT_EQ(nullptr, sheet.GetPresentingViewController());

    // The presented controller dismisses itself through its presenter.
    movie.DismissViewController(false);
    EXPECT_EQ(nullptr, root.GetPresentedViewController());
    // Nothing is presented any more, so this second dismissal does nothing and adds no event.
    root.DismissViewController(false);
    EXPECT_EQ((std::vector<std::string>{"movie appeared", "movie disappeared"}), s_Events);
}

TEST_F(ModalPresentationTest, DismissingTakesWhatThePresentedControllerPresentsWithIt)
{
    root.PresentViewController(&movie, false);
    movie.PresentViewController(&sheet, false);
    EXPECT_EQ(&sheet, root.GetTopmostViewController());
    // Dismissing movie first dismisses sheet, which movie presents, so the events run from the
    // innermost controller outwards and only the root's view is left.
    root.DismissViewController(false);
    EXPECT_EQ(nullptr, movie.GetPresentedViewController());
    EXPECT_EQ(1u, window.GetSubviews().size());
    EXPECT_EQ((std::vector<std::string>{"movie appeared", "sheet appeared", "sheet disappeared", "movie disappeared"}),
              s_Events);
}

// Without a window of its own the presenting controller shows the view in the key window.
TEST_F(ModalPresentationTest, AControllerOutsideAnyWindowPresentsInTheKeyWindow)
{
    RecordingController loose("loose", Rectf(0, 0, 5, 5));
    loose.PresentViewController(&movie, false);
    EXPECT_EQ(&window, movie.GetOwnView().GetSuperview());
    loose.DismissViewController(false);
    EXPECT_EQ(nullptr, movie.GetOwnView().GetSuperview());
}

TEST_F(ModalPresentationTest, TheTopmostPresentedControllerRotatesWithTheDevice)
{
    root.PresentViewController(&movie, false);
    InterfaceState::SetDeviceOrientation(kDeviceOrientationLandscapeLeft);
    EXPECT_EQ(3, movie.GetInterfaceOrientation());
    // Only the topmost controller turns; root keeps 1 although the status bar moves to 3 with
    // movie.
    EXPECT_EQ(1, root.GetInterfaceOrientation());
    EXPECT_EQ(3, InterfaceState::GetStatusBarOrientation());
    EXPECT_EQ((std::vector<std::string>{"movie appeared", "movie rotated from 1"}), s_Events);

    root.DismissViewController(false);
    InterfaceState::SetDeviceOrientation(kDeviceOrientationLandscapeRight);
    EXPECT_EQ(4, root.GetInterfaceOrientation());
    // Once dismissed, movie no longer follows the device and keeps the 3 it had, while root,
    // topmost again, goes straight from 1 to 4.
    EXPECT_EQ(3, movie.GetInterfaceOrientation());
}

TEST(StatusBar, HiddenFlagSitsBesideTheOrientationAndResets)
{
    InterfaceState::Reset();
    EXPECT_FALSE(InterfaceState::IsStatusBarHidden());
    InterfaceState::SetStatusBarHidden(true);
    // Setting the orientation after the hidden flag shows that one does not overwrite the other.
    InterfaceState::SetStatusBarOrientation(4);
    EXPECT_TRUE(InterfaceState::IsStatusBarHidden());
    EXPECT_EQ(4, InterfaceState::GetStatusBarOrientation());
    InterfaceState::Reset();
    EXPECT_FALSE(InterfaceState::IsStatusBarHidden());
    EXPECT_EQ(1, InterfaceState::GetStatusBarOrientation());
}
