/*
 * Drives the engine's GUI by hand for managed cases: it opens and closes passes, declares windows,
 * sends events and holds the clock. MakeGUIProbeServices has to run first, as it makes the
 * managers and the font that GetGUIProbeBuiltinResource hands out. ResetGUIProbeState then gives a
 * table a new GUI manager and empty state. A pass is BeginGUIProbePass followed by
 * EndGUIProbePass, both working on the shared GUI state, and the event type it ended with is kept
 * for LastGUIProbeEventType.
 */
#include "GUIProbeBodies.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Classes/Input/Keyboard.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Loading/Services/UserAuthorization.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// Handed to every pass that BeginGUIProbePass opens, so what controls keep in it lasts from one
// pass to the next until the reset.
ObjectGUIState s_ObjectState;
int s_LastEventType = 0;
PPtr<MonoBehaviour> s_DefaultSkin;
PPtr<Font> s_Font;
double s_HeldClock = 0.0;
class HeldClock final : public IRealtimeClock
{
public:
    // Reads the variable at each call, so a new held time shows at once without setting the seam
    // again.
    double GetRealtime() override { return s_HeldClock; }
};
HeldClock s_HeldClockSource;
constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Declared windows run no function of their own.
void EmptyWindowFunction(GUIState&, GUIWindow&) {}
}

LogCapture*& RunningGUITableLog()
{
    // Returned by reference, so a fixture publishes its log by assigning to the call and withdraws
    // it by assigning null.
    static LogCapture* capture = nullptr;
    return capture;
}

std::string GUILoggedText()
{
    return RunningGUITableLog() != nullptr ? RunningGUITableLog()->Text() : std::string();
}

void ClearGUILoggedText()
{
    if (RunningGUITableLog() != nullptr)
        RunningGUITableLog()->Clear();
}

void BeginGUIProbePass(int type, const Vector2f& mouse, const Vector2f& delta)
{
    GUIState& state = GetGUIState();
    InputEvent event;
    event.type = type;
    event.mousePosition = mouse;
    event.delta = delta;
    // The clips are opened with the state's own event rather than the local one, so the event has
    // to be set before them.
    state.SetEvent(event);
    state.GetClipState().BeginOnGUI(state.GetEvent());
    state.BeginOnGUI(s_ObjectState);
}

void EndGUIProbePass(bool throughException)
{
    GUIState& state = GetGUIState();
    // Read before anything is closed: this is the type as the pass left it, which can differ from
    // the type it began with.
    s_LastEventType = state.GetEvent().type;
    if (throughException)
    {
        // After an exception the clips are unwound first and without the event. A normal end goes
        // the other way round: the state closes, then the clips, mirroring the order in which the
        // pass began.
        state.GetClipState().EndThroughException();
        state.EndOnGUI();
        return;
    }
    state.EndOnGUI();
    state.GetClipState().EndOnGUI(state.GetEvent());
}

int LastGUIProbeEventType()
{
    return s_LastEventType;
}

void UseGUIProbeDefaultSkin(ScriptingObjectPtr skin)
{
    s_DefaultSkin = PPtr<MonoBehaviour>(ScriptingObjectToNative<MonoBehaviour>(skin));
}

void ResetGUIProbeState()
{
    // The keyboard and the composition string are cleared by hand, apart from the GUI manager,
    // which is torn down and made anew below.
    KeyboardDelegate::Release();
    SetGUIProbeComposition("");
    CleanupGUIManager();
    InitGUIManager();
    Seams::Set<IAuthorizationDialogSource>(&GetUserAuthorizationManager());
    // The shared ids are reached without a GUI state object, so the hot control is zeroed
    // separately; otherwise a control held in one table would still be hot in the next.
    GUIState::GetSharedIDs().hotControl = 0;
    s_ObjectState = ObjectGUIState();
    ReleaseGUIResources();
}

void DeclareGUIProbeWindow(int id, const Rectf& rect)
{
    GUIWindowDef def;
    def.id = id;
    def.rect = rect;
    // The window is declared straight to the native window state, with no managed function behind
    // it.
    def.nativeFunction = &EmptyWindowFunction;
    GUIWindowState::DoWindow(GetGUIState(), def);
}

void SendGUIProbeEvent(int type, const Vector2f& mouse)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = mouse;
    // The second argument is false for a repaint alone; a mouse press, for example, passes true.
    GetGUIManager().DoGUIEvent(event, type != kGUIRepaint);
}

void HoldGUIProbeClock(double seconds)
{
    // The time is set before the clock is installed, so the first reading is already the held one.
    // Further calls just move the time.
    s_HeldClock = seconds;
    Seams::Set<IRealtimeClock>(&s_HeldClockSource);
}

void UseRealGUIProbeClock()
{
    Seams::Set<IRealtimeClock>(nullptr);
}

void QueueGUIProbePress()
{
    InputEvent event;
    event.type = kGUIMouseDown;
    GetGUIManager().QueueEvent(event);
}

ScriptingObjectPtr GUIProbeFallbackFont()
{
    // A default style names no font, so the current font is the one the GUI falls back to.
    const GUIStyle style;
    Font* const font = style.GetCurrentFont();
    return font != nullptr ? GetOrCreateScriptingWrapper(font) : nullptr;
}

ScriptingObjectPtr MakeGUIProbeTexture()
{
    Texture2D* const texture =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    return GetOrCreateScriptingWrapper(texture);
}

bool CopyGUIProbeObjectThroughStream(ScriptingObjectPtr source, ScriptingObjectPtr target)
{
    Object* const from = ScriptingObjectToNative<Object>(source);
    Object* const to = ScriptingObjectToNative<Object>(target);
    // Without both native objects nothing is written or read.
    if (from == nullptr || to == nullptr)
        return false;
    const std::vector<uint8_t> bytes = WriteObject(*from);
    // The read has to use up exactly what was written: 120 bytes written and 116 read give false.
    // The target has been read into by then, so false does not mean it is unchanged.
    return ReadObject(*to, bytes) == bytes.size();
}

void* OfferGUIProbeEventRecord()
{
    // Not freed here; the record is left to whoever adopts it.
    InputEvent* const record = TAMSO_NEW(InputEvent, kMemNewDelete)();
    record->type = kGUIKeyDown;
    OfferLiveRecord(record);
    return record;
}

void RegisterGUIProbeScript(ScriptingClassPtr klass)
{
    if (FindScriptForScriptingClass(klass) == nullptr)
        MonoScript::CreateForClass(klass);
}

ScriptingObjectPtr GUIProbeAuthorizationDialog()
{
    MonoBehaviour* const dialog = GetUserAuthorizationManager().GetAuthorizationDialog();
    return dialog != nullptr ? dialog->GetInstance() : nullptr;
}

Object* GetGUIProbeBuiltinResource(int classID, const char* name)
{
    // Class and name must both match. A font asked for under the skin's name gives null, as does
    // any other resource.
    if (classID == ClassID(MonoBehaviour) && std::strcmp(name, "GameSkin/GameSkin.guiskin") == 0)
        return static_cast<MonoBehaviour*>(s_DefaultSkin);
    if (classID == ClassID(Font) && std::strcmp(name, "Arial.ttf") == 0)
        return static_cast<Font*>(s_Font);
    return nullptr;
}

void RunGUIProbeWindows(bool beforeScripts)
{
    GUIState& state = GetGUIState();
    GUIWindowState* const windows = state.GetWindowState();
    // Leaves before the clips are opened, so their begin and end stay paired.
    if (windows == nullptr)
        return;
    // Each call has a clip bracket of its own, so the calls before and after the scripts need not
    // share one.
    state.GetClipState().BeginOnGUI(state.GetEvent());
    if (beforeScripts)
        windows->BeginWindows(state, false, false);
    else
        windows->EndWindows(state, false);
    state.GetClipState().EndOnGUI(state.GetEvent());
}

std::string GUIProbeKeyboardText()
{
    EngineString text;
    GetKeyboardText(text);
    return text.c_str();
}

bool GUIProbeKeyboardIsSecure()
{
    const TextInputView* const input = KeyboardDelegate::Instance().GetInputView();
    // With no input view there is no field being edited, and the answer is false.
    return input != nullptr && input->secureTextEntry;
}

bool GUIProbeKeyboardIsMultiline()
{
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    // Tells the two kinds of field apart by identity: the input view is the keyboard's own text
    // view.
    return keyboard.GetInputView() == &keyboard.GetTextView();
}

void SetGUIProbeComposition(const char* text)
{
    GetInputManager().m_CompositionString = text;
}

void MakeGUIProbeServices()
{
    InputManager* const input =
        static_cast<InputManager*>(Object::Produce(ClassID(InputManager), 0, kMemBaseObject, kCreateObjectDefault));
    input->Reset();
    SetManagerPtrInContext(kInputManagerSlot, input);
    // The time manager counts real time from the clock it reads as it is made: made on a clock held
    // at zero, the held clock gives the real time since start-up itself, whenever the manager was made.
    HoldGUIProbeClock(0.0);
    TimeManager* const time =
        static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    // The held clock is needed only while the time manager is made.
    UseRealGUIProbeClock();
    SetManagerPtrInContext(kTimeManagerSlot, time);

    std::ifstream face(kSansPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(face)), std::istreambuf_iterator<char>());
    Font* const font = static_cast<Font*>(Object::Produce(ClassID(Font), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Size, ascent and line spacing are fixed here, which gives the cases known font values.
    font->SetFontSize(16);
    font->SetAscent(15.0F);
    font->SetLineSpacingValue(19.0F);
    // The font carries the built-in font's name although its data is the free face.
    font->SetFontNames({"Arial"});
    Texture2D* const glyphs =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    glyphs->Reset();
    font->SetTexture(glyphs);
    // Measuring needs a material no more than a device: an empty one stands for the font's.
    Tamso::Material* const material =
        static_cast<Tamso::Material*>(Object::Produce(ClassID(Material), 0, kMemBaseObject, kCreateObjectDefault));
    font->SetMaterial(material);
    // Comes last, once the data, texture and material are in place.
    font->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Until this line the built-in lookup answers null for the font.
    s_Font = PPtr<Font>(font);
}
