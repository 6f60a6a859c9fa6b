/*
 * Runs tables of managed C# cases over the 2D physics classes inside an embedded Mono runtime and
 * reports their failures through GoogleTest. A global environment starts scripting and fills the
 * settings and time manager slots before the first test. For a table, the fixture opens a scene
 * and publishes its log, the test invokes the managed runner by class and table name, and teardown
 * undoes both and counts the bodies left in the world. A separate test compares the managed hit
 * record's memory layout with the native struct that is written over it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_world.h>

#include "Bindings/EngineBindings.h"
#include "Bindings/Physics2DProbeBindings.h"
#include "LogCapture.h"
#include "Physics2DProbeBodies.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Bindings/Physics2D/Physics2DCalls.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ManagedStatics.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterPhysics2DCalls()
{
    RegisterEngineBindings();
    RegisterPhysics2DProbeBindings();
}

void SupplyPhysics2DClasses()
{
    SupplyPhysics2DClassImplementations();
    RegisterTimeManagerClass();
}

// The scripting runtime over the 2D physics classes, with the 2D settings and a time manager in
// their context slots.
class ManagedPhysics2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Scripting starts first because the lines below produce objects of classes that the
        // supplied functions register. The two functions go in as pointers, so StartScripting
        // decides when they run.
        TestSupport::StartScripting({&RegisterPhysics2DCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedPhysics2DTests.dll", &SupplyPhysics2DClasses});
        Object* settings = Object::Produce(ClassID(Physics2DSettings), 0, kMemBaseObject, kCreateObjectDefault);
        // The slot is filled before Reset and AwakeAfterLoad, so code reached from either can
        // already find the settings through the context.
        SetManagerPtrInContext(kPhysics2DSettingsSlot, settings);
        settings->Reset();
        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        // A fixed step of 0.02 s makes 50 physics steps for one second of game time.
        time->SetFixedDeltaTime(0.02f);
    }
};

// The initializer runs before main, which registers the environment in time for the test run.
// GoogleTest takes ownership of the object and deletes it, so nothing here may delete it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedPhysics2DEnvironment);

struct Table
{
    const char* className;
    const char* tableName;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failing table would be shown as the raw bytes of two pointers.
void PrintTo(const Table& table, std::ostream* out)
{
    *out << table.className << "." << table.tableName;
}

// Each table runs over an empty scene with its own log and the settings' defaults; whatever it
// made is deleted afterwards, and the world is left with its ground body only.
class ManagedPhysics2DTable : public testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // Both clock functions return zero on each call, so the scene's game clock stands still
        // while a table runs.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
        GetPhysics2DSettings().Reset();
        // Set after Reset, so that the flag is true for a table whatever value Reset gives it or
        // an earlier table left behind.
        GetPhysics2DSettings().SetRaycastsHitTriggers(true);
        RunningPhysics2DTableLog() = &m_Log;
    }

    void TearDown() override
    {
        // The pointer refers to a member of this fixture, and GoogleTest builds a new fixture for
        // each table. Clearing it here keeps it from outliving the log.
        RunningPhysics2DTableLog() = nullptr;
        m_Scene.reset();
        // Counted after the scene scope has ended, since bodies belonging to the table's own
        // objects would otherwise still be included.
        EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
    }

private:
    LogCapture m_Log;
    // Optional so that the scope can open in SetUp and close in the middle of TearDown, ahead of
    // the body count, instead of with the fixture's destructor.
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

TEST_P(ManagedPhysics2DTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    MonoClass* runner = TestSupport::ScriptAssemblyClass("TamsoTests", "CaseTables");
    ASSERT_NE(runner, nullptr);
    // The 2 is the number of parameters to match, here the class name and the table name. An
    // overload of Run with another count isn't found and gives null.
    MonoMethod* run = mono_class_get_method_from_name(runner, "Run", 2);
    ASSERT_NE(run, nullptr);
    MonoDomain* domain = mono_domain_get();
    void* arguments[] = {mono_string_new(domain, GetParam().className), mono_string_new(domain, GetParam().tableName)};
    MonoObject* raised = nullptr;
    // A null receiver means Run is called as a static method. A managed exception lands in raised
    // instead of crossing into native code, so it is checked before the result is used.
    MonoArray* failures = reinterpret_cast<MonoArray*>(mono_runtime_invoke(run, nullptr, arguments, &raised));
    ASSERT_EQ(raised, nullptr);
    ASSERT_NE(failures, nullptr);
    std::string text;
    // Failures are joined into one text, so a single mismatch prints them together: the entries
    // "a" and "b" become "a\nb\n", and an empty array leaves the text empty, which passes.
    for (uintptr_t i = 0; i < mono_array_length(failures); ++i)
        text += TestSupport::ToStdString(mono_array_get(failures, MonoString*, i)) + "\n";
    EXPECT_EQ(text, "");
}

// The lambda builds the test name from both parts, such as Rigidbody2DCases_Values. GoogleTest
// needs unique names, and "Values" also belongs to Joint2DCases, so the table name alone would
// clash.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, ManagedPhysics2DTable,
    testing::Values(Table{"Physics2DCases", "Lines"}, Table{"Physics2DCases", "Rays"}, Table{"Physics2DCases", "Filters"},
                    Table{"Physics2DCases", "Overlaps"}, Table{"Physics2DCases", "NonFiniteValues"},
                    Table{"Physics2DCases", "RayIntersections"},
                    Table{"Physics2DCases", "NoAllocation"}, Table{"Physics2DCases", "Settings"},
                    Table{"Physics2DCases", "HitRecords"}, Table{"Rigidbody2DCases", "Values"},
                    Table{"Rigidbody2DCases", "Sleep"}, Table{"Rigidbody2DCases", "Inactive"},
                    Table{"Collider2DCases", "Shapes"}, Table{"Collider2DCases", "Paths"},
                    Table{"Collider2DCases", "Materials"}, Table{"Joint2DCases", "Values"},
                    Table{"Physics2DCases", "DestroyedReceivers"}),
    [](const testing::TestParamInfo<Table>& info) { return std::string(info.param.className) + "_" + info.param.tableName; });

// Native code writes the managed records in place: the runtime lays them out as their mirrors.
TEST(Physics2DRecordLayout, TheManagedHitMatchesItsNativeMirror)
{
    MonoClass* klass = AsMono(FindScriptingBindingClass("TamsoEngine", "RaycastHit2D"));
    ASSERT_NE(klass, nullptr);
    uint32_t alignment = 0;
    EXPECT_EQ(static_cast<size_t>(mono_class_value_size(klass, &alignment)), sizeof(ScriptingRaycastHit2D));
    const std::pair<const char*, size_t> fields[] = {{"m_Point", offsetof(ScriptingRaycastHit2D, point)},
                                                     {"m_Normal", offsetof(ScriptingRaycastHit2D, normal)},
                                                     {"m_Fraction", offsetof(ScriptingRaycastHit2D, fraction)},
                                                     {"m_Collider", offsetof(ScriptingRaycastHit2D, collider)}};
    for (const auto& [name, offset] : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(klass, name);
        ASSERT_NE(found, nullptr) << name;
        // Mono counts a value type's field offsets from the start of its boxed form. With a
        // 16-byte object header on a 64-bit build, the first field is reported at 16 and 16 - 16
        // gives the native offset 0.
        EXPECT_EQ(mono_field_get_offset(found) - sizeof(MonoObject), offset) << name;
    }
}
}
