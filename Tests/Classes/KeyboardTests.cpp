/*
 * Checks the native keyboard functions and the delegate behind them, from the request through
 * layout, typing and the ways an input can end. A request is queued and taken on the next pump,
 * after which the field or text view is first responder and the area, text and state functions
 * report on it. Ending by cancel, return or deactivation shows immediately, without a pump. The
 * fixture builds screen, display, view and delegate in that order and takes them down in reverse,
 * since the delegate works over the display's view.
 */
#include <gtest/gtest.h>

#include <thread>

#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/Keyboard.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/Display/Screen.h"

namespace
{
// The keyboard over the engine view of a 320 x 480 point main screen; the system keyboard's
// frame there is (0, 264, 320, 216). Each pump is one turn of the main thread's input.
class KeyboardTest : public testing::Test
{
protected:
    // The pixel size matches the main screen: 320 x 480 points at scale 2 are 640 x 960 pixels.
    KeyboardTest() : m_Screen(640, 960)
    {
        DeviceInput::Reset();
        ScreenList::ResetWithMainScreen(320, 480, 2);
        DisplayManager::Initialize();
        DisplayManager::Instance().GetMainDisplay()->CreateView(true, false);
        KeyboardDelegate::Initialize();
    }
    ~KeyboardTest() override
    {
        KeyboardDelegate::Release();
        DisplayManager::Release();
        // The hidden-input setting outlives the delegate, so it is put back here or it would carry
        // over into the next test.
        SetKeyboardInputHidden(false);
        DeviceInput::Reset();
    }

    void Pump() { DeviceInput::AdvanceTo(m_Time += 0.1); }

    // The second flag selects multi-line input and is false here. The pump makes the request take
    // effect before the caller checks anything.
    void ShowSingleLine(int keyboardType, const char* text)
    {
        ShowKeyboard(keyboardType, true, false, false, false, text, "placeholder");
        Pump();
    }

    static Rectf Area()
    {
        Rectf area;
        GetKeyboardArea(area.x, area.y, area.width, area.height);
        return area;
    }

    static EngineString Text()
    {
        EngineString text;
        GetKeyboardText(text);
        return text;
    }

    KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }

    FixedScreenManager m_Screen;
    double m_Time = 0.0;
};

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
}
}

TEST_F(KeyboardTest, ASingleLineRequestShowsTheFieldInTheToolbarAboveTheKeyboard)
{
    ShowSingleLine(0, "hello");
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
    EXPECT_TRUE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ("placeholder", Keyboard().GetTextField().GetPlaceholder());
    EXPECT_FALSE(Keyboard().GetToolbar().IsHidden());
    ASSERT_EQ(3u, Keyboard().GetToolbar().GetItems().size());
    // The 48 point toolbar sits directly on the keyboard: 264 - 48 = 216. The reported area covers
    // the keyboard alone, without the toolbar.
    ExpectRect(Rectf(0.0f, 216.0f, 320.0f, 48.0f), Keyboard().GetToolbar().GetLayoutFrame());
    EXPECT_EQ(166.0f, Keyboard().GetTextField().GetLayoutFrame().width);
    ExpectRect(Rectf(0.0f, 264.0f, 320.0f, 216.0f), Area());
    EXPECT_EQ("hello", Text());
}

TEST_F(KeyboardTest, CancelEndsTheInputWithTheInitialText)
{
    ShowSingleLine(0, "initial");
    SystemKeyboard::TypeText(" and more");
    EXPECT_EQ("initial and more", Text());
    // Cancel restores the text of the request, dropping " and more", and the area falls back to
    // zero in the same call.
    Keyboard().GetToolbar().Tap(1);
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_TRUE(WasKeyboardCanceled());
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_EQ("initial", Text());
    ExpectRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f), Area());
}

TEST_F(KeyboardTest, ReturnEndsASingleLineInputWithWhatWasTyped)
{
    // A null text is accepted and starts the field empty, so only the typed characters remain at
    // the end.
    ShowSingleLine(0, nullptr);
    SystemKeyboard::TypeText("typed");
    SystemKeyboard::PressReturn();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());
    EXPECT_EQ("typed", Text());
    EXPECT_EQ(nullptr, Keyboard().GetToolbar().GetSuperview());
}

TEST_F(KeyboardTest, HiddenInputHidesTheToolbarOnlyForKeyboardsWithAReturnKey)
{
    // The setting is made before the request. Type 0 then hides the toolbar and gets return key 9,
    // while type 4 keeps the toolbar and return key 0 although the setting itself still reads
    // true.
    SetKeyboardInputHidden(true);
    ShowSingleLine(0, "");
    EXPECT_TRUE(Keyboard().GetToolbar().IsHidden());
    EXPECT_EQ(9, Keyboard().GetTextField().returnKeyType);

    ShowSingleLine(4, "");
    EXPECT_FALSE(Keyboard().GetToolbar().IsHidden());
    EXPECT_EQ(0, Keyboard().GetTextField().returnKeyType);
    EXPECT_TRUE(IsKeyboardInputHidden());
}

TEST_F(KeyboardTest, AMultiLineInputOnADenseScreenIs75PointsHighAboveThe48PointToolbar)
{
    m_Screen.SetDPI(326.0f);
    ShowKeyboard(0, true, true, false, false, "lines", "");
    Pump();
    ExpectRect(Rectf(0.0f, 216.0f, 320.0f, 48.0f), Keyboard().GetToolbar().GetLayoutFrame());
    // The text view ends where the toolbar begins: 216 - 75 = 141. The density is set before the
    // request because the layout under test is the one for a dense screen.
    ExpectRect(Rectf(0.0f, 141.0f, 320.0f, 75.0f), Keyboard().GetTextView().GetLayoutFrame());
    EXPECT_FALSE(Keyboard().GetTextView().IsHidden());
    EXPECT_EQ(2u, Keyboard().GetToolbar().GetItems().size());
    // In a multi-line input, return adds a line break and the input goes on, where a single-line
    // input would end.
    SystemKeyboard::PressReturn();
    EXPECT_FALSE(IsKeyboardDone());
    EXPECT_EQ("lines\n", Text());
}

TEST_F(KeyboardTest, ActivatingAKeyboardObjectAgainStartsWithEmptyText)
{
    // Constructing the object is itself the request, so one pump is enough to show it. The text
    // "given" belongs to that first showing only; activating again makes a new request with empty
    // text.
    OnScreenKeyboard keyboard("given", 0, true, false, false, false, "");
    Pump();
    EXPECT_EQ("given", Text());
    keyboard.SetActive(false);
    EXPECT_TRUE(IsKeyboardDone());
    keyboard.SetActive(true);
    Pump();
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_EQ("", Text());
}

TEST_F(KeyboardTest, AKeyboardMovedBelowTheViewIsInactiveWithItsAreaKept)
{
    ShowSingleLine(0, "");
    // The frame starts at 480, the bottom edge of the view, so none of the keyboard is visible.
    // The area keeps the last visible frame instead of taking this one.
    const Rectf below(0.0f, 480.0f, 320.0f, 216.0f);
    Keyboard().KeyboardDidChangeFrame(&below);
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_TRUE(Keyboard().GetToolbar().IsHidden());
    ExpectRect(Rectf(0.0f, 264.0f, 320.0f, 216.0f), Area());
}

TEST_F(KeyboardTest, AKeyboardDismissedByTheSystemIsInactiveButNotDone)
{
    ShowSingleLine(0, "");
    // A dismissal from outside clears the area like a cancel does, but the input is not marked
    // done, so callers must not wait for done alone.
    SystemKeyboard::Dismiss();
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
    ExpectRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f), Area());
}

TEST_F(KeyboardTest, AKeyboardBroughtUpByAnotherInputBeforeAnyRequestOnlyMovesTheArea)
{
    // This view takes the keyboard without any ShowKeyboard call. The area follows the keyboard,
    // yet the delegate has no input view, so reorientation must cope with none and leave the other
    // view as first responder.
    TextInputView other(Rectf(0.0f, 0.0f, 100.0f, 30.0f), false);
    other.BecomeFirstResponder();
    ExpectRect(Rectf(0.0f, 264.0f, 320.0f, 216.0f), Area());
    KeyboardDelegate::StartReorientation();
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(other.IsFirstResponder());
    EXPECT_EQ(nullptr, Keyboard().GetInputView());
    other.ResignFirstResponder();
    EXPECT_FALSE(IsKeyboardActive());
    ExpectRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f), Area());
}

TEST_F(KeyboardTest, ARequestFromAnotherThreadChangesNothingUntilTheMainThreadTakesIt)
{
    // Joining first means the worker has finished asking before the checks run, so the unchanged
    // state comes from the request waiting for the main thread and not from timing.
    std::thread([] { ShowKeyboard(0, true, false, false, false, "from a worker", "hint"); }).join();
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_EQ("", Keyboard().GetTextField().GetText());
    Pump();
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_EQ("from a worker", Text());
    EXPECT_EQ("hint", Keyboard().GetTextField().GetPlaceholder());
}

TEST_F(KeyboardTest, ASecondInitializeIsReportedAndKeepsTheInstance)
{
    KeyboardDelegate* const first = KeyboardDelegate::GetInstanceIfCreated();
    // The capture has to exist before the second call so that it catches the message.
    LogCapture capture;
    KeyboardDelegate::Initialize();
    EXPECT_TRUE(capture.Contains("[KeyboardDelegate Initialize] called after creating keyboard"));
    EXPECT_EQ(first, KeyboardDelegate::GetInstanceIfCreated());
}
