#include "Runtime/BaseClasses/BuiltinResources.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IBuiltinResources> s_Resources{"IBuiltinResources", SeamNeed::kRequired};
const SeamListing s_ResourcesListing{s_Resources};
}

IBuiltinResources* GetIBuiltinResources()
{
    return s_Resources.Get();
}

void SetIBuiltinResources(IBuiltinResources* resources)
{
    s_Resources.Set(resources);
}

Object* FindRegisteredBuiltinResource(int classID, const char* name)
{
    return s_Resources.Get() != nullptr && name != nullptr ? s_Resources.Get()->GetBuiltinResource(classID, name) : nullptr;
}
