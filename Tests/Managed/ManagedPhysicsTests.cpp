/*
 * Runs tables of managed C# cases over the 3D physics classes in an embedded Mono runtime, and
 * checks the binding tables and record layouts those cases rely on. The global environment starts
 * scripting once and installs a physics manager and a time manager; the table fixture then gives a
 * table its own scene and log and expects no actors afterwards. Two tests walk the dynamics
 * group's list of internal calls and compare its order and counts with written-out lists. The last
 * one compares managed structs with their native counterparts field by field, since a shifted
 * field would corrupt data silently at run time.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Bindings/PhysicsProbeBindings.h"
#include "LogCapture.h"
#include "PhysicsProbeBodies.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/JointValues.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Bindings/Physics/PhysicsRecordConversion.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ManagedStatics.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterPhysicsCalls()
{
    RegisterEngineBindings();
    RegisterPhysicsProbeBindings();
}

// StartScripting receives this as a pointer beside RegisterPhysicsCalls. Mesh and renderer classes
// are registered along with the physics ones, so objects of those kinds can be produced in this
// program too. A class that a new table needs has to be added here.
void SupplyPhysicsClasses()
{
    SupplyPhysicsClassImplementations();
    RegisterTimeManagerClass();
    RegisterMeshClass();
    RegisterRendererClass();
    RegisterMeshRendererClass();
    RegisterSkinnedMeshRendererClass();
}

// The scripting runtime over the physics classes, with a physics manager in its context slot.
class ManagedPhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // This comes ahead of the managers because Object::Produce below depends on the classes
        // that SupplyPhysicsClasses registers.
        TestSupport::StartScripting({&RegisterPhysicsCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedPhysicsTests.dll", &SupplyPhysicsClasses});
        PhysicsManager* manager =
            static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The manager enters its slot before Reset and AwakeAfterLoad, so that a lookup through
        // the context made during either call finds this object.
        SetManagerPtrInContext(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // Frames of 0.02 s for the character controllers' moves.
        TimeManager* time =
            static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        // The rate is in frames per second: 1 / 50 gives the 0.02 s named above. Changing it
        // changes how far a character controller moves in one frame at a given speed.
        time->SetCaptureFramerate(50);
        // Both updates happen here, once for the whole program, so the tables start with a time
        // manager that has already been through two frames. The fixture doesn't update it between
        // tables.
        time->Update();
        time->Update();
    }
};

// Registration happens during static initialization, before main starts the tests. GoogleTest owns
// the environment from then on; the variable exists so that the call has an initializer to run in.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedPhysicsEnvironment);

// Names one table of cases. Both pointers refer to string literals in the instantiation below, so
// copies of a Table stay valid for the whole run.
struct Table
{
    const char* className;
    const char* tableName;
};

// Found by argument-dependent lookup when GoogleTest prints a parameter; a failure then reads
// "ClothCases.Skinned" instead of a byte dump of the struct.
void PrintTo(const Table& table, std::ostream* out)
{
    *out << table.className << "." << table.tableName;
}

// Each table runs over an empty scene with its own log; whatever it made is deleted afterwards,
// and the world is left without actors.
class ManagedPhysicsTable : public testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // The scene opens before the log is published, and TearDown takes them down in the
        // opposite order. The clock functions return constant zeros, so game time doesn't advance
        // through this clock.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
        // Native probe code has no access to the fixture, so it reaches the log through this
        // shared pointer. It holds from here until TearDown and isn't owned by the receiver.
        RunningPhysicsTableLog() = &m_Log;
    }

    void TearDown() override
    {
        // Cleared before the fixture and its log are destroyed, so no dangling pointer is left for
        // the next table to find.
        RunningPhysicsTableLog() = nullptr;
        m_Scene.reset();
        // Has to follow the reset of the scene, because the actors of objects still in it would be
        // counted. A table that leaks an actor fails here even when its own cases passed.
        EXPECT_EQ(GetPhysicsScene().GetActorCount(), 0u);
    }

private:
    // Declared ahead of the scene, and members are destroyed in reverse order, so the log would
    // outlive a scene that was still open when the fixture goes.
    LogCapture m_Log;
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

// One test body serves each entry of the instantiation. It finds the managed runner, hands it the
// two names and turns the returned string array into a single expectation. The ASSERT checks end
// the body early, because the calls after them would use a null class, method or array.
TEST_P(ManagedPhysicsTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    MonoClass* runner = TestSupport::ScriptAssemblyClass("TamsoTests", "CaseTables");
    ASSERT_NE(runner, nullptr);
    // Mono matches on the name and on the number of parameters, so Run must keep taking exactly
    // two for this lookup to succeed.
    MonoMethod* run = mono_class_get_method_from_name(runner, "Run", 2);
    ASSERT_NE(run, nullptr);
    MonoDomain* domain = mono_domain_get();
    // The embedding API takes reference-type arguments as the object pointers themselves, so the
    // strings go straight into the array. A value type would need the address of its value
    // instead.
    void* arguments[] = {mono_string_new(domain, GetParam().className), mono_string_new(domain, GetParam().tableName)};
    MonoObject* raised = nullptr;
    MonoArray* failures = reinterpret_cast<MonoArray*>(mono_runtime_invoke(run, nullptr, arguments, &raised));
    // An exception that escapes the runner is a different failure from a case that doesn't hold.
    // It is tested first, since the return value means nothing after a throw.
    ASSERT_EQ(raised, nullptr);
    ASSERT_NE(failures, nullptr);
    std::string text;
    // Each failure gets its own line, so three failed cases appear in one report of three lines.
    // An array of length zero skips the loop and compares equal to the empty text.
    for (uintptr_t i = 0; i < mono_array_length(failures); ++i)
        text += TestSupport::ToStdString(mono_array_get(failures, MonoString*, i)) + "\n";
    EXPECT_EQ(text, "");
}

// A table runs only when it is listed here. The name generator joins both parts with an
// underscore, giving JointCases_Values for example, because GoogleTest demands unique names made
// of letters, digits and underscores, and "Values" is also a table of MaterialCases and
// WheelCases.
INSTANTIATE_TEST_SUITE_P(
    Physics, ManagedPhysicsTable,
    testing::Values(Table{"RigidbodyCases", "Forces"}, Table{"RigidbodyCases", "Constraints"}, Table{"RigidbodyCases", "Sweeps"},
                    Table{"RigidbodyCases", "Destroyed"}, Table{"RigidbodyCases", "NoAllocation"},
                    Table{"ColliderCases", "Materials"}, Table{"ColliderCases", "Shapes"}, Table{"ColliderCases", "Disabled"},
                    Table{"ColliderCases", "KindsWithoutObjects"}, Table{"ColliderCases", "MeshAndRaycast"},
                    Table{"ColliderCases", "RaysAndBounds"},
                    Table{"MaterialCases", "Defaults"}, Table{"MaterialCases", "Values"}, Table{"RecordCases", "RaycastHits"},
                    Table{"RecordCases", "BodyContacts"}, Table{"RecordCases", "StaticContacts"},
                    Table{"PhysicsCases", "Directions"}, Table{"PhysicsCases", "Layers"}, Table{"PhysicsCases", "Lines"},
                    Table{"PhysicsCases", "Sweeps"}, Table{"PhysicsCases", "LayerCollisions"},
                    Table{"PhysicsCases", "Settings"}, Table{"PhysicsCases", "NoAllocation"},
                    Table{"PhysicsCases", "LightmapCoord"},
                    Table{"JointCases", "Base"}, Table{"JointCases", "Values"}, Table{"JointCases", "Kinds"},
                    Table{"JointCases", "Destroyed"}, Table{"ConstantForceCases", "Vectors"},
                    Table{"ConstantForceCases", "Pushing"}, Table{"ControllerCases", "Flags"}, Table{"ControllerCases", "Hits"},
                    Table{"ControllerCases", "HandlerActions"},
                    Table{"ControllerCases", "WrongParameter"}, Table{"WheelCases", "Records"}, Table{"WheelCases", "Values"},
                    Table{"ClothCases", "Settings"}, Table{"ClothCases", "Vertices"}, Table{"ClothCases", "Interactive"},
                    Table{"ClothCases", "Skinned"}, Table{"ClothCases", "Renderer"}, Table{"ClothCases", "Destroyed"}),
    [](const testing::TestParamInfo<Table>& info) { return std::string(info.param.className) + "_" + info.param.tableName; });

// The group registers its classes in the physics order, each class's calls together.
TEST(DynamicsBindings, TheGroupRegistersItsClassesInOrderWithTheirCounts)
{
    // Holds one entry per run of neighbouring calls of the same class, with the length of that
    // run. Calls of one class split by another's would produce two entries and fail the
    // comparison, which is how the grouping is tested along with the order.
    std::vector<std::pair<std::string, int>> classes;
    for (const ScriptingInternalCall& call : kDynamicsBindings.calls)
    {
        const std::string name(call.name);
        // Cuts the class off the full name: "TamsoEngine.Physics::IgnoreCollision" gives
        // "TamsoEngine.Physics". A name without "::" would be taken whole and show up as a class
        // of its own.
        const std::string className = name.substr(0, name.find("::"));
        // Comparing with the last entry is enough, since the calls of a class are expected side by
        // side. The empty check protects back() on the first call.
        if (classes.empty() || classes.back().first != className)
            classes.emplace_back(className, 0);
        ++classes.back().second;
    }
    // Order matters here as well as the numbers. Adding a call to a class means raising its count
    // in this list and the total below it.
    const std::vector<std::pair<std::string, int>> expected = {
        {"TamsoEngine.Physics", 27},         {"TamsoEngine.Rigidbody", 62},       {"TamsoEngine.Joint", 14},
        {"TamsoEngine.HingeJoint", 14},     {"TamsoEngine.SpringJoint", 8},     {"TamsoEngine.CharacterJoint", 16},
        {"TamsoEngine.ConfigurableJoint", 56}, {"TamsoEngine.ConstantForce", 8}, {"TamsoEngine.Collider", 12},
        {"TamsoEngine.BoxCollider", 4},
        {"TamsoEngine.SphereCollider", 4},  {"TamsoEngine.MeshCollider", 6},    {"TamsoEngine.CapsuleCollider", 8},
        {"TamsoEngine.RaycastCollider", 4}, {"TamsoEngine.WheelCollider", 23},  {"TamsoEngine.RaycastHit", 1},
        {"TamsoEngine.PhysicMaterial", 17}, {"TamsoEngine.CharacterController", 17}, {"TamsoEngine.Cloth", 20},
        {"TamsoEngine.InteractiveCloth", 20}, {"TamsoEngine.SkinnedCloth", 7}, {"TamsoEngine.ClothRenderer", 2},
        {"TamsoEngine.TerrainCollider", 2}};
    EXPECT_EQ(classes, expected);
    // The counts above add up to the same 352, so the two expectations have to be changed
    // together.
    EXPECT_EQ(kDynamicsBindings.calls.size(), 352u);
}

// Goes one level deeper than the test above for a single class: the individual call names, in
// order. A swap of two calls inside the class keeps its count at 27 and is noticed only here.
TEST(DynamicsBindings, ThePhysicsClassRegistersItsCallsInOrder)
{
    std::vector<std::string> names;
    for (const ScriptingInternalCall& call : kDynamicsBindings.calls)
    {
        const std::string name(call.name);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The "::" in the prefix keeps out a class whose name merely begins with Physics.
        if (name.rfind("TamsoEngine.Physics::", 0) == 0)
            names.push_back(name.substr(name.find("::") + 2));
    }
    // Has 27 entries, as many as the test above expects for this class. Names beginning with
    // INTERNAL_ stand here exactly as registered, without trimming.
    const std::vector<std::string> expected = {
        "INTERNAL_get_gravity", "INTERNAL_set_gravity", "get_minPenetrationForPenalty", "set_minPenetrationForPenalty",
        "get_bounceThreshold", "set_bounceThreshold", "get_sleepVelocity", "set_sleepVelocity",
        "get_sleepAngularVelocity", "set_sleepAngularVelocity", "get_maxAngularVelocity", "set_maxAngularVelocity",
        "get_solverIterationCount", "set_solverIterationCount", "INTERNAL_CALL_Internal_Raycast",
        "INTERNAL_CALL_Internal_CapsuleCast", "INTERNAL_CALL_Internal_RaycastTest", "INTERNAL_CALL_RaycastAll",
        "INTERNAL_CALL_OverlapSphere", "INTERNAL_CALL_CapsuleCastAll", "INTERNAL_CALL_CheckSphere",
        "INTERNAL_CALL_CheckCapsule", "get_penetrationPenaltyForce", "set_penetrationPenaltyForce", "IgnoreCollision",
        "IgnoreLayerCollision", "GetIgnoreLayerCollision"};
    EXPECT_EQ(names, expected);
}

// Native code writes the managed records in place: the runtime lays them out as their mirrors.
TEST(PhysicsRecordLayout, TheManagedRecordsMatchTheirNativeMirrors)
{
    // Pairs a managed field's name with the byte offset of the native member that shares its
    // storage.
    struct Field
    {
        const char* name;
        // Measured from the start of the native struct, with no object header included.
        size_t offset;
    };
    // The expected side comes from sizeof and offsetof, so it follows a change to a native struct
    // by itself. The managed names are plain strings, and a renamed managed field is found out
    // only when the test runs. Some entries use Scripting-prefixed mirrors, while others, such as
    // JointMotor and WheelFrictionCurve, use the engine's own struct, whose members can't be
    // reordered without changing the managed struct too.
    const struct
    {
        const char* className;
        size_t size;
        // The names on the two sides needn't agree: m_Stiffness lies over stiffnessFactor, and
        // JointSpring's managed fields have no m_ prefix. Position in memory is what has to match.
        std::vector<Field> fields;
    } records[] = {
        {"RaycastHit", sizeof(ScriptingRaycastHit),
         {{"m_Point", offsetof(ScriptingRaycastHit, point)},
          {"m_Normal", offsetof(ScriptingRaycastHit, normal)},
          {"m_FaceID", offsetof(ScriptingRaycastHit, faceID)},
          {"m_Distance", offsetof(ScriptingRaycastHit, distance)},
          {"m_UV", offsetof(ScriptingRaycastHit, uv)},
          {"m_Collider", offsetof(ScriptingRaycastHit, collider)}}},
        {"ContactPoint", sizeof(ScriptingContactPoint),
         {{"m_Point", offsetof(ScriptingContactPoint, point)},
          {"m_Normal", offsetof(ScriptingContactPoint, normal)},
          {"m_ThisCollider", offsetof(ScriptingContactPoint, thisCollider)},
          {"m_OtherCollider", offsetof(ScriptingContactPoint, otherCollider)}}},
        {"JointMotor", sizeof(JointMotor),
         {{"m_TargetVelocity", offsetof(JointMotor, targetVelocity)},
          {"m_Force", offsetof(JointMotor, force)},
          {"m_FreeSpin", offsetof(JointMotor, freeSpin)}}},
        {"JointSpring", sizeof(JointSpring),
         {{"spring", offsetof(JointSpring, spring)},
          {"damper", offsetof(JointSpring, damper)},
          {"targetPosition", offsetof(JointSpring, targetPosition)}}},
        {"JointLimits", sizeof(JointLimits),
         {{"m_Min", offsetof(JointLimits, min)},
          {"m_MinBounce", offsetof(JointLimits, minBounce)},
          {"m_MinHardness", offsetof(JointLimits, minHardness)},
          {"m_Max", offsetof(JointLimits, max)},
          {"m_MaxBounce", offsetof(JointLimits, maxBounce)},
          {"m_MaxHardness", offsetof(JointLimits, maxHardness)}}},
        {"SoftJointLimit", sizeof(SoftJointLimit),
         {{"m_Limit", offsetof(SoftJointLimit, limit)},
          {"m_Bounciness", offsetof(SoftJointLimit, bounciness)},
          {"m_Spring", offsetof(SoftJointLimit, spring)},
          {"m_Damper", offsetof(SoftJointLimit, damper)}}},
        {"WheelHit", sizeof(ScriptingWheelHit),
         {{"m_Point", offsetof(ScriptingWheelHit, point)},
          {"m_Normal", offsetof(ScriptingWheelHit, normal)},
          {"m_ForwardDir", offsetof(ScriptingWheelHit, forwardDir)},
          {"m_SidewaysDir", offsetof(ScriptingWheelHit, sidewaysDir)},
          {"m_Force", offsetof(ScriptingWheelHit, force)},
          {"m_ForwardSlip", offsetof(ScriptingWheelHit, forwardSlip)},
          {"m_SidewaysSlip", offsetof(ScriptingWheelHit, sidewaysSlip)},
          {"m_Collider", offsetof(ScriptingWheelHit, collider)}}},
        {"WheelFrictionCurve", sizeof(WheelFrictionCurve),
         {{"m_ExtremumSlip", offsetof(WheelFrictionCurve, extremumSlip)},
          {"m_ExtremumValue", offsetof(WheelFrictionCurve, extremumValue)},
          {"m_AsymptoteSlip", offsetof(WheelFrictionCurve, asymptoteSlip)},
          {"m_AsymptoteValue", offsetof(WheelFrictionCurve, asymptoteValue)},
          {"m_Stiffness", offsetof(WheelFrictionCurve, stiffnessFactor)}}},
        {"JointDrive", sizeof(JointDrive),
         {{"m_Mode", offsetof(JointDrive, mode)},
          {"m_PositionSpring", offsetof(JointDrive, positionSpring)},
          {"m_PositionDamper", offsetof(JointDrive, positionDamper)},
          {"m_MaximumForce", offsetof(JointDrive, maximumForce)}}},
    };
    for (const auto& record : records)
    {
        MonoClass* klass = AsMono(FindScriptingBindingClass("TamsoEngine", record.className));
        // An ASSERT leaves the whole test, so the records after a class that can't be found aren't
        // compared. The EXPECT checks let the loop go on and report several mismatches in one run.
        ASSERT_NE(klass, nullptr) << record.className;
        uint32_t alignment = 0;
        // This is the unboxed size. It catches an extra field at the end of either struct, which
        // the offsets alone would miss because the listed fields keep their places. Arrays of
        // records depend on it, as it sets the distance between elements.
        EXPECT_EQ(static_cast<size_t>(mono_class_value_size(klass, &alignment)), record.size) << record.className;
        for (const Field& field : record.fields)
        {
            MonoClassField* found = mono_class_get_field_from_name(klass, field.name);
            ASSERT_NE(found, nullptr) << record.className << "." << field.name;
            // A value type's field offsets count the object header of its boxed form.
            EXPECT_EQ(mono_field_get_offset(found) - sizeof(MonoObject), field.offset) << record.className << "." << field.name;
        }
    }
}
}
