#include "Runtime/BaseClasses/PersistentObjectStore.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IPersistentObjectStore> Seams::Slot<IPersistentObjectStore>{"IPersistentObjectStore", SeamNeed::kRequired};

namespace
{
const SeamListing s_PersistentObjectStoreListing{Seams::Slot<IPersistentObjectStore>};
}

