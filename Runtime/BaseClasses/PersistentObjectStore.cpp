#include "Runtime/BaseClasses/PersistentObjectStore.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IPersistentObjectStore> s_PersistentObjectStore{"IPersistentObjectStore", SeamNeed::kRequired};
const SeamListing s_PersistentObjectStoreListing{s_PersistentObjectStore};
}

IPersistentObjectStore* GetPersistentObjectStore()
{
    return s_PersistentObjectStore.Get();
}

void SetPersistentObjectStore(IPersistentObjectStore* store)
{
    s_PersistentObjectStore.Set(store);
}
