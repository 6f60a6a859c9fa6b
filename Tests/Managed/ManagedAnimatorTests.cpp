/*
 * Runs the managed case tables for animator parameters, layers, goals, avatars, override
 * controllers, recording and target matching inside the embedded scripting runtime. The runtime
 * starts once for the program, and the fixture wraps each table in a scene and a log of its own.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AnimatorProbeBodies.h"
#include "Bindings/AnimatorProbeBindings.h"
#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Support/CaseTables.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterAnimatorCalls()
{
    // The probe's calls are added to the engine's own, since the cases use both.
    RegisterEngineBindings();
    RegisterAnimatorProbeBindings();
}

// The engine's calls and the probe over the animation classes, the engine assembly and the cases.
class ManagedAnimatorEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The legacy animation supplier is passed directly, as no class beyond those it supplies
        // is registered here.
        TestSupport::StartScripting({&RegisterAnimatorCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR, TAMSO_TEST_DATA_DIR,
                                     "ManagedAnimatorTests.dll", &SupplyLegacyAnimationClassImplementations});
    }
};

// Static initialization adds the environment before the tests run, and googletest deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedAnimatorEnvironment);

using Table = TestSupport::CaseTableName;

// Each table runs over an empty scene with its own log; whatever it made goes with it.
class ManagedAnimatorTable : public testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // The clock stands still at 0 for the whole table, so no time passes by itself and no time
        // manager is needed for it.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
        RunningAnimatorTableLog() = &m_Log;
    }
    void TearDown() override
    {
        // The log is withdrawn first, so the probe reports no text while the scene is torn down.
        RunningAnimatorTableLog() = nullptr;
        m_Scene.reset();
    }

private:
    LogCapture m_Log;
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

TEST_P(ManagedAnimatorTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

// Each row becomes a test of its own, with a new scene and log, so tables do not depend on their
// order.
INSTANTIATE_TEST_SUITE_P(
    Animator, ManagedAnimatorTable,
    testing::Values(Table{"AnimatorParameterCases", "Hashes"}, Table{"AnimatorParameterCases", "Kinds"},
                    Table{"AnimatorParameterCases", "Warnings"}, Table{"AnimatorParameterCases", "Curves"},
                    Table{"AnimatorParameterCases", "Damping"}, Table{"AnimatorParameterCases", "Playback"},
                    Table{"AnimatorLayerCases", "Weights"}, Table{"AnimatorLayerCases", "States"},
                    Table{"AnimatorLayerCases", "Play"}, Table{"AnimatorLayerCases", "Settings"},
                    Table{"AnimatorIKCases", "Goals"}, Table{"AnimatorIKCases", "Body"},
                    Table{"AvatarCases", "HumanTables"}, Table{"AvatarCases", "Builds"}, Table{"AvatarCases", "Muscles"},
                    Table{"OverrideControllerCases", "WithoutBase"}, Table{"OverrideControllerCases", "Overrides"},
                    Table{"AnimatorRecorderCases", "Recording"}, Table{"AnimatorMatchTargetCases", "Matching"}),
    TestSupport::CaseTableTestName);
}
