#include "Classes/Input/Keyboard.h"

#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Input/iPhoneInput.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/Display/Touch.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char kKeyboardSource[] = "Classes/UI/Keyboard";
const float kToolbarHeight = 48.0f;
// The status bar is not shown on this device.
const float kStatusBarHeight = 0.0f;
enum { kReturnKeyDefault = 0, kReturnKeyDone = 9 };

KeyboardDelegate* s_KeyboardDelegate = nullptr;
bool s_HideInputRequest = false;
Rectf s_KeyboardArea(0.0f, 0.0f, 0.0f, 0.0f);

void ReportAssertion(const char* message, int line)
{
    LogStringToConsole(message, 0, kKeyboardSource, line, kAssert, 0, 0);
}

// A request made off the main thread, with its own copies of the texts.
struct PendingShow
{
    EngineString text;
    EngineString placeholder;
    bool hasText;
    KeyboardShowParam param;
};

void ShowPending(void* context)
{
    PendingShow* const pending = static_cast<PendingShow*>(context);
    pending->param.text = pending->hasText ? pending->text.c_str() : nullptr;
    pending->param.placeholder = pending->placeholder.c_str();
    KeyboardDelegate::Instance().Show(pending->param);
    TAMSO_DELETE(pending, kMemDefault);
}

void ShowUIOnMainThread(void* delegate)
{
    if (s_KeyboardDelegate == delegate)
        s_KeyboardDelegate->ShowUI();
}

void DoneAction(void* delegate)
{
    static_cast<KeyboardDelegate*>(delegate)->TextInputDone();
}

void CancelAction(void* delegate)
{
    static_cast<KeyboardDelegate*>(delegate)->TextInputCancel();
}

bool HidesInputFor(int keyboardType)
{
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
}
}

void KeyboardDelegate::Initialize()
{
    if (s_KeyboardDelegate != nullptr)
    {
        ReportAssertion("[KeyboardDelegate Initialize] called after creating keyboard", 106);
        return;
    }
    s_KeyboardDelegate = TAMSO_NEW(KeyboardDelegate, kMemDefault)();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (s_KeyboardDelegate == nullptr)
        s_KeyboardDelegate = TAMSO_NEW(KeyboardDelegate, kMemDefault)();
    return *s_KeyboardDelegate;
}

KeyboardDelegate* KeyboardDelegate::GetInstanceIfCreated()
{
    return s_KeyboardDelegate;
}

void KeyboardDelegate::Release()
{
    if (s_KeyboardDelegate == nullptr)
        return;
    KeyboardDelegate* const instance = s_KeyboardDelegate;
    s_KeyboardDelegate = nullptr;
    TAMSO_DELETE(instance, kMemDefault);
}

void KeyboardDelegate::StartReorientation()
{
    if (s_KeyboardDelegate == nullptr || !s_KeyboardDelegate->m_Active)
        return;
    TextInputView* const input = s_KeyboardDelegate->m_InputView;
    if (s_KeyboardDelegate->m_Multiline && input != nullptr)
        input->SetHidden(true);
    s_KeyboardDelegate->m_Toolbar->SetHidden(true);
}

void KeyboardDelegate::FinishReorientation()
{
    if (s_KeyboardDelegate == nullptr || !s_KeyboardDelegate->m_Active)
        return;
    TextInputView* const input = s_KeyboardDelegate->m_InputView;
    if (s_KeyboardDelegate->m_Multiline && input != nullptr)
        input->SetHidden(false);
    s_KeyboardDelegate->m_Toolbar->SetHidden(false);
    if (input != nullptr)
    {
        input->ResignFirstResponder();
        input->BecomeFirstResponder();
    }
}

KeyboardDelegate::KeyboardDelegate()
{
    if (s_KeyboardDelegate != nullptr)
        ReportAssertion("You can have only one instance of KeyboardDelegate", 121);

    m_TextView = TAMSO_NEW_OWNED(TextInputView, kMemDefault)(Rectf(0.0f, 480.0f, 480.0f, 30.0f), true);
    m_TextView->SetDelegate(this);
    m_TextView->fontSize = 18.0f;
    m_TextView->SetHidden(true);

    m_TextField = TAMSO_NEW_OWNED(TextInputView, kMemDefault)(Rectf(0.0f, 0.0f, 120.0f, 30.0f), false);
    m_TextField->SetDelegate(this);
    m_TextField->borderStyle = 3;
    m_TextField->fontSize = 20.0f;
    m_TextField->clearButtonMode = 1;

    m_Toolbar = TAMSO_NEW_OWNED(Toolbar, kMemDefault)(Rectf(0.0f, 160.0f, 320.0f, 64.0f));
    m_Toolbar->SetHidden(true);

    ToolbarItem field;
    field.customView = m_TextField.get();
    ToolbarItem done;
    done.systemItem = 0;
    done.action = &DoneAction;
    done.target = this;
    ToolbarItem cancel;
    cancel.systemItem = 1;
    cancel.action = &CancelAction;
    cancel.target = this;
    m_ViewToolbarItems = {done, cancel};
    m_FieldToolbarItems = {field, done, cancel};

    SystemKeyboard::AddObserver(this);
}

KeyboardDelegate::~KeyboardDelegate()
{
    SystemKeyboard::RemoveObserver(this);
    m_Toolbar->SetItems(ToolbarItems());
    for (View* view : {static_cast<View*>(m_Toolbar.get()), static_cast<View*>(m_TextView.get()),
                       static_cast<View*>(m_TextField.get())})
        view->RemoveFromSuperview();
}

void KeyboardDelegate::Show(const KeyboardShowParam& param)
{
    if (m_Active)
        Hide();
    m_InitialText = param.text != nullptr ? param.text : "";
    m_Multiline = param.multiline;
    m_KeyboardType = param.keyboardType;

    TextInputView& input = m_Multiline ? *m_TextView : *m_TextField;
    if (!m_Multiline)
        input.SetPlaceholder(param.placeholder);
    input.SetText(m_InitialText.c_str());
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secureTextEntry = param.secure;
    input.keyboardAppearance = param.keyboardAppearance;

    m_InputView = &input;
    m_Toolbar->SetItems(m_Multiline ? m_ViewToolbarItems : m_FieldToolbarItems);

    SetInputHidden(s_HideInputRequest);
    m_TextField->returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;

    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    DeviceInput::PerformOnMainThread(&ShowUIOnMainThread, this);
}

void KeyboardDelegate::ShowUI()
{
    if (View* const engineView = GetEngineView())
    {
        engineView->AddSubview(m_Toolbar.get());
        if (m_Multiline)
            engineView->AddSubview(m_InputView);
    }
    m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::Hide()
{
    KeyboardWillHide();
    if (m_InputView != nullptr)
    {
        m_InputView->ResignFirstResponder();
        if (m_Multiline)
            m_InputView->RemoveFromSuperview();
    }
    m_Toolbar->RemoveFromSuperview();
    m_Done = true;
}

void KeyboardDelegate::UpdateInputHidden()
{
    m_TextField->returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    m_Toolbar->SetHidden(m_InputHidden);
}

void KeyboardDelegate::PositionInput(const Rectf& keyboard, float x, float y)
{
    if (m_Multiline)
    {
        const float top = y - kToolbarHeight;
        m_Toolbar->SetLayoutFrame(Rectf(0.0f, top, keyboard.width, kToolbarHeight));
        const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
        const float height = screen != nullptr && screen->GetDPI() > 300.0f ? 75.0f : 100.0f;
        m_InputView->SetLayoutFrame(Rectf(0.0f, top - height, keyboard.width, height));
        m_InputView->SetHidden(false);
    }
    else
    {
        const float statusBar = static_cast<float>(static_cast<int>(kStatusBarHeight));
        m_Toolbar->SetLayoutFrame(Rectf(0.0f, y - kToolbarHeight - statusBar, keyboard.width, kToolbarHeight));
        // Without a request yet (a keyboard brought up by another input) there is no field.
        if (m_InputView != nullptr)
        {
            Rectf frame = m_InputView->GetLayoutFrame();
            frame.width = keyboard.width - 154.0f;
            m_InputView->SetLayoutFrame(frame);
        }
    }
    s_KeyboardArea = Rectf(x, y, keyboard.width, keyboard.height);
    UpdateInputHidden();
}

EngineString KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView->GetText() : m_TextField->GetText();
}

void KeyboardDelegate::SetText(const char* text)
{
    (m_Multiline ? m_TextView : m_TextField)->SetText(text);
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    m_InputHidden = hidden && !m_Multiline && HidesInputFor(m_KeyboardType);
}

bool KeyboardDelegate::TextInputShouldReturn(TextInputView&)
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

Rectf KeyboardDelegate::ConvertKeyboardFrame(const Rectf* endFrame)
{
    const View* const engineView = GetEngineView();
    if (endFrame == nullptr || engineView == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector2f origin = ViewOriginInWindow(engineView);
    return Rectf(endFrame->x - origin.x + engineView->GetBounds().x, endFrame->y - origin.y + engineView->GetBounds().y,
                 endFrame->width, endFrame->height);
}

void KeyboardDelegate::KeyboardDidShow(const Rectf* endFrame)
{
    if (endFrame == nullptr || m_InputView == nullptr)
        return;
    const Rectf frame = ConvertKeyboardFrame(endFrame);
    PositionInput(frame, frame.x, frame.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardWillHide()
{
    s_KeyboardArea = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_InputView == nullptr)
        return;
    m_Toolbar->SetHidden(true);
    m_TextView->SetHidden(true);
    m_Active = false;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const Rectf* endFrame)
{
    m_Active = true;
    const Rectf frame = ConvertKeyboardFrame(endFrame);
    const View* const engineView = GetEngineView();
    const float viewHeight = engineView != nullptr ? engineView->GetBounds().height : 0.0f;
    if (frame.y >= viewHeight)
    {
        m_Active = false;
        m_Toolbar->SetHidden(true);
        m_TextView->SetHidden(true);
        return;
    }
    PositionInput(frame, frame.x, frame.y);
}

void ShowKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                  const char* placeholder)
{
    const KeyboardShowParam param = {text, placeholder, keyboardType, autocorrection ? 0 : 1, alert ? 1 : 0, multiline, secure};
    if (Thread::CurrentThreadIsMainThread())
    {
        KeyboardDelegate::Instance().Show(param);
        return;
    }
    PendingShow* const pending = TAMSO_NEW(PendingShow, kMemDefault)();
    pending->hasText = text != nullptr;
    pending->text = text != nullptr ? text : "";
    pending->placeholder = placeholder != nullptr ? placeholder : "";
    pending->param = param;
    DeviceInput::PerformOnMainThread(&ShowPending, pending);
}

void HideKeyboard()
{
    if (KeyboardDelegate* const keyboard = KeyboardDelegate::GetInstanceIfCreated())
        keyboard->Hide();
}

void HideKeyboardOnLevelLoad()
{
    HideKeyboard();
}

void SetKeyboardText(const char* text)
{
    KeyboardDelegate::Instance().SetText(text);
}

void GetKeyboardText(EngineString& out)
{
    out = KeyboardDelegate::Instance().GetText();
}

bool IsKeyboardActive()
{
    const KeyboardDelegate* const keyboard = KeyboardDelegate::GetInstanceIfCreated();
    return keyboard != nullptr && keyboard->IsActive();
}

bool IsKeyboardDone()
{
    const KeyboardDelegate* const keyboard = KeyboardDelegate::GetInstanceIfCreated();
    return keyboard != nullptr && keyboard->IsDone();
}

bool WasKeyboardCanceled()
{
    const KeyboardDelegate* const keyboard = KeyboardDelegate::GetInstanceIfCreated();
    return keyboard != nullptr && keyboard->WasCanceled();
}

void SetKeyboardInputHidden(bool hidden)
{
    s_HideInputRequest = hidden;
    if (KeyboardDelegate* const keyboard = KeyboardDelegate::GetInstanceIfCreated())
    {
        keyboard->SetInputHidden(hidden);
        keyboard->UpdateInputHidden();
    }
}

bool IsKeyboardInputHidden()
{
    return s_HideInputRequest;
}

void GetKeyboardArea(float& x, float& y, float& width, float& height)
{
    x = s_KeyboardArea.x;
    y = s_KeyboardArea.y;
    width = s_KeyboardArea.width;
    height = s_KeyboardArea.height;
}

OnScreenKeyboard::OnScreenKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                                   bool alert, const char* placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder != nullptr ? placeholder : ""),
      m_Autocorrection(autocorrection), m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    ShowKeyboard(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text, m_Placeholder.c_str());
}

void OnScreenKeyboard::SetActive(bool active)
{
    if (active)
        ShowKeyboard(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, nullptr, m_Placeholder.c_str());
    else
        HideKeyboard();
}
