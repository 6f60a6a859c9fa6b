/*
 * Defines the seam slot through which code below the loader finds built-in resources by class and
 * name; a missing provider or name gives null.
 */
#include "Runtime/BaseClasses/BuiltinResources.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IBuiltinResources> Seams::Slot<IBuiltinResources>{"IBuiltinResources", SeamNeed::kRequired};

namespace
{
const SeamListing s_ResourcesListing{Seams::Slot<IBuiltinResources>};
}

Object* FindRegisteredBuiltinResource(int classID, const char* name)
{
    IBuiltinResources* const resources = Seams::Get<IBuiltinResources>();
    return resources != nullptr && name != nullptr ? resources->GetBuiltinResource(classID, name) : nullptr;
}
