/*
 * Checks how GUI windows are declared, focused, dragged, ordered and dropped. A test fills a list
 * of windows, DeclareFromScript adds a script that declares them in every layout pass, and
 * RepaintNow or Send then runs the passes. Since the script reads the list anew each time, a test
 * can change it between two passes and look at the result. Results are seen through the returned
 * rects, the window bookkeeping, the log, and a trace of entries made of a name and an event type
 * number.
 */
#include <gtest/gtest.h>

#include "GUIScriptFixture.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
// Traces like a plain window and can also be dragged. The strip is far wider than the windows used
// here, so only its height of 20 limits where a drag can start.
void DraggableWindow(GUIState& state, GUIWindow& window)
{
    TraceWindow(state, window);
    GUIWindowState::DragWindow(state, Rectf(0.0F, 0.0F, 1000.0F, 20.0F));
}

// The defaults let a test give just the leading values, such as an id and a rect.
struct DeclaredWindow
{
    int id = 1;
    Rectf rect{0.0F, 0.0F, 50.0F, 50.0F};
    bool modal = false;
    NativeWindowFunction function = &TraceWindow;
};

// Windows declared by one script; the rects the declarations returned are kept.
class GUIWindowsTest : public GUIManagerFixture
{
protected:
    // Captures the fixture, so the script sees the current list at each pass. Other events return
    // early, which means one declaration per window and pass, and keeps the rects of the last
    // layout for the test to read.
    void DeclareFromScript()
    {
        AddScript("script").onGUI = [this](GUIState& state, NativeGUIScript&) {
            if (state.GetEvent().type != kGUILayout)
                return;
            // Emptied first so that an index here matches the same index in the list of windows.
            returned.clear();
            for (const DeclaredWindow& window : windows)
            {
                GUIWindowDef def;
                def.id = window.id;
                def.rect = window.rect;
                def.modal = window.modal;
                def.nativeFunction = window.function;
                returned.push_back(GUIWindowState::DoWindow(state, def));
            }
        };
    }
    // The pointer is not checked, so the tests call this only after a pass has run.
    GUIWindowState& Windows() { return *manager().GetKeyboardState().windows; }

    std::vector<DeclaredWindow> windows;
    std::vector<Rectf> returned;
};
}

TEST_F(GUIWindowsTest, ASecondModalWindowIsRefusedWithTheGivenRect)
{
    windows = {{1, Rectf(0, 0, 50, 50), true}, {2, Rectf(60, 0, 30, 30), true}};
    DeclareFromScript();
    GUILogEntries entries;
    RepaintNow();
    const std::vector<GUILogEntry> logged = entries.Matching("You cannot show two modal windows at once");
    // Just one entry, although a repaint runs the script for layout and for drawing, because the
    // windows are declared in the layout alone.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].file, "Runtime/IMGUI/GUIWindows");
    EXPECT_EQ(logged[0].mode, 1);
    // The refused window gets back the rect it was given, and no window is kept for it.
    EXPECT_EQ(returned[1].x, 60.0F);
    EXPECT_EQ(Windows().FindWindow(2), nullptr);
    EXPECT_EQ(Windows().GetModalWindow()->id, 1);
}

TEST_F(GUIWindowsTest, ReDeclaringAWindowModalWhileAnotherIsLeavesItNonModal)
{
    windows = {{1, Rectf(0, 0, 50, 50), true}, {2, Rectf(60, 0, 30, 30), false}};
    DeclareFromScript();
    RepaintNow();
    // Window 2 is already known as a normal window, so this time it is kept and just stays
    // non-modal.
    windows[1].modal = true;
    GUILogEntries entries;
    RepaintNow();
    EXPECT_EQ(entries.Count("Attempting to show modal windows at once; the newer windows will not be modal"), 1);
    EXPECT_EQ(Windows().GetModalWindow()->id, 1);
    EXPECT_NE(Windows().FindWindow(2), nullptr);
    // The count leaves out the modal window: both windows exist, yet only window 2 is counted.
    EXPECT_EQ(Windows().GetWindowCount(), 1u);
}

TEST_F(GUIWindowsTest, ADraggedWindowKeepsTheDraggedRectOnceThenTakesTheScriptsAgain)
{
    windows = {{1, Rectf(10, 10, 50, 50), false, &DraggableWindow}};
    DeclareFromScript();
    // The point is 5, 5 from the window's corner at 10, 10 and so inside the drag strip. The hot
    // control shows that the drag has begun.
    Send(kGUIMouseDown, Vector2f(15.0F, 15.0F));
    EXPECT_NE(state().GetHotControl(), 0);
    InputEvent drag = MakeEvent(kGUIMouseDrag, Vector2f(45.0F, 25.0F));
    // The delta matches the way from 15, 15 to 45, 25, and moves the window from 10, 10 to 40, 20.
    // The event is queued by hand because it needs this extra field.
    drag.delta = Vector2f(30.0F, 10.0F);
    manager().QueueEvent(drag);
    manager().ProcessInputEvents();
    EXPECT_EQ(Windows().GetWindowRect(1).x, 40.0F);
    EXPECT_EQ(Windows().GetWindowRect(1).y, 20.0F);
    Send(kGUIMouseUp, Vector2f(45.0F, 25.0F));
    // The script still declares 10, yet the layout pass of the mouse up returns the dragged rect.
    EXPECT_EQ(returned[0].x, 40.0F);
    EXPECT_EQ(state().GetHotControl(), 0);
    RepaintNow();
    // The script never takes over the returned rect, so its own position counts again and the
    // window jumps back.
    EXPECT_EQ(returned[0].x, 10.0F);
}

TEST_F(GUIWindowsTest, AMouseDownFocusesTheWindowUnderItAndOutsideEveryWindowClearsTheFocus)
{
    windows = {{1, Rectf(0, 0, 50, 50)}, {2, Rectf(100, 0, 50, 50)}};
    DeclareFromScript();
    Send(kGUIMouseDown, Vector2f(110.0F, 10.0F));
    EXPECT_EQ(Windows().GetFocusedWindowID(), 2);
    Send(kGUIMouseDown, Vector2f(300.0F, 300.0F));
    // No window is focused when the ID is -1.
    EXPECT_EQ(Windows().GetFocusedWindowID(), -1);
}

TEST_F(GUIWindowsTest, WithAModalWindowAMouseDownReachesOnlyItAndTheScriptsSeeIgnore)
{
    windows = {{1, Rectf(0, 0, 50, 50)}, {2, Rectf(100, 0, 50, 50), true}};
    DeclareFromScript();
    RepaintNow();
    // Drops the entries of the first pass, which was needed so that the modal window is known
    // before the click.
    TakeTrace();
    Send(kGUIMouseDown, Vector2f(10.0F, 10.0F));
    // Type 8 is the layout pass, which still runs everything. The mouse down, type 0, goes to
    // window 2 alone although the point lies in window 1, and the script gets type 11, ignore, in
    // its place.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"script:8", "window2:8", "window1:8", "window2:0", "script:11"}));
    EXPECT_EQ(Windows().GetFocusedWindowID(), 2);
    // Focusing another window under the modal one does nothing.
    Windows().FocusWindow(state(), 1);
    EXPECT_EQ(Windows().GetFocusedWindowID(), 2);
}

TEST_F(GUIWindowsTest, AWindowNotDeclaredInALayoutPassDisappearsWithItsFocus)
{
    windows = {{1, Rectf(0, 0, 50, 50)}, {2, Rectf(100, 0, 50, 50)}};
    DeclareFromScript();
    Send(kGUIMouseDown, Vector2f(10.0F, 10.0F));
    EXPECT_EQ(Windows().GetFocusedWindowID(), 1);
    // Window 1 was focused just before, so its removal must also clear the focus.
    windows.erase(windows.begin());
    RepaintNow();
    EXPECT_EQ(Windows().FindWindow(1), nullptr);
    EXPECT_NE(Windows().FindWindow(2), nullptr);
    EXPECT_EQ(Windows().GetFocusedWindowID(), -1);
}

TEST_F(GUIWindowsTest, WindowsAreDrawnBackToFrontAndAClickBringsOneToTheFront)
{
    windows = {{1, Rectf(0, 0, 50, 50)}, {2, Rectf(20, 0, 50, 50)}};
    DeclareFromScript();
    RepaintNow();
    // Layout, type 8, runs from front to back and repaint, type 7, from back to front. Window 1 is
    // drawn last and so lies on top.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"script:8", "window1:8", "window2:8", "script:7", "window2:7", "window1:7"}));
    // This point is in both windows, which overlap from 20 to 50, and goes to window 1 in front.
    // The next click at 60 hits window 2 alone and raises it.
    Send(kGUIMouseDown, Vector2f(30.0F, 10.0F));
    EXPECT_EQ(Windows().GetFocusedWindowID(), 1);
    Send(kGUIMouseDown, Vector2f(60.0F, 10.0F));
    EXPECT_EQ(Windows().GetFocusedWindowID(), 2);
    // Drops the entries of the clicks, leaving only those of the next repaint.
    TakeTrace();
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"script:8", "window2:8", "window1:8", "script:7", "window1:7", "window2:7"}));
}

TEST_F(GUIWindowsTest, DraggingOutsideAWindowFunctionIsLogged)
{
    GUILogEntries entries;
    // Called straight from the test, with no window function running.
    GUIWindowState::DragWindow(state(), Rectf(0, 0, 10, 10));
    const std::vector<GUILogEntry> logged = entries.Matching("Dragwindow can only be called within a window callback");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].file, "Runtime/IMGUI/GUIWindows");
}

// The bounds are the union of the rects themselves, wherever the windows lie; with the bookkeeping
// left but no window in it they are the zero rect, as without any bookkeeping.
TEST_F(GUIWindowsTest, TheBoundsAreTheExactUnionOfTheWindowsAndTheModalOne)
{
    windows = {{1, Rectf(-100, -80, 50, 30), false}, {2, Rectf(-40, -20, 10, 10), true}};
    DeclareFromScript();
    RepaintNow();
    ASSERT_NE(Windows().GetModalWindow(), nullptr);
    // The union runs from -100 to -30 and from -80 to -10, so it is 70 by 70. Starting the union
    // from a zero rect would wrongly stretch it to the origin, 100 by 80.
    EXPECT_EQ(Windows().GetWindowsBounds(), Rectf(-100, -80, 70, 70));
    windows.clear();
    RepaintNow();
    // Both have to be empty for the zero rect below, since the modal window is kept apart from the
    // counted ones.
    ASSERT_EQ(Windows().GetWindowCount(), 0u);
    ASSERT_EQ(Windows().GetModalWindow(), nullptr);
    EXPECT_EQ(Windows().GetWindowsBounds(), Rectf(0, 0, 0, 0));
}
