#pragma once

#include <vector>

#include "Platform/Display/View.h"
#include "Runtime/Utilities/EngineString.h"

class TextInputView;

// Told by a text input when the player presses Return in a single-line input.
class TextInputDelegate
{
public:
    virtual ~TextInputDelegate() = default;
    // True lets the input take the Return without inserting a line break.
    virtual bool TextInputShouldReturn(TextInputView& input) = 0;
};

// A text input of the interface: a single-line field or a multi-line text area. While it is the
// first responder the system keyboard is up and types into it.
class TextInputView : public View
{
public:
    TextInputView(const Rectf& frame, bool multiline);
    ~TextInputView() override;

    // Where the view is placed for the keyboard, in its superview's points.
    const Rectf& GetLayoutFrame() const { return m_LayoutFrame; }
    void SetLayoutFrame(const Rectf& frame) { m_LayoutFrame = frame; }

    bool IsMultiline() const { return m_Multiline; }
    void SetDelegate(TextInputDelegate* delegate) { m_Delegate = delegate; }
    const EngineString& GetText() const { return m_Text; }
    // Null clears the text.
    void SetText(const char* text);
    const EngineString& GetPlaceholder() const { return m_Placeholder; }
    void SetPlaceholder(const char* text);

    // Keyboard traits: keyboard type, autocorrection type, appearance and Return key type use
    // the system's numbers.
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    int returnKeyType = 0;
    bool secureTextEntry = false;
    int borderStyle = 0;
    int clearButtonMode = 0;
    float fontSize = 17.0f;

    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const;

    // The player types: text is appended, Return asks the delegate of a single-line input and
    // breaks the line of a multi-line one.
    void InsertText(const char* text);
    void PressReturn();

private:
    Rectf m_LayoutFrame;
    bool m_Multiline;
    TextInputDelegate* m_Delegate = nullptr;
    EngineString m_Text;
    EngineString m_Placeholder;
};

typedef void (*ToolbarAction)(void* target);

// A toolbar button: a system item (0 Done, 1 Cancel) with its action, or a custom view.
struct ToolbarItem
{
    int systemItem = -1;
    View* customView = nullptr;
    ToolbarAction action = nullptr;
    void* target = nullptr;
};

typedef std::vector<ToolbarItem, stl_allocator<ToolbarItem, kMemDefault>> ToolbarItems;

// A bar of buttons; custom views of its items become its subviews.
class Toolbar : public View
{
public:
    explicit Toolbar(const Rectf& frame) : View(frame), m_LayoutFrame(frame) {}

    const Rectf& GetLayoutFrame() const { return m_LayoutFrame; }
    void SetLayoutFrame(const Rectf& frame) { m_LayoutFrame = frame; }

    const ToolbarItems& GetItems() const { return m_Items; }
    void SetItems(const ToolbarItems& items);
    // The player taps the system item; false when the bar has none.
    bool Tap(int systemItem);

private:
    Rectf m_LayoutFrame;
    ToolbarItems m_Items;
};

// The visible toolbar with the system item under the root view, tapped; false when none.
bool TapVisibleToolbarItem(View* root, int systemItem);
