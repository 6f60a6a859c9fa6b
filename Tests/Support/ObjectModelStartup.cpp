/*
 * Brings the engine's class system up for a test program and takes it down again. Start-up has a
 * fixed order: the supplies run and the class lists are recorded before the registry is
 * initialized, and the per-class callbacks come last. Shut-down deletes the remaining objects
 * first, while the classes have not yet been cleaned up.
 */
#include "Support/ObjectModelStartup.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace TestSupport
{
void StartObjectModel(std::initializer_list<ClassSupply> supplies, const ObjectModelSteps& steps)
{
    RunInitializeCallbacks();
    for (const ClassSupply supply : supplies)
    {
        if (supply != nullptr)
            supply();
    }
    RegisterAllClasses();
    for (EngineClassList list : {kNavigationClassList, kLegacyAnimationClassList, kPhysicsClassList, kTerrainClassList,
                                 kPhysics2DClassList, kAudioClassList})
        RecordEngineClassList(list);
    Object::InitializeClassRegistry();
    if (steps.beforeClassCallbacks != nullptr)
        steps.beforeClassCallbacks();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    if (steps.afterClassCallbacks != nullptr)
        steps.afterClassCallbacks();
}

void StopObjectModel()
{
    // What the suites left alive goes first, components before what holds them, as the engine's
    // shut-down unloads every object before the classes' clean-up.
    for (const bool components : {true, false})
    {
        // Gathered afresh in each pass, so the second pass sees only what survived the deletion of
        // the components.
        dynamic_array<int> instanceIDs(kMemTempAlloc);
        Object::FindAllDerivedObjects(ClassID(Object), &instanceIDs, 0);
        for (const int instanceID : instanceIDs)
        {
            // Deleting one object can delete others on the list, so each ID is looked up just
            // before use and skipped once it yields null.
            Object* const object = Object::IDToPointer(instanceID);
            if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Component)) == components)
                DestroyAndDeleteObject(object);
        }
    }
    Object::CallCleanupClassCallbacks();
    RunCleanupCallbacks();
}
}
