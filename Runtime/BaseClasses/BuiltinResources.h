#pragma once

#include "Runtime/Utilities/Seam.h"

class Object;

// The built-in resources the player loads at its graphics start-up, for the subsystems below the
// loading code that need one by name: the primitives' meshes, the built-in font and GUI
// materials, the default sprite material, the default spot cookie and the light volumes. The
// loading code registers it once the resources exist and removes it with them.
class IBuiltinResources
{
public:
    // The resource of that class and name, or null (the lookup reports the failure).
    virtual Object* GetBuiltinResource(int classID, const char* name) = 0;

protected:
    ~IBuiltinResources() = default;
};
template<> Seam<IBuiltinResources> Seams::Slot<IBuiltinResources>;

// The registered lookup's answer; null for a null name and while none is registered.
Object* FindRegisteredBuiltinResource(int classID, const char* name);
