/*
 * Keeps the GUI windows, sends each event to the right one and paints them in depth order.
 * BeginWindows routes input, DoWindow then declares or refreshes windows, and EndWindows lays them
 * out or paints them; RepaintModalWindow follows for the modal window, which is held apart from
 * the sorted list. Index 0 of that list is the front. Functions, skins and styles are held by GC
 * handles that DoWindow renews. Those made during layout outlive it, because the next event's
 * BeginWindows calls window functions before DoWindow runs again.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/Embedding/ScriptingGC.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// One drag at a time, process-wide.
Vector2f s_DragStart{0.0F, 0.0F};
// The size at the press, put back at every drag step so that dragging moves a window without
// resizing it.
Vector2f s_DragSize{0.0F, 0.0F};

void LogWindowError(const char* message)
{
    LogStringToConsole(message, 0, kGUIWindowsLogFile, 0, kError);
}

// Left and top edges count as inside, right and bottom do not: x 0 with width 100 holds 0 but not
// 100, so adjoining rectangles never both claim a point.
bool Contains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// Zero stands for no object. A handle from here has to be freed, which
// GUIWindow::ReleaseScriptHandles does.
ScriptingGCHandle NewHandle(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingGCHandleNew(object) : 0;
}

ScriptingObjectPtr HandleTarget(ScriptingGCHandle handle)
{
    return handle != 0 ? ScriptingGCHandleGetTarget(handle) : nullptr;
}

// The arguments are passed by position, so their order and types have to match the managed method.
void CallManagedWindowDelegate(GUIState&, GUIWindow& window)
{
    MonoManager* const mono = GetMonoManagerPtr();
    if (mono == nullptr || window.function == 0)
        return;
    ScriptingInvocation call(mono->GetCommonClasses().callWindowDelegate);
    if (call.method == nullptr)
        return;
    call.arguments.AddObject(HandleTarget(window.function));
    call.arguments.AddInt(window.id);
    call.arguments.AddObject(HandleTarget(window.skin));
    call.arguments.AddInt(window.forceRect ? 1 : 0);
    call.arguments.AddFloat(window.rect.width);
    call.arguments.AddFloat(window.rect.height);
    call.arguments.AddObject(HandleTarget(window.style));
    // Logging is held back because EndGUIFromException gets the exception first; it is logged only
    // when that call returns false.
    call.logException = false;
    ScriptingObjectPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception != nullptr && !CallStaticBoolMethodByClassName("GUIUtility", "EndGUIFromException", exception))
        call.LogException();
}

// The window's function: native, or the managed delegate through "CallWindowDelegate" of "GUI".
void RunWindowFunction(GUIState& state, GUIWindow& window)
{
    if (window.nativeFunction != nullptr)
        window.nativeFunction(state, window);
    else
        CallManagedWindowDelegate(state, window);
}

// The GUI colours, enabled flag and matrix, given back when it goes.
class SavedGUISettings
{
public:
    // CallWindow overwrites all of these and does not put them back, so its callers hold one of
    // these objects around it.
    explicit SavedGUISettings(GUIState& state)
        : m_State(state), m_Color(state.color), m_Background(state.backgroundColor), m_Content(state.contentColor),
          m_Enabled(state.enabled), m_Matrix(state.GetClipState().GetMatrix())
    {
    }
    ~SavedGUISettings()
    {
        m_State.color = m_Color;
        m_State.backgroundColor = m_Background;
        m_State.contentColor = m_Content;
        m_State.enabled = m_Enabled;
        // The matrix goes back through the clip state together with the event, the same way
        // CallWindow sets it.
        m_State.GetClipState().SetMatrix(m_State.GetEvent(), m_Matrix);
    }
    SavedGUISettings(const SavedGUISettings&) = delete;
    SavedGUISettings& operator=(const SavedGUISettings&) = delete;

private:
    GUIState& m_State;
    const ColorRGBAf m_Color;
    const ColorRGBAf m_Background;
    const ColorRGBAf m_Content;
    const int m_Enabled;
    const Matrix4x4f m_Matrix;
};
}

GUIWindow::GUIWindow()
{
    matrix.SetIdentity();
}

// Erasing a window from the list or resetting the modal one therefore frees its handles too.
GUIWindow::~GUIWindow()
{
    ReleaseScriptHandles();
}

// Each handle is zeroed once freed, so a repeated call does nothing. The native pointers go as
// well, leaving nothing to call until DoWindow fills the window again.
void GUIWindow::ReleaseScriptHandles()
{
    for (ScriptingGCHandle* handle : {&function, &skin, &style})
    {
        if (*handle != 0)
            ScriptingGCHandleFree(*handle);
        *handle = 0;
    }
    nativeStyle = nullptr;
    nativeFunction = nullptr;
}

GUIWindowState::GUIWindowState() = default;
GUIWindowState::~GUIWindowState() = default;

// Creates or refreshes the window and returns the rectangle in force, which differs from the one
// passed in after a drag or MoveWindow. The window's function does not run here; it runs later
// from the stored fields.
Rectf GUIWindowState::DoWindow(GUIState& state, const GUIWindowDef& def)
{
    GUIWindowState& windows = state.GetOrCreateWindowState();
    GUIWindow* window = windows.FindWindow(def.id);
    if (window == nullptr)
    {
        // A new second modal window is refused outright: nothing is created and the caller gets
        // its own rectangle back.
        if (def.modal && windows.m_ModalWindow != nullptr)
        {
            LogWindowError("You cannot show two modal windows at once");
            return def.rect;
        }
        WindowPtr created = TAMSO_NEW_OWNED(GUIWindow, kMemManager)();
        created->id = def.id;
        // SortWindows numbers from 0, so -1 puts a new window in front of those already sorted.
        created->depth = -1;
        window = created.get();
        if (def.modal)
            windows.m_ModalWindow = std::move(created);
        else
            windows.m_Windows.push_back(std::move(created));
        windows.m_NeedsSort = true;
    }
    else if (def.modal && window != windows.m_ModalWindow.get())
    {
        if (windows.m_ModalWindow == nullptr)
        {
            const auto found = std::find_if(windows.m_Windows.begin(), windows.m_Windows.end(),
                                            [window](const WindowPtr& w) { return w.get() == window; });
            // An existing window becomes modal. Only ownership moves, so the raw pointer stays
            // valid; the emptied slot is then erased from the list.
            windows.m_ModalWindow = std::move(*found);
            windows.m_Windows.erase(found);
            windows.m_NeedsSort = true;
        }
        else
        {
            LogWindowError("Attempting to show modal windows at once; the newer windows will not be modal");
        }
    }

    // A move wins over the caller's rectangle once. If a drag took x from 10 to 30 while the
    // caller still passes 10, 30 is kept and returned; the next call takes whatever the caller
    // passes.
    if (!window->moved)
        window->rect = def.rect;
    else
        window->moved = false;
    // A null title keeps the previous one.
    if (def.title != nullptr)
        window->title = *def.title;
    // This runs for every declaration, so the old handles have to be freed before new ones replace
    // them.
    window->ReleaseScriptHandles();
    window->style = NewHandle(def.style);
    window->nativeStyle = def.nativeStyle;
    window->function = NewHandle(def.function);
    window->nativeFunction = def.nativeFunction;
    window->skin = NewHandle(def.skin);
    // Saves the window from removal when EndWindows handles the layout event.
    window->used = true;
    // The settings at the time of declaration are kept, so the function later runs under them and
    // not under whatever is current then.
    window->enabled = state.enabled != 0;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.GetClipState().GetMatrix();
    window->forceRect = def.forceRect;
    return window->rect;
}

// Renumbers depths from 0 after sorting, so -1 is free again to mean the front. With depths 0, 1,
// 2 and the last set to -1, the order becomes third, first, second, numbered 0, 1, 2. Equal depths
// keep their order.
void GUIWindowState::SortWindows()
{
    std::stable_sort(m_Windows.begin(), m_Windows.end(),
                     [](const WindowPtr& a, const WindowPtr& b) { return a->depth < b->depth; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->depth = static_cast<int>(i);
    m_NeedsSort = false;
}

GUIWindow* GUIWindowState::WindowAt(const GUIState& state) const
{
    const Vector2f& absolute = state.GetClipState().GetAbsoluteMousePosition();
    if (m_ModalWindow != nullptr && Contains(m_ModalWindow->rect, state.GetEvent().mousePosition))
        return m_ModalWindow.get();
    // The list runs front to back, so the first hit is the topmost window. This relies on the list
    // having been sorted.
    for (const WindowPtr& window : m_Windows)
    {
        Matrix4x4f inverse;
        // Each window has its own matrix, so the pointer is taken back into that window's space:
        // under a scale of 2, absolute 100 becomes 50. A matrix without an inverse cannot be hit.
        if (!Matrix4x4f::InvertGeneral(window->matrix, inverse))
            continue;
        if (Contains(window->rect, GUIMultiplyPoint(inverse, absolute)))
            return window.get();
    }
    return nullptr;
}

// Runs one window's function under its stored settings, clip and object state. Clip, object state
// and keyboard flag are restored here; colours, enabled flag and matrix are left to the caller's
// SavedGUISettings.
void GUIWindowState::CallWindow(GUIState& state, GUIWindow& window)
{
    InputEvent& event = state.GetEvent();
    GUIClipState& clip = state.GetClipState();
    state.color = window.color;
    state.backgroundColor = window.backgroundColor;
    state.contentColor = window.contentColor;
    state.enabled = window.enabled ? 1 : 0;
    // Set before the hit test below, which compares the event's mouse position with a rectangle in
    // the window's own space.
    clip.SetMatrix(event, window.matrix);
    // Set only while the window is being called; DragWindow uses it to find its window and to
    // refuse calls from elsewhere.
    m_CurrentWindow = &window;

    const bool mouseInside = Contains(window.rect, event.mousePosition);
    if (event.type == kGUIRepaint && mouseInside)
        state.mouseUsed = 1;
    const int savedShowKeyboard = state.showKeyboardControl;
    const bool focused = m_FocusedWindow == window.id;
    // Keyboard focus shows only in the focused window, and only if it was showing before.
    state.showKeyboardControl = focused && savedShowKeyboard != 0 ? 1 : 0;
    if (event.type == kGUIRepaint && window.nativeStyle != nullptr)
        window.nativeStyle->Draw(state, window.rect, window.title, mouseInside, false, focused, false);

    // Pushed after the background is drawn, because the rectangle is in the outer coordinates
    // while the function works in the window's own.
    clip.Push(event, window.rect, Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), false);
    // BeginOnGUI switches to the window's own object state, so the surrounding one is remembered
    // and put back afterwards.
    ObjectGUIState* const savedObjectState = state.GetCurrentObjectState();
    state.BeginOnGUI(window.objectState);
    RunWindowFunction(state, window);
    state.EndOnGUI();
    state.SetCurrentObjectState(savedObjectState);
    clip.Pop(event);
    m_CurrentWindow = nullptr;
    state.showKeyboardControl = savedShowKeyboard;
}

void GUIWindowState::BeginWindows(GUIState& state, bool pushClip, bool noModal)
{
    const SavedGUISettings saved(state);
    InputEvent& event = state.GetEvent();
    if (pushClip)
        state.GetClipState().BeginOnGUI(event);
    // Depth changes made since the last sort have to be applied before WindowAt depends on the
    // order.
    if (m_NeedsSort)
        SortWindows();
    const bool modalRules = m_ModalWindow != nullptr && !noModal;
    GUISharedIDs& shared = GUIState::GetSharedIDs();
    GUIWindow* target = nullptr;
    // Routing uses the type as it arrived. The window's function may change event.type, which is
    // why the modal check at the end reads it afresh.
    const int type = event.type;
    switch (type)
    {
    case kGUIMouseDown:
        // Focus is cleared first, so a press outside the windows leaves none focused.
        m_FocusedWindow = -1;
        target = modalRules ? m_ModalWindow.get() : WindowAt(state);
        if (target != nullptr)
        {
            // The pressed window comes to the front at once, before its function runs. Sorting
            // moves the owning pointers and not the windows, so target stays valid.
            target->depth = -1;
            m_FocusedWindow = target->id;
            SortWindows();
        }
        break;
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        if (modalRules)
            target = m_ModalWindow.get();
        else
            target = shared.hotControl == 0 ? WindowAt(state) : GetFocusedWindow();
        // While a control is hot, events stay with the focused window even when the pointer leaves
        // it, so a fast drag is not lost to a neighbour.
        break;
    case kGUIScrollWheel:
    case kGUIDragUpdated:
    case kGUIDragPerform:
    case kGUIDragExited:
        target = modalRules ? m_ModalWindow.get() : WindowAt(state);
        break;
    case kGUIRepaint:
        // No window is painted yet, as EndWindows does that over the rest. The GUI drawn in
        // between may show hover only where no window covers the pointer.
        shared.hoverAllowed = modalRules ? false : WindowAt(state) == nullptr;
        if (pushClip)
            state.GetClipState().EndOnGUI(event);
        return;
    case kGUILayout:
        // DoWindow sets the flag again for the windows still declared; EndWindows drops the
        // others.
        for (WindowPtr& window : m_Windows)
            window->used = false;
        if (modalRules)
            m_ModalWindow->used = false;
        break;
    default:
        // Remaining events, such as keys, have no position to test and go to the focused window.
        target = modalRules ? m_ModalWindow.get() : GetFocusedWindow();
        break;
    }
    if (target != nullptr && target->HasFunction())
        CallWindow(state, *target);
    if (modalRules)
    {
        const bool noHot = shared.hotControl == 0;
        // Hides mouse input from the GUI behind a modal window. Release, move and drag still pass
        // while a control is hot, so a control pressed earlier gets its release. An event the
        // window already used has another type by now and stays as it is.
        if (event.type == kGUIMouseDown || event.type == kGUIScrollWheel ||
            (noHot && (event.type == kGUIMouseUp || event.type == kGUIMouseMove || event.type == kGUIMouseDrag)))
            event.type = kGUIIgnore;
    }
    if (pushClip)
        state.GetClipState().EndOnGUI(event);
}

void GUIWindowState::EndWindows(GUIState& state, bool noModal)
{
    const bool modalRules = m_ModalWindow != nullptr && !noModal;
    InputEvent& event = state.GetEvent();
    {
        const SavedGUISettings saved(state);
        GUISharedIDs& shared = GUIState::GetSharedIDs();
        if (event.type == kGUIRepaint)
        {
            GUIWindow* const highlighted = m_ModalWindow != nullptr ? m_ModalWindow.get() : WindowAt(state);
            // Painted from the highest index down, so index 0, the front window, ends up on top.
            for (size_t i = m_Windows.size(); i-- > 0;)
            {
                GUIWindow& window = *m_Windows[i];
                // Only the window under the pointer may show hover, and none of these while a
                // modal window exists.
                shared.hoverAllowed = &window == highlighted && m_ModalWindow == nullptr;
                CallWindow(state, window);
            }
            shared.hoverAllowed = !modalRules;
        }
        else if (event.type == kGUILayout)
        {
            bool focusSurvives = false;
            // Going backwards keeps the indices still to be visited valid when an entry is erased.
            for (size_t i = m_Windows.size(); i-- > 0;)
            {
                if (!m_Windows[i]->used)
                {
                    m_Windows.erase(m_Windows.begin() + static_cast<std::ptrdiff_t>(i));
                    m_NeedsSort = true;
                }
                else if (m_Windows[i]->id == m_FocusedWindow)
                {
                    focusSurvives = true;
                }
            }
            // Tested under the same condition under which BeginWindows cleared the flag; otherwise
            // the flag says nothing about this layout.
            if (modalRules && !m_ModalWindow->used)
                m_ModalWindow.reset();
            else if (m_ModalWindow != nullptr && m_ModalWindow->id == m_FocusedWindow)
                focusSurvives = true;
            // Focus must not stay on the id of a window that is gone, or a later window with that
            // id would inherit it.
            if (!focusSurvives)
                m_FocusedWindow = -1;
            if (m_NeedsSort)
                SortWindows();
            if (modalRules && m_ModalWindow != nullptr)
                CallWindow(state, *m_ModalWindow);
            for (size_t i = 0; i < m_Windows.size(); ++i)
                CallWindow(state, *m_Windows[i]);
        }
    }
    // After layout the handles are kept for the next event. Under modal rules they are kept as
    // well, because RepaintModalWindow still needs them and releases them itself.
    if (event.type != kGUILayout && !modalRules)
        ReleaseScriptHandles();
}

// Called after EndWindows, so the modal window lands on top of all others. It also releases the
// handles, those of the ordinary windows included, that EndWindows left in place.
void GUIWindowState::RepaintModalWindow(GUIState& state)
{
    InputEvent& event = state.GetEvent();
    if (event.type == kGUIRepaint && m_ModalWindow != nullptr)
    {
        const SavedGUISettings saved(state);
        GUIState::GetSharedIDs().hoverAllowed = true;
        CallWindow(state, *m_ModalWindow);
    }
    if (event.type != kGUILayout)
        ReleaseScriptHandles();
}

// Makes an area of the current window a drag handle; dragRect is in the window's own coordinates.
// The press stores the pointer's distance from the window's corner, and each drag step puts the
// corner back at that distance.
void GUIWindowState::DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindowState* const windows = state.GetWindowState();
    GUIWindow* const window = windows != nullptr ? windows->m_CurrentWindow : nullptr;
    if (window == nullptr)
    {
        LogWindowError("Dragwindow can only be called within a window callback");
        return;
    }
    // Taken on every event type, so that the id stays the same from press to release.
    const int id = state.GetControlID(0, kGUIFocusPassive);
    InputEvent& event = state.GetEvent();
    GUISharedIDs& shared = GUIState::GetSharedIDs();
    const Vector2f& absolute = state.GetClipState().GetAbsoluteMousePosition();
    switch (state.GetTypeForControl(id))
    {
    case kGUIMouseDown:
        if (Contains(dragRect, event.mousePosition))
        {
            // Being hot makes BeginWindows keep sending drags to the focused window, which the
            // press has just made this one.
            shared.hotControl = id;
            event.type = kGUIUsed;
            const Vector2f origin = GUIMultiplyPoint(window->matrix, Vector2f(window->rect.x, window->rect.y));
            // Measured in absolute space, as the window's own coordinates move with it. A window
            // at (100, 50) with an identity matrix, pressed at (110, 55), stores (10, 5); with the
            // pointer at (150, 85) the corner goes to (140, 80).
            s_DragStart = Vector2f(absolute.x - origin.x, absolute.y - origin.y);
            s_DragSize = Vector2f(window->rect.width, window->rect.height);
        }
        break;
    case kGUIMouseDrag:
        if (shared.hotControl == id)
        {
            Matrix4x4f inverse;
            if (Matrix4x4f::InvertGeneral(window->matrix, inverse))
            {
                const Vector2f origin = GUIMultiplyPoint(inverse, Vector2f(absolute.x - s_DragStart.x, absolute.y - s_DragStart.y));
                window->rect = Rectf(origin.x, origin.y, s_DragSize.x, s_DragSize.y);
                // Tells the next DoWindow to keep this rectangle over the one its caller passes.
                window->moved = true;
            }
            event.type = kGUIUsed;
        }
        break;
    case kGUIMouseUp:
        if (shared.hotControl == id)
        {
            shared.hotControl = 0;
            event.type = kGUIUsed;
        }
        break;
    default:
        break;
    }
}

// The modal window is not in the sorted list, so depth means nothing for it and the call is
// ignored.
void GUIWindowState::BringWindowToFront(int id)
{
    GUIWindow* const window = FindWindow(id);
    if (window == nullptr || window == m_ModalWindow.get())
        return;
    int smallest = 0;
    for (const WindowPtr& other : m_Windows)
        smallest = std::min(smallest, other->depth);
    // Going below the smallest depth lets several calls before a sort stack up: the first gets -1,
    // the second -2, and the last one called ends in front.
    window->depth = smallest - 1;
    m_NeedsSort = true;
}

void GUIWindowState::BringWindowToBack(int id)
{
    GUIWindow* const window = FindWindow(id);
    if (window == nullptr || window == m_ModalWindow.get())
        return;
    int largest = 0;
    for (const WindowPtr& other : m_Windows)
        largest = std::max(largest, other->depth);
    // With depths 0, 1, 2 the window gets 3, behind all others until the next sort numbers them
    // again.
    window->depth = largest + 1;
    m_NeedsSort = true;
}

// A modal window keeps focus from every other id. The id is not looked up, but the next layout
// resets it to -1 if no window has it.
void GUIWindowState::FocusWindow(GUIState&, int id)
{
    if (m_ModalWindow != nullptr && m_ModalWindow->id != id)
        return;
    m_FocusedWindow = id;
}

void GUIWindowState::MoveWindow(int id, const Rectf& rect)
{
    GUIWindow* const window = FindWindow(id);
    // An unchanged rectangle does not set the moved flag, so the caller's next rectangle is not
    // overridden for nothing.
    if (window != nullptr && window->rect != rect)
    {
        window->rect = rect;
        window->moved = true;
    }
}

// An unknown id gives an empty rectangle at the origin.
Rectf GUIWindowState::GetWindowRect(int id) const
{
    const GUIWindow* const window = FindWindow(id);
    return window != nullptr ? window->rect : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
}

Rectf GUIWindowState::GetWindowsBounds() const
{
    bool any = false;
    float left = 0.0F, top = 0.0F, right = 0.0F, bottom = 0.0F;
    const auto add = [&](const Rectf& r) {
        // The first rectangle seeds the bounds; starting from zeros would always pull the origin
        // in. (10, 10, 20, 20) and (50, 40, 10, 10) give (10, 10, 50, 40), and no windows at all
        // give an empty rectangle.
        if (!any)
        {
            left = r.x;
            top = r.y;
            right = r.GetXMax();
            bottom = r.GetYMax();
            any = true;
            return;
        }
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.GetXMax());
        bottom = std::max(bottom, r.GetYMax());
    };
    for (const WindowPtr& window : m_Windows)
        add(window->rect);
    if (m_ModalWindow != nullptr)
        add(m_ModalWindow->rect);
    return Rectf(left, top, right - left, bottom - top);
}

// Null when no window has the id. The modal window is searched too, so callers that only deal with
// the sorted list have to rule it out themselves.
GUIWindow* GUIWindowState::FindWindow(int id) const
{
    for (const WindowPtr& window : m_Windows)
    {
        if (window->id == id)
            return window.get();
    }
    if (m_ModalWindow != nullptr && m_ModalWindow->id == id)
        return m_ModalWindow.get();
    return nullptr;
}

// The windows themselves stay, with their rectangles, depths and focus; only what DoWindow fills
// in again is dropped.
void GUIWindowState::ReleaseScriptHandles()
{
    for (WindowPtr& window : m_Windows)
        window->ReleaseScriptHandles();
    if (m_ModalWindow != nullptr)
        m_ModalWindow->ReleaseScriptHandles();
}
