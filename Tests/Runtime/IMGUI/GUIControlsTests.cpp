/*
 * Runs control IDs, keyboard and mouse focus, buttons, toggles, labels and tooltips through real
 * GUI passes. Most tests register a native script whose onGUI callback issues the controls, then
 * send an event or force a repaint and inspect what the callback captured. One event can run the
 * callback more than once, so captured values are usually those of the last pass. Two tests skip
 * the scripts and set the event on the GUI state by hand, to check which event type a control gets
 * to see.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GUIScriptFixture.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
// Control IDs, focus and the native controls, run in the passes of native scripts.
class GUIControlsTest : public GUIManagerFixture
{
protected:
    // Gives access to the list of control IDs kept with a script from one pass to the next.
    ObjectGUIState& ObjectState(NativeGUIScript& script) { return *static_cast<ObjectGUIState*>(script.GetGUIState()); }

    GUIStyle style;
    GUIContent content;
};

const Rectf kButtonRect(10.0F, 10.0F, 40.0F, 20.0F);
// The button spans x 10 to 50 and y 10 to 30, so (20, 15) is inside and (100, 100) is clear of it.
const Vector2f kInside(20.0F, 15.0F);
const Vector2f kOutside(100.0F, 100.0F);
}

TEST_F(GUIControlsTest, TheSameCodeGetsTheSameIDsInEveryEventOfAFrame)
{
    std::vector<std::vector<int>> ids;
    // Hint 1 is used twice around hint 2, so the test also shows that a shared hint does not make
    // two controls share an ID.
    AddScript("a").onGUI = [&ids](GUIState& state, NativeGUIScript&) {
        ids.push_back({state.GetControlID(1, kGUIFocusNative), state.GetControlID(2, kGUIFocusKeyboard),
                       state.GetControlID(1, kGUIFocusNative)});
    };
    Send(kGUIMouseDown);
    RepaintNow();
    // The two calls run the callback four times in all, and each run must hand out the same three
    // IDs.
    ASSERT_EQ(ids.size(), 4u);
    for (const std::vector<int>& each : ids)
        EXPECT_EQ(each, ids[0]);
    EXPECT_NE(ids[0][0], ids[0][2]);
}

// A pass over a list of hints 5, 7, 5 (IDs a, b, c): a request takes the first entry of its hint
// ahead of the last one taken; a miss appends a fresh ID at the end, and every request after it
// in that pass gets a fresh ID as well. The same requests in the pass after find the same IDs.
struct ControlIDCase
{
    std::vector<int> hints;
    // 'a', 'b', 'c' for the IDs of the first pass, 'n' for a fresh one.
    std::string expected;
};

TEST_F(GUIControlsTest, ARequestTakesTheNextEntryOfItsHintAndAMissAppendsAtTheEnd)
{
    // Take 5, 5, 7 as an example. The first 5 takes a, the second skips the 7 and takes c, and the
    // 7 then finds nothing ahead because b was passed over, so it gets a fresh ID. Skipped entries
    // are not revisited within the pass.
    const ControlIDCase cases[] = {
        {{5, 7, 5}, "abc"},
        {{7, 5}, "bc"},
        {{5, 5, 7}, "acn"},
        {{5, 5}, "ac"},
        // A hint nowhere ahead sends the read position to the end: the 5 after it misses too.
        {{9, 5}, "nn"},
        {{5, 9, 7, 5}, "annn"},
    };
    std::vector<int> hints;
    std::vector<int> ids;
    NativeGUIScript& script = AddScript("a");
    script.onGUI = [&](GUIState& state, NativeGUIScript&) {
        // A repaint runs a layout pass as well, so clearing here leaves only the IDs of the last
        // pass.
        ids.clear();
        for (const int hint : hints)
            ids.push_back(state.GetControlID(hint, kGUIFocusNative));
    };
    for (const ControlIDCase& c : cases)
    {
        const std::string name = testing::PrintToString(c.hints);
        // Without this a case would start with the entries appended by the one before; the next
        // repaint rebuilds the list as 5, 7, 5.
        ObjectState(script).ids.clear();
        hints = {5, 7, 5};
        RepaintNow();
        ASSERT_EQ(ids.size(), 3u);
        const std::map<char, int> first{{'a', ids[0]}, {'b', ids[1]}, {'c', ids[2]}};
        // c is the latest ID handed out so far, so a fresh ID must be greater than it.
        const int newest = ids[2];

        hints = c.hints;
        RepaintNow();
        // The sizes must match before the loop indexes both sequences.
        ASSERT_EQ(ids.size(), c.expected.size()) << name;
        std::vector<int> fresh;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            if (c.expected[i] != 'n')
            {
                EXPECT_EQ(ids[i], first.at(c.expected[i])) << name << " request " << i;
                continue;
            }
            // Fresh IDs rise in the order of the requests: the first is compared with c, later
            // ones with the fresh ID before them.
            EXPECT_GT(ids[i], fresh.empty() ? newest : fresh.back()) << name << " request " << i;
            fresh.push_back(ids[i]);
        }
        // The fresh entries lie after the three, in the order they were asked for.
        const dynamic_array<ControlIDEntry>& list = ObjectState(script).ids;
        // The list grows by one entry per miss, although the callback ran more than once: a later
        // pass finds the entry that an earlier one appended.
        ASSERT_EQ(list.size(), 3 + fresh.size()) << name;
        for (size_t i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(list[3 + i].id, fresh[i]) << name;

        const std::vector<int> passed = ids;
        RepaintNow();
        EXPECT_EQ(ids, passed) << name << " in the pass after";
    }
}

TEST_F(GUIControlsTest, AUsedEventGivesNoIDAndRecordsNothing)
{
    size_t count = 0;
    int id = 0;
    NativeGUIScript& script = AddScript("a", false);
    script.onGUI = [&](GUIState& state, NativeGUIScript& self) {
        // The event is marked as used inside the callback, so the script is still called and the
        // request itself meets the used event.
        state.GetEvent().type = kGUIUsed;
        id = state.GetControlID(5, kGUIFocusKeyboard);
        count = ObjectState(self).ids.size();
    };
    Send(kGUIKeyDown);
    // -1 means no ID. As no entry is added either, the request leaves nothing behind for later
    // passes to match.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(count, 0u);
}

TEST_F(GUIControlsTest, APassiveControlNeverTakesAPendingName)
{
    int passive = 0;
    int named = 0;
    AddScript("a").onGUI = [&](GUIState& state, NativeGUIScript&) {
        state.SetNextControlName("field");
        // The passive request comes between the name and the native control, yet the name stays
        // pending until the native control takes it.
        passive = state.GetControlID(1, kGUIFocusPassive);
        named = state.GetControlID(2, kGUIFocusNative);
        state.SetKeyboardControl(named);
        EXPECT_EQ(state.GetNameOfFocusedControl(), "field");
        state.SetKeyboardControl(passive);
        EXPECT_EQ(state.GetNameOfFocusedControl(), "");
        // Looks the ID up by name, moving the focus from the passive control back to the named
        // one.
        state.FocusKeyboardControl("field");
        EXPECT_EQ(state.GetKeyboardControl(), named);
    };
    RepaintNow();
    EXPECT_NE(passive, named);
    // The focus set inside the callback is still there in the manager once the pass is over.
    EXPECT_EQ(manager().GetKeyboardState().keyboardControl, named);
}

TEST_F(GUIControlsTest, FocusingAnUnknownNameClearsTheKeyboardAndWindowFocus)
{
    AddScript("a").onGUI = [](GUIState& state, NativeGUIScript&) {
        // The window is declared and focused in the layout pass only; the other pass of the
        // repaint has nothing to check.
        if (state.GetEvent().type != kGUILayout)
            return;
        GUIWindowDef def;
        def.id = 3;
        def.rect = Rectf(0.0F, 0.0F, 10.0F, 10.0F);
        GUIWindowState::DoWindow(state, def);
        state.GetWindowState()->FocusWindow(state, 3);
        // A nonzero keyboard control and a focused window are set first, so that clearing both is
        // visible.
        state.SetKeyboardControl(12);
        state.FocusKeyboardControl("nothing");
        // No keyboard control is 0, whereas no focused window is -1.
        EXPECT_EQ(state.GetKeyboardControl(), 0);
        EXPECT_EQ(state.GetWindowState()->GetFocusedWindowID(), -1);
    };
    RepaintNow();
}

TEST_F(GUIControlsTest, WithGUIDisabledControlsSeeOnlyRepaintLayoutAndUsed)
{
    struct Case
    {
        int type;
        int seen;
    };
    // Input events turn into ignore, while repaint, layout and used events keep their type, so a
    // disabled GUI is still laid out and drawn.
    const Case cases[] = {{kGUIMouseDown, kGUIIgnore}, {kGUIKeyDown, kGUIIgnore}, {kGUIScrollWheel, kGUIIgnore},
                          {kGUIRepaint, kGUIRepaint},  {kGUILayout, kGUILayout}, {kGUIUsed, kGUIUsed}};
    GUIState& gui = state();
    for (const Case& c : cases)
    {
        gui.GetEvent().type = c.type;
        gui.enabled = 0;
        EXPECT_EQ(gui.GetEventType(), c.seen) << c.type;
        EXPECT_EQ(gui.GetTypeForControl(5), c.seen) << c.type;
        // Being the hot control gives no exception: the disabled state wins.
        gui.SetHotControl(5);
        EXPECT_EQ(gui.GetTypeForControl(5), c.seen) << c.type;
        // Released so that the next case starts its first checks without a hot control.
        gui.SetHotControl(0);
    }
}

TEST_F(GUIControlsTest, WhileAButtonIsHotMouseEventsOutsideTheClipReachOnlyIt)
{
    GUIState& gui = state();
    InputEvent event = MakeEvent(kGUIMouseDrag, Vector2f(500.0F, 500.0F));
    gui.SetEvent(event);
    gui.GetClipState().BeginOnGUI(gui.GetEvent());
    gui.GetClipState().Push(gui.GetEvent(), Rectf(0.0F, 0.0F, 50.0F, 50.0F), Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), false);
    // The rest depends on the mouse at (500, 500) lying outside the 50 x 50 clip, so the test
    // stops here if it does not.
    ASSERT_FALSE(gui.GetClipState().GetEnabled());
    gui.SetHotControl(8);
    EXPECT_EQ(gui.GetTypeForControl(8), kGUIMouseDrag);
    EXPECT_EQ(gui.GetTypeForControl(9), kGUIIgnore);
    gui.GetEvent().type = kGUIMouseUp;
    EXPECT_EQ(gui.GetTypeForControl(8), kGUIMouseUp);
    EXPECT_EQ(gui.GetTypeForControl(9), kGUIIgnore);
    gui.SetHotControl(0);
    // Without a hot control a release outside the clip is still ignored, but a drag, checked next,
    // gets through.
    EXPECT_EQ(gui.GetTypeForControl(9), kGUIIgnore);
    gui.GetEvent().type = kGUIMouseDrag;
    EXPECT_EQ(gui.GetTypeForControl(9), kGUIMouseDrag);
}

TEST_F(GUIControlsTest, AButtonClicksOnReleaseInsideAndOnSpaceWhileFocused)
{
    std::vector<bool> clicks;
    int buttonID = 0;
    AddScript("a").onGUI = [&](GUIState& state, NativeGUIScript& self) {
        clicks.push_back(DoButton(state, kButtonRect, content, style));
        // The button is the only control in this script, so the last entry of the list is its own.
        buttonID = ObjectState(self).ids.back().id;
        EXPECT_EQ(ObjectState(self).ids.back().hint, 2001146706);
    };
    // Only the newest result counts, since a single Send can run the callback for more than the
    // event itself.
    const auto lastClick = [&clicks] { return clicks.back(); };
    Send(kGUIMouseDown, kInside);
    EXPECT_FALSE(lastClick());
    // The press makes the button hot and uses the mouse event, but the click is reported only on
    // release.
    EXPECT_EQ(state().GetHotControl(), buttonID);
    EXPECT_TRUE(manager().GetMouseUsed());
    Send(kGUIMouseUp, kInside);
    EXPECT_TRUE(lastClick());
    EXPECT_EQ(state().GetHotControl(), 0);

    Send(kGUIMouseDown, kInside);
    // A release away from the button ends the press without a click.
    Send(kGUIMouseUp, kOutside);
    EXPECT_FALSE(lastClick());

    // Key code 32 is the space key. The first press has no effect because the button lacks the
    // keyboard focus; once that is set, the same key clicks it even with the mouse outside.
    Send(kGUIKeyDown, kOutside, 32);
    EXPECT_FALSE(lastClick());
    manager().GetKeyboardState().keyboardControl = buttonID;
    Send(kGUIKeyDown, kOutside, 32);
    EXPECT_TRUE(lastClick());
}

TEST_F(GUIControlsTest, AToggleReturnsTheInvertedValueOnAClick)
{
    bool value = false;
    bool changed = false;
    AddScript("a").onGUI = [&](GUIState& state, NativeGUIScript&) {
        const int id = state.GetControlID(99, kGUIFocusNative, kButtonRect);
        // The result is fed back as the next input, as a caller would do it. A pass without a
        // click returns the value unchanged, so the press leaves it false and the release flips
        // it.
        value = DoToggle(state, kButtonRect, id, value, content, style);
        // Collected over all passes, so a flag raised in one pass is not lost when a later one
        // leaves it at 0.
        changed = changed || state.changed != 0;
    };
    Send(kGUIMouseDown, kInside);
    EXPECT_FALSE(value);
    Send(kGUIMouseUp, kInside);
    EXPECT_TRUE(value);
    EXPECT_TRUE(changed);
    // A second full click starts from true and must lead back to false.
    Send(kGUIMouseDown, kInside);
    Send(kGUIMouseUp, kInside);
    EXPECT_FALSE(value);
}

TEST_F(GUIControlsTest, ALabelSetsTheMouseTooltipWhenTheMouseIsOverIt)
{
    std::string tooltip;
    content.tooltip = UTF16String("hint");
    AddScript("a").onGUI = [&](GUIState& state, NativeGUIScript&) {
        DoLabel(state, kButtonRect, content, style);
        tooltip = state.GetMouseTooltip() != nullptr ? "set" : "none";
    };
    // The queued move places the mouse for the repaint that follows; the label has no other way to
    // know it is hovered.
    manager().QueueEvent(MakeEvent(kGUIMouseMove, kInside));
    RepaintNow();
    EXPECT_EQ(tooltip, "set");
    manager().QueueEvent(MakeEvent(kGUIMouseMove, kOutside));
    RepaintNow();
    EXPECT_EQ(tooltip, "none");
}

// The focused control's tooltip is the keyboard tooltip only while its focus is drawn: with the
// GUI enabled and the keyboard focus shown.
TEST_F(GUIControlsTest, AFocusedButtonGivesItsTooltipToTheKeyboardOnlyWhileItsFocusShows)
{
    struct Case
    {
        int enabled;
        int showKeyboardControl;
        bool tooltip;
    };
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    content.tooltip = UTF16String("hint");
    int buttonID = 0;
    // Null during the first repaint, which only finds out the button's ID and leaves the GUI state
    // as it is.
    const Case* current = nullptr;
    bool tooltip = false;
    AddScript("a").onGUI = [&](GUIState& state, NativeGUIScript& self) {
        // Saved and put back around the button, so that a case's setting does not reach code that
        // runs after this callback.
        const int savedShow = state.showKeyboardControl;
        if (current != nullptr)
        {
            state.enabled = current->enabled;
            state.showKeyboardControl = current->showKeyboardControl;
        }
        DoButton(state, kButtonRect, content, style);
        buttonID = ObjectState(self).ids.back().id;
        tooltip = state.GetTooltip() != nullptr;
        state.showKeyboardControl = savedShow;
    };
    // With the mouse away from the button, a tooltip can come only from the keyboard focus.
    manager().QueueEvent(MakeEvent(kGUIMouseMove, kOutside));
    RepaintNow();
    ASSERT_NE(buttonID, 0);
    EXPECT_FALSE(tooltip);
    // Possible only now, as the ID is known after a first pass.
    manager().GetKeyboardState().keyboardControl = buttonID;
    for (const Case& c : cases)
    {
        current = &c;
        RepaintNow();
        EXPECT_EQ(tooltip, c.tooltip) << "enabled " << c.enabled << ", focus shown " << c.showKeyboardControl;
    }
}
