#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Utilities/Log.h"

struct GUIWindow;

// A script component whose GUI pass runs native code in place of a managed OnGUI, between the
// GUI hooks every script component's pass uses.
class NativeGUIScript : public MonoBehaviour
{
public:
    typedef std::function<void(GUIState& state, NativeGUIScript& script)> Pass;

    explicit NativeGUIScript(std::string name);
    bool DoGUI(int layoutMode, int skinMode) override;

    const std::string name;
    Pass onGUI;
    // The event types this script's passes saw, in order.
    std::vector<int> seen;
};

// The GUI manager and state made for each test, with native scripts that record their passes
// into one shared trace ("name:type"). No device: nothing is drawn.
class GUIManagerFixture : public testing::Test
{
public:
    static std::vector<std::string> s_Trace;

protected:
    void SetUp() override;
    void TearDown() override;

    // A registered script, using automatic layout unless told otherwise.
    NativeGUIScript& AddScript(const std::string& name, bool usesLayout = true);
    void RemoveScript(NativeGUIScript& script);
    // A queued event sent now, with its type and mouse position.
    void Send(int type, const Vector2f& mouse = Vector2f(0.0F, 0.0F), uint16_t character = 0, int modifiers = 0);
    void RepaintNow();
    std::vector<std::string> TakeTrace();

    GUIManager& manager() const { return GetGUIManager(); }
    GUIState& state() const { return GetGUIState(); }

private:
    std::vector<NativeGUIScript*> m_Scripts;
};

// A window function that records "window<id>:<type>" into the fixture's trace.
void TraceWindow(GUIState& state, GUIWindow& window);

// Every log entry with its file and mode while it lives.
struct GUILogEntry
{
    std::string message;
    std::string file;
    int mode = 0;
};
class GUILogEntries final : public ILogPreprocessHook
{
public:
    GUILogEntries();
    ~GUILogEntries();
    GUILogEntries(const GUILogEntries&) = delete;
    GUILogEntries& operator=(const GUILogEntries&) = delete;

    std::vector<GUILogEntry> Matching(const std::string& text) const;
    int Count(const std::string& text) const { return static_cast<int>(Matching(text).size()); }
    bool Empty() const { return m_Entries.empty(); }

    void PreprocessLogEntry(const std::string& message, std::string&, std::string&, int, std::string& file, int&, int mode,
                            int) override;

private:
    std::vector<GUILogEntry> m_Entries;
};

InputEvent MakeEvent(int type, const Vector2f& mouse = Vector2f(0.0F, 0.0F));
