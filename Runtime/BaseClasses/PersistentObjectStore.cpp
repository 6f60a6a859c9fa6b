#include "Runtime/BaseClasses/PersistentObjectStore.h"

namespace
{
IPersistentObjectStore* s_PersistentObjectStore = nullptr;
}

IPersistentObjectStore* GetPersistentObjectStore()
{
    return s_PersistentObjectStore;
}

void SetPersistentObjectStore(IPersistentObjectStore* store)
{
    s_PersistentObjectStore = store;
}
