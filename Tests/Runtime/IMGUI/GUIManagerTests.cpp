/*
 * Drives the GUI manager with native scripts and checks the order of their passes from a shared
 * "name:type" trace. Input enters through Send, which queues one event and processes it at once,
 * and drawing through RepaintNow. TakeTrace empties the trace, so an expectation covers only the
 * passes since the last call. In the traces 8 is layout, 7 repaint, 0 mouse down and 4 key down.
 * The factories at the top build the GUI bodies that tests assign to onGUI.
 */
#include <gtest/gtest.h>

#include "GUIScriptFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
using Trace = std::vector<std::string>;

// The script declares one window with a tracing function during layout.
NativeGUIScript::Pass DeclaringWindow(int id, const Rectf& rect)
{
    // The values are captured by copy because the closure runs long after this factory has
    // returned. Declaring in the layout pass is enough: the manager still runs the window in the
    // event pass that follows.
    return [id, rect](GUIState& state, NativeGUIScript&) {
        if (state.GetEvent().type != kGUILayout)
            return;
        GUIWindowDef def;
        def.id = id;
        def.rect = rect;
        def.nativeFunction = &TraceWindow;
        GUIWindowState::DoWindow(state, def);
    };
}

NativeGUIScript::Pass AtDepth(int depth, NativeGUIScript::Pass then = {})
{
    // The depth is written again in each pass; an empty follow-up body is skipped, since calling
    // an empty std::function throws.
    return [depth, then](GUIState& state, NativeGUIScript& script) {
        state.depth = depth;
        if (then)
            then(state, script);
    };
}

NativeGUIScript::Pass UsingMouseDown()
{
    // Rewriting the event's type to kGUIUsed is how a body reports that it took the event; DoGUI
    // turns that into its return value.
    return [](GUIState& state, NativeGUIScript&) {
        if (state.GetEvent().type == kGUIMouseDown)
            state.GetEvent().type = kGUIUsed;
    };
}

// A focusable control per listed hint.
NativeGUIScript::Pass WithFocusableControls(std::vector<int> hints, std::vector<int>* ids = nullptr)
{
    // The list is refilled in each pass, so after an event it holds the ids of the last pass only.
    // The vector belongs to the test and must outlive the passes it runs.
    return [hints, ids](GUIState& state, NativeGUIScript&) {
        if (ids != nullptr)
            ids->clear();
        for (const int hint : hints)
        {
            const int id = state.GetControlID(hint, kGUIFocusKeyboard);
            if (ids != nullptr)
                ids->push_back(id);
        }
    };
}

constexpr uint16_t kTab = 9;

double s_Now = 0.0;
class FakeClock final : public IRealtimeClock
{
public:
    double GetRealtime() override { return s_Now; }
};
FakeClock s_FakeClock;

// The dialog a test sets pending, or none.
class TestDialogSource final : public IAuthorizationDialogSource
{
public:
    MonoBehaviour* GetAuthorizationDialog() override { return dialog; }
    MonoBehaviour* dialog = nullptr;
};
}

class GUIManagerTest : public GUIManagerFixture
{
};

// A mouse move is remembered as the last event but not queued, so the count stays 0. The ignored
// event must not even be remembered, which is why the x read back is 12 and not 99.
TEST_F(GUIManagerTest, AMouseMoveOnlyUpdatesTheRepaintTemplateAndIgnoreEventsAreDropped)
{
    NativeGUIScript& script = AddScript("a");
    manager().QueueEvent(MakeEvent(kGUIMouseMove, Vector2f(12.0F, 34.0F)));
    manager().QueueEvent(MakeEvent(kGUIIgnore, Vector2f(99.0F, 99.0F)));
    EXPECT_EQ(manager().GetQueuedEventCount(), 0u);
    EXPECT_EQ(manager().GetLastEvent().mousePosition.x, 12.0F);
    manager().ProcessInputEvents();
    EXPECT_TRUE(script.seen.empty());

    RepaintNow();
    ASSERT_EQ(script.seen, (std::vector<int>{kGUILayout, kGUIRepaint}));
    manager().QueueEvent(MakeEvent(kGUIKeyDown));
    manager().QueueEvent(MakeEvent(kGUIMouseDown));
    EXPECT_EQ(manager().GetQueuedEventCount(), 2u);
    manager().ProcessInputEvents();
    EXPECT_EQ(manager().GetQueuedEventCount(), 0u);
    // Each queued event brings its own layout pass, so two events add four entries, in the order
    // they were queued.
    EXPECT_EQ(script.seen, (std::vector<int>{kGUILayout, kGUIRepaint, kGUILayout, kGUIKeyDown, kGUILayout, kGUIMouseDown}));
}

// With a script registered, an unused mouse down would reset the keyboard control to 0. Without
// one the 7 written here has to survive.
TEST_F(GUIManagerTest, WithoutScriptsAnEventOnlyClearsTheMouseUsedFlag)
{
    manager().SetMouseUsed(true);
    state().SetKeyboardControl(0);
    manager().GetKeyboardState().keyboardControl = 7;
    Send(kGUIMouseDown);
    EXPECT_FALSE(manager().GetMouseUsed());
    EXPECT_EQ(manager().GetKeyboardState().keyboardControl, 7);
}

// Registration order is layout, plain, later, yet plain runs first. Once it uses the mouse down,
// "later" gets no pass at all, and the layout script keeps its layout pass but loses the event
// pass.
TEST_F(GUIManagerTest, ScriptsWithoutLayoutRunFirstAndOneThatUsesAMouseDownHidesIt)
{
    AddScript("layout");
    NativeGUIScript& plain = AddScript("plain", false);
    plain.onGUI = UsingMouseDown();
    NativeGUIScript& later = AddScript("later", false);
    Send(kGUIMouseDown);
    EXPECT_EQ(TakeTrace(), (Trace{"plain:0", "layout:8"}));
    EXPECT_EQ(later.seen, std::vector<int>{});

    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"plain:7", "later:7", "layout:8", "layout:7"}));
}

// Layout passes run in registration order, as they are what sets the depths. Input then goes by
// rising depth, -2, 3, 3, 5, with equal depths in registration order. Repaint is the exact
// reverse, so middle2 comes before middle1 and the front script is drawn last.
TEST_F(GUIManagerTest, TheLayoutPassOrdersScriptsByTheDepthTheyLeaveStably)
{
    AddScript("back").onGUI = AtDepth(5);
    AddScript("front").onGUI = AtDepth(-2);
    AddScript("middle1").onGUI = AtDepth(3);
    AddScript("middle2").onGUI = AtDepth(3);
    Send(kGUIKeyDown);
    EXPECT_EQ(TakeTrace(), (Trace{"back:8", "front:8", "middle1:8", "middle2:8", "front:4", "middle1:4", "middle2:4",
                                  "back:4"}));
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"back:8", "front:8", "middle1:8", "middle2:8", "back:7", "middle2:7", "middle1:7",
                                  "front:7"}));
}

TEST_F(GUIManagerTest, AtTheDefaultDepthWindowsSeeInputFirstAndAreDrawnLast)
{
    AddScript("a").onGUI = DeclaringWindow(1, Rectf(0.0F, 0.0F, 50.0F, 50.0F));
    AddScript("b");
    // The point (10, 10) lies inside the 50 by 50 window, so the window gets the mouse down, ahead
    // of both scripts.
    Send(kGUIMouseDown, Vector2f(10.0F, 10.0F));
    EXPECT_EQ(TakeTrace(), (Trace{"a:8", "b:8", "window1:8", "window1:0", "a:0", "b:0"}));
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"a:8", "b:8", "window1:8", "b:7", "a:7", "window1:7"}));
}

TEST_F(GUIManagerTest, AScriptAtDepthZeroGetsInputBeforeTheWindowsAndIsDrawnInFront)
{
    AddScript("top").onGUI = AtDepth(0);
    AddScript("declaring").onGUI = DeclaringWindow(1, Rectf(0.0F, 0.0F, 50.0F, 50.0F));
    // The point (100, 100) lies outside the window, so window1 has a layout entry but none for the
    // mouse down. The repaint below shows the depth order: the script at depth 0 comes after the
    // window.
    Send(kGUIMouseDown, Vector2f(100.0F, 100.0F));
    EXPECT_EQ(TakeTrace(), (Trace{"top:8", "declaring:8", "window1:8", "top:0", "declaring:0"}));
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"top:8", "declaring:8", "window1:8", "declaring:7", "window1:7", "top:7"}));
}

// The focus value 42 is set by hand and belongs to no control, so only the manager can change it.
TEST_F(GUIManagerTest, AnUnusedMouseDownClearsTheKeyboardFocusAndAnUnusedKeyDownDoesNot)
{
    AddScript("a");
    manager().GetKeyboardState().keyboardControl = 42;
    Send(kGUIKeyDown);
    EXPECT_EQ(manager().GetKeyboardState().keyboardControl, 42);
    Send(kGUIMouseDown);
    EXPECT_EQ(manager().GetKeyboardState().keyboardControl, 0);
}

TEST_F(GUIManagerTest, TheMouseUsedFlagFollowsTheUsedMouseEvents)
{
    AddScript("a").onGUI = UsingMouseDown();
    Send(kGUIMouseDown);
    EXPECT_TRUE(manager().GetMouseUsed());
    // The same body runs again here but finds no mouse down to use, so the flag goes back to
    // false.
    RepaintNow();
    EXPECT_FALSE(manager().GetMouseUsed());
}

// Tab walks 10, 11, 20 and back to 10 across script borders, and the script without controls is
// passed over. Expected ids are read after each Send because the passes refill the vectors.
TEST_F(GUIManagerTest, TabCyclesThroughTheFocusableControlsOfTheScripts)
{
    std::vector<int> first;
    std::vector<int> second;
    AddScript("first").onGUI = WithFocusableControls({10, 11}, &first);
    AddScript("empty");
    AddScript("second").onGUI = WithFocusableControls({20}, &second);
    const auto keyboard = [this] { return manager().GetKeyboardState().keyboardControl; };

    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), kTab);
    EXPECT_EQ(keyboard(), first[0]);
    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), kTab);
    EXPECT_EQ(keyboard(), first[1]);
    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), kTab);
    EXPECT_EQ(keyboard(), second[0]);
    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), kTab);
    EXPECT_EQ(keyboard(), first[0]);
    // Shift+Tab on the first control wraps to the last control of the previous script, past the
    // script without controls.
    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), kTab, 1);
    EXPECT_EQ(keyboard(), second[0]);
    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), kTab, 1);
    EXPECT_EQ(keyboard(), first[1]);
}

TEST_F(GUIManagerTest, ShiftTabWithoutFocusFocusesTheLastControlOfTheLastScript)
{
    std::vector<int> first;
    std::vector<int> second;
    AddScript("first").onGUI = WithFocusableControls({10}, &first);
    AddScript("second").onGUI = WithFocusableControls({20, 21}, &second);
    // The character here is 25 rather than kTab, with the same modifier value 1 as the Shift+Tab
    // cases; it too must step backwards.
    Send(kGUIKeyDown, Vector2f(0.0F, 0.0F), 25, 1);
    EXPECT_EQ(manager().GetKeyboardState().keyboardControl, second[1]);
}

// The victim has already run when the remover unlinks it, so the first trace still names it, and
// "last" shows that the walk goes on. The victim object stays alive until TearDown, so the
// captured reference holds when the remover runs again in the second repaint.
TEST_F(GUIManagerTest, AScriptRemovedDuringAPassIsNotRunAgain)
{
    NativeGUIScript& victim = AddScript("victim", false);
    NativeGUIScript& remover = AddScript("remover", false);
    remover.onGUI = [this, &victim](GUIState&, NativeGUIScript&) { RemoveScript(victim); };
    AddScript("last", false);
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"victim:7", "remover:7", "last:7"}));
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"remover:7", "last:7"}));
}

TEST_F(GUIManagerTest, MouseDownsMouseUpsAndKeyDownsRecordTheLastInputTime)
{
    s_Now = 100.0;
    // The fake clock goes in before the time manager is made and reset, so that its real time
    // starts from s_Now.
    Seams::Set<IRealtimeClock>(&s_FakeClock);
    TimeManager* const time =
        static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, time);
    time->ResetTime();
    struct Case
    {
        int type;
        bool records;
    };
    const Case cases[] = {{kGUIMouseDown, true}, {kGUIMouseUp, true}, {kGUIKeyDown, true},
                          {kGUIMouseDrag, false}, {kGUIKeyUp, false}, {kGUIScrollWheel, false}};
    for (const Case& c : cases)
    {
        const float before = manager().GetLastInputTime();
        // Moving the clock by 2 seconds per case keeps a newly recorded time distinct from the
        // previous one. Queueing alone must record it; nothing is processed here.
        s_Now += 2.0;
        manager().QueueEvent(MakeEvent(c.type));
        if (c.records)
            EXPECT_FLOAT_EQ(manager().GetLastInputTime(), static_cast<float>(time->GetRealtime())) << c.type;
        else
            EXPECT_EQ(manager().GetLastInputTime(), before) << c.type;
    }
    // The slot is emptied before the object is destroyed, so the context does not keep a dangling
    // pointer.
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DestroyAndDeleteObject(time);
    Seams::Set<IRealtimeClock>(nullptr);
}

TEST_F(GUIManagerTest, APendingAuthorizationDialogIsTheOnlyReceiver)
{
    AddScript("script");
    NativeGUIScript& dialog = AddScript("dialog");
    // Unlinking the dialog from the manager leaves the source as the only way it can get a pass;
    // the fixture still owns and frees it.
    RemoveScript(dialog);
    TestDialogSource source;
    source.dialog = &dialog;
    Seams::Set<IAuthorizationDialogSource>(&source);
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"dialog:8", "dialog:7"}));
    source.dialog = nullptr;
    RepaintNow();
    EXPECT_EQ(TakeTrace(), (Trace{"script:8", "script:7"}));
    // The source is a local, so the seam must let go of it before the test returns.
    Seams::Set<IAuthorizationDialogSource>(nullptr);
}
