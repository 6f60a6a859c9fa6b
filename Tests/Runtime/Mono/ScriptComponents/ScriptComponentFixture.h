#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"
#include "ScriptComponentEnvironment.h"
#include "Support/SceneObjectsScope.h"

namespace ScriptTest
{
MonoString* String(const char* text);
MonoObject* BoxInt(int value);
MonoObject* BoxFloat(float value);
}

// One log entry as the log entry saw it.
struct LoggedEntry
{
    std::string message;
    std::string file;
    int mode;
    int instanceID;
};

// Records every log entry while it lives.
class LoggedEntries final : public ILogPreprocessHook
{
public:
    LoggedEntries();
    ~LoggedEntries();
    LoggedEntries(const LoggedEntries&) = delete;
    LoggedEntries& operator=(const LoggedEntries&) = delete;

    const std::vector<LoggedEntry>& Entries() const { return m_Entries; }
    // The entries whose message contains the text.
    std::vector<LoggedEntry> Matching(const std::string& text) const;
    bool Contains(const std::string& text) const { return !Matching(text).empty(); }
    void PreprocessLogEntry(const std::string& message, std::string& stackTrace, std::string& consoleStackTrace, int errorNumber,
                            std::string& file, int& line, int mode, int instanceID) override;

private:
    std::vector<LoggedEntry> m_Entries;
};

// Script components on game objects built in code, a delayed-call manager on a clock the test
// advances, and frames that run the script and delayed-call passes in the player loop's order.
// Every scene object and asset is deleted at the end; the scripts' trace is cleared at the start.
class ScriptComponentTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Tamso::GameObject& MakeGameObject(const char* name, bool active = true);
    // The script asset of a TamsoTests class, made from code on first use.
    MonoScript& ScriptFor(const char* className);
    // Added as AddComponent adds it; null when it was refused.
    MonoBehaviour* AddScript(Tamso::GameObject& gameObject, const char* className);
    // A scriptable object created as ScriptableObject.CreateInstance creates it.
    MonoBehaviour& MakeScriptableObject(const char* className);

    // One frame: time advances by the frame time, then the start-of-frame delayed calls, one
    // fixed step, Update, LateUpdate and the end of the frame, each followed by its delayed calls.
    void RunFrame();
    void RunFrames(int count);
    // Adds "|phase" markers to the trace in RunFrame.
    void MarkPhases(bool mark) { m_MarkPhases = mark; }

    // The scripts' trace since the last call, cleared.
    static std::string TakeTrace();
    static void AddToTrace(const char* entry);
    // Calls a method of the component's script instance with at most one managed argument.
    static void CallScript(MonoBehaviour& behaviour, const char* method, MonoObject* argument = nullptr);
    static void SetStaticField(const char* className, const char* field, void* value);
    static MonoObject* GetStaticObject(const char* className, const char* field);
    static bool GetStaticBool(const char* className, const char* field);

    static bool Exists(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    static double s_Time;
    static int s_Frame;
    static constexpr double kFrameTime = 0.5;
    DelayedCallManager* m_Manager = nullptr;

private:
    void Mark(const char* phase);
    bool m_MarkPhases = false;
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};
