#include "Runtime/Utilities/Seam.h"
#include "ScriptComponentFixture.h"

#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Support/ManagedStatics.h"

namespace
{
MonoObject* InvokeTrace(const char* method, MonoString* entry)
{
    MonoMethod* invoked = mono_class_get_method_from_name(ScriptTest::ScriptClass("Trace"), method, entry != nullptr ? 1 : 0);
    void* arguments[] = {entry};
    return mono_runtime_invoke(invoked, nullptr, entry != nullptr ? arguments : nullptr, nullptr);
}
}

LoggedEntries::LoggedEntries()
{
    Seams::Set<ILogPreprocessHook>(this);
}

LoggedEntries::~LoggedEntries()
{
    Seams::Set<ILogPreprocessHook>(nullptr);
}

void LoggedEntries::PreprocessLogEntry(const std::string& message, std::string&, std::string&, int, std::string& file, int&,
                                       int mode, int instanceID)
{
    m_Entries.push_back({message, file, mode, instanceID});
}

std::vector<LoggedEntry> LoggedEntries::Matching(const std::string& text) const
{
    std::vector<LoggedEntry> found;
    for (const LoggedEntry& entry : m_Entries)
    {
        if (entry.message.find(text) != std::string::npos)
            found.push_back(entry);
    }
    return found;
}

double ScriptComponentTest::s_Time = 0.0;
int ScriptComponentTest::s_Frame = 0;

void ScriptComponentTest::SetUp()
{
    s_Time = 0.0;
    s_Frame = 0;
    m_Manager = &m_Scene.emplace(TestSupport::FunctionGameClock{[] { return s_Time; }, [] { return s_Frame; }}).DelayedCalls();
    InvokeTrace("Clear", nullptr);
}

void ScriptComponentTest::TearDown()
{
    m_Scene.reset();
    m_Manager = nullptr;
}

Tamso::GameObject& ScriptComponentTest::MakeGameObject(const char* name, bool active)
{
    Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    if (!active)
        gameObject.SetActive(false);
    return gameObject;
}

MonoScript& ScriptComponentTest::ScriptFor(const char* className)
{
    if (MonoScript* script = FindScriptByClassName(className))
        return *script;
    MonoClass* klass = ScriptTest::ScriptClass(className);
    EXPECT_NE(klass, nullptr) << className;
    return *MonoScript::CreateForClass(AsScripting(klass));
}

MonoBehaviour* ScriptComponentTest::AddScript(Tamso::GameObject& gameObject, const char* className)
{
    EngineString error;
    Tamso::Component* component = AddComponent(gameObject, ClassID(MonoBehaviour), &ScriptFor(className), &error);
    EXPECT_TRUE(error.empty()) << error;
    return static_cast<MonoBehaviour*>(component);
}

MonoBehaviour& ScriptComponentTest::MakeScriptableObject(const char* className)
{
    MonoBehaviour* object =
        static_cast<MonoBehaviour*>(Object::Produce(ClassID(MonoBehaviour), 0, kMemBaseObject, kCreateObjectDefault));
    object->SetScript(PPtr<MonoScript>(&ScriptFor(className)));
    object->ResetAndAwake();
    return *object;
}

void ScriptComponentTest::Mark(const char* phase)
{
    if (m_MarkPhases)
        AddToTrace(phase);
}

void ScriptComponentTest::RunFrame()
{
    ++s_Frame;
    s_Time += kFrameTime;
    Mark("|start");
    m_Manager->Update(kDelayedCallFrameStart);
    Mark("|fixed");
    GetFixedBehaviourManager().Update();
    m_Manager->Update(kDelayedCallFixedStep);
    Mark("|update");
    GetBehaviourManager().Update();
    m_Manager->Update(kDelayedCallAfterUpdate);
    Mark("|late");
    GetLateBehaviourManager().Update();
    m_Manager->Update(kDelayedCallAfterUpdate);
    Mark("|end");
    m_Manager->Update(kDelayedCallEndOfFrame);
}

void ScriptComponentTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}

std::string ScriptComponentTest::TakeTrace()
{
    const std::string trace = TestSupport::ToStdString(reinterpret_cast<MonoString*>(GetStaticObject("Trace", "Text")));
    InvokeTrace("Clear", nullptr);
    return trace;
}

void ScriptComponentTest::AddToTrace(const char* entry)
{
    InvokeTrace("Add", ScriptTest::String(entry));
}

void ScriptComponentTest::CallScript(MonoBehaviour& behaviour, const char* method, MonoObject* argument)
{
    MonoClass* klass = mono_object_get_class(AsMono(behaviour.GetInstance()));
    MonoMethod* invoked = nullptr;
    for (MonoClass* current = klass; invoked == nullptr && current != nullptr; current = mono_class_get_parent(current))
        invoked = mono_class_get_method_from_name(current, method, argument != nullptr ? 1 : 0);
    ASSERT_NE(invoked, nullptr) << method;
    void* arguments[] = {argument};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(invoked, AsMono(behaviour.GetInstance()), argument != nullptr ? arguments : nullptr, &exception);
    EXPECT_EQ(exception, nullptr) << method;
}

void ScriptComponentTest::SetStaticField(const char* className, const char* field, void* value)
{
    TestSupport::SetStaticField(ScriptTest::ScriptClass(className), field, value);
}

MonoObject* ScriptComponentTest::GetStaticObject(const char* className, const char* field)
{
    return TestSupport::GetStaticObject(ScriptTest::ScriptClass(className), field);
}

bool ScriptComponentTest::GetStaticBool(const char* className, const char* field)
{
    MonoClass* klass = ScriptTest::ScriptClass(className);
    uint8_t value = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, field),
                                &value);
    return value != 0;
}

MonoString* ScriptTest::String(const char* text)
{
    return mono_string_new(mono_domain_get(), text);
}

MonoObject* ScriptTest::BoxInt(int value)
{
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

MonoObject* ScriptTest::BoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}
