/*
 * Pins down which lifecycle methods a script receives, and in what order, as it is added, enabled,
 * activated, run through frames, given another script and destroyed. The scripts append their
 * method names to a shared trace, and each test compares that trace as an exact string. TakeTrace
 * also clears it, so an expectation covers just what happened since the previous call, and an
 * empty string proves that nothing ran. Some methods run inside the call that causes them, others
 * wait for RunFrame, so where a test takes the trace is part of what it checks.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Mono/Invocation/ScriptInvokeScheduling.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "ScriptComponentFixture.h"

namespace
{
class ScriptLifecycle : public ScriptComponentTest
{
protected:
    // A component as a level load leaves it before its awake call: on the game object, with its
    // script instance, enabled or not.
    MonoBehaviour& LoadedScript(Tamso::GameObject& gameObject, const char* className, bool enabled)
    {
        MonoBehaviour* component =
            static_cast<MonoBehaviour*>(Object::Produce(ClassID(MonoBehaviour), 0, kMemBaseObject, kCreateObjectDefault));
        // Set while the component has neither a game object nor a script instance, so this call
        // can run no script method.
        component->SetEnabled(enabled);
        gameObject.AppendComponent(component);
        component->SetScript(PPtr<MonoScript>(&ScriptFor(className)));
        return *component;
    }
};

TEST_F(ScriptLifecycle, AwakeAndOnEnableRunAtOnceStartAtTheNextPassThenTheFrameMethods)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Ball"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->GetInstance(), nullptr);
    // Both methods ran inside AddScript, before any frame.
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;");
    MarkPhases(true);
    RunFrame();
    // Start falls in the first delayed-call pass of the frame, ahead of the fixed step, so
    // FixedUpdate can rely on it. The second frame below has the same phases without Start.
    EXPECT_EQ(TakeTrace(), "|start;Start;|fixed;FixedUpdate;|update;Update;|late;LateUpdate;|end;");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "|start;|fixed;FixedUpdate;|update;Update;|late;LateUpdate;|end;");
}

TEST_F(ScriptLifecycle, ADisabledScriptOnAnActiveObjectGetsAwakeOnlyUntilItIsEnabled)
{
    Tamso::GameObject& gameObject = MakeGameObject("Ball");
    MonoBehaviour& component = LoadedScript(gameObject, "Lifecycle", false);
    // Awake does not depend on the enabled flag, but OnEnable and Start do: the two frames that
    // follow add nothing to the trace.
    component.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(TakeTrace(), "Awake;");
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "");

    component.SetEnabled(true);
    EXPECT_EQ(TakeTrace(), "OnEnable;");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Start;FixedUpdate;Update;LateUpdate;");
}

TEST_F(ScriptLifecycle, AScriptOnAnInactiveObjectWaitsForTheActivation)
{
    Tamso::GameObject& gameObject = MakeGameObject("Hidden", false);
    ASSERT_NE(AddScript(gameObject, "Lifecycle"), nullptr);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "");

    // Activation runs the held-back Awake and OnEnable at once, while Start still waits for the
    // next frame.
    gameObject.SetActive(true);
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Start;FixedUpdate;Update;LateUpdate;");
}

TEST_F(ScriptLifecycle, AnAwakeThatRaisesDisablesTheScriptAndCancelsStart)
{
    // Has to exist before AddScript, because Awake raises inside that call.
    LoggedEntries entries;
    MonoBehaviour* component = AddScript(MakeGameObject("Broken"), "ThrowingAwake");
    ASSERT_NE(component, nullptr);
    // OnDisable runs although OnEnable never did: the exception switches the component off between
    // the two.
    EXPECT_EQ(TakeTrace(), "Awake;OnDisable;");
    EXPECT_FALSE(component->GetEnabled());
    const std::vector<LoggedEntry> raised = entries.Matching("awake failed");
    ASSERT_EQ(raised.size(), 1u);
    // The entry carries the component's ID, which ties the exception to the object that raised it.
    EXPECT_EQ(raised[0].instanceID, component->GetInstanceID());
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "");
    // The pending Start has been removed from the manager, not just skipped when it came due.
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
}

TEST_F(ScriptLifecycle, StartRunsOnceAcrossDisablingAndEnabling)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Ball"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    // Switched off before the first pass, so the frame runs no Start and DidStart stays false.
    component->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Awake;OnEnable;OnDisable;");
    EXPECT_FALSE(component->DidStart());

    component->SetEnabled(true);
    RunFrame();
    component->SetEnabled(false);
    component->SetEnabled(true);
    RunFrame();
    // Start appears in the first enabled frame. The second off and on cycle gives OnDisable and
    // OnEnable again, but no further Start.
    EXPECT_EQ(TakeTrace(), "OnEnable;Start;FixedUpdate;Update;LateUpdate;OnDisable;OnEnable;FixedUpdate;Update;LateUpdate;");
}

TEST_F(ScriptLifecycle, MainRunsBeforeStart)
{
    ASSERT_NE(AddScript(MakeGameObject("Ball"), "MainAndStart"), nullptr);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Main;Start;");
}

TEST_F(ScriptLifecycle, TheExecutionOrderOfTheScriptsOrdersTheirUpdates)
{
    // FirstInOrder keeps its default order and is added first, so the trace "Second;First;" can
    // come only from the -5.
    ScriptFor("SecondInOrder").SetExecutionOrder(-5);
    Tamso::GameObject& gameObject = MakeGameObject("Ordered");
    ASSERT_NE(AddScript(gameObject, "FirstInOrder"), nullptr);
    ASSERT_NE(AddScript(gameObject, "SecondInOrder"), nullptr);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Second;First;");
}

TEST_F(ScriptLifecycle, DestructionDisablesThenDestroysOnceAndRefusesASecondDestroy)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Ball"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    TakeTrace();
    // Deactivating gives OnDisable and WillDestroyComponent gives OnDestroy. The latter also marks
    // the component as being destroyed, which is what makes the second call below refuse.
    component->Deactivate(kDeactivateNormal);
    component->WillDestroyComponent();
    EXPECT_EQ(TakeTrace(), "OnDisable;OnDestroy;");
    EXPECT_TRUE(component->IsDestroying());

    LogCapture capture;
    component->WillDestroyComponent();
    EXPECT_TRUE(
        capture.Contains("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour"));
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(ScriptLifecycle, DestroyingTheComponentRunsOnDisableAndOnDestroy)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Ball"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    RunFrame();
    TakeTrace();
    // Read beforehand, because the pointer is no longer valid once the object is destroyed.
    const int instanceID = component->GetInstanceID();
    DestroyObjectWithChecks(component);
    EXPECT_EQ(TakeTrace(), "OnDisable;OnDestroy;");
    EXPECT_FALSE(Exists(instanceID));
    // A further frame shows that neither the managers nor a delayed call still reach the
    // component.
    RunFrame();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(ScriptLifecycle, MissingAndInvalidScriptsLeaveTheComponentWithoutInstance)
{
    Tamso::GameObject& gameObject = MakeGameObject("Ball");
    // Built by hand because AddScript always assigns a script, and this test needs a component
    // without one.
    MonoBehaviour* component =
        static_cast<MonoBehaviour*>(Object::Produce(ClassID(MonoBehaviour), 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AppendComponent(component);
    {
        LoggedEntries entries;
        EXPECT_FALSE(component->SetScript(PPtr<MonoScript>()));
        const std::vector<LoggedEntry> missing = entries.Matching("The referenced script on this Behaviour is missing!");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].mode, 512);
        EXPECT_EQ(missing[0].instanceID, component->GetInstanceID());
    }
    LogCapture capture;
    component->SetScript(PPtr<MonoScript>(&ScriptFor("AbstractScript")));
    EXPECT_TRUE(
        capture.Contains("The class in script file named 'AbstractScript' is abstract. The script class can't be abstract!"));
    EXPECT_EQ(component->GetInstance(), nullptr);
    // Awake and a whole frame have to cope with the null instance: no script method runs and the
    // component stays alive.
    component->AwakeAfterLoad(kDidLoadFromDisk);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(Exists(component->GetInstanceID()));
}

TEST_F(ScriptLifecycle, ANewScriptDisablesTheOldInstanceAndEnablesTheNewOneWithoutAwakeOrStart)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Ball"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    RunFrame();
    TakeTrace();
    ScriptingObjectPtr old = component->GetInstance();

    // ThrowingAwake would raise in Awake and end up disabled, as an earlier test shows. That it
    // gets Update in the next frame confirms that Awake was not called on the new instance.
    component->SetScript(PPtr<MonoScript>(&ScriptFor("ThrowingAwake")));
    EXPECT_NE(component->GetInstance(), old);
    EXPECT_EQ(TakeTrace(), "OnDisable;OnEnable;");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Update;");
}

TEST_F(ScriptLifecycle, AScriptableObjectAwakesAndEnablesItselfAndNeverEntersTheManagers)
{
    MonoBehaviour& thing = MakeScriptableObject("Thing");
    EXPECT_EQ(TakeTrace(), "Thing.Awake;Thing.OnEnable;");
    EXPECT_FALSE(thing.IsAddedToManager());
    EXPECT_TRUE(thing.WillUnloadScriptableObject());
    EXPECT_EQ(TakeTrace(), "Thing.OnDisable;");
    // Destroying runs OnDisable itself, even though the unload call has already run it, so the
    // script can see it twice.
    thing.WillDestroyComponent();
    EXPECT_EQ(TakeTrace(), "Thing.OnDisable;Thing.OnDestroy;");
}

TEST_F(ScriptLifecycle, AScriptInvokeCallsTheMethodByName)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Receiver"), "Receiver");
    ASSERT_NE(component, nullptr);
    // The delay of 0.4 is below the frame time of 0.5, so the call comes due within a single
    // frame.
    ScheduleScriptInvoke(component, "NoArguments", 0.4f, 0.0f);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "NoArguments;");
}
}
