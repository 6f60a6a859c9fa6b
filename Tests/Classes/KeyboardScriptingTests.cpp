/*
 * Drives the keyboard from managed code and compares what scripts read with the native state
 * behind it. Calls go by name to static methods of the managed KeyboardReader class, which answer
 * with fields joined by bars; KeyboardDelegate and SystemKeyboard serve as the native side for
 * typing, tapping and inspecting. A request to open takes effect on the next pump, so Open pumps
 * before its caller looks at the screen. The script objects share one delegate, which the fixture
 * creates after the display and its view.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/Keyboard.h"
#include "InputTestEnvironment.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/Display/Screen.h"
#include "Support/ScriptCalls.h"

namespace
{
// Scripts' keyboards over the engine view of a 320 x 480 point main screen, where the system
// keyboard's frame is (0, 264, 320, 216). Each pump is one turn of the main thread's input.
class KeyboardForScripts : public testing::Test
{
protected:
    KeyboardForScripts() : m_Screen(640, 960)
    {
        DeviceInput::Reset();
        ScreenList::ResetWithMainScreen(320, 480, 2);
        DisplayManager::Initialize();
        DisplayManager::Instance().GetMainDisplay()->CreateView(true, false);
        KeyboardDelegate::Initialize();
    }
    ~KeyboardForScripts() override
    {
        // Lets go of the script objects and gives the main thread one turn to release them while
        // the delegate still exists; releasing the delegate first would reverse that order.
        Read("Forget");
        Pump();
        KeyboardDelegate::Release();
        DisplayManager::Release();
        SetKeyboardInputHidden(false);
        DeviceInput::Reset();
    }

    // Time only moves forward, 0.1 per call, so repeated pumps in one test are separate turns.
    void Pump() { DeviceInput::AdvanceTo(m_Time += 0.1); }

    // Arguments follow Mono's invoke convention: value types go by address, which is why the tests
    // keep ints in named locals, and strings go as the object pointer itself.
    static std::string Read(const char* member, std::vector<void*> arguments = {})
    {
        return TestSupport::CallStaticText(AppScriptingTest::AppClass("KeyboardReader"), member, std::move(arguments));
    }
    static MonoString* Text(const char* text) { return mono_string_new(mono_domain_get(), text); }

    std::string Open(const char* text, int keyboardType, int multiline)
    {
        const std::string index = Read("Open", {Text(text), &keyboardType, &multiline});
        Pump();
        return index;
    }
    static std::string State(int index) { return Read("State", {&index}); }

    KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }

    FixedScreenManager m_Screen;
    double m_Time = 0.0;
};

// The state text holds active, done, canceled and the text, so a cancel turns
// "True|False|False|opening typed" into "False|True|True|opening".
TEST_F(KeyboardForScripts, CancelEndsTheKeyboardWithTheTextItOpenedWith)
{
    EXPECT_EQ(Read("Area"), "0 0 0 0|False|True|True");
    ASSERT_EQ(Open("opening", 0, 0), "0");
    EXPECT_EQ(State(0), "True|False|False|opening");
    EXPECT_EQ(Read("Area"), "0 264 320 216|True|True|True");
    SystemKeyboard::TypeText(" typed");
    EXPECT_EQ(State(0), "True|False|False|opening typed");
    // Item 1 is the cancel button. The result is visible without a pump, unlike that of an open
    // request.
    Keyboard().GetToolbar().Tap(1);
    EXPECT_EQ(State(0), "False|True|True|opening");
    EXPECT_EQ(Read("Area"), "0 0 0 0|False|True|True");
}

TEST_F(KeyboardForScripts, ActivatingAgainShowsAnEmptyFieldWithTheStoredPlaceholder)
{
    Open("first", 2, 0);
    int zero = 0;
    int one = 1;
    // The arguments are the object's index and the wanted state. Deactivating ends the input as
    // done but not canceled, and the text survives until the object is activated again.
    EXPECT_EQ(Read("SetActive", {&zero, &zero}), "False|True|False|first");
    Read("SetActive", {&zero, &one});
    Pump();
    EXPECT_EQ(State(0), "True|False|False|");
    EXPECT_EQ(Keyboard().GetTextField().GetPlaceholder(), "");
    EXPECT_EQ(Keyboard().GetTextField().keyboardType, 2);

    // The second object gets index 1 and is multi-line, so its reactivation must bring back the
    // text view rather than the text field.
    Open("lines", 0, 1);
    Read("SetActive", {&one, &zero});
    Read("SetActive", {&one, &one});
    Pump();
    EXPECT_EQ(State(1), "True|False|False|");
    EXPECT_EQ(Keyboard().GetInputView(), &Keyboard().GetTextView());
}

TEST_F(KeyboardForScripts, EveryObjectReportsTheLastKeyboardAndDestroyingOneLeavesItOnScreen)
{
    Open("first", 0, 0);
    Open("second", 0, 0);
    EXPECT_EQ(State(0), "True|False|False|second");
    EXPECT_EQ(State(1), "True|False|False|second");
    // Destroying object 0 blanks only its own state; object 1 still reads the shared keyboard.
    int first = 0;
    EXPECT_EQ(Read("Destroy", {&first}), "False|False|False|");
    EXPECT_EQ(State(1), "True|False|False|second");
    EXPECT_TRUE(IsKeyboardActive());
}

TEST_F(KeyboardForScripts, HiddenInputHidesTheRowOnlyForSingleLineKeyboardsWithAReturnKey)
{
    int one = 1;
    EXPECT_EQ(Read("SetHideInput", {&one}), "True|True");
    struct Case
    {
        int keyboardType;
        int multiline;
        bool hidden;
    };
    // Types 3 and 7 hide the row when single-line. Type 4 keeps it even then, and a multi-line
    // request keeps it for type 3 as well.
    for (const Case& c : {Case{3, 0, true}, Case{4, 0, false}, Case{0, 1, false}, Case{3, 1, false}, Case{7, 0, true}})
    {
        Open("", c.keyboardType, c.multiline);
        EXPECT_EQ(Keyboard().GetToolbar().IsHidden(), c.hidden) << c.keyboardType << " " << c.multiline;
    }
    // The last case left the row hidden, so this shows that turning the setting off brings it back
    // at once, with no new request or pump.
    int zero = 0;
    EXPECT_EQ(Read("SetHideInput", {&zero}), "False|False");
    EXPECT_FALSE(Keyboard().GetToolbar().IsHidden());
}

TEST_F(KeyboardForScripts, TheOlderClassPassesItsWholeRequestAndSharesTheKeyboard)
{
    int url = 3;
    int secure = 1;
    EXPECT_EQ(Read("OpenOlder", {Text("older"), &url, &secure}), "True|False|older");
    Pump();
    EXPECT_EQ(Read("OlderState"), "True|False|older");
    EXPECT_EQ(Keyboard().GetTextField().keyboardType, 3);
    EXPECT_EQ(Keyboard().GetTextField().autocorrectionType, 1);
    EXPECT_TRUE(Keyboard().GetTextField().secureTextEntry);
    EXPECT_EQ(Keyboard().GetTextField().keyboardAppearance, 1);
    EXPECT_EQ(Keyboard().GetTextField().GetPlaceholder(), "older hint");
    // Text set by a script does not replace the opening text: the cancel below still returns to
    // "older", not "changed".
    EXPECT_EQ(Read("SetOlderText", {Text("changed")}), "True|False|changed");
    Keyboard().GetToolbar().Tap(1);
    EXPECT_EQ(Read("OlderState"), "False|True|older");

    // A second, plainer request follows on the same native field, so a secure entry, correction
    // type or hint left over from the first one would show up here.
    int plain = 0;
    int none = 0;
    Read("OpenOlder", {Text("defaults"), &plain, &none});
    Pump();
    EXPECT_EQ(Keyboard().GetTextField().autocorrectionType, 0);
    EXPECT_FALSE(Keyboard().GetTextField().secureTextEntry);
    EXPECT_EQ(Keyboard().GetTextField().GetPlaceholder(), "");
}

TEST_F(KeyboardForScripts, ForgottenObjectsAreReleasedOnTheMainThreadAndTheKeyboardStays)
{
    Open("kept", 0, 0);
    Read("Forget");
    Pump();
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_EQ(Keyboard().GetTextField().GetText(), "kept");
}
}
