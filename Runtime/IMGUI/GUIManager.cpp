/*
 * Runs the script GUI: queued input events and the repaint both go through DoGUIEvent. That loads
 * the kept keyboard state into the shared GUIState, runs scripts without automatic layout, then
 * gives the others a layout pass that also sorts them by depth. Input visits the sorted scripts
 * from the lowest depth up until one uses the event, while repaint goes the other way, so the
 * lowest depth is drawn last. Afterwards the keyboard state is saved back for the next event.
 * InitGUIManager must have run first, since GetGUIManager and GetGUIState dereference without a
 * check.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IAuthorizationDialogSource> Seams::Slot<IAuthorizationDialogSource>{"IAuthorizationDialogSource", SeamNeed::kRequired};

namespace
{
constexpr int kLayoutModeNone = 0;
constexpr int kLayoutModeAutomatic = 1;
constexpr int kDefaultSkin = 0;
constexpr uint16_t kTabCharacter = 9;
constexpr uint16_t kBackTabCharacter = 25;

OwnedPtr<GUIManager, kMemManager> s_Manager;
OwnedPtr<GUIState, kMemManager> s_State;
const SeamListing s_DialogSourceListing{Seams::Slot<IAuthorizationDialogSource>};

// The script must have a GUI state already; there is no null check.
ObjectGUIState& ObjectStateOf(MonoBehaviour& script)
{
    return *script.GetGUIState();
}

// A script of the event that still exists.
MonoBehaviour* LiveScript(int instanceID)
{
    return dynamic_cast<MonoBehaviour*>(Object::IDToPointer(instanceID));
}

// Runs a script's pass; true when it used the event. A script an earlier pass destroyed (null)
// has none.
bool RunPass(MonoBehaviour* script, int layoutMode)
{
    return script != nullptr && script->DoGUI(layoutMode, kDefaultSkin);
}

// The script components' GUI: each component's control-ID state, and the pass around its OnGUI.
// A pass saves the object state of an enclosing pass and gives it back at its end.
class ScriptGUI final : public IScriptGUI
{
public:
    void AddToGUIList(ListNode<MonoBehaviour>& node) override { GetGUIManager().AddGUIScript(node); }
    ObjectGUIState* CreateGUIState() override { return TAMSO_NEW(ObjectGUIState, kMemManager)(); }
    void DestroyGUIState(ObjectGUIState* state) override { TAMSO_DELETE(state, kMemManager); }

    ObjectGUIState* BeginGUIPass(ObjectGUIState* componentState) override
    {
        GUIState& state = GetGUIState();
        // Taken before BeginOnGUI can replace it. The caller must hand it back to one of the two
        // End functions, which makes nested passes possible.
        ObjectGUIState* const saved = state.GetCurrentObjectState();
        state.GetClipState().BeginOnGUI(state.GetEvent());
        if (componentState != nullptr)
            state.BeginOnGUI(*componentState);
        return saved;
    }

    void EndGUIPass(ObjectGUIState* savedState) override
    {
        GUIState& state = GetGUIState();
        state.EndOnGUI();
        state.GetClipState().EndOnGUI(state.GetEvent());
        state.SetCurrentObjectState(savedState);
    }

    void EndGUIPassThroughException(ObjectGUIState* savedState) override
    {
        GUIState& state = GetGUIState();
        // The clip stack is cleared without the balance check of a normal end, as the exception
        // may have skipped the matching pops.
        state.GetClipState().EndThroughException();
        state.EndOnGUI();
        state.SetCurrentObjectState(savedState);
    }

    int GetCurrentEventType() const override
    {
        const GUIState* const state = GetGUIStatePtr();
        return state != nullptr ? state->GetEvent().type : kGUIIgnore;
    }
};

ScriptGUI s_ScriptGUI;

// A modal window shown: in the state during an event, kept by the manager between events.
class GUIModalWindow final : public IGUIModalWindow
{
public:
    bool HasModalWindow() override;
};

bool GUIModalWindow::HasModalWindow()
{
    if (const GUIState* const state = GetGUIStatePtr(); state != nullptr && state->HasModalWindow())
        return true;
    // Between events the windows live in the manager's keyboard state, so that is searched when
    // the GUI state shows no modal window.
    const GUIManager* const manager = GetGUIManagerPtr();
    if (manager == nullptr)
        return false;
    const GUIWindowState* const windows = manager->GetKeyboardState().windows.get();
    return windows != nullptr && windows->GetModalWindow() != nullptr;
}

GUIModalWindow s_GUIModalWindow;

// The scripts registered now, by instance ID: a pass may remove or destroy scripts.
void SnapshotScripts(const List<MonoBehaviour>& scripts, dynamic_array<int>& ids)
{
    for (const ListNode<MonoBehaviour>* node = scripts.Begin(); node != scripts.End(); node = node->GetNext())
        ids.push_back(node->GetOwner()->GetInstanceID());
}

// A script that still exists but has left the list, say because an earlier pass disabled it, is
// skipped as well.
MonoBehaviour* ResolveRegistered(int instanceID)
{
    MonoBehaviour* const script = LiveScript(instanceID);
    return script != nullptr && script->GetGUINode().IsInList() ? script : nullptr;
}

// Windows drawn or fed inside a fresh clip stack of their own.
template<class Action>
void InFreshClipStack(GUIState& state, Action action)
{
    state.GetClipState().BeginOnGUI(state.GetEvent());
    action();
    state.GetClipState().EndOnGUI(state.GetEvent());
}
}

GUIManager::GUIManager() = default;
GUIManager::~GUIManager() = default;

void GUIManager::AddGUIScript(ListNode<MonoBehaviour>& node)
{
    m_Scripts.PushBack(node);
}

void GUIManager::QueueEvent(const InputEvent& event)
{
    // Mouse moves are not dispatched; they just refresh the last event, from which Repaint takes
    // its mouse position.
    if (event.type == kGUIMouseMove)
    {
        m_LastEvent = event;
        return;
    }
    if (event.type == kGUIIgnore)
        return;
    if (event.type == kGUIMouseDown || event.type == kGUIMouseUp || event.type == kGUIKeyDown)
    {
        if (const TimeManager* const time = GetTimeManagerPtr())
            m_LastInputTime = static_cast<float>(time->GetRealtime());
    }
    m_LastEvent = event;
    m_Queue.push_back(event);
}

void GUIManager::ProcessInputEvents()
{
    while (!m_Queue.empty())
    {
        // Handling works on a copy, because passes change the event's type and mouse position.
        // Events queued meanwhile are handled by this same loop.
        InputEvent event = m_Queue.front();
        DoGUIEvent(event, true);
        m_Queue.pop_front();
    }
}

void GUIManager::Repaint()
{
    if (InputManager* const input = GetInputManagerPtr())
        input->m_TextFieldInput = false;
    // The repaint borrows the last event for its mouse position and modifiers and replaces the
    // type.
    InputEvent event = m_LastEvent;
    event.type = kGUIRepaint;
    DoGUIEvent(event, false);
}

void GUIManager::LayoutScripts(GUIState& state, const dynamic_array<int>& layoutScripts, bool noModal)
{
    InputEvent& event = state.GetEvent();
    // The real type is put back at the end, so the input or repaint pass that follows sees the
    // event as it was before layout.
    const int typeBeforeLayout = event.type;
    event.type = kGUILayout;
    if (GUIWindowState* const windows = state.GetWindowState())
        windows->BeginWindows(state, true, noModal);
    for (const int scriptID : layoutScripts)
    {
        MonoBehaviour* const script = LiveScript(scriptID);
        if (script == nullptr)
            continue;
        RunPass(script, kLayoutModeAutomatic);
        // The depth is read after the pass, so a value the script set in its OnGUI counts. The ID
        // is stored and not the pointer, as the script may be gone by the next pass.
        m_SortedScripts.push_back(GUIScriptEntry{state.depth, scriptID});
    }
    InFreshClipStack(state, [&state, noModal] {
        if (GUIWindowState* const windows = state.GetWindowState())
            windows->EndWindows(state, noModal);
    });
    // Stable, so scripts of equal depth keep the order in which they were laid out.
    std::stable_sort(m_SortedScripts.begin(), m_SortedScripts.end(),
                     [](const GUIScriptEntry& a, const GUIScriptEntry& b) { return a.depth < b.depth; });
    event.type = typeBeforeLayout;
}

bool GUIManager::DispatchInput(GUIState& state, int eventType, bool hasModal, bool usedBefore)
{
    const bool noModal = !hasModal;
    const size_t count = m_SortedScripts.size();
    state.mouseUsed = m_MouseUsed ? 1 : 0;
    bool used = usedBefore;
    bool windowsDone = false;
    for (size_t i = 0; i < count && !used; ++i)
    {
        const GUIScriptEntry entry = m_SortedScripts[i];
        // Windows are handled once, around the first script of positive depth, or the last script
        // if none comes earlier, or the first when a modal window is up. With depths -1, 0 and 5
        // and no modal window, that is the script at 5, so the other two get the event before the
        // windows.
        const bool windowsHere = !windowsDone && (entry.depth > 0 || i + 1 == count || (hasModal && i == 0));
        GUIWindowState* const windows = windowsHere ? state.GetWindowState() : nullptr;
        windowsDone = windowsDone || windowsHere;
        if (windows != nullptr)
            windows->BeginWindows(state, true, noModal);
        used = RunPass(LiveScript(entry.scriptID), kLayoutModeAutomatic);
        // The window state is fetched again, since the script's pass may have changed it.
        if (GUIWindowState* const after = windowsHere ? state.GetWindowState() : nullptr)
            after->EndWindows(state, noModal);
    }
    // A press that no script used takes the keyboard focus away.
    if (eventType == kGUIMouseDown && !used)
        state.SetKeyboardControl(0);
    // Once set, the flag carries over to later events through m_MouseUsed, until a repaint clears
    // it.
    if (eventType == kGUIMouseDown || eventType == kGUIMouseUp)
        state.mouseUsed |= used ? 1 : 0;
    return used;
}

void GUIManager::RepaintScripts(GUIState& state, bool noModal)
{
    state.mouseUsed = 0;
    m_MouseUsed = false;
    if (GUIWindowState* const windows = state.GetWindowState())
        windows->BeginWindows(state, true, noModal);
    bool windowsDrawn = false;
    for (size_t i = m_SortedScripts.size(); i-- > 0;)
    {
        RunPass(LiveScript(m_SortedScripts[i].scriptID), kLayoutModeAutomatic);
        // Windows are drawn once, after the script whose successor has a depth below 1, or after
        // the final one. With depths -1, 0 and 5 the script at 5 is drawn first, then the windows,
        // then 0 and -1 over them.
        if (!windowsDrawn && (i == 0 || m_SortedScripts[i - 1].depth < 1))
        {
            windowsDrawn = true;
            InFreshClipStack(state, [&state, noModal] {
                if (GUIWindowState* const windows = state.GetWindowState())
                    windows->EndWindows(state, noModal);
            });
        }
    }
    // Drawn last so that a modal window covers all scripts and other windows.
    if (state.HasModalWindow())
        InFreshClipStack(state, [&state] { state.GetWindowState()->RepaintModalWindow(state); });
}

void GUIManager::CycleTabFocus(GUIState& state, int tabDirection)
{
    dynamic_array<ObjectGUIState*> candidates(kMemTempAlloc);
    GUIWindow* const focused = state.GetWindowState() != nullptr ? state.GetWindowState()->GetFocusedWindow() : nullptr;
    // A focused window keeps tabbing within its own controls; otherwise the controls of all sorted
    // scripts take part, in depth order.
    if (focused != nullptr)
        candidates.push_back(&focused->objectState);
    else
        for (const GUIScriptEntry& entry : m_SortedScripts)
            if (MonoBehaviour* const script = LiveScript(entry.scriptID))
                candidates.push_back(&ObjectStateOf(*script));
    state.SetKeyboardControl(GUIState::CycleKeyboardFocus(candidates, tabDirection > 0));
}

void GUIManager::DoGUIEvent(InputEvent& inputEvent, bool isInput)
{
    GUIState& state = GetGUIState();
    state.SetEvent(inputEvent);
    state.LoadKeyboardState(m_KeyboardState);
    InputEvent& event = state.GetEvent();
    // Kept because a pass that uses the event overwrites its type, and the later steps need the
    // original.
    const int eventType = event.type;

    IAuthorizationDialogSource* const source = Seams::Get<IAuthorizationDialogSource>();
    MonoBehaviour* const dialog = source != nullptr ? source->GetAuthorizationDialog() : nullptr;
    if (dialog == nullptr && m_Scripts.Empty())
    {
        // With nobody to handle the event, the keyboard state loaded above is still saved back
        // before leaving.
        m_MouseUsed = false;
        state.SaveKeyboardState(m_KeyboardState);
        return;
    }

    int tabDirection = 0;
    // Shift alone decides the direction, whichever of the two characters arrived.
    if (eventType == kGUIKeyDown && (event.character == kTabCharacter || event.character == kBackTabCharacter))
        tabDirection = (event.modifiers & kModifierShift) != 0 ? -1 : 1;

    bool used = false;
    dynamic_array<int> layoutScripts(kMemTempAlloc);
    if (dialog != nullptr)
    {
        // While a dialog is pending it is the sole script to get the event; the registered scripts
        // are passed over.
        layoutScripts.push_back(dialog->GetInstanceID());
    }
    else
    {
        dynamic_array<int> ids(kMemTempAlloc);
        SnapshotScripts(m_Scripts, ids);
        for (const int id : ids)
        {
            MonoBehaviour* const script = ResolveRegistered(id);
            if (script == nullptr)
                continue;
            if (script->GetUseGUILayout())
                layoutScripts.push_back(id);
            else if (!used)
                used = RunPass(script, kLayoutModeNone);
        }
    }

    // Read after the passes above, which may have changed the windows, and then held fixed for the
    // layout and the dispatch or repaint.
    const bool hasModal = state.HasModalWindow();
    const bool noModal = !hasModal;
    m_SortedScripts.clear();
    if (!layoutScripts.empty())
        LayoutScripts(state, layoutScripts, noModal);
    if (isInput)
        used = DispatchInput(state, eventType, hasModal, used);
    else
        RepaintScripts(state, noModal);
    // Tab moves the focus if no script used the key for itself.
    if (tabDirection != 0 && !used && !m_SortedScripts.empty())
        CycleTabFocus(state, tabDirection);

    // Script handles are released before the windows go into the state kept between events.
    if (GUIWindowState* const windows = state.GetWindowState())
        windows->ReleaseScriptHandles();
    state.SaveKeyboardState(m_KeyboardState);
    m_MouseUsed = state.mouseUsed != 0;
    m_SortedScripts.clear();
}

void InitGUIManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = TAMSO_NEW_OWNED(GUIManager, kMemManager)();
    s_State = TAMSO_NEW_OWNED(GUIState, kMemManager)();
    // Starts the shared control IDs afresh with each new manager.
    GUIState::GetSharedIDs() = GUISharedIDs();
    // The hooks are set last because ScriptGUI dereferences the manager and state created above.
    Seams::Set<IScriptGUI>(&s_ScriptGUI);
    Seams::Set<IGUIModalWindow>(&s_GUIModalWindow);
}

void CleanupGUIManager()
{
    if (s_Manager == nullptr)
        return;
    // Hooks are withdrawn before the objects they reach are destroyed.
    Seams::Set<IScriptGUI>(nullptr);
    Seams::Set<IGUIModalWindow>(nullptr);
    s_State.reset();
    s_Manager.reset();
}

GUIManager& GetGUIManager()
{
    return *s_Manager;
}

GUIManager* GetGUIManagerPtr()
{
    return s_Manager.get();
}

GUIState& GetGUIState()
{
    return *s_State;
}

GUIState* GetGUIStatePtr()
{
    return s_State.get();
}
