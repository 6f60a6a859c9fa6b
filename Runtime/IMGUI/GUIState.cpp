/*
 * Keeps the state of a running OnGUI pass: control IDs, keyboard focus, control names, tooltips
 * and event filtering. BeginOnGUI attaches an ObjectGUIState, control requests then walk its ID
 * list with a cursor, and EndOnGUI detaches it. The focus, windows and names that outlive an event
 * are moved in by LoadKeyboardState and back out by SaveKeyboardState. During a key-down pass the
 * control requests also note the tab candidates, from which CycleKeyboardFocus later chooses
 * across several object states.
 */
#include "Runtime/IMGUI/GUIState.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"

namespace
{
// One instance for all GUIState objects, so the ID counter and the hot control are common to them.
GUISharedIDs s_SharedIDs;

bool IsMouseEvent(GUIEventType type)
{
    // Depends on the enumerators from kGUIMouseDown to kGUIMouseDrag staying contiguous.
    return type >= kGUIMouseDown && type <= kGUIMouseDrag;
}

bool IsKeyOrWheelEvent(GUIEventType type)
{
    return type == kGUIKeyDown || type == kGUIKeyUp || type == kGUIScrollWheel;
}
}

// Clears the tab bookkeeping, where -1 means no control seen, and rewinds the cursor. The ID list
// itself is kept, which is what lets a control get the same ID in the next pass.
void ObjectGUIState::BeginPass()
{
    tabState = kSearching;
    firstKeyboardControl = -1;
    lastKeyboardControl = -1;
    previousKeyboardControl = -1;
    nextKeyboardControl = -1;
    sawFocused = false;
    cursor = 0;
}

GUIKeyboardState::GUIKeyboardState() = default;
GUIKeyboardState::~GUIKeyboardState() = default;

GUIState::GUIState() = default;
GUIState::~GUIState() = default;

GUISharedIDs& GUIState::GetSharedIDs()
{
    return s_SharedIDs;
}

void GUIState::SetEvent(const InputEvent& event)
{
    if (MonoManager* const mono = GetMonoManagerPtr())
    {
        // The managed call runs before the copy, so the event is written to whatever
        // m_CurrentEvent points at afterwards. Without a MonoManager or the method, the copy is
        // still made.
        ScriptingInvocationNoArgs makeCurrent(mono->GetCommonClasses().makeMasterEventCurrent);
        if (makeCurrent.method != nullptr)
            makeCurrent.InvokeDefault();
    }
    *m_CurrentEvent = event;
}

// The windows and named controls are moved, not copied, so the keyboard state lacks them until
// SaveKeyboardState hands them back.
void GUIState::LoadKeyboardState(GUIKeyboardState& state)
{
    m_KeyboardControl = state.keyboardControl;
    showKeyboardControl = state.showKeyboardControl;
    m_Windows = std::move(state.windows);
    m_NamedControls = std::move(state.namedControls);
}

void GUIState::SaveKeyboardState(GUIKeyboardState& state)
{
    state.keyboardControl = m_KeyboardControl;
    state.showKeyboardControl = showKeyboardControl;
    state.windows = std::move(m_Windows);
    state.namedControls = std::move(m_NamedControls);
}

// Keeps a pointer to objectState, which must therefore outlive the pass. Colours, enabled, changed
// and depth start from defaults, so nothing a previous script set carries over.
void GUIState::BeginOnGUI(ObjectGUIState& objectState)
{
    m_CurrentObjectState = &objectState;
    color = backgroundColor = contentColor = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
    enabled = 1;
    changed = 0;
    depth = 1;
    objectState.BeginPass();
    ++onGUIDepth;
}

void GUIState::EndOnGUI()
{
    // A name that no control took is dropped here, so it cannot attach to a control of the next
    // script. Tooltips have to be read before this point.
    m_NextControlName.reset();
    m_MouseTooltip.reset();
    m_KeyboardTooltip.reset();
    m_CurrentObjectState = nullptr;
    --onGUIDepth;
}

int GUIState::GetControlID(int hint, GUIFocusType focusType)
{
    ControlIDEntry* const entry = NextControlIDEntry(hint, focusType);
    // A missing entry has two causes: outside a pass the caller gets a fresh ID, while a used
    // event gives -1.
    return entry != nullptr ? entry->id : (m_CurrentObjectState == nullptr ? GetPermanentControlID() : -1);
}

int GUIState::GetControlID(int hint, GUIFocusType focusType, const Rectf& rect)
{
    ControlIDEntry* const entry = NextControlIDEntry(hint, focusType);
    if (entry == nullptr)
        return m_CurrentObjectState == nullptr ? GetPermanentControlID() : -1;
    const int type = GetEvent().type;
    // Layout and used events leave the rectangle recorded by an earlier event in place.
    if (TakesKeyboardFocus(focusType) && type != kGUILayout && type != kGUIUsed)
        entry->rect = rect;
    return entry->id;
}

bool GUIState::TakesKeyboardFocus(GUIFocusType focusType)
{
    return focusType != kGUIFocusNative && focusType != kGUIFocusPassive;
}

ControlIDEntry* GUIState::NextControlIDEntry(int hint, GUIFocusType focusType)
{
    ObjectGUIState* const state = m_CurrentObjectState;
    if (state == nullptr || GetEvent().type == kGUIUsed)
        return nullptr;

    // The first entry of the hint ahead of the read position; a miss (or an entry without an ID)
    // appends a fresh one and moves the read position to the end, so that every later request of
    // the pass gets a fresh ID too.
    size_t index = static_cast<size_t>(state->cursor);
    // With hints 5, 7, 5 and the cursor at 0, a request for 7 takes the second entry and moves the
    // cursor to 2. A request for 9 then finds nothing, is appended as the fourth entry and puts
    // the cursor at 4, so a following request for 5 is appended too.
    while (index < state->ids.size() && state->ids[index].hint != hint)
        ++index;
    if (index < state->ids.size() && state->ids[index].id != 0)
    {
        state->cursor = static_cast<int>(index) + 1;
    }
    else
    {
        ControlIDEntry fresh;
        fresh.hint = hint;
        fresh.id = GetPermanentControlID();
        fresh.focusable = TakesKeyboardFocus(focusType);
        state->ids.push_back(fresh);
        index = state->ids.size() - 1;
        state->cursor = static_cast<int>(state->ids.size());
    }
    const int id = state->ids[index].id;

    // Notes the tab neighbours as the controls pass by. For controls 11, 12 and 13 with the focus
    // on 12, first and previous become 11, next and last become 13. Without a focused control,
    // previous ends on the last one, but sawFocused stays false and CycleKeyboardFocus ignores it.
    if (GetEvent().type == kGUIKeyDown && enabled == 1 && focusType == kGUIFocusKeyboard)
    {
        if (state->tabState == ObjectGUIState::kSawFocused)
        {
            state->nextKeyboardControl = id;
            state->tabState = ObjectGUIState::kSawNext;
        }
        else if (state->tabState == ObjectGUIState::kSearching)
        {
            if (state->firstKeyboardControl == -1)
                state->firstKeyboardControl = id;
            if (id == m_KeyboardControl)
            {
                state->tabState = ObjectGUIState::kSawFocused;
                state->sawFocused = true;
            }
            else
            {
                state->previousKeyboardControl = id;
            }
        }
        state->lastKeyboardControl = id;
    }

    // A passive control leaves the pending name for the next control that is not passive. The
    // window ID is stored with it, -1 outside any window, so that FocusKeyboardControl can focus
    // the window as well.
    if (focusType != kGUIFocusPassive && m_NextControlName != nullptr)
    {
        if (m_NamedControls == nullptr)
            m_NamedControls = TAMSO_NEW_OWNED(NamedControls, kMemManager)();
        const GUIWindow* const window = m_Windows != nullptr ? m_Windows->GetCurrentWindow() : nullptr;
        (*m_NamedControls)[*m_NextControlName] = NamedControl{id, window != nullptr ? window->id : -1};
        m_NextControlName.reset();
    }
    // Points into the list, so it must not be held across a later request, which may append and
    // move the entries.
    return &state->ids[index];
}

int GUIState::GetPermanentControlID()
{
    return s_SharedIDs.nextControlID++;
}

int GUIState::GetHotControl() const
{
    return s_SharedIDs.hotControl;
}

void GUIState::SetHotControl(int id)
{
    s_SharedIDs.hotControl = id;
}

void GUIState::SetNextControlName(const char* name)
{
    if (name == nullptr)
    {
        m_NextControlName.reset();
        return;
    }
    m_NextControlName = TAMSO_NEW_OWNED(std::string, kMemManager)(name);
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (m_NamedControls == nullptr)
        return std::string();
    for (const auto& [name, control] : *m_NamedControls)
    {
        if (control.controlID == m_KeyboardControl)
            return name;
    }
    return std::string();
}

// A null or unknown name clears the keyboard focus, and the window focus too if there are windows.
void GUIState::FocusKeyboardControl(const char* name)
{
    if (m_NamedControls != nullptr && name != nullptr)
    {
        const auto found = m_NamedControls->find(name);
        if (found != m_NamedControls->end())
        {
            m_KeyboardControl = found->second.controlID;
            // A control outside any window needs no window state, so none is created just to focus
            // -1.
            if (m_Windows != nullptr || found->second.windowID != -1)
                GetOrCreateWindowState().FocusWindow(*this, found->second.windowID);
            return;
        }
    }
    m_KeyboardControl = 0;
    if (m_Windows != nullptr)
        m_Windows->FocusWindow(*this, -1);
}

// Returns the control that Tab moves to, or 0 when no state has a keyboard control. A neighbour
// within the focused state goes first, then the other states in order.
int GUIState::CycleKeyboardFocus(const dynamic_array<ObjectGUIState*>& states, bool forward)
{
    const int count = static_cast<int>(states.size());
    if (count == 0)
        return 0;
    int current = -1;
    for (int i = 0; i < count; ++i)
    {
        if (states[static_cast<size_t>(i)]->sawFocused)
        {
            current = i;
            break;
        }
    }
    if (forward)
    {
        if (current != -1 && states[static_cast<size_t>(current)]->nextKeyboardControl != -1)
            return states[static_cast<size_t>(current)]->nextKeyboardControl;
        // Taking count steps wraps round and ends at the focused state itself, so a single state
        // cycles back to its own first control.
        const int start = current != -1 ? current + 1 : 0;
        for (int step = 0; step < count; ++step)
        {
            const int control = states[static_cast<size_t>((start + step) % count)]->firstKeyboardControl;
            if (control != -1)
                return control;
        }
        return 0;
    }
    if (current != -1 && states[static_cast<size_t>(current)]->previousKeyboardControl != -1)
        return states[static_cast<size_t>(current)]->previousKeyboardControl;
    const int start = current != -1 ? current - 1 : count - 1;
    for (int step = 0; step < count; ++step)
    {
        // The remainder of a negative number is negative in C++, hence the added count: with three
        // states and start = -1, the indexes are 2, 1, 0.
        const int control = states[static_cast<size_t>(((start - step) % count + count) % count)]->lastKeyboardControl;
        if (control != -1)
            return control;
    }
    return 0;
}

GUIEventType GUIState::FilterEventType(GUIEventType type) const
{
    // Disabled controls still have to lay out and draw, so these types pass and input turns into
    // ignore.
    if (enabled == 0)
        return type == kGUIRepaint || type == kGUILayout || type == kGUIUsed ? type : kGUIIgnore;
    if (!m_ClipState.GetEnabled() && type < kGUIIgnore)
    {
        if (type == kGUIMouseDown || type == kGUIMouseUp || type == kGUIDragUpdated || type == kGUIDragPerform)
            return kGUIIgnore;
    }
    return type;
}

// Without a hot control the general filter applies. Otherwise, while the clip state is not
// enabled, mouse events reach just the hot control, and key and wheel events also the keyboard
// control: with hot 12 and keyboard 15, a mouse-up goes to 12, a key-down to 12 and 15.
GUIEventType GUIState::FilterTypeForControl(GUIEventType type, int id) const
{
    const int hot = s_SharedIDs.hotControl;
    if (hot == 0)
        return FilterEventType(type);
    if (IsKeyOrWheelEvent(type))
    {
        if (enabled == 0)
            return kGUIIgnore;
        return m_ClipState.GetEnabled() || id == hot || id == m_KeyboardControl ? type : kGUIIgnore;
    }
    if (IsMouseEvent(type))
    {
        if (enabled == 0)
            return kGUIIgnore;
        return m_ClipState.GetEnabled() || id == hot ? type : kGUIIgnore;
    }
    return type;
}

void GUIState::SetMouseTooltip(const UTF16String* tooltip)
{
    m_MouseTooltip = tooltip != nullptr ? TAMSO_NEW_OWNED(UTF16String, kMemUTF16String)(*tooltip) : nullptr;
}

void GUIState::SetKeyboardTooltip(const UTF16String* tooltip)
{
    m_KeyboardTooltip = tooltip != nullptr ? TAMSO_NEW_OWNED(UTF16String, kMemUTF16String)(*tooltip) : nullptr;
}

const UTF16String* GUIState::GetTooltip() const
{
    // The mouse tooltip wins over the keyboard one; null means that neither is set.
    if (m_MouseTooltip != nullptr)
        return m_MouseTooltip.get();
    return m_KeyboardTooltip.get();
}

GUIWindowState& GUIState::GetOrCreateWindowState()
{
    if (m_Windows == nullptr)
        m_Windows = TAMSO_NEW_OWNED(GUIWindowState, kMemManager)();
    return *m_Windows;
}

bool GUIState::HasModalWindow() const
{
    // Asks without creating the window state, unlike GetOrCreateWindowState.
    return m_Windows != nullptr && m_Windows->GetModalWindow() != nullptr;
}
