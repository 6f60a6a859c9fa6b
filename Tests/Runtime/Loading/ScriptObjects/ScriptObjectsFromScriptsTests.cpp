#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ObjectTestFixture.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/ScriptObjectOperations.h"
#include "Runtime/Mono/ScriptComponents/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptComponents/ScriptingSendMessage.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"

namespace
{
void DestroyOwnGameObject(MonoObject* self)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(AsScripting(self));
    DestroyObjectWithChecks(behaviour->GetGameObject());
}

class ScriptObjectsTest : public ObjectTestFixture
{
protected:
    static void SetUpTestSuite()
    {
        mono_add_internal_call("TamsoTests.DestroyingPingScript::DestroyOwnGameObject",
                               reinterpret_cast<const void*>(&DestroyOwnGameObject));
    }

    void SetUp() override
    {
        ObjectTestFixture::SetUp();
        SetTrace("");
    }
};

TEST_F(ScriptObjectsTest, CreateInstanceOfComponentScriptIsRefused)
{
    ScriptFor("ProbeScript");
    LogCapture capture;
    EXPECT_EQ(CreateScriptableObjectByName("ProbeScript"), nullptr);
    EXPECT_EQ(CreateScriptableObjectByName("NoSuchScript"), nullptr);
    EXPECT_EQ(CreateScriptableObjectFromType(TestType("ProbeScript")), nullptr);
    EXPECT_EQ(capture.Count("Instance of ProbeScript couldn't be created. The the script class needs to derive from ScriptableObject."), 2);
    EXPECT_TRUE(capture.Contains("Instance of NoSuchScript couldn't be created because there is no script with that name."));
}

TEST_F(ScriptObjectsTest, CreateInstanceMakesAnAwakeScriptableObjectWithoutGameObject)
{
    ScriptFor("AssetHolderAsset");
    ScriptingObjectPtr byName = CreateScriptableObjectByName("AssetHolderAsset");
    ScriptingObjectPtr byType = CreateScriptableObjectFromType(TestType("AssetHolderAsset"));
    for (ScriptingObjectPtr instance : {byName, byType})
    {
        ASSERT_NE(instance, nullptr);
        MonoBehaviour* native = ScriptingObjectToNative<MonoBehaviour>(instance);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->GetGameObject(), nullptr);
        EXPECT_TRUE(native->DidAwake());
        DeleteObject(native);
    }
}

TEST_F(ScriptObjectsTest, ScriptableObjectMadeWithNewIsBoundAfterAWarning)
{
    ScriptFor("AssetHolderAsset");
    MonoObject* made = mono_object_new(mono_domain_get(), ObjectTest::TestClass("AssetHolderAsset"));
    LogCapture capture;
    CreateScriptableObjectFromManagedNew(AsScripting(made));
    EXPECT_TRUE(capture.Contains(
        "TamsoTests.AssetHolderAsset must be instantiated using the ScriptableObject.CreateInstance method instead of new AssetHolderAsset."));
    MonoBehaviour* native = ScriptingObjectToNative<MonoBehaviour>(AsScripting(made));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(AsMono(native->GetInstance()), made);
    LogCapture second;
    CreateScriptableObjectFromManagedNew(AsScripting(made));
    EXPECT_EQ(second.Text(), "");
    DeleteObject(native);
}

TEST_F(ScriptObjectsTest, DestroyWithoutDelayDisablesDirectChildrenOnlyAndDestroysLater)
{
    Tamso::GameObject& parent = MakeGameObject("Parent");
    Tamso::GameObject& child = MakeGameObject("Child", &parent);
    Tamso::GameObject& grandchild = MakeGameObject("Grandchild", &child);
    MonoBehaviour* behaviours[] = {&AddScript(parent, "ProbeScript"), &AddScript(child, "ProbeScript"),
                                   &AddScript(grandchild, "ProbeScript")};
    const int parentID = parent.GetInstanceID();
    DestroyObjectFromScripting(parentID, 0.0F);
    EXPECT_FALSE(behaviours[0]->GetEnabled());
    EXPECT_FALSE(behaviours[1]->GetEnabled());
    EXPECT_TRUE(behaviours[2]->GetEnabled());
    EXPECT_TRUE(Exists(parentID));
    RunDelayedCalls();
    EXPECT_FALSE(Exists(parentID));
}

TEST_F(ScriptObjectsTest, DestroyOfABehaviourDisablesItAndUnknownIDsAreIgnored)
{
    MonoBehaviour& behaviour = AddScript(MakeGameObject(), "ProbeScript");
    const int id = behaviour.GetInstanceID();
    DestroyObjectFromScripting(id, 0.0F);
    EXPECT_FALSE(behaviour.GetEnabled());
    DestroyObjectFromScripting(-999999, 0.0F);
    RunDelayedCalls();
    EXPECT_FALSE(Exists(id));
}

struct FindCase
{
    const char* name;
    int mode;
    std::vector<const char*> found;
};

class FindObjectsTest : public ScriptObjectsTest, public testing::WithParamInterface<FindCase>
{
};

// Active, Derived: scene objects; Inactive: on an inactive game object; Temporary: hide flag 4;
// Asset: persistent; Other: another script class.
TEST_P(FindObjectsTest, ModesFollowHideFlagsAndPersistence)
{
    std::vector<std::pair<const char*, int>> named;
    auto add = [&](const char* label, const char* script, bool active) -> MonoBehaviour& {
        MonoBehaviour& behaviour = AddScript(MakeGameObject(label, nullptr, active), script);
        named.emplace_back(label, behaviour.GetInstanceID());
        return behaviour;
    };
    add("Active", "ProbeScript", true);
    add("Inactive", "ProbeScript", false);
    add("Derived", "DerivedProbe", true);
    add("Other", "OtherScript", true);
    add("Temporary", "ProbeScript", true).SetHideFlags(kHideFlagDontSave);
    add("Asset", "ProbeScript", true).SetIsPersistent(true);
    std::vector<int> expected;
    for (const char* label : GetParam().found)
        for (const auto& [name, id] : named)
            if (std::string(name) == label)
                expected.push_back(id);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(InstanceIDs(FindAllObjectsOfType(TestType("ProbeScript"), GetParam().mode)), expected);
    for (const auto& [name, id] : named)
        static_cast<Object*>(Object::IDToPointer(id))->SetIsPersistent(false);
}

INSTANTIATE_TEST_SUITE_P(Modes, FindObjectsTest,
                         testing::Values(FindCase{"SceneObjects", 1, {"Active", "Derived"}},
                                         FindCase{"IncludingAssets", 0, {"Active", "Inactive", "Derived", "Asset"}},
                                         FindCase{"All", 2, {"Active", "Inactive", "Derived", "Temporary", "Asset"}}),
                         [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

TEST_F(ScriptObjectsTest, FindObjectsOfNonEngineTypesLogsAndGivesNull)
{
    LogCapture capture;
    EXPECT_EQ(FindAllObjectsOfType(nullptr, 1), nullptr);
    EXPECT_EQ(FindAllObjectsOfType(TestType("Marker"), 1), nullptr);
    EXPECT_TRUE(capture.Contains("FindAllObjectsOfType: Invalid Type"));
    EXPECT_TRUE(capture.Contains("FindAllObjectsOfType: The type has to be derived from TamsoEngine.Object. Type is Marker."));
}

TEST_F(ScriptObjectsTest, ComponentByNameFindsEngineClassesBeforeScripts)
{
    Tamso::GameObject& gameObject = MakeGameObject();
    MonoBehaviour& probe = AddScript(gameObject, "DerivedProbe");
    EXPECT_EQ(GetComponentByNameFromScript(gameObject, "ProbeScript"), nullptr);
    ScriptFor("ProbeScript");
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(GetComponentByNameFromScript(gameObject, "Transform")),
              gameObject.GetTransform()->GetInstanceID());
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(GetComponentByNameFromScript(gameObject, "Behaviour")), probe.GetInstanceID());
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(GetComponentByNameFromScript(gameObject, "ProbeScript")), probe.GetInstanceID());
    EXPECT_EQ(GetComponentByNameFromScript(gameObject, "OtherScript"), nullptr);
}

TEST_F(ScriptObjectsTest, SendMessageCallsEveryScriptInOrderAndStopsWhenTheGameObjectGoes)
{
    Tamso::GameObject& both = MakeGameObject();
    AddPing(both, "first");
    AddPing(both, "second").SetEnabled(false);
    EXPECT_TRUE(ScriptingSendMessage(both, "Ping", nullptr));
    EXPECT_EQ(Trace(), "|first|second");
    EXPECT_FALSE(ScriptingSendMessage(both, "Missing", nullptr));

    SetTrace("");
    Tamso::GameObject& destroyed = MakeGameObject();
    AddScript(destroyed, "DestroyingPingScript");
    AddPing(destroyed, "after");
    EXPECT_TRUE(ScriptingSendMessage(destroyed, "Ping", nullptr));
    EXPECT_EQ(Trace(), "|destroying");
}

TEST_F(ScriptObjectsTest, MessagesSkipInactiveObjectsAndWalkTheHierarchy)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    Tamso::GameObject& middle = MakeGameObject("Middle", &root);
    Tamso::GameObject& leaf = MakeGameObject("Leaf", &middle);
    Tamso::GameObject& sibling = MakeGameObject("Sibling", &root);
    AddPing(root, "root");
    AddPing(middle, "middle");
    AddPing(leaf, "leaf");
    AddPing(sibling, "sibling");
    EXPECT_TRUE(ScriptingBroadcastMessage(root, "Ping", nullptr));
    EXPECT_EQ(Trace(), "|root|middle|leaf|sibling");
    SetTrace("");
    EXPECT_TRUE(ScriptingSendMessageUpwards(leaf, "Ping", nullptr));
    EXPECT_EQ(Trace(), "|leaf|middle|root");
    SetTrace("");
    middle.SetActive(false);
    EXPECT_FALSE(ScriptingSendMessage(middle, "Ping", nullptr));
    EXPECT_EQ(Trace(), "");
}
}
