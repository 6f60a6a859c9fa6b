#include "Support/SceneObjectsScope.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TestSupport
{
SceneObjectsScope::SceneObjectsScope(const FunctionGameClock& clock) : m_Clock(clock)
{
    SetIGameClock(&m_Clock);
    m_DelayedCalls =
        static_cast<DelayedCallManager*>(Object::Produce(ClassID(DelayedCallManager), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(kDelayedCallManagerSlot, m_DelayedCalls);
}

SceneObjectsScope::~SceneObjectsScope()
{
    for (const int classID : {ClassID(Component), ClassID(EditorExtension)})
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(classID, &objects, 0);
        for (Object* const object : objects)
            DeleteObject(object);
    }
    SetManagerPtrInContext(kDelayedCallManagerSlot, nullptr);
    DeleteObject(m_DelayedCalls);
    SetIGameClock(nullptr);
}
}
