#include <gtest/gtest.h>

#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/MessageHandler.h"
#include "ScriptComponentFixture.h"

namespace
{
class ScriptCache : public ScriptComponentTest
{
protected:
    // A new script of the class: its cache is built while the test watches.
    MonoScript& Build(const char* className) { return ScriptFor(className); }

    static int MessageSlot(const char* messageName)
    {
        return kScriptMethodSlotCount + GetMessageHandler().MessageNameToID(messageName);
    }

    static ScriptingMethod* Slot(const MonoScript& script, int slot) { return script.GetScriptCache()->methods[slot]; }
};

// One script check: the class, the slot it concerns, whether the slot keeps the method, and the
// whole text of the one check entry it logs (empty: none).
struct SignatureCase
{
    const char* className;
    const char* slotName;  // a fixed slot's method or an engine message
    bool accepted;
    const char* message;
};

class ScriptCacheSignatures : public ScriptCache, public testing::WithParamInterface<SignatureCase>
{
};

TEST_P(ScriptCacheSignatures, KeepOrRefuseTheMethodWithOneCheckEntry)
{
    const SignatureCase& check = GetParam();
    LoggedEntries entries;
    MonoScript& script = Build(check.className);

    int slot = MessageSlot(check.slotName);
    for (int fixed = 0; fixed < kScriptMethodSlotCount; ++fixed)
    {
        if (std::string(ScriptMethodNames[fixed]) == check.slotName)
        {
            slot = fixed;
            break;
        }
    }
    EXPECT_EQ(Slot(script, slot) != nullptr, check.accepted);

    const std::vector<LoggedEntry> errors = entries.Matching("Script error");
    if (check.message[0] == '\0')
    {
        EXPECT_TRUE(errors.empty()) << errors.front().message;
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, check.message);
    EXPECT_EQ(errors[0].mode, 0x804);
    EXPECT_EQ(errors[0].file, "Runtime/Mono/MonoScriptCache");
    EXPECT_EQ(errors[0].instanceID, script.GetInstanceID());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ScriptCacheSignatures,
    testing::Values(
        SignatureCase{"UpdateCoroutine", "Update", false, "Script error (UpdateCoroutine): Update() can not be a coroutine."},
        SignatureCase{"AwakeWithParameter", "Awake", false,
                      "Script error (AwakeWithParameter): Awake() can not take parameters."},
        SignatureCase{"AudioFilterMissingParameter", "OnAudioFilterRead", false,
                      "Script error (AudioFilterMissingParameter): OnAudioFilterRead.\nThe function must have exactly 2 "
                      "parameters.\nThe function will be ignored."},
        SignatureCase{"AudioFilterWrongTypes", "OnAudioFilterRead", false,
                      "Script error(AudioFilterWrongTypes): OnAudioFilterRead.\nThe function parameters have to be of type: "
                      "Single[] and Int32.\nThe function will be ignored."},
        SignatureCase{"AudioFilterObjects", "OnAudioFilterRead", true, ""},
        SignatureCase{"CollisionWithCollider", "OnCollisionEnter", false,
                      "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be "
                      "ignored."},
        SignatureCase{"TriggerWithComponent", "OnTriggerEnter", true, ""},
        SignatureCase{"TriggerWithBehaviour", "OnTriggerEnter", false,
                      "Script error: OnTriggerEnter\nThis message parameter has to be of type: Collider\nThe message will be "
                      "ignored."},
        SignatureCase{"PauseWithBool", "OnApplicationPause", true, ""},
        SignatureCase{
            "PauseWithInt", "OnApplicationPause", false,
            "Script error: OnApplicationPause\nThis message parameter has to be of type: \nThe message will be ignored."},
        SignatureCase{"JointBreakWithFloat", "OnJointBreak", true, ""},
        SignatureCase{"QuitWithParameter", "OnApplicationQuit", false,
                      "Script error: OnApplicationQuit\nThe message may not have any parameters.\nThe message will be ignored."},
        SignatureCase{"LevelWithTwoParameters", "OnLevelWasLoaded", false,
                      "Script error: OnLevelWasLoaded\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
        SignatureCase{"Lifecycle", "OnDestroy", true, ""}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return info.param.className; });

TEST_F(ScriptCache, ACoroutineStartTakesOnlyTheCoroutineSlot)
{
    LoggedEntries entries;
    MonoScript& script = Build("CoroutineStart");
    EXPECT_EQ(Slot(script, kStartSlot), nullptr);
    ASSERT_NE(Slot(script, kCoroutineStartSlot), nullptr);
    EXPECT_STREQ(GetScriptingMethodName(Slot(script, kCoroutineStartSlot)), "Start");
    EXPECT_FALSE(entries.Contains("Script error"));

    MonoScript& plain = Build("Lifecycle");
    EXPECT_EQ(Slot(plain, kStartSlot), Slot(plain, kCoroutineStartSlot));
    EXPECT_NE(Slot(plain, kStartSlot), nullptr);
}

TEST_F(ScriptCache, TheMostDerivedDeclarationWinsAndLaterOverloadsAreIgnored)
{
    MonoScript& derived = Build("DerivedUpdater");
    ScriptingMethod* update = Slot(derived, kUpdateSlot);
    ASSERT_NE(update, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_method_get_class(update->monoMethod)), "DerivedUpdater");

    LoggedEntries entries;
    MonoScript& base = Build("Updater");
    ASSERT_NE(Slot(base, kUpdateSlot), nullptr);
    EXPECT_EQ(GetScriptingMethodParameterCount(Slot(base, kUpdateSlot)), 0);
    EXPECT_FALSE(entries.Contains("Script error"));
}

TEST_F(ScriptCache, TheScriptTypeTellsWhatTheClassCanBe)
{
    const struct
    {
        const char* className;
        int scriptType;
    } cases[] = {{"Lifecycle", kScriptTypeMonoBehaviourDerived},  {"Thing", kScriptTypeScriptableObjectDerived},
                 {"PlainClass", kScriptTypeNothingDerived},       {"AbstractScript", kScriptTypeClassIsAbstract},
                 {"GenericScript`1", kScriptTypeClassIsGeneric}};
    for (const auto& expected : cases)
    {
        MonoScriptCache* cache = BuildScriptCache(AsScripting(ScriptTest::ScriptClass(expected.className)), false, nullptr);
        EXPECT_EQ(cache->scriptType, expected.scriptType) << expected.className;
        EXPECT_EQ(cache->scriptType >= 0, IsValidScriptType(cache->scriptType));
        ReleaseScriptCache(cache);
    }
    MonoScriptCache* missing = BuildScriptCache(nullptr, false, nullptr);
    EXPECT_EQ(missing->scriptType, kScriptTypeClassNotFound);
    EXPECT_TRUE(missing->methods.empty());
    ReleaseScriptCache(missing);
}

TEST_F(ScriptCache, ScriptTypeErrorsNameTheFile)
{
    EXPECT_EQ(FormatScriptTypeError(kScriptTypeClassIsAbstract, "Maze"),
              "The class in script file named 'Maze' is abstract. The script class can't be abstract!");
    EXPECT_EQ(FormatScriptTypeError(kScriptTypeClassNotFound, "Maze"),
              "The class defined in script file named 'Maze' does not match the file name!");
    EXPECT_EQ(FormatScriptTypeError(kScriptTypeScriptMissing, "Maze"), "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(FormatScriptTypeError(kScriptTypeMonoBehaviourDerived, "Maze"), "");
}

TEST_F(ScriptCache, ARebuiltScriptLeavesTheOldCacheToTheComponentsThatHoldIt)
{
    MonoScript& script = ScriptFor("Lifecycle");
    MonoBehaviour* component = AddScript(MakeGameObject("Holder"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    MonoScriptCache* old = script.GetScriptCache();
    EXPECT_EQ(old->refCount, 2);
    ScriptingMethod* update = component->GetMethod(kUpdateSlot);

    script.Rebuild();
    EXPECT_NE(script.GetScriptCache(), old);
    EXPECT_EQ(old->refCount, 1);
    EXPECT_EQ(component->GetMethod(kUpdateSlot), update);
    EXPECT_EQ(script.GetScriptClass(), AsScripting(ScriptTest::ScriptClass("Lifecycle")));
}

TEST_F(ScriptCache, TheMessageMaskNamesTheHandledPhysicsAndRenderMessages)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Masked"), "Collisions");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetMessageMask(), 0x1u | 0x10u | 0x80u);
    EXPECT_EQ(component->GetGameObject()->GetSupportedMessages() & 0x91u, 0x91u);
    component->ReleaseScriptInstance();
    EXPECT_EQ(component->GetMessageMask(), 0u);
}
}
