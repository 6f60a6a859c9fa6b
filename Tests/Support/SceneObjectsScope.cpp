/*
 * Gives a test a game clock and a delayed-call manager, installed globally by the constructor and
 * removed by the destructor. Teardown runs in reverse: scene objects go while manager and clock
 * are still in place, then the manager, then the clock.
 */
#include "Runtime/Utilities/Seam.h"
#include "Support/SceneObjectsScope.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TestSupport
{
SceneObjectsScope::SceneObjectsScope(const FunctionGameClock& clock) : m_Clock(clock)
{
    // The seam points at the scope's own copy, not at the caller's clock.
    Seams::Set<IGameClock>(&m_Clock);
    m_DelayedCalls =
        static_cast<DelayedCallManager*>(Object::Produce(ClassID(DelayedCallManager), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(kDelayedCallManagerSlot, m_DelayedCalls);
}

SceneObjectsScope::~SceneObjectsScope()
{
    for (const int classID : {ClassID(Component), ClassID(EditorExtension)})
    {
        // By instance ID: an object may take others it owns with it.
        dynamic_array<int> instanceIDs(kMemTempAlloc);
        Object::FindAllDerivedObjects(classID, &instanceIDs, 0);
        for (const int instanceID : instanceIDs)
            DeleteObject(Object::IDToPointer(instanceID));
    }
    // Emptied before the deletion, so the context never holds a dangling pointer.
    SetManagerPtrInContext(kDelayedCallManagerSlot, nullptr);
    DeleteObject(m_DelayedCalls);
    Seams::Set<IGameClock>(nullptr);
}
}
