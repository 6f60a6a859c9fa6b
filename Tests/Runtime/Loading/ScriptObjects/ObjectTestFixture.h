#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ObjectTestEnvironment.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Support/SceneObjectsScope.h"

// Game objects and scripts built in code, a delayed-call manager on a clock the test advances;
// every component, game object and asset is deleted at the end.
class ObjectTestFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Tamso::GameObject& MakeGameObject(const char* name = "Probe", Tamso::GameObject* parent = nullptr, bool active = true);
    // The script asset of a TamsoTests class, made on first use and kept.
    MonoScript& ScriptFor(const char* className);
    MonoBehaviour& AddScript(Tamso::GameObject& gameObject, const char* className);
    // A PingScript whose Ping appends "|" and the label to Received.trace.
    MonoBehaviour& AddPing(Tamso::GameObject& gameObject, const char* label);
    static void SetTrace(const char* text);
    static std::string Trace();
    static std::vector<int> InstanceIDs(ScriptingArrayPtr array);
    // Advances the clock and runs the after-update delayed calls.
    void RunDelayedCalls();

    static ScriptingObjectPtr TypeOf(MonoClass* klass);
    static ScriptingObjectPtr TestType(const char* className) { return TypeOf(ObjectTest::TestClass(className)); }
    static bool Exists(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    static double s_Time;
    DelayedCallManager* m_Manager = nullptr;

private:
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};
