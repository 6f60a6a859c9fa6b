#pragma once

#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

struct GUIStyle;
struct GUIWindow;

// A window function of native code, run in place of the managed window delegate.
typedef void (*NativeWindowFunction)(GUIState& state, GUIWindow& window);

// One window declared by script: its rectangle and depth, its control IDs, the title and the
// GUI settings it was declared with, and handles on its managed function, skin and style, held
// until the end of the event that declared it.
struct GUIWindow
{
    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    void ReleaseScriptHandles();
    bool HasFunction() const { return function != 0 || nativeFunction != nullptr; }

    int id = 0;
    ObjectGUIState objectState;
    Rectf rect{0.0F, 0.0F, 0.0F, 0.0F};
    int depth = -1;
    GUIContent title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    ScriptingGCHandle function = 0;
    NativeWindowFunction nativeFunction = nullptr;
    ScriptingGCHandle skin = 0;
    ScriptingGCHandle style = 0;
    // The native side of the style, alive while its handle is held.
    const GUIStyle* nativeStyle = nullptr;
    ColorRGBAf color{1.0F, 1.0F, 1.0F, 1.0F};
    ColorRGBAf backgroundColor{1.0F, 1.0F, 1.0F, 1.0F};
    ColorRGBAf contentColor{1.0F, 1.0F, 1.0F, 1.0F};
    Matrix4x4f matrix;
    bool enabled = true;
};

// What a script passes when it declares a window.
struct GUIWindowDef
{
    int id = 0;
    Rectf rect{0.0F, 0.0F, 0.0F, 0.0F};
    ScriptingObjectPtr function = nullptr;
    NativeWindowFunction nativeFunction = nullptr;
    const GUIContent* title = nullptr;
    ScriptingObjectPtr style = nullptr;
    const GUIStyle* nativeStyle = nullptr;
    ScriptingObjectPtr skin = nullptr;
    bool forceRect = false;
    bool modal = false;
};

// The windows of the immediate-mode GUI, kept across frames in the GUI state: the window that
// receives an input event, drawing every window on repaint, dragging, focus and the one modal
// window. A window lives from its declaration until a layout event in which it was not declared.
class GUIWindowState
{
public:
    GUIWindowState();
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    // Declares the window for this frame and returns its rect.
    static Rectf DoWindow(GUIState& state, const GUIWindowDef& def);
    void BeginWindows(GUIState& state, bool pushClip, bool noModal);
    void EndWindows(GUIState& state, bool noModal);
    void RepaintModalWindow(GUIState& state);
    // Makes the current window draggable by the rectangle (window coordinates).
    static void DragWindow(GUIState& state, const Rectf& dragRect);
    void BringWindowToFront(int id);
    void BringWindowToBack(int id);
    void FocusWindow(GUIState& state, int id);
    void MoveWindow(int id, const Rectf& rect);
    Rectf GetWindowRect(int id) const;
    Rectf GetWindowsBounds() const;
    GUIWindow* FindWindow(int id) const;
    GUIWindow* GetFocusedWindow() const { return FindWindow(m_FocusedWindow); }
    GUIWindow* GetCurrentWindow() const { return m_CurrentWindow; }
    GUIWindow* GetModalWindow() const { return m_ModalWindow.get(); }
    int GetFocusedWindowID() const { return m_FocusedWindow; }
    size_t GetWindowCount() const { return m_Windows.size(); }
    void ReleaseScriptHandles();

private:
    typedef OwnedPtr<GUIWindow, kMemManager> WindowPtr;

    void SortWindows();
    GUIWindow* WindowAt(const GUIState& state) const;
    void CallWindow(GUIState& state, GUIWindow& window);

    std::vector<WindowPtr> m_Windows;
    int m_FocusedWindow = -1;
    bool m_NeedsSort = false;
    GUIWindow* m_CurrentWindow = nullptr;
    WindowPtr m_ModalWindow;
};

// GUI windows log under this unit's name.
inline constexpr const char* kGUIWindowsLogFile = "Runtime/IMGUI/GUIWindows";
