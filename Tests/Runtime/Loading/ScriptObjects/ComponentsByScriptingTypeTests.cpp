#include <vector>

#include "ObjectTestFixture.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/ComponentsByScriptingType.h"
#include "Runtime/Scene/Transform.h"

namespace
{
class ComponentsByTypeTest : public ObjectTestFixture
{
protected:
    static ScriptingObjectPtr EngineType(int classID)
    {
        return TypeOf(AsMono(GetScriptingClassForClassIDChecked(classID)));
    }

    static int IDOf(ScriptingObjectPtr wrapper) { return GetInstanceIDFromScriptingWrapper(wrapper); }

    static std::vector<int> IDsOf(ScriptingArrayPtr array)
    {
        std::vector<int> ids;
        MonoArray* monoArray = AsMono(array);
        for (uintptr_t i = 0; i < mono_array_length(monoArray); ++i)
            ids.push_back(IDOf(AsScripting(mono_array_get(monoArray, MonoObject*, i))));
        return ids;
    }

    static MonoClass* ElementClass(ScriptingArrayPtr array)
    {
        return mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(array))));
    }
};

TEST_F(ComponentsByTypeTest, SingleFormFindsEngineBasesInterfacesAndInactiveObjects)
{
    Tamso::GameObject& gameObject = MakeGameObject("Probe", nullptr, false);
    MonoBehaviour& other = AddScript(gameObject, "OtherScript");
    MonoBehaviour& probe = AddScript(gameObject, "DerivedProbe");
    EXPECT_EQ(IDOf(GetComponentByScriptingType(gameObject, EngineType(ClassID(Transform)))),
              gameObject.GetTransform()->GetInstanceID());
    EXPECT_EQ(IDOf(GetComponentByScriptingType(gameObject, EngineType(ClassID(Behaviour)))), other.GetInstanceID());
    EXPECT_EQ(IDOf(GetComponentByScriptingType(gameObject, TestType("IProbe"))), probe.GetInstanceID());
    EXPECT_EQ(IDOf(GetComponentByScriptingType(gameObject, TestType("ProbeScript"))), probe.GetInstanceID());
    EXPECT_EQ(GetComponentByScriptingType(gameObject, TestType("PingScript")), nullptr);
}

TEST_F(ComponentsByTypeTest, ListFormKeepsOrderAndRecursesParentFirst)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    Tamso::GameObject& first = MakeGameObject("First", &root);
    Tamso::GameObject& grandchild = MakeGameObject("Grandchild", &first);
    Tamso::GameObject& second = MakeGameObject("Second", &root);
    Tamso::GameObject& hidden = MakeGameObject("Hidden", &root, false);
    const int ids[] = {AddScript(root, "ProbeScript").GetInstanceID(), AddScript(root, "DerivedProbe").GetInstanceID(),
                       AddScript(first, "ProbeScript").GetInstanceID(), AddScript(grandchild, "ProbeScript").GetInstanceID(),
                       AddScript(second, "ProbeScript").GetInstanceID(), AddScript(hidden, "ProbeScript").GetInstanceID()};
    EXPECT_EQ(IDsOf(GetComponentsByScriptingType(root, TestType("ProbeScript"), false, false, true)),
              (std::vector<int>{ids[0], ids[1]}));
    EXPECT_EQ(IDsOf(GetComponentsByScriptingType(root, TestType("ProbeScript"), true, true, false)),
              (std::vector<int>{ids[0], ids[1], ids[2], ids[3], ids[4]}));
    EXPECT_EQ(IDsOf(GetComponentsByScriptingType(root, TestType("ProbeScript"), true, true, true)),
              (std::vector<int>{ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]}));
    EXPECT_EQ(IDsOf(GetComponentsByScriptingType(root, EngineType(ClassID(Transform)), false, true, false)).size(), 4u);
}

TEST_F(ComponentsByTypeTest, ListFormElementClassAndEmptyResults)
{
    Tamso::GameObject& inactive = MakeGameObject("Inactive", nullptr, false);
    AddScript(inactive, "ProbeScript");
    ScriptingArrayPtr typed = GetComponentsByScriptingType(inactive, TestType("ProbeScript"), true, false, true);
    EXPECT_EQ(ElementClass(typed), ObjectTest::TestClass("ProbeScript"));
    ScriptingArrayPtr skipped = GetComponentsByScriptingType(inactive, TestType("ProbeScript"), false, false, false);
    EXPECT_TRUE(IDsOf(skipped).empty());
    EXPECT_EQ(ElementClass(skipped), AsMono(GetScriptingClassForClassIDChecked(ClassID(Component))));
    EXPECT_TRUE(IDsOf(GetComponentsByScriptingType(inactive, nullptr, false, false, true)).empty());
}
}
