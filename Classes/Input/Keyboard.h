#pragma once

#include "Platform/DeviceInput/SystemKeyboard.h"
#include "Platform/DeviceInput/TextInput.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/EngineString.h"

// One request for the on-screen keyboard.
struct KeyboardShowParam
{
    const char* text;          // null for none
    const char* placeholder;
    int keyboardType;
    int autocorrectionType;
    int keyboardAppearance;
    bool multiline;
    bool secure;
};

// The on-screen keyboard of the application: a single-line field in a toolbar with Done and
// Cancel, or a multi-line text area above such a toolbar, placed just above the system
// keyboard. One instance per process, used on the main thread only.
class KeyboardDelegate : public TextInputDelegate, public KeyboardObserver
{
public:
    static void Initialize();
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* GetInstanceIfCreated();
    // Destroys the instance (process end and tests).
    static void Release();
    static void StartReorientation();
    static void FinishReorientation();

    KeyboardDelegate();
    ~KeyboardDelegate() override;
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void Show(const KeyboardShowParam& param);
    void ShowUI();
    void Hide();
    void UpdateInputHidden();
    void PositionInput(const Rectf& keyboard, float x, float y);
    // The initial text after Cancel, else the text of the input in use.
    EngineString GetText() const;
    void SetText(const char* text);
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    void SetInputHidden(bool hidden);
    bool IsInputHidden() const { return m_InputHidden; }

    bool TextInputShouldReturn(TextInputView& input) override;
    void TextInputDone();
    void TextInputCancel();

    void KeyboardDidShow(const Rectf* endFrame) override;
    void KeyboardWillHide() override;
    void KeyboardDidChangeFrame(const Rectf* endFrame) override;

    TextInputView& GetTextView() { return *m_TextView; }
    TextInputView& GetTextField() { return *m_TextField; }
    Toolbar& GetToolbar() { return *m_Toolbar; }
    TextInputView* GetInputView() { return m_InputView; }

private:
    // The end frame in the engine view's points; zero without a frame or an engine view.
    static Rectf ConvertKeyboardFrame(const Rectf* endFrame);

    OwnedPtr<TextInputView, kMemDefault> m_TextView;
    OwnedPtr<TextInputView, kMemDefault> m_TextField;
    TextInputView* m_InputView = nullptr;
    OwnedPtr<Toolbar, kMemDefault> m_Toolbar;
    ToolbarItems m_ViewToolbarItems;
    ToolbarItems m_FieldToolbarItems;
    EngineString m_InitialText;
    int m_KeyboardType = 0;
    bool m_InputHidden = false;
    bool m_Multiline = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
};

// The keyboard as the engine's keyboard objects and internal calls use it. Main thread only,
// except ShowKeyboard: a request made on another thread is handed to the main thread whole.
void ShowKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder);
void HideKeyboard();
void HideKeyboardOnLevelLoad();
void SetKeyboardText(const char* text);
void GetKeyboardText(EngineString& out);
bool IsKeyboardActive();
bool IsKeyboardDone();
bool WasKeyboardCanceled();
void SetKeyboardInputHidden(bool hidden);
bool IsKeyboardInputHidden();
void GetKeyboardArea(float& x, float& y, float& width, float& height);

// The engine-side object of one managed keyboard: its options, shown on creation.
class OnScreenKeyboard
{
public:
    OnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                     const char* placeholder);

    // True shows the keyboard again with the stored options and empty text; false hides it.
    void SetActive(bool active);

private:
    int m_KeyboardType;
    EngineString m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
