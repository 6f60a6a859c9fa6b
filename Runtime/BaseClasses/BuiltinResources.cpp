#include "Runtime/BaseClasses/BuiltinResources.h"

namespace
{
constinit IBuiltinResources* s_Resources = nullptr;
}

IBuiltinResources* GetIBuiltinResources()
{
    return s_Resources;
}

void SetIBuiltinResources(IBuiltinResources* resources)
{
    s_Resources = resources;
}

Object* FindRegisteredBuiltinResource(int classID, const char* name)
{
    return s_Resources != nullptr && name != nullptr ? s_Resources->GetBuiltinResource(classID, name) : nullptr;
}
