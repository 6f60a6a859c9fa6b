#pragma once

#include <deque>

#include "Runtime/IMGUI/AuthorizationDialogSource.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scene/InputEvent.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoBehaviour;

// One layout-using script of the current event, by instance ID (a pass may destroy scripts),
// with the depth its layout pass left.
struct GUIScriptEntry
{
    int depth = 0;
    int scriptID = 0;
};

// The immediate-mode GUI's event routing: script components with OnGUI register here, input
// events are queued during the frame and sent to every script once per frame, and one repaint
// follows the cameras. Layout-using scripts see each event after a layout pass, in the order of
// the depth they leave, interleaved with the GUI windows. Main thread only.
class GUIManager
{
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    void AddGUIScript(ListNode<MonoBehaviour>& node);
    // Mouse moves only update the repaint template; ignore events are dropped.
    void QueueEvent(const InputEvent& event);
    void ProcessInputEvents();
    void Repaint();
    // One event to every script (input: front to back; repaint: back to front).
    void DoGUIEvent(InputEvent& event, bool isInput);

    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used) { m_MouseUsed = used; }
    float GetLastInputTime() const { return m_LastInputTime; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    size_t GetQueuedEventCount() const { return m_Queue.size(); }
    // The events waiting for the next ProcessInputEvents, oldest first.
    const std::deque<InputEvent>& GetQueuedEvents() const { return m_Queue; }
    GUIKeyboardState& GetKeyboardState() { return m_KeyboardState; }
    const GUIKeyboardState& GetKeyboardState() const { return m_KeyboardState; }
    // Whether the GUI windows consumed the last event, as the managed windows report it.
    bool GetDidGUIWindowsEatLastEvent() const { return m_DidGUIWindowsEatLastEvent; }
    void SetDidGUIWindowsEatLastEvent(bool eaten) { m_DidGUIWindowsEatLastEvent = eaten; }

private:
    // The layout pass of the scripts that use the GUI layout, which fills m_SortedScripts by
    // depth; the event keeps its type.
    void LayoutScripts(GUIState& state, const dynamic_array<int>& layoutScripts, bool noModal);
    // An input event to the sorted scripts, the nearest first, until one uses it (or a script
    // without layout used it before), with the windows at their depth; whether it was used.
    bool DispatchInput(GUIState& state, int eventType, bool hasModal, bool usedBefore);
    // A repaint of the sorted scripts, the farthest first, with the windows at their depth and
    // the modal window last.
    void RepaintScripts(GUIState& state, bool noModal);
    // Tab moves the keyboard focus through the focused window, else through the scripts.
    void CycleTabFocus(GUIState& state, int tabDirection);

    List<MonoBehaviour> m_Scripts;
    std::deque<InputEvent> m_Queue;
    dynamic_array<GUIScriptEntry> m_SortedScripts{kMemManager};
    GUIKeyboardState m_KeyboardState;
    InputEvent m_LastEvent;
    float m_LastInputTime = 0.0F;
    bool m_MouseUsed = false;
    bool m_DidGUIWindowsEatLastEvent = false;
};

// Made at engine initialisation with the GUI state; the script components' GUI hooks are
// installed with them and removed at clean-up.
void InitGUIManager();
void CleanupGUIManager();
GUIManager& GetGUIManager();
// Null before InitGUIManager and after CleanupGUIManager.
GUIManager* GetGUIManagerPtr();
