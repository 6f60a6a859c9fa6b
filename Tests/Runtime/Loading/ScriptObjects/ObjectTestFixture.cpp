#include "ObjectTestFixture.h"

#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Support/ManagedStatics.h"

double ObjectTestFixture::s_Time = 0.0;

void ObjectTestFixture::SetUp()
{
    s_Time = 0.0;
    m_Manager = &m_Scene.emplace(TestSupport::FunctionGameClock{[] { return s_Time; }, [] { return static_cast<int>(s_Time); }}).DelayedCalls();
}

void ObjectTestFixture::TearDown()
{
    m_Scene.reset();
    m_Manager = nullptr;
}

Tamso::GameObject& ObjectTestFixture::MakeGameObject(const char* name, Tamso::GameObject* parent, bool active)
{
    Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject.GetTransform()->SetParent(parent->GetTransform());
    if (!active)
        gameObject.SetActive(false);
    return gameObject;
}

MonoScript& ObjectTestFixture::ScriptFor(const char* className)
{
    if (MonoScript* script = FindScriptByClassName(className))
        return *script;
    MonoClass* klass = ObjectTest::TestClass(className);
    EXPECT_NE(klass, nullptr) << className;
    MonoScript& script = *MonoScript::CreateForClass(AsScripting(klass));
    script.SetHideFlags(kHideFlagDontSave);
    return script;
}

MonoBehaviour& ObjectTestFixture::AddScript(Tamso::GameObject& gameObject, const char* className)
{
    EngineString error;
    Tamso::Component* component = AddComponent(gameObject, ClassID(MonoBehaviour), &ScriptFor(className), &error);
    EXPECT_TRUE(error.empty()) << error;
    return *static_cast<MonoBehaviour*>(component);
}

MonoBehaviour& ObjectTestFixture::AddPing(Tamso::GameObject& gameObject, const char* label)
{
    MonoBehaviour& behaviour = AddScript(gameObject, "PingScript");
    MonoObject* instance = AsMono(behaviour.GetInstance());
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "label"),
                         mono_string_new(mono_domain_get(), label));
    return behaviour;
}

void ObjectTestFixture::SetTrace(const char* text)
{
    TestSupport::SetStaticField(ObjectTest::TestClass("Received"), "trace", mono_string_new(mono_domain_get(), text));
}

std::string ObjectTestFixture::Trace()
{
    return TestSupport::ToStdString(reinterpret_cast<MonoString*>(ObjectTest::GetStaticObject("Received", "trace")));
}

std::vector<int> ObjectTestFixture::InstanceIDs(ScriptingArrayPtr array)
{
    std::vector<int> ids;
    MonoArray* monoArray = AsMono(array);
    for (uintptr_t i = 0; monoArray != nullptr && i < mono_array_length(monoArray); ++i)
        ids.push_back(GetInstanceIDFromScriptingWrapper(AsScripting(mono_array_get(monoArray, MonoObject*, i))));
    return ids;
}

void ObjectTestFixture::RunDelayedCalls()
{
    s_Time += 1.0;
    m_Manager->Update(kDelayedCallAfterUpdate);
}

ScriptingObjectPtr ObjectTestFixture::TypeOf(MonoClass* klass)
{
    return ScriptingClassToSystemType(AsScripting(klass));
}
