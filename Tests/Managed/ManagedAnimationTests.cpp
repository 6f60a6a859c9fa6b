/*
 * Runs the managed case tables for curves, animation events, clips and legacy animation inside the
 * embedded scripting runtime. The environment starts the runtime once for the whole program and
 * adds a time manager; the fixture then gives each table a scene and a log. A failing case is
 * reported through ExpectEveryCaseHolds.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AnimationProbeBodies.h"
#include "Bindings/AnimationProbeBindings.h"
#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/CaseTables.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterAnimationCalls()
{
    // Handed to StartScripting as a function, so the runtime's start-up decides when the calls are
    // registered.
    RegisterEngineBindings();
    RegisterAnimationProbeBindings();
}

void SupplyAnimationClasses()
{
    SupplyLegacyAnimationClassImplementations();
    // SetUp produces a TimeManager by its class id, so the class has to be registered.
    RegisterTimeManagerClass();
}

// The scripting runtime over the legacy animation classes, with a time manager in its context
// slot.
class ManagedAnimationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterAnimationCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedAnimationTests.dll", &SupplyAnimationClasses});
        Object* const time = Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault);
        // The scene's clock reads GetTimeManager, so the manager must be in its slot before the
        // first table opens a scene.
        SetManagerPtrInContext(kTimeManagerSlot, time);
    }
};

// Registered during static initialization, before the tests run; googletest takes ownership and
// deletes the environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedAnimationEnvironment);

using Table = TestSupport::CaseTableName;

// Each table runs over an empty scene with its own log; whatever it made is deleted afterwards.
class ManagedAnimationTable : public testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // Time follows the time manager, while the second value of the clock stays 0.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return GetTimeManager().GetCurTime(); }, [] { return 0; }});
        RunningAnimationTableLog() = &m_Log;
    }

    void TearDown() override
    {
        // Withdrawn before the fixture and its log are destroyed, so the probe is not left with a
        // dangling pointer.
        RunningAnimationTableLog() = nullptr;
        m_Scene.reset();
    }

private:
    LogCapture m_Log;
    // Optional, so that the scope opens in SetUp and closes in TearDown instead of living as long
    // as the fixture.
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

TEST_P(ManagedAnimationTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

// A row names a case class and one of its tables; a new table runs only once it has a row here.
INSTANTIATE_TEST_SUITE_P(
    Animation, ManagedAnimationTable,
    testing::Values(Table{"CurveCases", "NewCurves"}, Table{"CurveCases", "WrapModes"}, Table{"CurveCases", "AddingKeys"},
                    Table{"CurveCases", "Smoothing"}, Table{"CurveCases", "MovingKeys"}, Table{"CurveCases", "IndexChecks"},
                    Table{"CurveCases", "SettingKeys"}, Table{"CurveCases", "Factories"}, Table{"CurveCases", "Keyframes"},
                    Table{"EventCases", "NewEvents"}, Table{"EventCases", "Parameters"}, Table{"EventCases", "Receivers"},
                    Table{"EventCases", "Copies"}, Table{"EventCases", "ReceiverGrowsItsClip"},
                    Table{"ClipCases", "NewClips"}, Table{"ClipCases", "Ranges"}, Table{"ClipCases", "SettingCurves"},
                    Table{"LegacyAnimationCases", "Playing"}, Table{"LegacyAnimationCases", "Fading"},
                    Table{"LegacyAnimationCases", "Queueing"}, Table{"LegacyAnimationCases", "Culling"},
                    Table{"LegacyAnimationCases", "StateAccess"}, Table{"LegacyAnimationCases", "Counting"},
                    Table{"LegacyAnimationCases", "StateValues"}, Table{"LegacyAnimationCases", "MixingTransforms"}),
    TestSupport::CaseTableTestName);
}
