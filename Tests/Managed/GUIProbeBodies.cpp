#include "GUIProbeBodies.h"

#include <cstring>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
ObjectGUIState s_ObjectState;
int s_LastEventType = 0;
PPtr<MonoBehaviour> s_DefaultSkin;

// Declared windows run no function of their own.
void EmptyWindowFunction(GUIState&, GUIWindow&) {}
}

LogCapture*& RunningGUITableLog()
{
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
    state.SetEvent(event);
    state.GetClipState().BeginOnGUI(state.GetEvent());
    state.BeginOnGUI(s_ObjectState);
}

void EndGUIProbePass(bool throughException)
{
    GUIState& state = GetGUIState();
    s_LastEventType = state.GetEvent().type;
    if (throughException)
    {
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
    CleanupGUIManager();
    InitGUIManager();
    GUIState::GetSharedIDs().hotControl = 0;
    s_ObjectState = ObjectGUIState();
    ReleaseGUIResources();
}

void DeclareGUIProbeWindow(int id, const Rectf& rect)
{
    GUIWindowDef def;
    def.id = id;
    def.rect = rect;
    def.nativeFunction = &EmptyWindowFunction;
    GUIWindowState::DoWindow(GetGUIState(), def);
}

Object* GetGUIProbeBuiltinResource(int classID, const char* name)
{
    if (classID == ClassID(MonoBehaviour) && std::strcmp(name, "GameSkin/GameSkin.guiskin") == 0)
        return static_cast<MonoBehaviour*>(s_DefaultSkin);
    return nullptr;
}
