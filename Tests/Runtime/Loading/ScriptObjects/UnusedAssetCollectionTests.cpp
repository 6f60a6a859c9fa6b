#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "LogCapture.h"
#include "ObjectTestEnvironment.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/GarbageCollectSharedAssets.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// An object of a registered class that refers to one other object.
template<int ID>
class StandInHolder : public Object
{
public:
    static constexpr int kClassID = ID;
    StandInHolder(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
    void TransferRemapPPtr(RemapPPtrTransfer& transfer) override { transfer.Transfer(m_Held, "m_Held"); }

    PPtr<Object> m_Held;
};

typedef StandInHolder<ClassID(Material)> HolderMaterial;

void RegisterHolderClasses()
{
    RegisterClassImplementation<HolderMaterial>();
}

const RegisterInitCleanupCallbacks s_Holders(&RegisterHolderClasses, nullptr, 100);

class UnusedAssetCollectionTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (int id : m_Created)
            DeleteObject(Object::IDToPointer(id));
    }

    template<class T = Object>
    T& Make(int classID, int instanceID = 0)
    {
        Object* object = Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(object, nullptr);
        m_Created.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }

    MonoScript& ScriptFor(const char* className)
    {
        if (MonoScript* script = FindScriptByClassName(className))
            return *script;
        MonoScript& script = *MonoScript::CreateForClass(AsScripting(ObjectTest::TestClass(className)));
        script.SetHideFlags(kHideFlagDontSave);
        return script;
    }

    MonoBehaviour& AddHolderScript(Tamso::GameObject& gameObject, Object* held)
    {
        EngineString error;
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(
            AddComponent(gameObject, ClassID(MonoBehaviour), &ScriptFor("AssetHolder"), &error));
        m_Created.push_back(behaviour.GetInstanceID());
        SetHeld(behaviour, held);
        return behaviour;
    }

    static void SetHeld(MonoBehaviour& behaviour, Object* held)
    {
        MonoObject* instance = AsMono(behaviour.GetInstance());
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), "held");
        mono_field_set_value(instance, field, held != nullptr ? AsMono(GetOrCreateScriptingWrapper(held)) : nullptr);
    }

    Tamso::GameObject& MakeGameObject()
    {
        Tamso::GameObject& gameObject = CreateGameObject("Holder", "Transform", nullptr);
        m_Created.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    static bool Loaded(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    std::vector<int> m_Created;
};

TEST_F(UnusedAssetCollectionTest, AssetHeldOnlyByScriptFieldSurvivesUntilReleased)
{
    const int asset = Make(ClassID(TextAsset)).GetInstanceID();
    MonoBehaviour& holder = AddHolderScript(MakeGameObject(), Object::IDToPointer(asset));
    CollectUnusedAssets();
    EXPECT_TRUE(Loaded(asset));
    SetHeld(holder, nullptr);
    CollectUnusedAssets();
    EXPECT_FALSE(Loaded(asset));
}

struct ScriptHoldCase
{
    const char* name;
    const char* hold;
    bool kept;
};

void PrintTo(const ScriptHoldCase& holdCase, std::ostream* out)
{
    *out << holdCase.name;
}

class ScriptHeldAssetTest : public UnusedAssetCollectionTest, public testing::WithParamInterface<ScriptHoldCase>
{
protected:
    void TearDown() override
    {
        ObjectTest::CallStatic("AssetHolders", "Release");
        UnusedAssetCollectionTest::TearDown();
    }

    // Resources.UnloadUnusedAssets from a script; the collection runs as the loading queue
    // completes.
    static void UnloadUnusedAssetsFromScript()
    {
        ASSERT_NE(ObjectTest::CallStatic("AssetHolders", "UnloadUnusedAssets"), nullptr);
        GetPreloadManager().CompleteAllOperations();
    }
};

TEST_P(ScriptHeldAssetTest, UnloadUnusedAssetsKeepsAnAssetAStaticFieldStillHolds)
{
    const int asset = Make(ClassID(TextAsset)).GetInstanceID();
    ObjectTest::CallStatic("AssetHolders", GetParam().hold, AsMono(GetOrCreateScriptingWrapper(Object::IDToPointer(asset))));
    UnloadUnusedAssetsFromScript();
    EXPECT_EQ(GetParam().kept, Loaded(asset));
    ObjectTest::CallStatic("AssetHolders", "Release");
    UnloadUnusedAssetsFromScript();
    EXPECT_FALSE(Loaded(asset));
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ScriptHeldAssetTest,
    testing::Values(ScriptHoldCase{"ClosedGenericTypeStatic", "HoldInGenericStatic", true},
                    ScriptHoldCase{"ThreadStaticOfTheMainThread", "HoldInThreadStatic", true},
                    ScriptHoldCase{"ThreadStaticOfAnotherThread", "HoldInThreadStaticOfAnotherThread", true},
                    ScriptHoldCase{"Nothing", "HoldNowhere", false}),
    [](const testing::TestParamInfo<ScriptHoldCase>& info) { return info.param.name; });

TEST_F(UnusedAssetCollectionTest, AssetHeldOnlyByBundleIsUnloadedButBundleStays)
{
    const int asset = Make(ClassID(TextAsset)).GetInstanceID();
    AssetBundle& bundle = Make<AssetBundle>(ClassID(AssetBundle));
    bundle.m_PreloadTable.push_back(PPtr<Object>(asset));
    CollectUnusedAssets();
    EXPECT_FALSE(Loaded(asset));
    EXPECT_TRUE(Loaded(bundle.GetInstanceID()));
}

struct HolderCase
{
    const char* name;
    int holderID;  // 0: a new run-time ID
    int assetID;
};

void PrintTo(const HolderCase& holderCase, std::ostream* out)
{
    *out << holderCase.name;
}

class DontSaveHolderTest : public UnusedAssetCollectionTest, public testing::WithParamInterface<HolderCase>
{
};

TEST_P(DontSaveHolderTest, DontSaveObjectAndWhatItHoldsStay)
{
    Object& asset = Make(ClassID(TextAsset), GetParam().assetID);
    Object& loose = Make(ClassID(TextAsset), GetParam().assetID != 0 ? GetParam().assetID + 2 : 0);
    HolderMaterial& holder = Make<HolderMaterial>(ClassID(Material), GetParam().holderID);
    holder.SetHideFlags(kHideFlagDontSave);
    holder.m_Held.SetInstanceID(asset.GetInstanceID());
    const int assetID = asset.GetInstanceID();
    const int looseID = loose.GetInstanceID();
    CollectUnusedAssets();
    EXPECT_TRUE(Loaded(holder.GetInstanceID()));
    EXPECT_TRUE(Loaded(assetID));
    EXPECT_FALSE(Loaded(looseID));
}

INSTANTIATE_TEST_SUITE_P(IDs, DontSaveHolderTest,
                         testing::Values(HolderCase{"RunTimeIDs", 0, 0}, HolderCase{"SmallPositiveIDs", 2002, 2004},
                                         HolderCase{"PositiveIDsPastTheDirectTable", 64002, 64004}),
                         [](const testing::TestParamInfo<HolderCase>& info) { return info.param.name; });

TEST_F(UnusedAssetCollectionTest, UnusedMaterialGoesWithWhatOnlyItHolds)
{
    Object& asset = Make(ClassID(TextAsset));
    HolderMaterial& material = Make<HolderMaterial>(ClassID(Material));
    material.m_Held.SetInstanceID(asset.GetInstanceID());
    const int ids[] = {asset.GetInstanceID(), material.GetInstanceID()};
    CollectUnusedAssets();
    EXPECT_FALSE(Loaded(ids[0]));
    EXPECT_FALSE(Loaded(ids[1]));
}

TEST_F(UnusedAssetCollectionTest, ScriptableObjectReleasedGetsUnloadedAndSecondRunUnloadsNothing)
{
    MonoBehaviour& scriptable = Make<MonoBehaviour>(ClassID(MonoBehaviour));
    scriptable.SetScript(PPtr<MonoScript>(&ScriptFor("AssetHolderAsset")));
    scriptable.ResetAndAwake();
    const int id = scriptable.GetInstanceID();
    CollectUnusedAssets();
    EXPECT_FALSE(Loaded(id));
    LogCapture capture;
    CollectUnusedAssets();
    EXPECT_TRUE(capture.Contains("\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: ")) << capture.Text();
    EXPECT_TRUE(capture.Contains("ms  DeleteObjects: ")) << capture.Text();
}

TEST_F(UnusedAssetCollectionTest, RunTimeComponentsAreRootsWithoutAnyReference)
{
    Tamso::GameObject& gameObject = MakeGameObject();
    MonoBehaviour& holder = AddHolderScript(gameObject, nullptr);
    const int ids[] = {gameObject.GetInstanceID(), holder.GetInstanceID(), holder.GetScript().GetInstanceID()};
    CollectUnusedAssets();
    for (int id : ids)
        EXPECT_TRUE(Loaded(id)) << id;
}
}
