#pragma once

#include <map>
#include <string>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/InputEvent.h"
#include "Runtime/Text/UTF16String.h"
#include "Runtime/Utilities/dynamic_array.h"

class GUIWindowState;

// How a control takes part in keyboard focus.
enum GUIFocusType : int
{
    kGUIFocusNative = 0,   // named, not tab-navigable
    kGUIFocusKeyboard = 1, // named and tab-navigable
    kGUIFocusPassive = 2   // never named, never tab-navigable
};

// One control ID handed out in a script's or window's GUI code.
struct ControlIDEntry
{
    int hint = 0;
    int id = 0;
    bool focusable = false;
    Rectf rect{-1.0F, -1.0F, -1.0F, -1.0F};
};

// The control IDs of one script component or window, kept for its life, and the keyboard
// navigation seen during its current pass.
struct ObjectGUIState
{
    enum TabState
    {
        kSearching = 1,
        kSawFocused = 2,
        kSawNext = 3
    };

    int tabState = kSearching;
    int firstKeyboardControl = -1;
    int lastKeyboardControl = -1;
    int previousKeyboardControl = -1;
    int nextKeyboardControl = -1;
    bool sawFocused = false;
    dynamic_array<ControlIDEntry> ids{kMemDynamicArray};
    int cursor = 0;

    // Before each pass: the navigation is forgotten, the lookup starts at the first ID.
    void BeginPass();
};

// Shared by every GUI pass: permanent IDs, the control owning the mouse, and whether controls
// may show their hover look.
struct GUISharedIDs
{
    int nextControlID = 1;
    int hotControl = 0;
    bool hoverAllowed = true;
};

// A named control: its ID and the window it lives in (-1 outside windows).
struct NamedControl
{
    int controlID = 0;
    int windowID = -1;
};
typedef std::map<std::string, NamedControl> NamedControls;

// Keyboard focus and windows, kept by the GUI manager between events.
struct GUIKeyboardState
{
    int keyboardControl = 0;
    int showKeyboardControl = 1;
    OwnedPtr<GUIWindowState, kMemManager> windows;
    OwnedPtr<NamedControls, kMemManager> namedControls;

    GUIKeyboardState();
    ~GUIKeyboardState();
};

// Everything one GUI event's passes read and write: the current event, colours and flags, focus,
// tooltips, the clip stack and the windows. One instance, made with the GUI manager.
class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The managed master event becomes current, then the event is copied in.
    void SetEvent(const InputEvent& event);
    InputEvent& GetEvent() { return *m_CurrentEvent; }
    const InputEvent& GetEvent() const { return *m_CurrentEvent; }
    // The record that passes read and write as the current event (a managed event's), or null for
    // the state's own.
    void SetCurrentEventRecord(InputEvent* event) { m_CurrentEvent = event != nullptr ? event : &m_Event; }

    void LoadKeyboardState(GUIKeyboardState& state);
    void SaveKeyboardState(GUIKeyboardState& state);

    // Around a script's or window's GUI code.
    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();

    // Control IDs and keyboard focus.
    int GetControlID(int hint, GUIFocusType focusType);
    int GetControlID(int hint, GUIFocusType focusType, const Rectf& rect);
    int GetPermanentControlID();
    int GetHotControl() const;
    void SetHotControl(int id);
    int GetKeyboardControl() const { return m_KeyboardControl; }
    void SetKeyboardControl(int id) { m_KeyboardControl = id; }
    void SetNextControlName(const char* name);
    std::string GetNameOfFocusedControl() const;
    void FocusKeyboardControl(const char* name);
    // The new keyboard control after Tab (forward) or Shift+Tab among the states; 0 for none.
    static int CycleKeyboardFocus(const dynamic_array<ObjectGUIState*>& states, bool forward);

    // The current event's type as every control, and as one control, should see it.
    GUIEventType GetEventType() const { return FilterEventType(static_cast<GUIEventType>(GetEvent().type)); }
    GUIEventType GetTypeForControl(int id) const
    {
        return FilterTypeForControl(static_cast<GUIEventType>(GetEvent().type), id);
    }
    // An event type as the GUI's enabled flag and clip show it, to every control and to one.
    GUIEventType FilterEventType(GUIEventType type) const;
    GUIEventType FilterTypeForControl(GUIEventType type, int id) const;

    // Tooltips: the mouse one wins over the keyboard one.
    void SetMouseTooltip(const UTF16String* tooltip);
    void SetKeyboardTooltip(const UTF16String* tooltip);
    const UTF16String* GetTooltip() const;
    const UTF16String* GetMouseTooltip() const { return m_MouseTooltip.get(); }

    GUIClipState& GetClipState() { return m_ClipState; }
    const GUIClipState& GetClipState() const { return m_ClipState; }
    GUIWindowState* GetWindowState() const { return m_Windows.get(); }
    GUIWindowState& GetOrCreateWindowState();
    bool HasModalWindow() const;
    ObjectGUIState* GetCurrentObjectState() const { return m_CurrentObjectState; }
    void SetCurrentObjectState(ObjectGUIState* state) { m_CurrentObjectState = state; }
    static GUISharedIDs& GetSharedIDs();

    ColorRGBAf color{1.0F, 1.0F, 1.0F, 1.0F};
    ColorRGBAf backgroundColor{1.0F, 1.0F, 1.0F, 1.0F};
    ColorRGBAf contentColor{1.0F, 1.0F, 1.0F, 1.0F};
    int enabled = 1;
    int changed = 0;
    int depth = 0;
    int showKeyboardControl = 1;
    int mouseUsed = 0;
    int onGUIDepth = 0;

private:
    // The entry of the pass's next request with the hint, made when it is missing; null outside a
    // pass or while the event is used.
    ControlIDEntry* NextControlIDEntry(int hint, GUIFocusType focusType);
    static bool TakesKeyboardFocus(GUIFocusType focusType);

    ObjectGUIState* m_CurrentObjectState = nullptr;
    int m_KeyboardControl = 0;
    OwnedPtr<NamedControls, kMemManager> m_NamedControls;
    OwnedPtr<GUIWindowState, kMemManager> m_Windows;
    OwnedPtr<std::string, kMemManager> m_NextControlName;
    OwnedPtr<UTF16String, kMemUTF16String> m_MouseTooltip;
    OwnedPtr<UTF16String, kMemUTF16String> m_KeyboardTooltip;
    GUIClipState m_ClipState;
    InputEvent m_Event;
    InputEvent* m_CurrentEvent = &m_Event;
};

GUIState& GetGUIState();
// Null before InitGUIManager and after CleanupGUIManager.
GUIState* GetGUIStatePtr();
