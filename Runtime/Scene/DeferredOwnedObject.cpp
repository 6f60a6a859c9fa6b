#include "Runtime/Scene/DeferredOwnedObject.h"

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// An object let go of while destruction was deferred: by its instance ID once registered (it may
// be destroyed from outside meanwhile), else by its pointer alone.
struct RetiredObject
{
    Object* object;
    int instanceID;
};

dynamic_array<RetiredObject>& RetiredObjects()
{
    static dynamic_array<RetiredObject> s_Retired(kMemGarbageCollector);
    return s_Retired;
}

void DestroyRetiredObjects(int)
{
    dynamic_array<RetiredObject> retired(kMemGarbageCollector);
    retired.swap(RetiredObjects());
    for (const RetiredObject& entry : retired)
        if (entry.instanceID == 0 || Object::IDToPointer(entry.instanceID) == entry.object)
            DestroyAndDeleteObject(entry.object);
}
}

void DestroyAndDeleteObjectWhenAllowed(Object* object)
{
    if (object == nullptr)
        return;
    if (!IsDestructionDeferred())
    {
        DestroyAndDeleteObject(object);
        return;
    }
    RetiredObjects().push_back({object, object->GetInstanceID()});
    CallWhenDestructionAllowed(&DestroyRetiredObjects, 0);
}
