/*
 * Runs native code as script GUI passes and records what each pass saw. AddScript links a script
 * into the manager, whose passes arrive in DoGUI; that opens the pass through the IScriptGUI seam,
 * records the event type, runs onGUI and closes the pass. The trace is static so that DoGUI and
 * TraceWindow can reach it without a fixture.
 */
#include "GUIScriptFixture.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

std::vector<std::string> GUIManagerFixture::s_Trace;

NativeGUIScript::NativeGUIScript(std::string scriptName)
    : MonoBehaviour(kMemBaseObject, kCreateObjectDefault), name(std::move(scriptName))
{
}

bool NativeGUIScript::DoGUI(int, int)
{
    IScriptGUI& gui = *Seams::Get<IScriptGUI>();
    ObjectGUIState* const saved = gui.BeginGUIPass(GetGUIState());
    // The global function gives the shared state; the unqualified name above is the component's
    // own member, which would hide it.
    GUIState& state = ::GetGUIState();
    // Recorded before the body runs, because the body may change the type to kGUIUsed.
    seen.push_back(state.GetEvent().type);
    GUIManagerFixture::s_Trace.push_back(name + ":" + std::to_string(state.GetEvent().type));
    if (onGUI)
        onGUI(state, *this);
    gui.EndGUIPass(saved);
    return gui.GetCurrentEventType() == kGUIUsed;
}

GUILogEntries::GUILogEntries()
{
    Seams::Set<ILogPreprocessHook>(this);
}

// This clears the hook instead of restoring an earlier one, so two of these objects must not
// overlap.
GUILogEntries::~GUILogEntries()
{
    Seams::Set<ILogPreprocessHook>(nullptr);
}

void GUILogEntries::PreprocessLogEntry(const std::string& message, std::string&, std::string&, int, std::string& file, int&,
                                       int mode, int)
{
    m_Entries.push_back(GUILogEntry{message, file, mode});
}

std::vector<GUILogEntry> GUILogEntries::Matching(const std::string& text) const
{
    std::vector<GUILogEntry> found;
    for (const GUILogEntry& entry : m_Entries)
    {
        if (entry.message.find(text) != std::string::npos)
            found.push_back(entry);
    }
    return found;
}

InputEvent MakeEvent(int type, const Vector2f& mouse)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = mouse;
    return event;
}

void GUIManagerFixture::SetUp()
{
    InitGUIManager();
    s_Trace.clear();
}

void GUIManagerFixture::TearDown()
{
    // Scripts go before the manager, while the list they are linked into still exists.
    for (NativeGUIScript* script : m_Scripts)
        DestroyAndDeleteObject(script);
    m_Scripts.clear();
    CleanupGUIManager();
    s_Trace.clear();
}

NativeGUIScript& GUIManagerFixture::AddScript(const std::string& name, bool usesLayout)
{
    NativeGUIScript* const script = TAMSO_NEW(NativeGUIScript, kMemBaseObject)(name);
    script->AssignNewInstanceID();
    script->SetUseGUILayout(usesLayout);
    manager().AddGUIScript(script->GetGUINode());
    m_Scripts.push_back(script);
    return *script;
}

void GUIManagerFixture::RemoveScript(NativeGUIScript& script)
{
    // Only unlinks the node; m_Scripts still holds the script, and TearDown deletes it.
    script.GetGUINode().RemoveFromList();
}

void GUIManagerFixture::Send(int type, const Vector2f& mouse, uint16_t character, int modifiers)
{
    InputEvent event = MakeEvent(type, mouse);
    event.character = character;
    event.modifiers = modifiers;
    manager().QueueEvent(event);
    manager().ProcessInputEvents();
}

void GUIManagerFixture::RepaintNow()
{
    manager().Repaint();
}

std::vector<std::string> GUIManagerFixture::TakeTrace()
{
    std::vector<std::string> trace;
    trace.swap(s_Trace);
    return trace;
}

void TraceWindow(GUIState& state, GUIWindow& window)
{
    GUIManagerFixture::s_Trace.push_back("window" + std::to_string(window.id) + ":" + std::to_string(state.GetEvent().type));
}
