#include "Runtime/BaseClasses/ObjectEventPool.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"

ObjectEventEntry* AllocateObjectEventEntry()
{
    return static_cast<ObjectEventEntry*>(TAMSO_MALLOC(kMemPoolAlloc, sizeof(ObjectEventEntry)));
}

void FreeObjectEventEntry(ObjectEventEntry* entry)
{
    TAMSO_FREE(kMemPoolAlloc, entry);
}
