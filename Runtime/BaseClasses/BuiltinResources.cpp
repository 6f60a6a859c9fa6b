#include "Runtime/BaseClasses/BuiltinResources.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IBuiltinResources> Seams::Slot<IBuiltinResources>{"IBuiltinResources", SeamNeed::kRequired};

namespace
{
const SeamListing s_ResourcesListing{Seams::Slot<IBuiltinResources>};
}

Object* FindRegisteredBuiltinResource(int classID, const char* name)
{
    return Seams::Get<IBuiltinResources>() != nullptr && name != nullptr ? Seams::Get<IBuiltinResources>()->GetBuiltinResource(classID, name) : nullptr;
}
