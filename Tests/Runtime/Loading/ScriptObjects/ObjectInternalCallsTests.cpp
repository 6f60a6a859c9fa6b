#include <string>
#include <vector>

#include "LogCapture.h"
#include "ObjectTestFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/ScriptableObjectCreation.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Scripts calling the managed API: each test drives one family of internal calls through the
// static methods of TamsoTests.ObjectCalls.
class ObjectInternalCallsTest : public ObjectTestFixture
{
protected:
    void SetUp() override
    {
        ObjectTestFixture::SetUp();
        SetTrace("");
    }

    static MonoObject* Call(const char* method, void* argument = nullptr)
    {
        return ObjectTest::CallStatic("ObjectCalls", method, argument);
    }
    static MonoObject* Call(const char* method, Object& object)
    {
        return Call(method, AsMono(GetOrCreateScriptingWrapper(&object)));
    }
    static MonoObject* Call(const char* method, const char* text)
    {
        return Call(method, mono_string_new(mono_domain_get(), text));
    }
    static std::vector<int> IDs(MonoObject* array) { return InstanceIDs(AsScripting(reinterpret_cast<MonoArray*>(array))); }
    static int ID(MonoObject* wrapper) { return wrapper != nullptr ? GetInstanceIDFromScriptingWrapper(AsScripting(wrapper)) : 0; }
};

TEST_F(ObjectInternalCallsTest, CreateInstanceFromScripts)
{
    ScriptFor("ProbeScript");
    ScriptFor("AssetHolderAsset");
    LogCapture capture;
    EXPECT_EQ(Call("CreateComponentScriptInstance"), nullptr);
    EXPECT_TRUE(capture.Contains("Instance of ProbeScript couldn't be created. The the script class needs to derive from ScriptableObject."));

    MonoBehaviour* asset = ScriptingObjectToNative<MonoBehaviour>(AsScripting(Call("CreateAssetInstance")));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetGameObject(), nullptr);
    EXPECT_TRUE(asset->DidAwake());
}

TEST_F(ObjectInternalCallsTest, AScriptableObjectMadeWithNewIsBoundAfterAWarningAndOneFromCreateInstanceWithout)
{
    ScriptFor("AssetHolderAsset");
    LogCapture made;
    MonoBehaviour* asset = ScriptingObjectToNative<MonoBehaviour>(AsScripting(Call("CreateAssetWithNew")));
    EXPECT_TRUE(made.Contains(
        "TamsoTests.AssetHolderAsset must be instantiated using the ScriptableObject.CreateInstance method instead of new AssetHolderAsset."))
        << made.Text();
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->DidAwake());

    LogCapture created;
    EXPECT_NE(ScriptingObjectToNative<MonoBehaviour>(AsScripting(Call("CreateAssetInstance"))), nullptr);
    EXPECT_FALSE(created.Contains("must be instantiated")) << created.Text();
}

TEST_F(ObjectInternalCallsTest, FindObjectsOfTypeModesFromScripts)
{
    Tamso::GameObject& active = MakeGameObject("Active");
    Tamso::GameObject& inactive = MakeGameObject("Inactive", nullptr, false);
    const int live = AddScript(active, "ProbeScript").GetInstanceID();
    const int asleep = AddScript(inactive, "DerivedProbe").GetInstanceID();
    MonoBehaviour& temporary = AddScript(active, "ProbeScript");
    temporary.SetHideFlags(kHideFlagDontSave);
    AddScript(active, "OtherScript");

    EXPECT_EQ(IDs(Call("FindProbes")), std::vector<int>({live}));
    // Run-time IDs count down, and the results are in ascending ID order.
    EXPECT_EQ(IDs(Call("FindProbesIncludingAssets")), std::vector<int>({asleep, live}));
    EXPECT_EQ(IDs(Call("FindAllProbes")), std::vector<int>({temporary.GetInstanceID(), asleep, live}));
}

TEST_F(ObjectInternalCallsTest, ComponentQueriesFromScripts)
{
    Tamso::GameObject& gameObject = MakeGameObject();
    AddScript(gameObject, "ProbeScript");
    AddScript(gameObject, "DerivedProbe");
    AddScript(gameObject, "OtherScript");
    char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(Call("Components", gameObject)));
    EXPECT_STREQ(text, "ProbeScript ProbeScript DerivedProbe 2 OtherScript 4");
    mono_free(text);
}

TEST_F(ObjectInternalCallsTest, MessagesFromScripts)
{
    Tamso::GameObject& parent = MakeGameObject("Parent");
    Tamso::GameObject& child = MakeGameObject("Child", &parent);
    AddPing(parent, "a");
    AddPing(parent, "b");
    MonoBehaviour& childPing = AddPing(child, "c");
    Call("Ping", parent);
    EXPECT_EQ(Trace(), "|a|b");
    SetTrace("");
    Call("Broadcast", parent);
    EXPECT_EQ(Trace(), "|a|b|c");
    SetTrace("");
    Call("PingUpwardsFrom", childPing);
    EXPECT_EQ(Trace(), "|c|a|b");
}

TEST_F(ObjectInternalCallsTest, DestroyFromScripts)
{
    Tamso::GameObject& parent = MakeGameObject("Parent");
    Tamso::GameObject& child = MakeGameObject("Child", &parent);
    MonoBehaviour& parentProbe = AddScript(parent, "ProbeScript");
    MonoBehaviour& childProbe = AddScript(child, "ProbeScript");
    const int parentID = parent.GetInstanceID();
    Call("Destroy", parent);
    EXPECT_FALSE(parentProbe.GetEnabled());
    EXPECT_FALSE(childProbe.GetEnabled());
    EXPECT_TRUE(Exists(parentID));
    RunDelayedCalls();
    EXPECT_FALSE(Exists(parentID));

    Tamso::GameObject& immediate = MakeGameObject("Immediate");
    const int immediateID = immediate.GetInstanceID();
    Call("DestroyImmediate", immediate);
    EXPECT_FALSE(Exists(immediateID));
}

// A resources container in the manager context holding two scriptable-object assets.
class ResourcesCallsTest : public ObjectInternalCallsTest
{
protected:
    void SetUp() override
    {
        ObjectInternalCallsTest::SetUp();
        ScriptFor("AssetHolderAsset");
        m_First = GetInstanceIDFromScriptingWrapper(CreateScriptableObjectByName("AssetHolderAsset"));
        m_Second = GetInstanceIDFromScriptingWrapper(CreateScriptableObjectByName("AssetHolderAsset"));
        m_Resources = static_cast<ResourceManager*>(
            Object::Produce(ClassID(ResourceManager), 0, kMemManager, kCreateObjectDefault));
        m_Resources->GetContainer().emplace(ResourcePath{"holders/first"}, PPtr<Object>(m_First));
        m_Resources->GetContainer().emplace(ResourcePath{"holders/second"}, PPtr<Object>(m_Second));
        SetManagerPtrInContext(kResourceManagerSlot, m_Resources);
    }

    void TearDown() override
    {
        SetManagerPtrInContext(kResourceManagerSlot, nullptr);
        DeleteObject(m_Resources);
        ObjectInternalCallsTest::TearDown();
    }

    ResourceManager* m_Resources = nullptr;
    int m_First = 0;
    int m_Second = 0;
};

TEST_F(ResourcesCallsTest, LoadFindsAssetsByLoweredPathAndType)
{
    EXPECT_EQ(ID(Call("LoadHolder", "Holders/First")), m_First);
    EXPECT_EQ(Call("LoadHolder", "holders/first.asset"), nullptr);
    EXPECT_EQ(Call("LoadProbe", "holders/first"), nullptr);
}

TEST_F(ResourcesCallsTest, LoadAllKeepsEntriesUnderTheFolder)
{
    EXPECT_EQ(IDs(Call("LoadAllHolders", "Holders")), std::vector<int>({m_First, m_Second}));
    EXPECT_EQ(IDs(Call("LoadAllHolders", "")), std::vector<int>({m_First, m_Second}));
    EXPECT_EQ(IDs(Call("LoadAllHolders", "hold")), std::vector<int>());
}

TEST_F(ResourcesCallsTest, LoadWithoutTypeRaisesAndUnloadAssetDeletes)
{
    MonoClass* klass = ObjectTest::TestClass("ObjectCalls");
    MonoMethod* method = mono_class_get_method_from_name(klass, "LoadWithoutType", 1);
    void* arguments[] = {mono_string_new(mono_domain_get(), "holders/first")};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "NullReferenceException");

    Call("Unload", *Object::IDToPointer(m_First));
    EXPECT_FALSE(Exists(m_First));
}
}
